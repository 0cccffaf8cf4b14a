/*
 * Registers Tf before the two components that hold one as a field.
 */
#include "toolkit/ToolkitTypes.h"

#include "toolkit/PrimitiveShape.h"
#include "toolkit/RotModel.h"
#include "toolkit/Tf.h"

void RegisterToolkitTypes() {
    Tf::Register();
    PrimitiveShape::Register();
    RotModel::Register();
}
