// Component types and records that the content tests register, load and copy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace contenttest {

using namespace engine;

// Each value differs from its place in the list: Plum stands at index 2 but holds 7, and 0 names
// no fruit. Code that mixes up index and value therefore gives a visibly wrong result.
enum class Fruit { Apple = 1, Pear = 2, Plum = 7 };

struct Stage {
    std::string name;
    int hp = 0;
    // A reference held inside a record, so copying has to look into Stage, and into lists of
    // Stage, to re-point it.
    Ref<GameObject> marker;
    std::vector<Vector3> points;
};

// A data asset.
struct Wave {
    int count = 0;
    float delay = 0;
    std::vector<Fruit> fruits;
    GameObject* prefab = nullptr;
};

// Records what it could see when it woke up.
class Probe : public Component {
public:
    Ref<GameObject> target;
    std::string label;

    // Shared by every Probe and kept between tests, so a test that counts wake-ups has to set it
    // back to 0 first.
    static inline int awakes = 0;
    bool awake = false;
    // -1 means Awake has not run, which differs from 0, a Probe that woke without children.
    int childrenAtAwake = -1;
    bool targetHadKitchen = false;
    bool targetWasRunning = false;
    bool sceneHadKitchen = false;
    Transform* parentAtAwake = nullptr;

    void Awake() override;
};

class Mover : public Component {
public:
    float speed = 1;
};

// One field of every kind.
class Kitchen : public Mover {
public:
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Fruit fruit = Fruit::Apple;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Vector2Int i2;
    Vector3Int i3;
    Quaternion q;
    Color color;
    std::uint8_t small = 0;
    std::vector<int> ints;
    std::vector<std::string> words;
    std::vector<Fruit> fruits;
    // std::vector<bool> packs its elements and hands out proxies instead of bool&, so generic list
    // code that takes elements by reference does not fit it.
    std::vector<bool> flags;
    Ref<GameObject> target;
    Transform* pivot = nullptr;
    Ref<Kitchen> other;
    std::vector<Ref<GameObject>> targets;
    GameObject* prefab = nullptr;
    Ref<Probe> probePrefab;
    Wave* wave = nullptr;
    std::shared_ptr<Wave> sharedWave;
    Stage stage;
    std::vector<Stage> stages;

    int level() const { return level_; }
    // Counts its calls, so a test can tell a value set through the property from one that never
    // passed through here.
    void setLevel(int l) {
        level_ = l;
        ++levelSets;
    }
    // Computed from level_ and registered with a getter alone, which makes it the read-only
    // property of this type.
    int doubled() const { return level_ * 2; }
    int levelSets = 0;

private:
    int level_ = 0;
};

class EarlyBird : public Component {};
class Stranger : public Component {};  // never registered

// Defined down here because it needs the complete Kitchen type, which is declared after Probe. It
// must stay inline, as more than one source file includes this header.
inline void Probe::Awake() {
    ++awakes;
    awake = true;
    childrenAtAwake = transform()->childCount();
    parentAtAwake = transform()->parent();
    // The && chain leaves the flag false when target is empty, so a Probe without a target can
    // still wake.
    targetHadKitchen = target && target->GetComponent<Kitchen>();
    targetWasRunning = target && target->scene() && target->scene()->running();
    sceneHadKitchen = FindObjectOfType<Kitchen>() != nullptr;
}

inline void RegisterTestTypes() {
    RegisterCoreTypes();
    TypeRegistry::RegisterEnum<Fruit>(
        "Fruit", {{"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}, {"Plum", Fruit::Plum}});
    TypeRegistry::Register<Stage>("Stage")
        .Field("name", &Stage::name)
        .Field("hp", &Stage::hp)
        .Field("marker", &Stage::marker)
        .Field("points", &Stage::points);
    TypeRegistry::Register<Wave>("Wave")
        .Field("count", &Wave::count)
        .Field("delay", &Wave::delay)
        .Field("fruits", &Wave::fruits)
        .Field("prefab", &Wave::prefab);
    Assets::RegisterDataType<Wave>("Wave");
    TypeRegistry::Register<Probe>("Probe")
        .Field("target", &Probe::target)
        .Field("label", &Probe::label);
    TypeRegistry::Register<Mover>("Mover").Field("speed", &Mover::speed);
    TypeRegistry::Register<Kitchen>("Kitchen")
        .Base<Mover>()
        .Field("b", &Kitchen::b)
        .Field("i", &Kitchen::i)
        .Field("f", &Kitchen::f)
        .Field("d", &Kitchen::d)
        .Field("s", &Kitchen::s)
        .Field("fruit", &Kitchen::fruit)
        .Field("v2", &Kitchen::v2)
        .Field("v3", &Kitchen::v3)
        .Field("v4", &Kitchen::v4)
        .Field("i2", &Kitchen::i2)
        .Field("i3", &Kitchen::i3)
        .Field("q", &Kitchen::q)
        .Field("color", &Kitchen::color)
        .Field("small", &Kitchen::small)
        .Field("ints", &Kitchen::ints)
        .Field("words", &Kitchen::words)
        .Field("fruits", &Kitchen::fruits)
        .Field("flags", &Kitchen::flags)
        .Field("target", &Kitchen::target)
        .Field("pivot", &Kitchen::pivot)
        .Field("other", &Kitchen::other)
        .Field("targets", &Kitchen::targets)
        .Field("prefab", &Kitchen::prefab)
        .Field("probePrefab", &Kitchen::probePrefab)
        .Field("wave", &Kitchen::wave)
        .Field("sharedWave", &Kitchen::sharedWave)
        .Field("stage", &Kitchen::stage)
        .Field("stages", &Kitchen::stages)
        .Property("level", &Kitchen::level, &Kitchen::setLevel)
        .Property("doubled", &Kitchen::doubled);
    TypeRegistry::Register<EarlyBird>("EarlyBird").Order(-5);
}

// Joined by the compiler from adjacent literals, so ISLAND_SOURCE_DIR must itself be a string
// literal.
inline const char* FixtureRoot() { return ISLAND_SOURCE_DIR "/tests/engine/core/fixtures"; }

// Collects error lines while alive and keeps them off stderr.
class ErrorLog {
public:
    // The listener captures this, so the object has to stay where it is until the destructor
    // removes the listener.
    ErrorLog() {
        Log::SetEcho(false);
        handle_ = Log::AddListener([this](const LogMessage& m) {
            if (m.type == LogType::Error) lines.push_back(m.text);
        });
    }
    // Echo is switched on here, not put back to an earlier value, so use one ErrorLog at a time:
    // an inner one would end the silence of the outer.
    ~ErrorLog() {
        Log::RemoveListener(handle_);
        Log::SetEcho(true);
    }
    std::vector<std::string> lines;

private:
    int handle_;
};

}  // namespace contenttest
