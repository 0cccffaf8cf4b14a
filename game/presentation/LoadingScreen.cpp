/*
 * Finds the text once in Awake, then drives its opacity from the game clock each frame, leaving
 * red, green and blue unchanged.
 */
#include "game/presentation/LoadingScreen.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "toolkit/M.h"

void LoadingScreen::Awake() { loadingText = GetComponentInChildren<engine::Text>(true); }

void LoadingScreen::Update() {
    if (loadingText) loadingText->color.a = M::PingPong(engine::Time::time(), 1);
}

void LoadingScreen::Register() { engine::TypeRegistry::Register<LoadingScreen>("LoadingScreen"); }
