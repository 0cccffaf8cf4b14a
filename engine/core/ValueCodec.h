// How each kind of field value is read from content JSON, written back, described for the
// developer panel and re-pointed when a hierarchy is copied. Used by the field registry.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

// Originals to copies, filled while a hierarchy is copied.
using ObjectMap = std::unordered_map<const Object*, Object*>;

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Vector2Int,
    Vector3Int,
    Quaternion,
    Color,
    List,       // std::vector of any kind
    ObjectRef,  // Ref<T> or T* to a GameObject or component: in the same file, or a prefab asset
    AssetRef,   // T* or std::shared_ptr<T> to an asset of a registered asset type
    Struct,     // a registered plain record
};

const char* ValueKindName(ValueKind kind);

// The description of a field's value type.
struct ValueType {
    ValueKind kind;
    std::type_index type;     // the C++ type of the value
    std::type_index subject;  // enum, struct, referenced or asset type; a list's element type
    // Not owned: DescribeValue points it at a function-local static, which stays valid for the
    // rest of the program.
    const ValueType* element = nullptr;  // lists only
    std::string name() const;            // "float", "List<Vector3>", "Ref<Rigidbody>", "ItemType"
};

// State of one read: where to find the file's objects, where inside the value the reader is,
// and why it failed.
struct ReadContext {
    // An object of the file being read, by slash path from a top-level object (null: none).
    std::function<GameObject*(std::string_view path)> findObject;
    // Each list level appends its index and cuts it off again after a successful element. On
    // failure the text is left in place, so it still names the spot that failed.
    std::string path;  // inside the field: "[2].speed"
    ContentError::Kind kind = ContentError::Kind::None;
    std::string message;
    std::optional<ContentError> nested;  // the failure of another asset this value needs

    // Always returns false, so a reader can record the reason and leave in one statement: return
    // ctx.Fail(...). A later call overwrites the kind and message of an earlier one.
    bool Fail(ContentError::Kind k, std::string msg) {
        kind = k;
        message = std::move(msg);
        return false;
    }
    bool Expected(std::string_view what, const nlohmann::json& got);  // a BadValue failure
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class T>
struct IsShared : std::false_type {};
template <class U>
struct IsShared<std::shared_ptr<U>> : std::true_type {
    using Target = std::remove_cv_t<U>;
};
template <class T>
using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;

// What a reference names, for a target type U.
struct RefTarget {
    std::type_index type;
    Object* (*onObject)(GameObject*);  // "the U of this object" (the object itself for GameObject)
    Object* (*fromComponent)(Component*);  // this component as a U, or null
};

template <class U>
const RefTarget& RefTargetOf() {
    static const RefTarget t{typeid(U),
                             [](GameObject* go) -> Object* {
                                 if constexpr (std::is_base_of_v<Component, U>)
                                     return go->GetComponent<U>();
                                 else
                                     return go;
                             },
                             [](Component* c) -> Object* {
                                 if constexpr (std::is_base_of_v<Component, U>)
                                     return dynamic_cast<U*>(c);
                                 else if constexpr (std::is_same_v<U, Object>)
                                     return c;
                                 else
                                     return nullptr;
                             }};
    return t;
}

bool ReadObjectRef(const nlohmann::json& j, const RefTarget& target, Object*& out,
                   ReadContext& ctx);
bool ReadAssetRef(const nlohmann::json& j, std::type_index type, std::shared_ptr<void>& out,
                  ReadContext& ctx);
bool ReadEnum(std::type_index type, const nlohmann::json& j, long long& out, ReadContext& ctx);
bool ReadInteger(const nlohmann::json& j, long long lo, unsigned long long hi, long long& out,
                 ReadContext& ctx);
bool ReadNumbers(const nlohmann::json& j, int n, bool integers, double* out, ReadContext& ctx);
bool OutOfRange(const nlohmann::json& j, ReadContext& ctx);  // a BadValue failure for a float
bool ReadQuaternion(const nlohmann::json& j, Quaternion& out, ReadContext& ctx);
bool ReadColor(const nlohmann::json& j, Color& out, ReadContext& ctx);
bool ReadStruct(std::type_index type, void* object, const nlohmann::json& j, ReadContext& ctx);
nlohmann::json WriteEnum(std::type_index type, long long value);
nlohmann::json WriteObjectRef(const Object* object);
nlohmann::json WriteAssetRef(const void* asset);
nlohmann::json WriteStruct(std::type_index type, const void* object);
void RemapStruct(std::type_index type, void* object, const ObjectMap& map);
std::string TypeNameOf(std::type_index type);  // the registered name, else the C++ name

}  // namespace detail

