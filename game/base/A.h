// The static access point for code that is not a component: state and pointer shortcuts,
// the singletons, player, camera, gravity and the game-flow wrappers; and the shared helpers:
// waits for routines, the rival names, nearest-element search and sorting by distance,
// enumeration listings, object and field lookups, list and sprite helpers, screenshots.
#pragma once

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/enums/FollowType.h"
#include "toolkit/Types.h"

namespace engine {
class Camera;
}
class BotSpawner;
class CameraController;
class CanvasController;
class Character;
class EnvSpawner;
class GameController;
class GameSettings;
class LevelSpawner;
class Player;
struct LeaderBoardData;

// The singleton accessors, A::Player() and the game-flow wrappers are defined in the flow
// (game/flow/AServices.cpp): this header stays below the components it hands out.
struct A {
    A() = delete;

    static bool IsStarting();
    static bool IsPlaying();
    static bool IsPause();
    static bool IsLevelCompleted();
    static bool IsGameOver();
    static bool IsSettings();
    static bool IsShifting();

    static bool IsDown();
    static bool IsClick();
    static bool IsUp();
    static Vector3 MP();
    static float DT();

    // The singletons (never null).
    static GameController* GC();
    static CanvasController* CC();
    static CameraController* CM();
    static GameSettings* GS();
    static LevelSpawner* LS();
    static BotSpawner* BS();
    static EnvSpawner* ES();

    static ::Player* Player();     // the scene's player, cached while it lives; null when none
    static engine::Camera* Cam();  // the main camera, looked up on every call; null when none
    static ::FollowType FollowType();                      // A::GC()->followType
    static std::vector<engine::Ref<Character>>& Characters();  // the bot spawner's list
    static Vector3 G();  // physics gravity
    static void G(Vector3 gravity);

    static void Play();  // A::GC()->Play(): the screens' play button
    static void GameOver(bool isComplete);
    static void GameOver(bool isComplete, const std::vector<LeaderBoardData*>& datas);
    static void LevelCompleted();  // the hub's listener for the player boarding the ship
    static void LevelCompleted(const std::vector<LeaderBoardData*>& datas);
    static void Replay(float time);  // the screens' replay: "Main" again after `time` seconds
    static void HudCoin(int coin);   // the HUD shows this coin total: A::CC()->HudCoin(coin)

    // A text template filled from key/value pairs. One pair: every occurrence of the key is
    // replaced, or the value appended when the key is absent. More pairs: each key present in
    // the text so far is replaced, absent ones are skipped, an odd last element is ignored.
    // Fewer than two elements: the template unchanged.
    static std::string Format(const std::string& format, const std::vector<std::string>& keyDatas);

    // ---- shared waits: `co_await A::Wfs02;` (game time; one object serves every routine) ----
    static constexpr engine::Seconds Wfs01{0.1f};
    static constexpr engine::Seconds Wfs02{0.2f};
    static constexpr engine::Seconds Wfs05{0.25f};  // a quarter of a second, whatever the name says
    static constexpr engine::Seconds Wfs025{0.5f};  // half a second
    static constexpr engine::Seconds Wfs1{1};

    // The rival names: 200 single words, a given name then a family name in turn.
    static const std::vector<std::string> Names;

    // ---- distances ----
    // Keyed by the value type (one engine::Component* entry serves every component type);
    // the functions take pointers to the two values. Null objects are infinitely far.
    using DisFunc = std::function<float(const void* a, const void* b)>;
    using PosDisFunc = std::function<float(const void* a, Vector3 pos)>;
    static const std::unordered_map<std::type_index, DisFunc> dicDisFunc;
    static const std::unordered_map<std::type_index, PosDisFunc> dicPosDisFunc;

    // The nearest element's index (the first of equals); -1 when empty or the element type
    // has no distance function.
    template <class T> static int GetNearIdx(const std::vector<T>& lis, const T& t);
    template <class T> static int GetPosNearIdx(const std::vector<T>& l, Vector3 pos);
    // A new list nearest first (equal distances in no fixed order); none when empty or the
    // element type has no distance function.
    template <class T> static std::optional<std::vector<T>> DisSort(const std::vector<T>& l, const T& t);

