// Registers the demo scene's components with the field registry.
#pragma once

void RegisterDemoTypes();
