#include "engine/core/Assets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/ContentJson.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/ContentReader.h"
#include "engine/core/ContentRoot.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The one type name LoadEntry handles itself; AddType refuses it.
constexpr const char* kPrefab = "Prefab";

struct AssetType {
    std::string name;
    std::type_index type;
    // Returns null on failure and leaves the reason in the reader.
    std::function<std::shared_ptr<void>(const json&, AssetReader&)> load;
};

// Holds a prefab, data or a failure. typeName stays empty when loading failed before the "type"
// key was read.
struct Entry {
    std::string typeName;        // "Prefab" or a registered asset type
    Ref<GameObject> prefab;      // the template's root
    std::shared_ptr<void> data;  // any other asset
    // A prefab keeps void here, so LoadErased for a registered asset type sees a mismatch rather
    // than null data.
    std::type_index dataType = typeid(void);
    ContentError failure;  // kind None when loaded
    // Set by ReportOnce, so repeated requests for a broken asset log a single error.
    bool logged = false;
};

struct Cache {
    std::string root = Assets::DefaultContentRoot();
    std::unique_ptr<Scene> templates = std::make_unique<Scene>("Assets", false);
    std::map<std::string, Entry, std::less<>> entries;  // by asset path
    std::unordered_map<const void*, std::string> paths;
    std::vector<std::string> loading;  // files being read, outermost first
    size_t objectsLeft = 0;            // what the load in progress may still create
    std::unordered_map<std::type_index, AssetType> types;
    std::unordered_map<std::string, std::type_index> typeNames;
    ContentError last;
};

// Never destroyed: the templates must outlive anything that still points at them at exit.
Cache& C() {
    // Built on the first call, so it can be used while other statics are still being initialised.
    static Cache* c = new Cache;
    return *c;
}

void EnsureCoreTypes() {
    // Transform stands for the whole core set: if it is registered, the rest is taken to be as
    // well.
    if (!TypeRegistry::Of<Transform>()) RegisterCoreTypes();
}

// Asset paths come from content and code; they must stay inside the content root.
bool ValidPath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part = p.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

ContentError Error(ContentError::Kind kind, std::string file, std::string message,
                   std::string field = "") {
    ContentError e;
    e.kind = kind;
    e.file = std::move(file);
    e.field = std::move(field);
    e.message = std::move(message);
    return e;
}

// Reads and parses a content file; `file` is relative to the content root.
bool ReadJson(const std::string& file, json& out, ContentError& error) {
    fs::path full = fs::path(C().root) / file;
    std::string text, why;
    switch (ContentReader::Read(full, text, why)) {
        case FileRead::Result::Ok:
            break;
        case FileRead::Result::Missing:
            error = Error(ContentError::Kind::MissingFile, file,
                          "no such file under the content root " + C().root);
            return false;
        case FileRead::Result::NotAFile:
            error = Error(ContentError::Kind::Malformed, file, "the path " + why);
            return false;
        case FileRead::Result::TooLarge:
            error = Error(ContentError::Kind::TooLarge, file, "the file " + why);
            return false;
        case FileRead::Result::Failed:
            error =
                Error(ContentError::Kind::MissingFile, file, "cannot read the file (" + why + ")");
            return false;
    }
    if (!ContentJson::Parse(text, out, error)) {
        error.file = file;
        return false;
    }
    if (!out.is_object()) {
        error = Error(ContentError::Kind::Malformed, file, "the file must hold a JSON object");
        return false;
    }
    return true;
}

bool Outermost() { return C().loading.empty(); }

// A failure met during another load is not marked as logged, since the outer load reports it in
// its own error. A later direct request can then still log it.
void ReportOnce(Entry& e) {
    if (e.logged || !Outermost()) return;
    e.logged = true;
    Assets::Report(e.failure);
}

bool LoadPrefabFile(const std::string& file, const json& doc, Entry& entry,
                    const std::string& path) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "root") {
            entry.failure = Error(ContentError::Kind::Malformed, file,
                                  "unknown key (a prefab has \"type\" and \"root\")", it.key());
            return false;
        }
    if (!doc.contains("root")) {
        entry.failure =
            Error(ContentError::Kind::Malformed, file, "a prefab needs a \"root\" object");
        return false;
    }
    Scene staging(path, false);
    ContentLoader loader(file, staging, C().objectsLeft);
    GameObject* root = loader.Build(doc["root"], nullptr, "");
    if (!root || !loader.ReadFields()) {
        entry.failure = loader.error();
        return false;
    }
    Scene::MoveSubtree(root, C().templates.get());
    entry.prefab = root;
    C().paths[root] = path;
    return true;
}

