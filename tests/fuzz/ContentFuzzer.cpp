// The content fuzzer: libFuzzer hands it mutated bytes, which are read as a scene file and as
// an asset file in a content root whose other assets are the shipped ones (so a mutated scene
// still finds the real prefabs). No input may crash, hang or leak, and every refused input
// must end in a content error naming its file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Boot.h"

namespace fs = std::filesystem;

namespace {

fs::path root;  // scenes/Fuzz.json and resources/Fuzz.json beside links to the shipped assets

void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void Check(bool named, const char* what) {
    if (named) return;
    std::fprintf(stderr, "content fuzzer: a %s failed without naming its file\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);  // millions of content errors are the point, not news
    Boot::RegisterTypes();
    std::string pattern = (fs::temp_directory_path() / "island-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "resources");
    const fs::path shipped = fs::path(ISLAND_SOURCE_DIR) / "content" / "resources";
    for (const fs::directory_entry& e : fs::directory_iterator(shipped))
        fs::create_symlink(e.path(), root / "resources" / e.path().filename());
    engine::Assets::SetContentRoot(root.string());
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Write(root / "scenes" / "Fuzz.json", data, size);
    Write(root / "resources" / "Fuzz.json", data, size);

    engine::Assets::Clear();
    {
        engine::Scene into("Fuzz", false);
        engine::ContentError error;
        if (!engine::Assets::LoadScene("Fuzz", into, &error)) Check(!error.file.empty(), "scene");
    }
    // The same bytes as a prefab or any registered asset type, as its "type" says.
    engine::Assets::Clear();
    if (!engine::Assets::Load<engine::GameObject>("Fuzz"))
        Check(!engine::Assets::lastError().file.empty(), "prefab or asset");
    engine::Assets::Clear();
    return 0;
}
