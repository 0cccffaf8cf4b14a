#include "game/presentation/TutorialHand.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "toolkit/Crv.h"
#include "toolkit/M.h"

void TutorialHand::Start() { lis = Crv::CatmullRomSpline(points, smooth, spacing, true); }

Vector3 TutorialHand::PathPoint(float distance) const {
    int n = int(lis.size());
    if (n == 0) return {};
    // Avoids dividing by zero below.
    if (spacing <= 0) return lis[0];
    // With spacing 10, distance 25 lies halfway between samples 2 and 3. Indices wrap, so the last
    // sample leads back to the first and `dis` can keep growing.
    int a = M::RepIdx(int(std::floor(distance / spacing)), n);
    int b = M::RepIdx(a + 1, n);
    float f = M::Clamp01(std::fmod(distance, spacing) / spacing);
    return lis[size_t(a)] + (lis[size_t(b)] - lis[size_t(a)]) * f;
}

void TutorialHand::Update() {
    if (handTf && !lis.empty()) handTf->setPosition(tf()->TransformPoint(PathPoint(dis)));
    dis += DT() * speed;
}

void TutorialHand::Register() {
    engine::TypeRegistry::Register<TutorialHand>("TutorialHand")
        .Field("handTf", &TutorialHand::handTf)
        .Field("points", &TutorialHand::points)
        .Field("smooth", &TutorialHand::smooth)
        .Field("spacing", &TutorialHand::spacing)
        .Field("speed", &TutorialHand::speed)
        .Field("dis", &TutorialHand::dis);
}
