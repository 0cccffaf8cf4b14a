// Assets by path under the content root: prefabs and other asset files are read from
// resources/PATH.json, scenes from scenes/NAME.json. Each asset is read once and cached;
// prefab templates live in a scene that never runs (no Awake, no Start) and are copied with
// Instantiate. A content error stops the load with one logged error naming the file, the
// object and the field (see content/README.md for the file format).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/ValueCodec.h"

namespace engine {

class Runtime;
class Scene;

// A file an asset names beside itself (a sound's WAVE, a texture's picture): relative, with no
// empty, "." or ".." parts, so it can never leave the asset's own folder.
bool IsPathInsideAssetFolder(std::string_view path);

// Handed to the loader of a registered asset type: reads values with the field rules and
// records the first error.
class AssetReader {
public:
    AssetReader(std::string file, std::string path)
        : file_(std::move(file)), path_(std::move(path)) {}

    const std::string& file() const { return file_; }  // "resources/Trees/TreeMaterials.json"
    const std::string& path() const { return path_; }  // "Trees/TreeMaterials"

    // Reads a value (a registered record, a list, a colour, an asset reference...); false
    // after recording the error against `field`.
    template <class V>
    bool Read(const nlohmann::json& value, V& out, std::string_view field) {
        ReadContext ctx;  // a plain asset file has no objects to refer to
        if (ReadValue(value, out, ctx)) return true;
        return Failed(ctx, field);
    }
    bool Fail(std::string_view field, std::string message,
              ContentError::Kind kind = ContentError::Kind::BadValue);
    const ContentError& error() const { return error_; }

private:
    bool Failed(ReadContext& ctx, std::string_view field);
    std::string file_, path_;
    ContentError error_;
};

class Assets {
public:
    // The folder holding scenes/, resources/ and settings/: the one content root every
    // reader takes (boot sets it from --content). Changing it drops every cached asset.
    static void SetContentRoot(std::string dir);
    // Where ContentRoot finds content for the running program; when it finds none, the first
    // place it tried (so that errors name it).
    static std::string DefaultContentRoot();
    static const std::string& contentRoot();
    // Drops every cached asset; prefab templates are deleted (Refs to them read empty).
    static void Clear();

    // A prefab's root (T = GameObject), a component on a prefab's root (T = a component
    // type), or an asset of a registered asset type. Null after a logged error.
    template <class T>
    static T* Load(std::string_view path);
    template <class T>
    static std::shared_ptr<T> LoadShared(std::string_view path);  // registered asset types
    // Every asset of type T in a folder and its subfolders, sorted by path. Empty after a
    // logged error if any file there fails to load.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder);
    static const ContentError& lastError();                       // the last load failure
    static std::optional<std::string> PathOf(const void* asset);  // a cached prefab root or asset
    // The file an asset path is read from, relative to the content root: "resources/PATH.json".
    static std::string FileOf(std::string_view path) {
        return "resources/" + std::string(path) + ".json";
    }

    // Reads scenes/NAME.json into `into` (a scene that is not running). On failure `into` is
    // left as it was and the error is logged (and stored in *error when given).
    static bool LoadScene(const std::string& name, Scene& into, ContentError* error = nullptr);
    // Makes runtime.LoadScene(name) read scenes from content.
    static void InstallSceneLoader(Runtime& runtime);

    // Asset types of other modules (materials, meshes, level records...). A file of that type
    // is {"type": NAME, ...}; the loader reads the rest and returns null after reader.Fail.
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(const nlohmann::json& doc, AssetReader& reader)>;
    template <class T>
    static void RegisterType(std::string typeName, Loader<T> loader);
    // A registered plain record as an asset: {"type": NAME, "fields": {...}}.
    template <class T>
    static void RegisterDataType(std::string typeName);

    // Untyped plumbing behind the templates above and the value readers. They log only when
    // called from outside another load.
    static GameObject* LoadPrefab(std::string_view path, ContentError& error);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path,
                                            ContentError& error);
    // The paths of the assets of a type ("Prefab" or a registered name) in a folder.
    static bool ListAssets(std::string_view folder, std::string_view typeName,
                           std::vector<std::string>& paths, ContentError& error);
    static std::string AssetTypeName(std::type_index type);  // "" when not registered
    static void Report(const ContentError& error);           // logs it and keeps it as lastError

private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const nlohmann::json&, AssetReader&)>;
    static void AddType(std::type_index type, std::string name, ErasedLoader load);
};

template <class T>
T* Assets::Load(std::string_view path) {
    ContentError error;
    if constexpr (std::is_same_v<T, GameObject>) {
        return LoadPrefab(path, error);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        GameObject* root = LoadPrefab(path, error);
        if (!root) return nullptr;
        T* c = root->GetComponent<T>();
        if (!c) {
            error.kind = ContentError::Kind::WrongAssetType;
            error.file = FileOf(path);
            error.object = root->name();
            error.message =
                "the prefab has no " + detail::TypeNameOf(typeid(T)) + " component on its root";
            Report(error);
        }
        return c;
    } else {
        return static_cast<T*>(LoadErased(typeid(T), path, error).get());
    }
}

template <class T>
std::shared_ptr<T> Assets::LoadShared(std::string_view path) {
    static_assert(!std::is_base_of_v<Object, T>, "prefabs are loaded with Load<GameObject>");
    ContentError error;
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path, error));
}

template <class T>
std::vector<T*> Assets::LoadAll(std::string_view folder) {
    constexpr bool prefab = std::is_base_of_v<Object, T>;
    std::vector<std::string> paths;
    ContentError error;
    std::string typeName = prefab ? "Prefab" : AssetTypeName(typeid(T));
    if (typeName.empty()) {
        error.kind = ContentError::Kind::Unregistered;
        error.message =
            "LoadAll: " + detail::TypeNameOf(typeid(T)) + " is not a registered asset type";
        Report(error);
        return {};
    }
    if (!ListAssets(folder, typeName, paths, error)) return {};
    std::vector<T*> out;
    for (const std::string& p : paths) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (GameObject* go = LoadPrefab(p, error)) out.push_back(go);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            if (GameObject* go = LoadPrefab(p, error))
                if (T* c = go->GetComponent<T>())
                    out.push_back(c);  // prefabs without one are not T assets
        } else {
            if (auto a = LoadErased(typeid(T), p, error)) out.push_back(static_cast<T*>(a.get()));
        }
    }
    return out;
}

template <class T>
void Assets::RegisterType(std::string typeName, Loader<T> loader) {
    AddType(typeid(T), std::move(typeName),
            [loader = std::move(loader)](const nlohmann::json& doc, AssetReader& reader)
                -> std::shared_ptr<void> { return loader(doc, reader); });
}

template <class T>
void Assets::RegisterDataType(std::string typeName) {
    RegisterType<T>(
        std::move(typeName),
        [](const nlohmann::json& doc, AssetReader& reader) -> std::shared_ptr<T> {
            for (auto it = doc.begin(); it != doc.end(); ++it)
                if (it.key() != "type" && it.key() != "fields") {
                    reader.Fail(it.key(), "unknown key (a data asset has \"type\" and \"fields\")",
                                ContentError::Kind::Malformed);
                    return nullptr;
                }
            auto value = std::make_shared<T>();
            if (doc.contains("fields") && !reader.Read(doc["fields"], *value, "")) return nullptr;
            return value;
        });
}

}  // namespace engine
