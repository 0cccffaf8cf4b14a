// The field registry: every component type and plain record that content may build, each
// with its factory, base type, execution order and fields by name. The content loader, the
// copier behind Instantiate, the developer panel and set-by-name all read this one list.
//
//   TypeRegistry::Register<Rigidbody>("Rigidbody")
//       .Base<Component>()                        // optional: inherit a registered base's fields
//       .Order(-10)                               // optional: execution order
//       .Field("mass", &Rigidbody::mass)
//       .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
//   TypeRegistry::RegisterEnum<ItemType>("ItemType", {{"Wood", ItemType::Wood}, ...});
//   TypeRegistry::Register<AnimationCurve>("AnimationCurve").Codec(read, write);  // own content
//   form
//
// Adding a component: declare `static void Register();` in its class, define it in the class's
// own .cpp beside its behaviour, and add one call to its module's list (RegisterUiTypes() in
// engine/ui/UiTypes.cpp, RegisterGameCoreTypes() in game/flow/GameCoreTypes.cpp, ...). The
// lists are explicit calls because a static library drops a self-registering static that
// nothing refers to. Registering a type again replaces its fields.
//
// The registry is the one source of a type's name (Component::typeName() reads it), of enum
// value names and of execution orders (the runtime reads them when a component is added).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/ValueCodec.h"

namespace engine {

// One named field of a registered type. `object` always points to an object of the type
// that declared the field.
class FieldInfo {
public:
    FieldInfo(std::string name, const ValueType& type) : name_(std::move(name)), type_(&type) {}
    virtual ~FieldInfo() = default;

    const std::string& name() const { return name_; }
    const ValueType& type() const { return *type_; }
    virtual bool readOnly() const = 0;

    // Reads content into the field; false with the reason in ctx (the field is left as it was).
    virtual bool Read(void* object, const nlohmann::json& value, ReadContext& ctx) const = 0;
    virtual nlohmann::json Write(const void* object) const = 0;
    // Copies the field from one object to another of the same type, re-pointing references.
    virtual void Copy(const void* from, void* to, const ObjectMap* remap) const = 0;
    virtual void Remap(void* object, const ObjectMap& remap) const = 0;
    // Typed access; false unless `type` is exactly the field's C++ type.
    virtual bool Set(void* object, std::type_index type, const void* value) const = 0;
    virtual bool Get(const void* object, std::type_index type, void* out) const = 0;

private:
    std::string name_;
    const ValueType* type_;
};

template <class Owner, class V>
class TypedField final : public FieldInfo {
public:
    using Getter = std::function<V(const Owner&)>;
    using Setter = std::function<void(Owner&, const V&)>;

    TypedField(std::string name, V Owner::*member)
        : FieldInfo(std::move(name), DescribeValue<V>()), member_(member) {}
    TypedField(std::string name, Getter get, Setter set)
        : FieldInfo(std::move(name), DescribeValue<V>()),
          get_(std::move(get)),
          set_(std::move(set)) {}

    bool readOnly() const override { return !member_ && !set_; }

    bool Read(void* object, const nlohmann::json& value, ReadContext& ctx) const override {
        if (readOnly()) return ctx.Fail(ContentError::Kind::BadValue, "the field is read-only");
        Owner& o = *static_cast<Owner*>(object);
        V v = Value(o);  // a record given in part keeps its other fields
        if (!ReadValue(value, v, ctx)) return false;
        Assign(o, v);
        return true;
    }
    nlohmann::json Write(const void* object) const override {
        return WriteValue<V>(Value(*static_cast<const Owner*>(object)));
    }
    void Copy(const void* from, void* to, const ObjectMap* remap) const override {
        if (readOnly()) return;
        const Owner& src = *static_cast<const Owner*>(from);
        Owner& dst = *static_cast<Owner*>(to);
        if (member_) {
            dst.*member_ = src.*member_;
            if constexpr (MayHoldRefs<V>())
                if (remap) RemapValue(dst.*member_, *remap);
            return;
        }
        V v = get_(src);
        if constexpr (MayHoldRefs<V>())
            if (remap) RemapValue(v, *remap);
        set_(dst, v);
    }
    void Remap(void* object, const ObjectMap& remap) const override {
        if constexpr (MayHoldRefs<V>()) {
            if (readOnly()) return;
            Owner& o = *static_cast<Owner*>(object);
            if (member_) {
                RemapValue(o.*member_, remap);
            } else {
                V v = get_(o);
                RemapValue(v, remap);
                set_(o, v);
            }
        } else {
            (void)object;
            (void)remap;
        }
    }
    bool Set(void* object, std::type_index type, const void* value) const override {
        if (type != std::type_index(typeid(V)) || readOnly()) return false;
        Assign(*static_cast<Owner*>(object), *static_cast<const V*>(value));
        return true;
    }
    bool Get(const void* object, std::type_index type, void* out) const override {
        if (type != std::type_index(typeid(V))) return false;
        *static_cast<V*>(out) = Value(*static_cast<const Owner*>(object));
        return true;
    }

private:
    V Value(const Owner& o) const { return member_ ? o.*member_ : get_(o); }
    void Assign(Owner& o, const V& v) const {
        if (member_)
            o.*member_ = v;
        else
            set_(o, v);
    }

