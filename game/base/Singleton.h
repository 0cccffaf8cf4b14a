// The base of the game's one-of-a-kind components and their access, Instance().
#pragma once

#include <mutex>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/ValueCodec.h"
#include "game/base/MB.h"

// Instance() returns the live cached one, else the first active one in the loaded scenes,
// else a new object named after T that survives scene loads. Never null.
template <class T>
class Singleton : public MB {
public:
    static T* Instance();

private:
    // Re-entrant: creating T runs its Awake, which may ask for Instance() again.
    static inline std::recursive_mutex lockObj;
    static inline engine::Ref<T> _Instance;
};

template <class T>
T* Singleton<T>::Instance() {
    std::lock_guard<std::recursive_mutex> lock(lockObj);
    if (!_Instance) _Instance = engine::FindObjectOfType<T>();
    if (!_Instance) {
        engine::GameObject* go = engine::GameObject::Create(engine::detail::TypeNameOf(typeid(T)));
        T* created = go->AddComponent<T>();
        _Instance = created;
        engine::DontDestroyOnLoad(go);
    }
    return _Instance.get();
}
