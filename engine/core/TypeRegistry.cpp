#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

namespace {

// byType owns the infos and byName only points at them. The infos live on the heap and are reused
// when a type registers again, so a TypeInfo pointer stays valid when the maps grow.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, EnumInfo> enums;
    // Starts above the 0 in TypeInfo::baseGeneration_, so the first base() call does a real
    // lookup.
    std::uint64_t generation = 1;
};

// Never destroyed: components and templates may ask for names while the process exits.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}

// Falls back to the raw name when demangling fails. The buffer comes from malloc and is ours to
// free; freeing null is harmless.
std::string Demangle(const char* name) {
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : name;
    std::free(d);
    return out;
}

// The chain from a type up through its registered bases, most derived first.
int Chain(const TypeInfo& type, const TypeInfo* out[], int max) {
    int n = 0;
    for (const TypeInfo* t = &type; t && n < max; t = t->base()) out[n++] = t;
    return n;
}

// Sizes the arrays in Fields and CopyFields and is passed to Chain as its limit, so the two must
// stay equal.
constexpr int kMaxDepth = 16;

// Scenes that the developer panel's references are looked up in.
GameObject* FindInLoadedScenes(std::string_view path) {
    // The active scene wins over the persistent one when both have an object at the path. Without
    // a running Runtime there is nothing to search, and the reference is not found.
    if (!Runtime::HasCurrent()) return nullptr;
    Runtime& rt = Runtime::Current();
    if (GameObject* go = rt.activeScene().FindByPath(path)) return go;
    return rt.persistentScene().FindByPath(path);
}

}  // namespace

// ---- type info ---------------------------------------------------------------------------

const TypeInfo* TypeInfo::base() const {
    if (!base_) return nullptr;
    // Looks the base up again after any registration, so a base may be registered later than the
    // type derived from it. Until then the cached result is null and the chain ends here.
    if (baseGeneration_ != R().generation) {
        baseCache_ = TypeRegistry::Of(*base_);
        baseGeneration_ = R().generation;
    }
    return baseCache_;
}

// When several names share a value, the one registered first is returned.
const std::string* EnumInfo::NameOf(long long v) const {
    for (const auto& [n, value] : values)
        if (value == v) return &n;
    return nullptr;
}

std::optional<long long> EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [n, value] : values)
        if (n == name) return value;
    return std::nullopt;
}

// ---- registry ----------------------------------------------------------------------------

TypeInfo& TypeRegistry::Begin(std::type_index type, std::string name) {
    Registry& r = R();
    auto it = r.byType.find(type);
    TypeInfo* info;
    if (it != r.byType.end()) {
        info = it->second.get();
        if (info->name_ != name) {
            if (auto n = r.byName.find(info->name_); n != r.byName.end() && n->second == info)
                r.byName.erase(n);
            info->name_ = name;
        }
        // Registering again starts from scratch.
        info->base_.reset();
        info->toBase_ = nullptr;
        info->factory_ = nullptr;
        info->fields_.clear();
        info->order_.reset();
    } else {
        auto owned = std::make_unique<TypeInfo>(name, type);
        info = owned.get();
        r.byType.emplace(type, std::move(owned));
    }
    auto [n, inserted] = r.byName.emplace(name, info);
    if (!inserted && n->second != info) {
        Log::Error("type name '" + name + "' was registered for " +
                   Demangle(n->second->type().name()) + " and is now taken by " +
                   Demangle(type.name()));
        n->second = info;
    }
    Touch();
    return *info;
}

void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    R().enums[type] = std::move(info);
    Touch();
}

void TypeRegistry::Touch() { ++R().generation; }

std::uint64_t TypeRegistry::generation() { return R().generation; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& m = R().byName;
    auto it = m.find(std::string(name));
    return it == m.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(std::type_index type) {
    auto& m = R().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second.get();
}

const EnumInfo* TypeRegistry::EnumOf(std::type_index type) {
    auto& m = R().enums;
    auto it = m.find(type);
    return it == m.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [t, info] : R().byType) out.push_back(info.get());
    // The map has no useful order of its own; sorting gives callers a stable list.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    return out;
}

// ---- fields ------------------------------------------------------------------------------

TypeRegistry::Slot TypeRegistry::Locate(const TypeInfo& type, void* object,
                                        std::string_view field) {
    void* p = object;
    for (const TypeInfo* t = &type; t; t = t->base()) {
        for (const auto& f : t->ownFields())
            if (f->name() == field) return {f.get(), p, t};
        p = t->ToBase(p);
    }
    return {};
}