template <class T>
constexpr ValueKind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_integral_v<T>)
        return ValueKind::Int;
    else if constexpr (std::is_floating_point_v<T>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        return ValueKind::String;
    else if constexpr (std::is_enum_v<T>)
        return ValueKind::Enum;
    else if constexpr (std::is_same_v<T, Vector2>)
        return ValueKind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>)
        return ValueKind::Vector3;
    else if constexpr (std::is_same_v<T, Vector4>)
        return ValueKind::Vector4;
    else if constexpr (std::is_same_v<T, Vector2Int>)
        return ValueKind::Vector2Int;
    else if constexpr (std::is_same_v<T, Vector3Int>)
        return ValueKind::Vector3Int;
    else if constexpr (std::is_same_v<T, Quaternion>)
        return ValueKind::Quaternion;
    else if constexpr (std::is_same_v<T, Color>)
        return ValueKind::Color;
    else if constexpr (detail::IsVector<T>::value)
        return ValueKind::List;
    else if constexpr (detail::IsRef<T>::value)
        return ValueKind::ObjectRef;
    else if constexpr (std::is_pointer_v<T>)
        return std::is_base_of_v<Object, detail::Pointee<T>> ? ValueKind::ObjectRef
                                                             : ValueKind::AssetRef;
    else if constexpr (detail::IsShared<T>::value)
        return ValueKind::AssetRef;
    else {
        static_assert(std::is_class_v<T>, "this type cannot be a registered field");
        return ValueKind::Struct;
    }
}

// Whether a value of T can hold references that a copy must re-point.
template <class T>
constexpr bool MayHoldRefs() {
    constexpr ValueKind k = KindOf<T>();
    if constexpr (k == ValueKind::List)
        return MayHoldRefs<typename T::value_type>();
    else
        return k == ValueKind::ObjectRef || k == ValueKind::Struct;
}

template <class T>
const ValueType& DescribeValue() {
    // Each T has one static description, built on first use, so the returned reference can be
    // kept.
    constexpr ValueKind k = KindOf<T>();
    if constexpr (k == ValueKind::List) {
        // Describing the element first builds the chain: vector<Vector3> gets kind List, subject
        // Vector3 and an element pointing to the description of Vector3.
        static const ValueType t{k, typeid(T), typeid(typename T::value_type),
                                 &DescribeValue<typename T::value_type>()};
        return t;
    } else if constexpr (detail::IsRef<T>::value) {
        static const ValueType t{k, typeid(T), typeid(typename detail::IsRef<T>::Target)};
        return t;
    } else if constexpr (std::is_pointer_v<T>) {
        static const ValueType t{k, typeid(T), typeid(detail::Pointee<T>)};
        return t;
    } else if constexpr (detail::IsShared<T>::value) {
        static const ValueType t{k, typeid(T), typeid(typename detail::IsShared<T>::Target)};
        return t;
    } else {
        static const ValueType t{k, typeid(T), typeid(T)};
        return t;
    }
}

// Reads `j` into `out`; on failure returns false with the reason in ctx (out may be partly set).
template <class T>
bool ReadValue(const nlohmann::json& j, T& out, ReadContext& ctx) {
    constexpr ValueKind k = KindOf<T>();
    if constexpr (k == ValueKind::Bool) {
        if (!j.is_boolean()) return ctx.Expected("true or false", j);
        out = j.get<bool>();
        return true;
    } else if constexpr (k == ValueKind::Int) {
        long long v = 0;
        if (!detail::ReadInteger(j, (long long)std::numeric_limits<T>::min(),
                                 (unsigned long long)std::numeric_limits<T>::max(), v, ctx))
            return false;
        out = T(v);
        return true;
    } else if constexpr (k == ValueKind::Float) {
        if (!j.is_number()) return ctx.Expected("a number", j);
        double v = j.get<double>();
        if (!(std::abs(v) <= double(std::numeric_limits<T>::max())))  // finite once stored as T
            return detail::OutOfRange(j, ctx);
        out = T(v);
        return true;
    } else if constexpr (k == ValueKind::String) {
        if (!j.is_string()) return ctx.Expected("a string", j);
        out = j.get<std::string>();
        return true;
    } else if constexpr (k == ValueKind::Enum) {
        long long v = 0;
        if (!detail::ReadEnum(typeid(T), j, v, ctx)) return false;
        out = T(v);
        return true;
    } else if constexpr (k == ValueKind::Vector2 || k == ValueKind::Vector3 ||
                         k == ValueKind::Vector4 || k == ValueKind::Vector2Int ||
                         k == ValueKind::Vector3Int) {
        constexpr int n = k == ValueKind::Vector2 || k == ValueKind::Vector2Int ? 2
                          : k == ValueKind::Vector4                             ? 4
                                                                                : 3;
        constexpr bool ints = k == ValueKind::Vector2Int || k == ValueKind::Vector3Int;
        double v[4] = {};
        if (!detail::ReadNumbers(j, n, ints, v, ctx)) return false;
        using C = std::remove_reference_t<decltype(out.x)>;
        out.x = C(v[0]);
        out.y = C(v[1]);
        if constexpr (n > 2) out.z = C(v[2]);
        if constexpr (n > 3) out.w = C(v[3]);
        return true;
    } else if constexpr (k == ValueKind::Quaternion) {
        return detail::ReadQuaternion(j, out, ctx);
    } else if constexpr (k == ValueKind::Color) {
        return detail::ReadColor(j, out, ctx);
    } else if constexpr (k == ValueKind::List) {
        if (!j.is_array()) return ctx.Expected("a list", j);
        T result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type e{};
            size_t mark = ctx.path.size();
            ctx.path += "[" + std::to_string(i) + "]";
            if (!ReadValue(j[i], e, ctx)) return false;
            ctx.path.resize(mark);
            result.push_back(std::move(e));
        }
        out = std::move(result);
        return true;
    } else if constexpr (detail::IsRef<T>::value) {
        using U = typename detail::IsRef<T>::Target;
        Object* o = nullptr;
        if (!detail::ReadObjectRef(j, detail::RefTargetOf<U>(), o, ctx)) return false;
        out = Ref<U>(static_cast<U*>(o));
        return true;
    } else if constexpr (k == ValueKind::ObjectRef) {  // raw pointer
        using U = detail::Pointee<T>;
        Object* o = nullptr;
        if (!detail::ReadObjectRef(j, detail::RefTargetOf<U>(), o, ctx)) return false;
        out = static_cast<U*>(o);
        return true;
    } else if constexpr (k == ValueKind::AssetRef && std::is_pointer_v<T>) {
        std::shared_ptr<void> p;
        if (!detail::ReadAssetRef(j, typeid(detail::Pointee<T>), p, ctx)) return false;
        out = static_cast<T>(p.get());  // the asset cache keeps it alive
        return true;
    } else if constexpr (k == ValueKind::AssetRef) {
        using U = typename T::element_type;
        std::shared_ptr<void> p;
        if (!detail::ReadAssetRef(j, typeid(std::remove_cv_t<U>), p, ctx)) return false;
        out = std::static_pointer_cast<U>(p);
        return true;
    } else {
        return detail::ReadStruct(typeid(T), &out, j, ctx);
    }
}