    // ---- lists, values, enumerations ----
    template <class T> static std::vector<T>& Add2List(std::vector<T>& a, const std::vector<T>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    template <class T> static void Swap(T& a, T& b) { std::swap(a, b); }
    // The values and names of a registered enumeration, in declaration order (empty when the
    // enumeration is not registered).
    template <class E> static std::vector<E> EnumArr();
    template <class E> static std::vector<std::string> EnumStrArr();
    static float Start(int n) { return (1 - float(n)) * 0.5f; }  // first of n unit-spaced items centred on 0

    // ---- lookups ----
    template <class T> static std::vector<T*> FOsOT() { return engine::FindObjectsOfType<T>(false); }
    // Inactive ones too. (Prefab templates are not searched: they are not scene objects.)
    template <class T> static std::vector<T*> FOsOTA() { return engine::FindObjectsOfType<T>(true); }
    // The registered field of a's type (a component or a registered record); null when none.
    template <class T> static const engine::FieldInfo* Field(T& a, std::string_view name);

    // ---- sprites and screenshots ----
    static Vector4 SprBorder(float l, float r, float t, float b) { return {l, b, r, t}; }
    static std::shared_ptr<engine::SpriteTexture> SprTex(const engine::Sprite* spr) {
        return spr ? spr->texture : nullptr;
    }
    static std::shared_ptr<engine::Sprite> TexSpr(std::shared_ptr<engine::SpriteTexture> tex);  // whole texture, centred pivot
    // Makes the directory, then asks the renderer for path/name.png at the end of the frame;
    // false (after a log line) when the directory cannot be made or nothing renders.
    static bool Screenshot(const std::string& path, const std::string& name);

    // Project-only tools: there is no project at run time, so these do nothing here.
    template <class T> static T* LoadAsset(std::string_view /*path*/) { return nullptr; }
    static void SetGameViewScale() {}
    static void SaveOpenScenes() {}
    static void PlayerSettingsChange() {}

private:
    template <class T>
    static constexpr bool kIsComponent =
        std::is_pointer_v<T> && std::is_base_of_v<engine::Component, std::remove_pointer_t<T>>;
    template <class T> static std::type_index DisKey() {
        if constexpr (kIsComponent<T>) return typeid(engine::Component*);
        else return typeid(T);
    }
    // The distance functions see a component as engine::Component*, converted properly.
    template <class T> static float Dis(const DisFunc& f, const T& a, const T& b) {
        if constexpr (kIsComponent<T>) {
            const engine::Component *ca = a, *cb = b;
            return f(&ca, &cb);
        } else {
            return f(&a, &b);
        }
    }
    template <class T> static float PosDis(const PosDisFunc& f, const T& a, Vector3 pos) {
        if constexpr (kIsComponent<T>) {
            const engine::Component* ca = a;
            return f(&ca, pos);
        } else {
            return f(&a, pos);
        }
    }

    static inline engine::Ref<::Player> _Player;
};

template <class T>
int A::GetNearIdx(const std::vector<T>& lis, const T& t) {
    auto f = dicDisFunc.find(DisKey<T>());
    if (lis.empty() || f == dicDisFunc.end()) return -1;
    int best = -1;
    float bestDis = std::numeric_limits<float>::max();
    for (size_t i = 0; i < lis.size(); ++i) {
        float d = Dis(f->second, lis[i], t);
        if (d < bestDis) {
            best = int(i);
            bestDis = d;
        }
    }
    return best;
}

template <class T>
int A::GetPosNearIdx(const std::vector<T>& l, Vector3 pos) {
    auto f = dicPosDisFunc.find(DisKey<T>());
    if (l.empty() || f == dicPosDisFunc.end()) return -1;
    int best = -1;
    float bestDis = std::numeric_limits<float>::max();
    for (size_t i = 0; i < l.size(); ++i) {
        float d = PosDis(f->second, l[i], pos);
        if (d < bestDis) {
            best = int(i);
            bestDis = d;
        }
    }
    return best;
}

template <class T>
std::optional<std::vector<T>> A::DisSort(const std::vector<T>& l, const T& t) {
    auto f = dicDisFunc.find(DisKey<T>());
    if (l.empty() || f == dicDisFunc.end()) return std::nullopt;
    std::vector<std::pair<size_t, float>> pairs;
    pairs.reserve(l.size());
    for (size_t i = 0; i < l.size(); ++i) pairs.emplace_back(i, Dis(f->second, l[i], t));
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<T> out;
    out.reserve(l.size());
    for (const auto& p : pairs) out.push_back(l[p.first]);
    return out;
}

template <class E>
std::vector<E> A::EnumArr() {
    std::vector<E> out;
    if (const engine::EnumInfo* info = engine::TypeRegistry::EnumOf(typeid(E)))
        for (const auto& v : info->values) out.push_back(E(v.second));
    return out;
}

template <class E>
std::vector<std::string> A::EnumStrArr() {
    std::vector<std::string> out;
    if (const engine::EnumInfo* info = engine::TypeRegistry::EnumOf(typeid(E)))
        for (const auto& v : info->values) out.push_back(v.first);
    return out;
}

template <class T>
const engine::FieldInfo* A::Field(T& a, std::string_view name) {
    if constexpr (std::is_base_of_v<engine::Component, T>) {
        return engine::TypeRegistry::Locate(static_cast<engine::Component&>(a), name).field;
    } else {
        const engine::TypeInfo* type = engine::TypeRegistry::Of<T>();
        return type ? engine::TypeRegistry::Locate(*type, &a, name).field : nullptr;
    }
}
