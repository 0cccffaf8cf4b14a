// The static access point for code that is not a component: state and pointer shortcuts,
// the singletons, player, camera, gravity and the game-flow wrappers; and the shared helpers:
// waits for routines, the rival names, nearest-element search and sorting by distance,
// enumeration listings, object and field lookups, list and sprite helpers, screenshots; roads
// of grid segments and level maps cut from an atlas picture, for scenes that place them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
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
#include "game/enums/Vib.h"
#include "toolkit/Rnd.h"
#include "toolkit/Types.h"

namespace engine {
class Camera;
class Transform;
class SpriteTexture;
}  // namespace engine
class BotSpawner;
struct BoardSettings;
class CameraController;
class CanvasController;
class Character;
class EnvSpawner;
class GameController;
class GameSettings;
class LevelSpawner;
class Player;
struct LeaderBoardData;
struct LevelTile;
struct RoadData;
enum class RoadDir : std::int32_t;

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

    static ::Player* Player();         // the scene's player, cached while it lives; null when none
    static engine::Camera* Cam();      // the main camera, looked up on every call; null when none
    static ::FollowType FollowType();  // A::GC()->followType
    static BoardSettings* Board();     // the game controller's board and name settings
    static engine::Transform* GCTf();  // the game controller's transform, the labels' parent
    // Shakes the camera rig if the scene has one (found, never created).
    static void CameraShake(float duration, float magnitude);
    static std::vector<engine::Ref<Character>>& Characters();  // the bot spawner's list
    static Vector3 G();                                        // physics gravity
    static void G(Vector3 gravity);

    static void Play();  // A::GC()->Play(): the screens' play button
    static void GameOver(bool isComplete);
    static void GameOver(bool isComplete, const std::vector<LeaderBoardData*>& datas);
    static void LevelCompleted();  // the hub's listener for the player boarding the ship
    static void LevelCompleted(const std::vector<LeaderBoardData*>& datas);
    static void Replay(float time);  // the screens' replay: "Main" again after `time` seconds
    static void HudCoin(int coin);   // the HUD shows this coin total: A::CC()->HudCoin(coin)

    // Haptics: one vibration of `ms` milliseconds whatever the switch; a pulse kind only while
    // GameController::IsVibration is on.
    static void Vibrate(long ms);
    static void Vibrate(Vib v);

    // A text template filled from key/value pairs. One pair: every occurrence of the key is
    // replaced, or the value appended when the key is absent. More pairs: each key present in
    // the text so far is replaced, absent ones are skipped, an odd last element is ignored.
    // Fewer than two elements: the template unchanged.
    static std::string Format(const std::string& format, const std::vector<std::string>& keyDatas);
    // The general numeric form of the labels: integral values without a point, at most 7
    // significant digits, exponent form past that (1e+07 reads 1E+07).
    static std::string Number(float data);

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
    template <class T>
    static int GetNearIdx(const std::vector<T>& lis, const T& t);
    template <class T>
    static int GetPosNearIdx(const std::vector<T>& l, Vector3 pos);
    // A new list nearest first (equal distances in no fixed order); none when empty or the
    // element type has no distance function.
    template <class T>
    static std::optional<std::vector<T>> DisSort(const std::vector<T>& l, const T& t);

    // ---- lists, values, enumerations ----
    template <class T>
    static std::vector<T>& Add2List(std::vector<T>& a, const std::vector<T>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    template <class T>
    static void Swap(T& a, T& b) {
        std::swap(a, b);
    }
    // The values and names of a registered enumeration, in declaration order (empty when the
    // enumeration is not registered).
    template <class E>
    static std::vector<E> EnumArr();
    template <class E>
    static std::vector<std::string> EnumStrArr();
    static float Start(int n) {
        return (1 - float(n)) * 0.5f;
    }  // first of n unit-spaced items centred on 0
    // Swaps each element in turn with one drawn from the whole list (Rnd::Idx): cheap, though
    // not every order is equally likely.
    template <class L>
    static void Shuffle(L& lis) {
        const int count = int(std::size(lis));
        for (int i = 0; i < count; ++i) Swap(lis[size_t(i)], lis[size_t(Rnd::Idx(count))]);
    }

    // ---- lookups ----
    template <class T>
    static std::vector<T*> FOsOT() {
        return engine::FindObjectsOfType<T>(false);
    }
    // Inactive ones too. (Prefab templates are not searched: they are not scene objects.)
    template <class T>
    static std::vector<T*> FOsOTA() {
        return engine::FindObjectsOfType<T>(true);
    }
    // The registered field of a's type (a component or a registered record); null when none.
    template <class T>
    static const engine::FieldInfo* Field(T& a, std::string_view name);

    // ---- roads of unit segments on an integer grid (types in game/leftovers/RoadData.h) ----
    // Before the first segment a road has the virtual cells (0, 0, -2) and (0, 0, -1).
    // The cell after one at prvPos carrying prvDir, whose predecessor was at prvPrvPos: the
    // code's offset in the frame looking along the last step (tilted on ramps), rounded.
    static Vector3Int RoadCurPos(RoadDir prvDir, Vector3Int prvPrvPos, Vector3Int prvPos);
    static Quaternion RoadCurRot(Vector3Int prvPos, Vector3Int curPos);  // looking along the step
    static Vector3Int RoadDatasPos(const std::vector<RoadData>& datas,
                                   int i);  // (0, 0, i) for i < 0
    static std::vector<RoadData> RoadDirs2Datas(const std::vector<RoadDir>& dirs);
    // One segment per code, chained on from the two given cells; the out values are the last
    // added segment's code, its predecessor's cell and its cell (untouched when dirs is empty).
    static void RoadAddDatas(RoadDir prvDir, Vector3Int prvPrvPos, Vector3Int prvPos,
                             const std::vector<RoadDir>& dirs, std::vector<RoadData>& datas,
                             RoadDir& curDir, Vector3Int& outPrvPos, Vector3Int& curPos);
    // Whether the segments dirs would add run into the road: the same cell, or the cell a ramp
    // reaches into (one above an ascending segment, one below a descending one).
    static bool RoadIsOverlap(RoadDir prvDir, Vector3Int prvPrvPos, Vector3Int prvPos,
                              const std::vector<RoadDir>& dirs, const std::vector<RoadData>& datas);
    // One step of the depth-first search for a road that never runs into itself. With a
    // budget, every step spends one and a spent budget ends the search as a dead end.
    static void RoadCreateData(RoadDir prvDir, RoadDir curDir, Vector3Int prvPrvPos,
                               Vector3Int prvPos, int iLen, int len, std::vector<RoadData>& datas,
                               bool& isDone, int* budget = nullptr);
    // staF straight segments, a random middle part of n - staF - endF (empty when the search
    // finds none within kRoadSearchSteps), then endF straight segments that are not tested.
    static std::vector<RoadData> RoadCreateDatas(int n, int staF, int endF);
    static constexpr int kRoadSearchSteps =
        20000;  // search steps before the middle part is given up

    // ---- level maps cut from an atlas picture (LevelTile in game/leftovers/LevelTile.h) ----
    // Pixel blocks are in the texture's order, bottom row first; (x, y) counts y from the top.
    static int TexGetIdx(int x, int y, int w, int h) { return x + (h - 1 - y) * w; }
    // How far the colour at (x, y) runs rightwards and downwards, (x, y) included.
    static Vector2Int TexGetRectSize(int x, int y, int w, int h, const std::vector<Color>& colors);
    // The inside of the level-th rectangle framed in borderCol (from 1, in reading order), and
    // its size; none and size (0, 0) when there is no such rectangle.
    static std::optional<std::vector<Color>> TexGetLevelColors(const engine::SpriteTexture& tex,
                                                               Color borderCol, int level,
                                                               Vector2Int& size);
    // The tiles of a block with a body or a corner set, top row first. A block holding fewer
    // pixels than its size gives none.
    static std::vector<LevelTile> TexGetTiles(const std::vector<Color>& colors, Vector2Int size,
                                              Color emptyCol, bool isCorner);

    // ---- sprites and screenshots ----
    static Vector4 SprBorder(float l, float r, float t, float b) { return {l, b, r, t}; }
    static std::shared_ptr<engine::SpriteTexture> SprTex(const engine::Sprite* spr) {
        return spr ? spr->texture : nullptr;
    }
    static std::shared_ptr<engine::Sprite> TexSpr(
        std::shared_ptr<engine::SpriteTexture> tex);  // whole texture, centred pivot
    // Makes the directory, then asks the renderer for path/name.png at the end of the frame;
    // false (after a log line) when the directory cannot be made or nothing renders.
    static bool Screenshot(const std::string& path, const std::string& name);

    // Project-only tools: there is no project at run time, so these do nothing here.
    template <class T>
    static T* LoadAsset(std::string_view /*path*/) {
        return nullptr;
    }
    static void SetGameViewScale() {}
    static void SaveOpenScenes() {}
    static void PlayerSettingsChange() {}

private:
    template <class T>
    static constexpr bool kIsComponent =
        std::is_pointer_v<T>&& std::is_base_of_v<engine::Component, std::remove_pointer_t<T>>;
    template <class T>
    static std::type_index DisKey() {
        if constexpr (kIsComponent<T>)
            return typeid(engine::Component*);
        else
            return typeid(T);
    }
    // The distance functions see a component as engine::Component*, converted properly.
    template <class T>
    static float Dis(const DisFunc& f, const T& a, const T& b) {
        if constexpr (kIsComponent<T>) {
            const engine::Component *ca = a, *cb = b;
            return f(&ca, &cb);
        } else {
            return f(&a, &b);
        }
    }
    template <class T>
    static float PosDis(const PosDisFunc& f, const T& a, Vector3 pos) {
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
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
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
