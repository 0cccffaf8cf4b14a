#include "game/presentation/Follow.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void Follow::Update() {
    if (followTf) tf()->setPosition(followTf->position());
}

void Follow::Register() {
    engine::TypeRegistry::Register<Follow>("Follow").Field("followTf", &Follow::followTf);
}
