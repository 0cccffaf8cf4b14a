// Registers the start-up and service components with the field registry.
#pragma once

void RegisterServicesTypes();