// The cached entry for an asset path, loading it on first use. Failures are cached too, so a
// broken asset is reported once however often it is asked for. Null, with the error in
// `uncached`, only for a reference cycle (the asset that started it reports it).
Entry* LoadEntry(std::string_view path, ContentError& uncached) {
    Cache& c = C();
    EnsureCoreTypes();
    auto found = c.entries.find(path);
    if (found != c.entries.end()) {
        Entry& e = found->second;
        bool stale =
            e.typeName == kPrefab && !e.failure && !e.prefab;  // the template was destroyed
        if (!stale) return &e;
        c.entries.erase(found);
    }
    std::string key(path);
    std::string file = Assets::FileOf(key);
    if (!ValidPath(path)) {
        Entry& e = c.entries[key];
        e.failure =
            Error(ContentError::Kind::MissingAsset, file,
                  "bad asset path '" + key + "' (relative, '/'-separated, no '.' or '..' parts)");
        ReportOnce(e);
        return &e;
    }
    if (std::find(c.loading.begin(), c.loading.end(), file) != c.loading.end()) {
        uncached =
            Error(ContentError::Kind::BadValue, file, "asset '" + key + "' refers back to itself");
        return nullptr;
    }

    Entry entry;
    json doc;
    if (c.loading.empty()) c.objectsLeft = ContentLoader::kMaxObjects;  // a new load
    c.loading.push_back(file);
    if (ReadJson(file, doc, entry.failure)) {
        if (!doc.contains("type") || !doc["type"].is_string()) {
            entry.failure = Error(
                ContentError::Kind::Malformed, file,
                "an asset file needs a \"type\": \"Prefab\" or a registered asset type", "type");
        } else {
            entry.typeName = doc["type"].get<std::string>();
            if (entry.typeName == kPrefab) {
                LoadPrefabFile(file, doc, entry, key);
            } else if (auto t = c.typeNames.find(entry.typeName); t != c.typeNames.end()) {
                const AssetType& type = c.types.at(t->second);
                AssetReader reader(file, key);
                entry.data = type.load(doc, reader);
                entry.dataType = type.type;
                if (!entry.data) {
                    entry.failure = reader.error();
                    if (!entry.failure)
                        entry.failure = Error(ContentError::Kind::BadValue, file,
                                              "the asset could not be read");
                } else {
                    c.paths[entry.data.get()] = key;
                }
            } else {
                entry.failure = Error(ContentError::Kind::UnknownType, file,
                                      "unknown asset type '" + entry.typeName + "'", "type");
            }
        }
    }
    c.loading.pop_back();
    // Not cached when the asset is not at fault: a stop, or a budget it shared with the load
    // around it.
    if (entry.failure.kind == ContentError::Kind::Interrupted ||
        (entry.failure.kind == ContentError::Kind::TooLarge && !c.loading.empty())) {
        uncached = entry.failure;
        return nullptr;
    }
    Entry& e = c.entries[key] = std::move(entry);
    if (e.failure) ReportOnce(e);
    return &e;
}

// The entry, or null with its error (reported when asked for from outside another load).
Entry* Loaded(std::string_view path, ContentError& error) {
    ContentError cycle;
    Entry* e = LoadEntry(path, cycle);
    if (!e) {
        error = cycle;
        // A cycle needs no report here: it arises only when a file is already being read, so the
        // request is never the outermost one.
        if (cycle.kind == ContentError::Kind::Interrupted && Outermost()) Assets::Report(cycle);
        return nullptr;
    }
    if (e->failure) {
        error = e->failure;
        // Covers an entry whose failure was first met inside another load and so was not logged
        // then.
        ReportOnce(*e);
        // ReportOnce leaves `last` alone for a failure already logged, so it is set again to make
        // lastError() match this request.
        if (Outermost()) C().last = e->failure;
        return nullptr;
    }
    return e;
}

