#include "game/presentation/CamRot.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

void CamRot::Update() {
    if (engine::Camera* cam = engine::Camera::main())
        tf()->setRotation(cam->transform()->rotation());
}

void CamRot::Register() { engine::TypeRegistry::Register<CamRot>("CamRot"); }
