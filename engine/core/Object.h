// The base of everything in a scene (game objects and components), and Ref<T>: a handle
// that reads as empty once its target is destroyed, so a cached pointer is never used stale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

// Slots of live objects, each with a generation that a destroy bumps.
class ObjectTable {
public:
    struct Handle {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0: empty
    };
    static Handle Add(Object* obj);
    static void Remove(Handle h);
    static Object* Get(Handle h) {
        if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static inline std::vector<Slot> slots_;
    static inline std::vector<std::uint32_t> free_;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    ObjectTable::Handle handle() const { return handle_; }
    std::uint64_t instanceId() const {
        return instanceId_;
    }  // unique for the process, in creation order
    bool destroyRequested() const { return destroyRequested_; }

protected:
    std::string name_;

private:
    friend class Runtime;
    ObjectTable::Handle handle_;
    std::uint64_t instanceId_;
    bool destroyRequested_ = false;
};

// There is no liveness test for a raw pointer: a freed object's address is soon taken by
// another one. Whatever may outlive its target is held as a Ref<T> and read through it.

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit, like a pointer
    Ref(T* target) : handle_(target ? target->handle() : ObjectTable::Handle{}) {}  // NOLINT
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT: upcast

    T* get() const { return static_cast<T*>(ObjectTable::Get(handle_)); }  // null once destroyed
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    ObjectTable::Handle handle_;
};

}  // namespace engine