    V Owner::*member_ = nullptr;
    Getter get_;
    Setter set_;
};

// A registered component type or plain record.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    std::type_index type() const { return type_; }
    bool isComponent() const { return fromComponent_ != nullptr; }
    const TypeInfo* base() const;  // the registered base type, or null
    const std::vector<std::unique_ptr<FieldInfo>>& ownFields() const { return fields_; }
    std::optional<int> executionOrder() const { return order_; }

    bool creatable() const { return bool(factory_); }
    std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }
    bool IsInstance(const Component& c) const {
        return isInstance_ && isInstance_(&c);
    }  // this type or derived
    void* FromComponent(Component* c) const { return fromComponent_ ? fromComponent_(c) : nullptr; }
    void* ToBase(void* p) const { return toBase_ ? toBase_(p) : p; }
    // A record with a content form of its own (Codec) instead of an object of its fields.
    using ReadFn = std::function<bool(const nlohmann::json&, void*, ReadContext&)>;
    using WriteFn = std::function<nlohmann::json(const void*)>;
    const ReadFn& customRead() const { return read_; }
    const WriteFn& customWrite() const { return write_; }

private:
    friend class TypeRegistry;
    template <class T>
    friend class TypeBuilder;

    std::string name_;
    std::type_index type_;
    std::optional<std::type_index> base_;
    void* (*toBase_)(void*) = nullptr;
    void* (*fromComponent_)(Component*) = nullptr;
    bool (*isInstance_)(const Component*) = nullptr;
    std::function<std::unique_ptr<Component>()> factory_;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::optional<int> order_;
    ReadFn read_;
    WriteFn write_;
    mutable const TypeInfo* baseCache_ = nullptr;
    mutable std::uint64_t baseGeneration_ = 0;
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;  // in registration order
    const std::string* NameOf(long long v) const;
    std::optional<long long> ValueOf(std::string_view name) const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Inherits the fields of B, which is registered on its own.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        info_.base_ = std::type_index(typeid(B));
        info_.toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        Touched();
        return *this;
    }
    // A data member, possibly declared in a base class.
    template <class C, class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T> && !std::is_function_v<V>,
                      "Field takes a data member of the type");
        return Add(
            std::make_unique<TypedField<T, V>>(std::move(name), static_cast<V T::*>(member)));
    }
    // A getter and setter pair: member functions or callables taking (const T&) and (T&, value).
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        return Add(std::make_unique<TypedField<T, V>>(
            std::move(name), [getter](const T& o) -> V { return std::invoke(getter, o); },
            [setter](T& o, const V& v) { std::invoke(setter, o, v); }));
    }
    template <class G>
    TypeBuilder& Property(std::string name, G getter) {  // read-only
        using V = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        return Add(std::make_unique<TypedField<T, V>>(
            std::move(name), [getter](const T& o) -> V { return std::invoke(getter, o); },
            nullptr));
    }
    // The type's execution order (lower starts and updates first).
    TypeBuilder& Order(int order) {
        static_assert(std::is_base_of_v<Component, T>, "only components have an execution order");
        info_.order_ = order;
        return *this;
    }
    TypeBuilder& Factory(std::function<std::unique_ptr<Component>()> make) {
        info_.factory_ = std::move(make);
        return *this;
    }
    // A plain record read and written by its own functions: read(json, T&, ReadContext&)
    // returns false after ctx.Fail; write(const T&) returns the content form.
    template <class R, class W>
    TypeBuilder& Codec(R read, W write) {
        static_assert(!std::is_base_of_v<Component, T>, "components are read field by field");
        info_.read_ = [read](const nlohmann::json& j, void* o, ReadContext& ctx) {
            return read(j, *static_cast<T*>(o), ctx);
        };
        info_.write_ = [write](const void* o) {
            return nlohmann::json(write(*static_cast<const T*>(o)));
        };
        Touched();
        return *this;
    }
    TypeBuilder& NoFactory() {  // content may configure it but never add it
        info_.factory_ = nullptr;
        return *this;
    }

    const TypeInfo& info() const { return info_; }

private:
    TypeBuilder& Add(std::unique_ptr<FieldInfo> f);
    void Touched();
    TypeInfo& info_;
};

class TypeRegistry {
public:
    template <class T>
    static TypeBuilder<T> Register(std::string name);
    template <class E>
    static void RegisterEnum(std::string name,
                             std::initializer_list<std::pair<const char*, E>> values) {
        RegisterEnum<E>(std::move(name),
                        std::span<const std::pair<const char*, E>>(values.begin(), values.size()));
    }
    // The same from a table that code also reads, so that the names are written once.
    template <class E>
    static void RegisterEnum(std::string name, std::span<const std::pair<const char*, E>> values);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Of(std::type_index type);
    template <class T>
    static const TypeInfo* Of() {
        return Of(typeid(T));
    }
    static const TypeInfo* Of(const Component& c) { return Of(typeid(c)); }  // the dynamic type
    static const EnumInfo* EnumOf(std::type_index type);
    static std::vector<const TypeInfo*> All();  // sorted by name
    static std::uint64_t generation();          // changes with every registration