ContentError Mismatch(std::string_view path, const std::string& is, const std::string& wanted) {
    return Error(ContentError::Kind::WrongAssetType, Assets::FileOf(path),
                 "asset '" + std::string(path) + "' is a " + is + ", not a " + wanted);
}

// A failed load of another asset, seen from the value that refers to it.
bool FailNested(const ContentError& inner, std::string_view path, ReadContext& ctx) {
    bool aboutThisAsset = inner.file == Assets::FileOf(path);
    if (inner.kind == ContentError::Kind::MissingFile && aboutThisAsset)
        return ctx.Fail(ContentError::Kind::MissingAsset,
                        "missing asset '" + std::string(path) + "' (no file " + inner.file + ")");
    if ((inner.kind == ContentError::Kind::MissingAsset ||
         inner.kind == ContentError::Kind::WrongAssetType) &&
        aboutThisAsset)
        return ctx.Fail(inner.kind, inner.message);  // the referring value is at fault
    ctx.nested = inner;
    return ctx.Fail(inner.kind, "asset '" + std::string(path) + "' failed to load");
}

}  // namespace

// ---- reader ------------------------------------------------------------------------------

bool AssetReader::Fail(std::string_view field, std::string message, ContentError::Kind kind) {
    // Returns false in every case, so a loader can write `return Fail(...)`. A later call replaces
    // the earlier error.
    error_ = Error(kind, file_, std::move(message), std::string(field));
    return false;
}

// Turns a failed value read into the reader's error. The field and the path inside the value are
// joined: "curve" and ".keys" give "curve.keys", while an empty field with ".keys" gives "keys".
bool AssetReader::Failed(ReadContext& ctx, std::string_view field) {
    std::string where = std::string(field) + ctx.path;
    if (!where.empty() && where.front() == '.') where.erase(0, 1);
    if (ctx.nested) {
        // The deeper error keeps its own file and field, and each reader it passes through appends
        // one "needed by" note, so the message reads from cause to outermost user.
        error_ = *ctx.nested;
        error_.message += " (needed by " + file_ + ", field '" + where + "')";
        return false;
    }
    error_ = Error(ctx.kind, file_, ctx.message, where);
    return false;
}

// ---- cache -------------------------------------------------------------------------------

std::string Assets::DefaultContentRoot() {
    ContentRoot::Search found = ContentRoot::Find();
    if (!found.root.empty()) return found.root.string();
    // Nothing there: the first place tried, so that every error names where content was expected.
    return found.looked.empty() ? std::string("content") : found.looked.front().string();
}

// Cached paths are relative to the root, so the same key could mean another file under the new
// one; hence the Clear.
void Assets::SetContentRoot(std::string dir) {
    Clear();
    C().root = std::move(dir);
}

const std::string& Assets::contentRoot() { return C().root; }

// Registered types and the root survive. Template roots handed out earlier belong to the old
// templates scene and go with it. Shared asset data lives on while someone holds it, but PathOf no
// longer knows it.
void Assets::Clear() {
    Cache& c = C();
    c.entries.clear();
    c.paths.clear();
    c.templates = std::make_unique<Scene>("Assets", false);
    c.last = {};
}

const ContentError& Assets::lastError() { return C().last; }

void Assets::Report(const ContentError& error) {
    C().last = error;
    if (error.kind == ContentError::Kind::Interrupted)
        Log::Warning(error.text());  // asked for, not a fault
    else
        Log::Error(error.text());
}