TypeRegistry::Slot TypeRegistry::Locate(Component& c, std::string_view field) {
    // The type comes from the dynamic class of the component. FromComponent turns the Component
    // pointer into one to that class, which is what the fields expect.
    const TypeInfo* t = Of(c);
    return t ? Locate(*t, t->FromComponent(&c), field) : Slot{};
}

std::vector<TypeRegistry::Slot> TypeRegistry::Fields(const TypeInfo& type, void* object) {
    const TypeInfo* chain[kMaxDepth];
    void* objects[kMaxDepth];
    int n = Chain(type, chain, kMaxDepth);
    void* p = object;
    for (int i = 0; i < n; ++i) {
        objects[i] = p;
        p = chain[i]->ToBase(p);
    }
    // A derived field hides a base field of its name; base fields come first.
    std::unordered_set<std::string_view> seen;
    std::vector<Slot> perType[kMaxDepth];
    for (int i = 0; i < n; ++i)
        for (const auto& f : chain[i]->ownFields())
            if (seen.insert(f->name()).second)
                perType[i].push_back({f.get(), objects[i], chain[i]});
    std::vector<Slot> out;
    out.reserve(seen.size());
    for (int i = n - 1; i >= 0; --i) out.insert(out.end(), perType[i].begin(), perType[i].end());
    return out;
}

std::vector<TypeRegistry::Slot> TypeRegistry::Fields(Component& c) {
    const TypeInfo* t = Of(c);
    return t ? Fields(*t, t->FromComponent(&c)) : std::vector<Slot>{};
}

void TypeRegistry::CopyFields(const TypeInfo& type, const void* from, void* to,
                              const ObjectMap* remap) {
    const TypeInfo* chain[kMaxDepth];
    const void* froms[kMaxDepth];
    void* tos[kMaxDepth];
    int n = Chain(type, chain, kMaxDepth);
    for (int i = 0; i < n; ++i) {
        froms[i] = from;
        tos[i] = to;
        from = chain[i]->ToBase(const_cast<void*>(from));
        to = chain[i]->ToBase(to);
    }
    for (int i = n - 1; i >= 0; --i)  // base fields first
        for (const auto& f : chain[i]->ownFields()) f->Copy(froms[i], tos[i], remap);
}

Component* TypeRegistry::AddComponent(GameObject& go, std::string_view typeName,
                                      std::string* error) {
    const TypeInfo* t = Find(typeName);
    std::string why;
    if (!t || !t->isComponent())
        why = "unknown component type '" + std::string(typeName) + "'";
    else if (!t->creatable())
        why = "component type '" + std::string(typeName) + "' cannot be added by content";
    if (!why.empty()) {
        if (error) *error = why;
        return nullptr;
    }
    return go.AddComponent(t->Create());
}

std::optional<nlohmann::json> TypeRegistry::GetFieldJson(Component& c, std::string_view field) {
    Slot s = Locate(c, field);
    if (!s) return std::nullopt;
    return s.field->Write(s.object);
}

bool TypeRegistry::SetFieldJson(Component& c, std::string_view field, const nlohmann::json& value,
                                std::string* error) {
    Slot s = Locate(c, field);
    if (!s) {
        if (error) *error = "unknown field '" + std::string(field) + "'";
        return false;
    }
    ReadContext ctx;
    // Lets object references in the value be given as paths into the loaded scenes.
    ctx.findObject = FindInLoadedScenes;
    if (!s.field->Read(s.object, value, ctx)) {
        // ctx.path holds the place inside the value, so a failure at hp within the field stats
        // reads "stats.hp: " and then the message.
        if (error) {
            *error = std::string(field) + ctx.path + ": " + ctx.message;
            if (ctx.nested) *error += " (" + ctx.nested->text() + ")";
        }
        return false;
    }
    return true;
}

std::optional<std::string> TypeRegistry::GetFieldText(Component& c, std::string_view field) {
    auto j = GetFieldJson(c, field);
    if (!j) return std::nullopt;
    // Strings come back without JSON quotes, in the form SetFieldText accepts.
    if (j->is_string()) return j->get<std::string>();
    return j->dump();
}

