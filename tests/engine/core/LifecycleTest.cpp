#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

// Logs every callback it receives as "name:callback".
class Recorder : public Component {
public:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationQuit() override { Log("OnApplicationQuit"); }
    // Reads the owner's name at the time of the call, so the game object must still be reachable
    // while OnDisable and OnDestroy run.
    void Log(const char* what) { calls.push_back(gameObject()->name() + ":" + what); }
};

// Separate types because execution order is registered per type; both inherit the logging
// unchanged.
class Early : public Recorder {};
class Late : public Recorder {};

// Googletest builds a new fixture for each test, so a test begins with a Runtime of its own.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Runtime runtime;
};

}  // namespace

TEST_F(LifecycleTest, FrameOrderFromCreationToDestroy) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_THAT(calls, ::testing::ElementsAre("a:Awake", "a:OnEnable"));
    calls.clear();
    runtime.RunFrame(0.02f);  // exactly one fixed step
    EXPECT_THAT(calls, ::testing::ElementsAre("a:Start", "a:Update", "a:LateUpdate"))
        << "no FixedUpdate before Start";
    calls.clear();
    runtime.RunFrame(0.02f);
    EXPECT_THAT(calls, ::testing::ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(calls.empty()) << "destroy waits for the end of the frame";
    runtime.RunFrame(0.0f);
    EXPECT_THAT(calls,
                ::testing::ElementsAre("a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(LifecycleTest, StartsFollowExecutionOrderThenCreation) {
    TypeRegistry::Register<Early>("LifecycleEarly").Order(-10);
    TypeRegistry::Register<Late>("LifecycleLate").Order(10);
    GameObject::Create("late")->AddComponent<Late>();
    GameObject::Create("plain1")->AddComponent<Recorder>();
    GameObject::Create("early")->AddComponent<Early>();
    GameObject::Create("plain2")->AddComponent<Recorder>();
    calls.clear();
    runtime.RunFrame(0.01f);
    std::vector<std::string> starts;
    for (auto& c : calls)
        if (c.ends_with(":Start")) starts.push_back(c);
    EXPECT_THAT(starts, ::testing::ElementsAre("early:Start", "plain1:Start", "plain2:Start",
                                               "late:Start"));
    TypeRegistry::Register<Early>("LifecycleEarly");
    TypeRegistry::Register<Late>("LifecycleLate");
}

TEST_F(LifecycleTest, RefReadsEmptyOnlyAfterTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("x");
    Recorder* r = go->AddComponent<Recorder>();
    Ref<GameObject> goRef(go);
    Ref<Recorder> compRef(r);
    // The first frame brings 0.05 of the 0.1 delay and the second completes it, at which point the
    // object and its component go together.
    Destroy(go, 0.1f);
    runtime.RunFrame(0.05f);
    EXPECT_TRUE(goRef) << "delay not yet over";
    runtime.RunFrame(0.05f);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    // A new object reusing the slot is not mistaken for the old one.
    GameObject* other = GameObject::Create("y");
    EXPECT_FALSE(goRef);
    EXPECT_NE(goRef.get(), other);
}

TEST_F(LifecycleTest, InactiveObjectWaitsForAwakeUntilActivated) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c");
    child->transform()->SetParent(parent->transform());
    // The child's own active flag is not touched; it counts as inactive because its parent is. Its
    // Awake is put off, not lost, and comes with OnEnable as soon as the parent is switched on,
    // with no frame in between.
    parent->SetActive(false);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_THAT(calls, ::testing::ElementsAre("c:Awake", "c:OnEnable"));
    calls.clear();
    parent->SetActive(false);
    EXPECT_THAT(calls, ::testing::ElementsAre("c:OnDisable"));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("d");
    auto* r = go->AddComponent<Recorder>();
    calls.clear();
    r->setEnabled(false);
    runtime.RunFrame(0.01f);
    EXPECT_THAT(calls, ::testing::ElementsAre("d:OnDisable"));
    calls.clear();
    // The component was disabled before its first frame, so Start is still owed and comes in the
    // first frame after enabling, ahead of Update.
    r->setEnabled(true);
    runtime.RunFrame(0.01f);
    EXPECT_THAT(calls, ::testing::ElementsAre("d:OnEnable", "d:Start", "d:Update", "d:LateUpdate"));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        void Update() override {
            if (!spawned) GameObject::Create("spawned")->AddComponent<Recorder>();
            spawned = true;
        }
        bool spawned = false;
    };
    GameObject::Create("s")->AddComponent<Spawner>();
    runtime.RunFrame(0.01f);
    EXPECT_THAT(calls, ::testing::ElementsAre("spawned:Awake", "spawned:OnEnable"));
    calls.clear();
    runtime.RunFrame(0.01f);
    EXPECT_THAT(calls,
                ::testing::ElementsAre("spawned:Start", "spawned:Update", "spawned:LateUpdate"));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        void FixedUpdate() override { ++steps; }
        int steps = 0;
    };
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    // Uses up the frame in which Start runs, since a component gets no FixedUpdate before it; the
    // zero length adds no time to the count below.
    runtime.RunFrame(0);  // start
    for (int i = 0; i < 60; ++i) runtime.RunFrame(1.0f / 60);
    // Sixty frames of 1/60 make one second, and 50 steps in it mean a fixed step of 0.02 seconds.
    // The stall below would be 50 more steps, but the cap lets through 8, giving 58.
    EXPECT_EQ(c->steps, 50);
    Time::setTimeScale(0);
    for (int i = 0; i < 30; ++i) runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(c->steps, 50);
    EXPECT_EQ(Time::deltaTime(), 0);
    Time::setTimeScale(1);
    runtime.RunFrame(1.0f);  // a stall is capped at eight steps
    EXPECT_EQ(c->steps, 58);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildren) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform());
    c->AddComponent<Recorder>();
    Ref<GameObject> child(c);
    Destroy(p);
    runtime.RunFrame(0);
    EXPECT_FALSE(child);
    EXPECT_TRUE(runtime.activeScene().objects().empty());
}