    // A field found on an object: the field and the object as its declaring type.
    struct Slot {
        const FieldInfo* field = nullptr;
        void* object = nullptr;
        const TypeInfo* owner = nullptr;
        explicit operator bool() const { return field != nullptr; }
    };
    // Own fields shadow base fields of the same name.
    static Slot Locate(const TypeInfo& type, void* object, std::string_view field);
    static Slot Locate(Component& c, std::string_view field);
    // Every field, base type's first, in registration order.
    static std::vector<Slot> Fields(const TypeInfo& type, void* object);
    static std::vector<Slot> Fields(Component& c);

    // A new component of a registered type on `go`; null (with the reason) otherwise.
    static Component* AddComponent(GameObject& go, std::string_view typeName,
                                   std::string* error = nullptr);
    // Copies every registered field between two objects of the same type.
    static void CopyFields(const TypeInfo& type, const void* from, void* to,
                           const ObjectMap* remap);

    // Typed get and set by name. False (or empty) for an unknown field, an unregistered object
    // type, a read-only field, or a value whose C++ type is not exactly the field's.
    template <class O, class V>
    static bool SetField(O& object, std::string_view field, const V& value);
    template <class O, class V>
    static bool SetField(O* object, std::string_view field, const V& value) {
        return object && SetField(*object, field, value);
    }
    template <class V, class O>
    static std::optional<V> GetField(O& object, std::string_view field);
    template <class V, class O>
    static std::optional<V> GetField(O* object, std::string_view field) {
        if (!object) return std::nullopt;
        return GetField<V>(*object, field);
    }

    // JSON and text access for the developer panel. References are looked up in the loaded
    // scenes by slash path. Text is read as JSON, or as a plain string when it is not JSON.
    static std::optional<nlohmann::json> GetFieldJson(Component& c, std::string_view field);
    static bool SetFieldJson(Component& c, std::string_view field, const nlohmann::json& value,
                             std::string* error = nullptr);
    static std::optional<std::string> GetFieldText(Component& c, std::string_view field);
    static bool SetFieldText(Component& c, std::string_view field, std::string_view text,
                             std::string* error = nullptr);

private:
    template <class T>
    friend class TypeBuilder;
    static TypeInfo& Begin(std::type_index type, std::string name);
    static void AddEnum(std::type_index type, EnumInfo info);
    static void Touch();
    template <class O>
    static Slot LocateIn(O& object, std::string_view field) {
        if constexpr (std::is_base_of_v<Component, O>) {
            return Locate(static_cast<Component&>(const_cast<std::remove_const_t<O>&>(object)),
                          field);
        } else {
            const TypeInfo* t = Of(typeid(O));
            return t ? Locate(*t, const_cast<std::remove_const_t<O>*>(&object), field) : Slot{};
        }
    }
};

template <class T>
TypeBuilder<T>& TypeBuilder<T>::Add(std::unique_ptr<FieldInfo> f) {
    info_.fields_.push_back(std::move(f));
    Touched();
    return *this;
}

template <class T>
void TypeBuilder<T>::Touched() {
    TypeRegistry::Touch();
}

template <class T>
TypeBuilder<T> TypeRegistry::Register(std::string name) {
    TypeInfo& info = Begin(typeid(T), std::move(name));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.fromComponent_ = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.isInstance_ = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                      !std::is_same_v<T, Transform>)
            info.factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    return TypeBuilder<T>(info);
}

template <class E>
void TypeRegistry::RegisterEnum(std::string name,
                                std::span<const std::pair<const char*, E>> values) {
    static_assert(std::is_enum_v<E>);
    EnumInfo info{std::move(name), {}};
    for (const auto& [n, v] : values) info.values.emplace_back(n, (long long)v);
    AddEnum(typeid(E), std::move(info));
}

template <class O, class V>
bool TypeRegistry::SetField(O& object, std::string_view field, const V& value) {
    if constexpr (std::is_array_v<V> || std::is_same_v<std::decay_t<V>, const char*> ||
                  std::is_same_v<V, std::string_view>) {
        return SetField(object, field, std::string(value));
    } else {
        Slot s = LocateIn(object, field);
        return s && s.field->Set(s.object, typeid(V), &value);
    }
}

template <class V, class O>
std::optional<V> TypeRegistry::GetField(O& object, std::string_view field) {
    Slot s = LocateIn(object, field);
    if (!s) return std::nullopt;
    V out{};
    if (!s.field->Get(s.object, typeid(V), &out)) return std::nullopt;
    return out;
}

}  // namespace engine
