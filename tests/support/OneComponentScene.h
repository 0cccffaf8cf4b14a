// A throwaway content root for tests of how a component's content values are checked: each
// Load writes a scene of one object "Thing" with one component and reads it back.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "tests/support/TempDir.h"

class OneComponentScene {
public:
    OneComponentScene() {
        std::filesystem::create_directories(root_ / "scenes");
        engine::Assets::SetContentRoot(root_.path().string());
    }
    ~OneComponentScene() { engine::Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }

    // The load's error; kind None when the scene loaded.
    engine::ContentError Load(const std::string& type, const std::string& fields) {
        std::ofstream(root_ / "scenes" / "One.json")
            << R"({"objects": [{"name": "Thing", "components": [{"type": ")" << type
            << R"(", "fields": )" << fields << "}]}]}";
        engine::Scene into("One", false);
        engine::ContentError error;
        engine::Assets::LoadScene("One", into, &error);
        return error;
    }

private:
    TempDir root_;
};
