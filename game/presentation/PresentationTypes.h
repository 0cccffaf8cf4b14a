// Registers the presentation's components and records with the field registry.
#pragma once

void RegisterPresentationTypes();
