#include "game/presentation/CameraController.h"

#include "engine/core/TypeRegistry.h"

void CameraController::Register() { engine::TypeRegistry::Register<CameraController>("CameraController"); }
