// Every extension family in one include; see Subject.h for the calling form.
#pragma once

#include "toolkit/extensions/Cast.h"
#include "toolkit/extensions/ExtensionGameObject.h"
#include "toolkit/extensions/ExtensionList.h"
#include "toolkit/extensions/ExtensionOther.h"
#include "toolkit/extensions/ExtensionRigidbody.h"
#include "toolkit/extensions/ExtensionString.h"
#include "toolkit/extensions/ExtensionTransform.h"
#include "toolkit/extensions/Subject.h"