bool TypeRegistry::SetFieldText(Component& c, std::string_view field, std::string_view text,
                                std::string* error) {
    Slot s = Locate(c, field);
    if (!s) {
        if (error) *error = "unknown field '" + std::string(field) + "'";
        return false;
    }
    nlohmann::json j;
    if (s.field->type().kind == ValueKind::String) {
        j = std::string(text);
    } else {
        j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) j = std::string(text);  // enum names and the like, unquoted
    }
    return SetFieldJson(c, field, j, error);
}

// ---- structs and enums inside values ----------------------------------------------------

namespace detail {

std::string TypeNameOf(std::type_index type) {
    if (const TypeInfo* t = TypeRegistry::Of(type)) return t->name();
    if (const EnumInfo* e = TypeRegistry::EnumOf(type)) return e->name;
    return Demangle(type.name());
}

bool ReadStruct(std::type_index type, void* object, const nlohmann::json& j, ReadContext& ctx) {
    const TypeInfo* t = TypeRegistry::Of(type);
    if (!t)
        return ctx.Fail(ContentError::Kind::Unregistered,
                        "record type " + TypeNameOf(type) + " is not registered");
    if (t->customRead()) return t->customRead()(j, object, ctx);
    if (!j.is_object()) return ctx.Expected("an object with the fields of " + t->name(), j);
    size_t mark = ctx.path.size();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!TypeRegistry::Locate(*t, object, it.key())) {
            ctx.path += "." + it.key();
            return ctx.Fail(ContentError::Kind::UnknownField,
                            t->name() + " has no field '" + it.key() + "'");
        }
    // In registration order, like the fields of components.
    for (const TypeRegistry::Slot& s : TypeRegistry::Fields(*t, object)) {
        auto value = j.find(s.field->name());
        if (value == j.end()) continue;
        ctx.path += "." + s.field->name();
        if (!s.field->Read(s.object, *value, ctx)) return false;
        ctx.path.resize(mark);
    }
    return true;
}

nlohmann::json WriteStruct(std::type_index type, const void* object) {
    const TypeInfo* t = TypeRegistry::Of(type);
    if (!t) return nullptr;
    if (t->customWrite()) return t->customWrite()(object);
    nlohmann::json out = nlohmann::json::object();
    for (const auto& s : TypeRegistry::Fields(*t, const_cast<void*>(object)))
        out[s.field->name()] = s.field->Write(s.object);
    return out;
}

// Visits the fields of every level directly, including base fields hidden by a derived name, since
// those may hold references too.
void RemapStruct(std::type_index type, void* object, const ObjectMap& map) {
    const TypeInfo* t = TypeRegistry::Of(type);
    if (!t) return;
    void* p = object;
    for (const TypeInfo* c = t; c; c = c->base()) {
        for (const auto& f : c->ownFields()) f->Remap(p, map);
        p = c->ToBase(p);
    }
}

bool ReadEnum(std::type_index type, const nlohmann::json& j, long long& out, ReadContext& ctx) {
    const EnumInfo* e = TypeRegistry::EnumOf(type);
    if (!e)
        return ctx.Fail(ContentError::Kind::Unregistered,
                        "enum type " + TypeNameOf(type) + " is not registered");
    if (j.is_number_integer()) {  // flag combinations are written as numbers
        out = j.get<long long>();
        return true;
    }
    if (!j.is_string()) return ctx.Expected("a name of " + e->name, j);
    if (auto v = e->ValueOf(j.get<std::string>())) {
        out = *v;
        return true;
    }
    std::string names;
    for (const auto& [n, v] : e->values) names += (names.empty() ? "" : ", ") + n;
    return ctx.Fail(
        ContentError::Kind::BadValue,
        "'" + j.get<std::string>() + "' is not a value of " + e->name + " (" + names + ")");
}

nlohmann::json WriteEnum(std::type_index type, long long value) {
    if (const EnumInfo* e = TypeRegistry::EnumOf(type))
        if (const std::string* n = e->NameOf(value)) return *n;
    // Without a registered name the number itself is written, which ReadEnum takes back for a
    // registered enum.
    return value;
}

}  // namespace detail

// Component::typeName() reads the registry so that component classes need no boilerplate.
const char* Component::typeName() const {
    // Uses the dynamic type, so a call through a base reference names the real class. The returned
    // characters belong to the TypeInfo and last until the type is registered under another name;
    // an unregistered type gives an empty string.
    const TypeInfo* t = TypeRegistry::Of(*this);
    return t ? t->name().c_str() : "";
}

}  // namespace engine
