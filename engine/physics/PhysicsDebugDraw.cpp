#include "engine/physics/PhysicsDebugDraw.h"

#include "engine/core/Log.h"

namespace engine {

void PhysicsDebugDraw::drawLine(const btVector3& from, const btVector3& to,
                                const btVector3& color) {
    if (!target) return;
    target->push_back({{from.x(), from.y(), from.z()},
                       {to.x(), to.y(), to.z()},
                       {color.x(), color.y(), color.z(), 1}});
}

void PhysicsDebugDraw::reportErrorWarning(const char* warning) {
    Log::Warning(std::string("physics: ") + warning);
}

}  // namespace engine