template <class T>
nlohmann::json WriteValue(const T& v) {
    constexpr ValueKind k = KindOf<T>();
    if constexpr (k == ValueKind::Bool || k == ValueKind::Int || k == ValueKind::Float ||
                  k == ValueKind::String) {
        return nlohmann::json(v);
    } else if constexpr (k == ValueKind::Enum) {
        return detail::WriteEnum(typeid(T), (long long)v);
    } else if constexpr (k == ValueKind::Vector2 || k == ValueKind::Vector2Int) {
        return nlohmann::json::array({v.x, v.y});
    } else if constexpr (k == ValueKind::Vector3 || k == ValueKind::Vector3Int) {
        return nlohmann::json::array({v.x, v.y, v.z});
    } else if constexpr (k == ValueKind::Vector4) {
        return nlohmann::json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (k == ValueKind::Quaternion) {
        Vector3 e = v.eulerAngles();
        return nlohmann::json::array({e.x, e.y, e.z});
    } else if constexpr (k == ValueKind::Color) {
        return nlohmann::json::array({v.r, v.g, v.b, v.a});
    } else if constexpr (k == ValueKind::List) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(WriteValue<typename T::value_type>(e));
        return a;
    } else if constexpr (detail::IsRef<T>::value) {
        return detail::WriteObjectRef(v.get());
    } else if constexpr (k == ValueKind::ObjectRef) {
        return detail::WriteObjectRef(v);
    } else if constexpr (k == ValueKind::AssetRef && std::is_pointer_v<T>) {
        return detail::WriteAssetRef(v);
    } else if constexpr (k == ValueKind::AssetRef) {
        return detail::WriteAssetRef(v.get());
    } else {
        return detail::WriteStruct(typeid(T), &v);
    }
}

// Points references to originals at their copies; others stay.
template <class T>
void RemapValue(T& v, const ObjectMap& map) {
    constexpr ValueKind k = KindOf<T>();
    if constexpr (k == ValueKind::List) {
        // Lists that cannot hold references are skipped at compile time. This also keeps
        // vector<bool> compiling, as its elements cannot bind to auto&.
        if constexpr (MayHoldRefs<typename T::value_type>())
            for (auto& e : v) RemapValue(e, map);
    } else if constexpr (detail::IsRef<T>::value) {
        using U = typename detail::IsRef<T>::Target;
        if (U* p = v.get()) {
            // The map must be complete before this runs: a target not found is taken to lie
            // outside the copied hierarchy, and the reference keeps pointing at the original.
            auto it = map.find(p);
            // The downcast needs the copy to have the same type as its original, because the map
            // stores plain Object pointers.
            if (it != map.end()) v = Ref<U>(static_cast<U*>(it->second));
        }
    } else if constexpr (k == ValueKind::ObjectRef) {
        if (v) {
            auto it = map.find(v);
            if (it != map.end()) v = static_cast<T>(it->second);
        }
    } else if constexpr (k == ValueKind::Struct) {
        // The fields of a struct are unknown to this template, so the work is passed on by type
        // index with the value's address. Asset references match no branch and stay shared.
        detail::RemapStruct(typeid(T), &v, map);
    }
}

}  // namespace engine
