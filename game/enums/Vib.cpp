#include "game/enums/Vib.h"

#include "engine/core/TypeRegistry.h"

void RegisterVib() {
    engine::TypeRegistry::RegisterEnum<Vib>("Vib", {{"Success", Vib::Success},
                                                    {"Warning", Vib::Warning},
                                                    {"Error", Vib::Error},
                                                    {"Light", Vib::Light},
                                                    {"Medium", Vib::Medium},
                                                    {"Heavy", Vib::Heavy}});
}
