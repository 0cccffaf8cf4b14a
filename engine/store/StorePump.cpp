#include "engine/store/StorePump.h"

#include "engine/store/Store.h"

namespace engine {

void StorePump::EndFrame() { Store::Main().Pump(); }

}  // namespace engine
