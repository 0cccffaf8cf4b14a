// Commits the main store's changes at the end of every frame, for a store opened without a
// writer thread (StoreOptions::writerThread, the browser's).
#pragma once

#include "engine/core/Runtime.h"
#include "engine/core/SubsystemPriority.h"

namespace engine {

class StorePump : public Subsystem {
public:
    int priority() const override { return SubsystemPriority::kStore; }
    void EndFrame() override;
};

}  // namespace engine