// Compares raw addresses, so a prefab must be passed as its GameObject pointer, the form under
// which it was recorded.
std::optional<std::string> Assets::PathOf(const void* asset) {
    auto& m = C().paths;
    auto it = m.find(asset);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

// Returns the cached template itself, not a copy: a change to it is seen by every later user of
// the path. The caller does not own it.
GameObject* Assets::LoadPrefab(std::string_view path, ContentError& error) {
    Entry* e = Loaded(path, error);
    if (!e) return nullptr;
    if (e->typeName != kPrefab) {
        error = Mismatch(path, e->typeName, kPrefab);
        if (Outermost()) Report(error);
        return nullptr;
    }
    return e->prefab.get();
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, std::string_view path,
                                         ContentError& error) {
    Entry* e = Loaded(path, error);
    if (!e) return nullptr;
    if (e->dataType != type) {
        std::string wanted = AssetTypeName(type);
        error = Mismatch(path, e->typeName, wanted.empty() ? detail::TypeNameOf(type) : wanted);
        if (Outermost()) Report(error);
        return nullptr;
    }
    return e->data;
}

bool Assets::ListAssets(std::string_view folder, std::string_view typeName,
                        std::vector<std::string>& paths, ContentError& error) {
    std::string file = "resources/" + std::string(folder);
    if (!folder.empty() && !ValidPath(folder)) {
        error = Error(ContentError::Kind::MissingAsset, file,
                      "bad folder path '" + std::string(folder) + "'");
        Report(error);
        return false;
    }
    std::vector<std::string> found;
    std::string why;
    if (!ContentReader::List(C().root, file, ".json", found, why)) {
        error = Error(ContentError::Kind::MissingFile, file,
                      why + " under the content root " + C().root);
        Report(error);
        return false;
    }
    for (std::string& p : found) {
        p.resize(p.size() - 5);  // the asset path has no ".json"
        if (!folder.empty()) p = std::string(folder) + "/" + p;
    }
    std::sort(found.begin(), found.end());
    paths.clear();
    for (const std::string& p : found) {
        Entry* e = Loaded(p, error);
        if (!e) return false;
        if (e->typeName == typeName) paths.push_back(p);
    }
    return true;
}

void Assets::AddType(std::type_index type, std::string name, ErasedLoader load) {
    Cache& c = C();
    if (name == kPrefab) {
        Log::Error("asset type name 'Prefab' is taken by prefabs");
        return;
    }
    // A type registered again under another name gives up its old one, which then no longer
    // resolves.
    if (auto old = c.types.find(type); old != c.types.end()) c.typeNames.erase(old->second.name);
    // Must precede the next line, which moves `name` away. std::type_index has no default
    // constructor, so operator[] could not be used on this map.
    c.typeNames.insert_or_assign(name, type);
    c.types.insert_or_assign(type, AssetType{std::move(name), type, std::move(load)});
}

std::string Assets::AssetTypeName(std::type_index type) {
    auto& t = C().types;
    auto it = t.find(type);
    return it == t.end() ? std::string() : it->second.name;
}

// ---- scenes ------------------------------------------------------------------------------

bool Assets::LoadScene(const std::string& name, Scene& into, ContentError* errorOut) {
    EnsureCoreTypes();
    std::string file = "scenes/" + name + ".json";
    ContentError error;
    auto fail = [&](ContentError e) {
        if (errorOut) *errorOut = e;
        Report(e);
        return false;
    };
    if (!ValidPath(name))
        return fail(Error(ContentError::Kind::MissingFile, file, "bad scene name '" + name + "'"));
    if (into.running())
        return fail(
            Error(ContentError::Kind::Malformed, file, "scenes are read into a staging scene"));

    json doc;
    if (!ReadJson(file, doc, error)) return fail(error);
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "objects")
            return fail(Error(ContentError::Kind::Malformed, file,
                              "unknown key (a scene has \"type\" and \"objects\")", it.key()));
    if (doc.contains("type") && doc["type"] != "Scene")
        return fail(Error(ContentError::Kind::Malformed, file,
                          "a scene file has \"type\": \"Scene\"", "type"));
    if (!doc.contains("objects") || !doc["objects"].is_array())
        return fail(Error(ContentError::Kind::Malformed, file, "a scene needs an \"objects\" list",
                          "objects"));

    Scene staging(name, false);
    if (C().loading.empty()) C().objectsLeft = ContentLoader::kMaxObjects;
    ContentLoader loader(file, staging, C().objectsLeft);
    C().loading.push_back(file);
    bool ok = true;
    for (const json& o : doc["objects"])
        if (!loader.Build(o, nullptr, "")) {
            ok = false;
            break;
        }
    ok = ok && loader.ReadFields();
    C().loading.pop_back();
    if (!ok) return fail(loader.error());
    Scene::MoveSubtrees(staging.GetRootGameObjects(), &into);
    return true;
}

void Assets::InstallSceneLoader(Runtime& runtime) {
    EnsureCoreTypes();
    runtime.SetSceneLoader(
        [](const std::string& name, Scene& into) { return LoadScene(name, into); });
}

