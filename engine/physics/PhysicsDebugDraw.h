// Collects the line segments Bullet draws for collider outlines, for the renderer to show.
#pragma once

#include <vector>

#include <LinearMath/btIDebugDraw.h>

#include "engine/physics/PhysicsDebugLine.h"

namespace engine {

class PhysicsDebugDraw : public btIDebugDraw {
public:
    std::vector<PhysicsDebugLine>* target = nullptr;  // where lines go while collecting

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char* warning) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    int mode_ = DBG_DrawWireframe;
};

}  // namespace engine
