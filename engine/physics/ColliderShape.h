// A collider's Bullet shape together with whatever the shape reads from and must outlive it.
#pragma once

#include <memory>

class btCollisionShape;

namespace engine {

struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> keepAlive;  // mesh data and BVH shared by every shape of one mesh
    ~ColliderShape();
};

}  // namespace engine