// ---- references inside values -----------------------------------------------------------

namespace detail {

bool ReadObjectRef(const json& j, const RefTarget& target, Object*& out, ReadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return true;
    const char* shape =
        "a reference {\"ref\": PATH} or {\"ref\": PATH, \"component\": TYPE} or {\"asset\": PATH}, "
        "or null";
    if (!j.is_object()) return ctx.Expected(shape, j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "ref" && it.key() != "component" && it.key() != "asset")
            return ctx.Expected(shape, j);
    std::string targetName = TypeNameOf(target.type);

    if (j.contains("asset")) {
        if (j.contains("ref") || j.contains("component") || !j["asset"].is_string())
            return ctx.Expected(shape, j);
        std::string path = j["asset"].get<std::string>();
        ContentError inner;
        GameObject* root = Assets::LoadPrefab(path, inner);
        if (!root) return FailNested(inner, path, ctx);
        out = target.onObject(root);
        if (!out)
            return ctx.Fail(
                ContentError::Kind::MissingReference,
                "prefab '" + path + "' has no " + targetName + " component on its root");
        return true;
    }
    if (!j.contains("ref") || !j["ref"].is_string()) return ctx.Expected(shape, j);
    std::string path = j["ref"].get<std::string>();
    GameObject* go = ctx.findObject ? ctx.findObject(path) : nullptr;
    if (!go)
        return ctx.Fail(ContentError::Kind::MissingReference,
                        "no object '" + path + "' in this file");
    if (j.contains("component")) {
        if (!j["component"].is_string()) return ctx.Expected(shape, j);
        std::string typeName = j["component"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent())
            return ctx.Fail(ContentError::Kind::UnknownType,
                            "unknown component type '" + typeName + "'");
        Component* found = nullptr;
        for (const auto& c : go->components())
            if (type->IsInstance(*c)) {
                found = c.get();
                break;
            }
        if (!found)
            return ctx.Fail(ContentError::Kind::MissingReference,
                            "'" + path + "' has no " + typeName + " component");
        out = target.fromComponent(found);
        if (!out)
            return ctx.Fail(ContentError::Kind::BadValue,
                            "the " + typeName + " of '" + path + "' is not a " + targetName);
        return true;
    }
    out = target.onObject(go);
    if (!out)
        return ctx.Fail(ContentError::Kind::MissingReference,
                        "'" + path + "' has no " + targetName + " component");
    return true;
}

bool ReadAssetRef(const json& j, std::type_index type, std::shared_ptr<void>& out,
                  ReadContext& ctx) {
    out.reset();
    if (j.is_null()) return true;
    if (!j.is_object() || j.size() != 1 || !j.contains("asset") || !j["asset"].is_string())
        return ctx.Expected("an asset reference {\"asset\": PATH} or null", j);
    std::string path = j["asset"].get<std::string>();
    ContentError inner;
    out = Assets::LoadErased(type, path, inner);
    if (!out) return FailNested(inner, path, ctx);
    return true;
}

// The reverse of ReadObjectRef. A template root is written by asset path, any other object by its
// path from the root.
json WriteObjectRef(const Object* object) {
    if (!object) return nullptr;
    const auto* go = dynamic_cast<const GameObject*>(object);
    const auto* c = dynamic_cast<const Component*>(object);
    if (c) go = c->gameObject();
    if (!go) return nullptr;
    // For a component on a template root the type is not written; reading it back relies on the
    // field's own type to find it there.
    if (auto asset = Assets::PathOf(go)) return {{"asset", *asset}};
    json j = {{"ref", go->transform()->PathFromRoot()}};
    // A component with an empty type name is written as a plain object reference.
    if (c && *c->typeName()) j["component"] = c->typeName();
    return j;
}

// An asset that did not come through the cache has no path and is written as null.
json WriteAssetRef(const void* asset) {
    if (!asset) return nullptr;
    if (auto path = Assets::PathOf(asset)) return {{"asset", *path}};
    return nullptr;
}

}  // namespace detail

bool IsPathInsideAssetFolder(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    for (size_t start = 0;;) {
        const size_t slash = p.find('/', start);
        const std::string_view part =
            p.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace engine
