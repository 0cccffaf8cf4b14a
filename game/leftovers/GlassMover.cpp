#include "game/leftovers/GlassMover.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/A.h"
#include "toolkit/M.h"

void GlassMover::Start() {
    x = transform()->position().x;
    nextX = x + dis;
}

void GlassMover::Update() {
    if (!A::IsPlaying()) return;
    const float p = M::PingPong(engine::Time::time() * speed, 1);
    Vector3 at = transform()->position();
    at.x = x + (nextX - x) * p;
    transform()->setPosition(at);
}

void GlassMover::Register() {
    engine::TypeRegistry::Register<GlassMover>("GlassMover")
        .Field("dis", &GlassMover::dis)
        .Field("speed", &GlassMover::speed)
        .Field("x", &GlassMover::x)
        .Field("nextX", &GlassMover::nextX);
}