TEST_F(LifecycleTest, ApplicationQuitReachesEveryAwakeComponent) {
    GameObject::Create("q")->AddComponent<Recorder>();
    calls.clear();
    runtime.DeliverApplicationQuit();
    // The second delivery must add nothing: a component hears of the quit once.
    runtime.DeliverApplicationQuit();
    EXPECT_THAT(calls, ::testing::ElementsAre("q:OnApplicationQuit"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
    GameObject::Create("b")->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>()->gameObject()->name(), "b");
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    runtime.SetSceneLoader([](const std::string& name, Scene& into) {
        // Passing &into puts the new root in the scene being filled instead of leaving the choice
        // to Create's default.
        GameObject::Create("from-" + name, &into)->AddComponent<Recorder>();
        return true;
    });
    GameObject* keep = GameObject::Create("keep");
    GameObject* keepChild = GameObject::Create("keepChild");
    keepChild->transform()->SetParent(keep->transform());
    DontDestroyOnLoad(keep);
    GameObject* gone = GameObject::Create("gone");
    gone->AddComponent<Recorder>();
    Ref<GameObject> keepRef(keep), childRef(keepChild), goneRef(gone);
    runtime.RunFrame(0.01f);
    calls.clear();
    runtime.LoadScene("Main");
    EXPECT_TRUE(goneRef) << "the load waits for the end of the frame";
    // The old scene gets its frame first and the switch follows at the end, which is why no level
    // time has passed when it is read below. keepChild was never marked itself and survives
    // through its parent.
    runtime.RunFrame(0.01f);
    EXPECT_TRUE(keepRef);
    EXPECT_TRUE(childRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(runtime.activeScene().name(), "Main");
    ASSERT_NE(runtime.activeScene().FindRoot("from-Main"), nullptr);
    EXPECT_THAT(calls, ::testing::Contains("gone:OnDestroy"));
    EXPECT_THAT(calls, ::testing::Contains("from-Main:Awake"));
    EXPECT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

namespace {
// Logs when the frame is shown and when it ends, with the scene that is loaded at that moment.
class FrameEnds : public Subsystem {
public:
    void Present(bool loadFollows) override {
        calls.push_back("Present(" + std::string(loadFollows ? "load follows" : "no load") +
                        ") in " + Runtime::Current().activeScene().name());
    }
    void EndFrame() override {
        calls.push_back("EndFrame in " + Runtime::Current().activeScene().name());
    }
};
}  // namespace

// The frame in which a load is asked for is shown before the load, not held back behind it
// (a start-up scene's first frame would otherwise wait for the whole game scene).
TEST_F(LifecycleTest, FrameIsShownBeforeTheSceneLoadItAskedFor) {
    runtime.SetSceneLoader([](const std::string& name, Scene& into) {
        GameObject::Create("from-" + name, &into)->AddComponent<Recorder>();
        return true;
    });
    runtime.AddSubsystem<FrameEnds>();
    runtime.LoadSceneNow("Startup");
    runtime.RunFrame(0.0f);  // no fixed step
    calls.clear();
    runtime.LoadScene("Main");
    runtime.RunFrame(0.0f);
    EXPECT_THAT(calls,
                ::testing::ElementsAre("from-Startup:Update", "from-Startup:LateUpdate",
                                       "Present(load follows) in Startup", "from-Startup:OnDisable",
                                       "from-Startup:OnDestroy", "from-Main:Awake",
                                       "from-Main:OnEnable", "EndFrame in Main"));
    calls.clear();
    runtime.RunFrame(0.0f);
    EXPECT_THAT(calls, ::testing::Contains("Present(no load) in Main"));
}

// A window's first frame puts up the first picture alone: a load it asks for ends the second
// frame instead, and later loads end their own frame again.
TEST_F(LifecycleTest, WithTheFirstFrameAloneItsLoadEndsTheNextFrame) {
    runtime.SetSceneLoader([](const std::string& name, Scene& into) {
        GameObject::Create("from-" + name, &into)->AddComponent<Recorder>();
        return true;
    });
    runtime.AddSubsystem<FrameEnds>();
    runtime.setFirstFrameAlone(true);
    runtime.LoadSceneNow("Startup");
    runtime.LoadScene("Main");  // asked for in the first frame
    runtime.RunFrame(0.0f);
    EXPECT_THAT(calls, ::testing::Contains("Present(no load) in Startup"));
    EXPECT_EQ(runtime.activeScene().name(), "Startup");
    EXPECT_TRUE(runtime.sceneLoadPending());
    calls.clear();
    runtime.RunFrame(0.0f);
    EXPECT_THAT(calls, ::testing::Contains("Present(load follows) in Startup"));
    EXPECT_EQ(runtime.activeScene().name(), "Main");
    runtime.LoadScene("Startup");
    runtime.RunFrame(0.0f);
    EXPECT_EQ(runtime.activeScene().name(), "Startup");
}

namespace {
struct Shape : Component {};
struct Round : Shape {};
struct Ball : Round {};
struct Square : Shape {};
struct Marked {  // an interface beside Component
    virtual ~Marked() = default;
    virtual int mark() const = 0;
};
// Marked is the second base, so a pointer to it differs from the component's own address. A lookup
// by Marked has to convert the pointer, or mark() would be called through the wrong part of the
// object.
struct MarkedSquare : Square, Marked {
    int mark() const override { return 7; }
};
}  // namespace

// Lookups by a base class find derived components, in component order, whichever class was
// asked about first; unrelated classes are never taken for each other.
TEST_F(LifecycleTest, ComponentsAreFoundByTheirOwnClassAndEveryBase) {
    GameObject* a = GameObject::Create("a");
    auto* ball = a->AddComponent<Ball>();
    auto* square = a->AddComponent<MarkedSquare>();
    GameObject* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform(), false);
    auto* round = b->AddComponent<Round>();

    EXPECT_EQ(a->GetComponent<Ball>(), ball);  // asked first as the most derived class
    EXPECT_EQ(a->GetComponent<Round>(), ball);
    EXPECT_EQ(a->GetComponent<Shape>(), ball);
    EXPECT_EQ(a->GetComponent<Square>(), square);
    EXPECT_EQ(a->GetComponents<Shape>(), (std::vector<Shape*>{ball, square}));
    EXPECT_EQ(b->GetComponent<Ball>(), nullptr);  // a Round is not a Ball
    EXPECT_EQ(b->GetComponent<Square>(), nullptr);
    EXPECT_EQ(b->GetComponent<Round>(), round);
    EXPECT_EQ(b->GetComponentInParent<Square>(), square);
    EXPECT_EQ(a->GetComponentsInChildren<Round>(), (std::vector<Round*>{ball, round}));
    Marked* m = a->GetComponent<Marked>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mark(), 7);
    EXPECT_EQ(dynamic_cast<MarkedSquare*>(m), square);
    EXPECT_EQ(b->GetComponent<Marked>(), nullptr);
    EXPECT_EQ(a->GetComponent<Transform>(), a->transform());
    EXPECT_EQ(runtime.FindObjectsOfType<Round>(), (std::vector<Round*>{ball, round}));
}
