// Registers the components carried over from other templates with the field registry.
#pragma once

void RegisterLeftoversTypes();
