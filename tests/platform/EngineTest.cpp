// The engine core driven through the headless game: lifecycle order, kept objects, deferred
// destruction, find by type, scene loading, delayed calls by name, the clock and the input.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/headless/HeadlessGame.h"

namespace engine {
namespace {

// Every lifecycle call of every Probe, as "tag.Call", in the order they happen.
std::vector<std::string> trace;

// Every note goes into the one global list, so calls from different objects keep their relative
// order.
void Note(const std::string& line) { trace.push_back(line); }

// The trace so far as one line, then cleared.
std::string Take() {
    // Lines are joined by single spaces. An empty trace gives "", so comparing with "" checks that
    // nothing was called.
    std::string out;
    for (const auto& line : trace) out += (out.empty() ? "" : " ") + line;
    trace.clear();
    return out;
}

// Optional hooks, run after the call is noted; given at construction so that a run-time Awake
// (inside AddComponent) already has them.
struct Hooks {
    // Any of these may be left empty; Probe::Run tests a hook before calling it.
    std::function<void(Behaviour&)> awake, start, update;
};
using Hook = std::function<void(Behaviour&)>;
// The hooks are filled by position, so this and InUpdate depend on the order in which Hooks
// declares its members.
Hooks InAwake(Hook hook) { return Hooks{std::move(hook), {}, {}}; }
Hooks InUpdate(Hook hook) { return Hooks{{}, {}, std::move(hook)}; }

// Notes each lifecycle call as "tag.Call" (Update only while `noteUpdates`).
struct Probe : Behaviour {
    std::string tag;
    Hooks hooks;
    // This also gates the update hook: while it is false, Update neither notes nor runs anything.
    bool noteUpdates = true;
    explicit Probe(std::string t, Hooks h = {}) : tag(std::move(t)), hooks(std::move(h)) {}
    // The call is noted before its hook runs, so whatever the hook causes appears after it in the
    // trace, as in "host.Update late.Awake".
    void Run(const char* call, const std::function<void(Behaviour&)>& hook) {
        Note(tag + "." + call);
        if (hook) hook(*this);
    }
    void Awake() override { Run("Awake", hooks.awake); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void Start() override { Run("Start", hooks.start); }
    void Update() override {
        if (noteUpdates) Run("Update", hooks.update);
    }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

// A second type to find.
struct Marker : Behaviour {};

// The name serves as both the object's name and the probe's tag. Outside a scene build, the probe
// has already woken by the time this returns, if the object is active.
GameObject* Spawn(const std::string& name, Hooks hooks = {}, Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<Probe>(name, std::move(hooks));
    return go;
}

// The object must carry a Probe, since the result of GetComponent is used unchecked.
void Quiet(GameObject* go) { go->GetComponent<Probe>()->noteUpdates = false; }

class EngineTest : public ::testing::Test {
protected:
    // The fixture's game is destroyed after TearDown, and its shutdown may note more calls. The
    // clear here keeps those out of the next test.
    void SetUp() override { trace.clear(); }
    void TearDown() override { trace.clear(); }
    HeadlessGame game;
};

// ---- lifecycle ----

TEST_F(EngineTest, SceneBuildWakesInBuildOrderOnceTheWholeSceneExists) {
    Marker* seenInAwake = nullptr;
    game.LoadScene([&] {
        // The hook looks for a Marker that the build adds last. Finding it shows that waking waits
        // until the build function has returned.
        auto* a = Spawn("a", InAwake([&](Behaviour&) { seenInAwake = FindObjectOfType<Marker>(); }));
        Spawn("b", {}, a->transform());
        Spawn("c");
        GameObject::Create("m")->AddComponent<Marker>();
        // Marks the end of the build function, so the trace shows that no Awake ran inside it.
        Note("built");
    });
    EXPECT_EQ(Take(), "built a.Awake a.OnEnable b.Awake b.OnEnable c.Awake c.OnEnable");
    EXPECT_NE(seenInAwake, nullptr) << "an object made later in the build is found in Awake";
    game.Step();
    EXPECT_EQ(Take(), "a.Start b.Start c.Start a.Update b.Update c.Update");
    game.Step();
    EXPECT_EQ(Take(), "a.Update b.Update c.Update");
}

TEST_F(EngineTest, RunTimeAddComponentWakesInsideTheCallAndStartsNextFrame) {
    game.LoadScene([] {
        Spawn("host", InUpdate([](Behaviour& b) {
                  // The frame check limits this to one new component; without it, every Update of
                  // the host would add another.
                  if (Time::frameCount() == 1) b.gameObject()->AddComponent<Probe>("late");
              }));
    });
    Take();
    auto* go = GameObject::Create("x");
    Note("before");
    go->AddComponent<Probe>("x");
    Note("after");
    EXPECT_EQ(Take(), "before x.Awake x.OnEnable after");
    // In one frame, pending Starts run before the Updates. "late" is added during the Updates, too
    // late for either, so it wakes at once but gets its Start and first Update in the next frame.
    game.Step();
    EXPECT_EQ(Take(), "host.Start x.Start host.Update late.Awake late.OnEnable x.Update");
    game.Step();
    EXPECT_EQ(Take(), "late.Start host.Update x.Update late.Update");
}

TEST_F(EngineTest, InactiveObjectWakesAtItsFirstActivation) {
    struct Case {
        const char* name;
        // The object returned is the one whose activation should wake the probe: the probe's own
        // object in the first case, its parent in the second.
        std::function<GameObject*()> make;  // returns the object to activate
    };
    const Case cases[] = {
        {"itself inactive",
         [] {
             auto* go = GameObject::Create("x");
             // Must come before AddComponent, or a probe added at run time would wake at once.
             go->SetActive(false);
             go->AddComponent<Probe>("x");
             return go;
         }},
        {"under an inactive parent",
         [] {
             auto* parent = GameObject::Create("parent");
             parent->SetActive(false);
             Spawn("x", {}, parent->transform());
             return parent;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* toggle = nullptr;
        game.LoadScene([&] { toggle = c.make(); });
        // Two frames pass without a single call, so an inactive object gets neither Awake nor
        // Update while it waits.
        game.Step(2);
        EXPECT_EQ(Take(), "");
        toggle->SetActive(true);
        EXPECT_EQ(Take(), "x.Awake x.OnEnable");
        game.Step();
        EXPECT_EQ(Take(), "x.Start x.Update");
        // The second activation must give OnEnable alone, since the probe has already woken and
        // started.
        toggle->SetActive(false);
        toggle->SetActive(true);
        EXPECT_EQ(Take(), "x.OnDisable x.OnEnable") << "Awake and Start run once";
        // Cleans up between cases: the Step lets the destruction finish, and Take drops its
        // callbacks so that the next case starts with an empty trace.
        Destroy(toggle);
        game.Step();
        Take();
    }
}

TEST_F(EngineTest, DisabledComponentWakesButIsNotEnabledUntilAskedTo) {
    Probe* probe = nullptr;
    game.LoadScene([&] {
        probe = GameObject::Create("x")->AddComponent<Probe>("x");
        // Runs inside the build, before the probe wakes. Awake depends on the object being active
        // and still comes; OnEnable and Start also need the component enabled.
        probe->set_enabled(false);
    });
    game.Step();
    EXPECT_EQ(Take(), "x.Awake");
    // OnEnable comes inside the call, while Start waits for the next frame.
    probe->set_enabled(true);
    EXPECT_EQ(Take(), "x.OnEnable");
    game.Step();
    EXPECT_EQ(Take(), "x.Start x.Update");
    probe->set_enabled(false);
    game.Step();
    EXPECT_EQ(Take(), "x.OnDisable");
}

TEST_F(EngineTest, TemplateCopyWakesOnceTheWholeCopyIsBuilt) {
    Marker* foundInAwake = nullptr;
    Template tpl([&](Transform* parent) {
        // The Marker is added after this probe. If the root woke as soon as its probe was
        // attached, the search in its Awake would find nothing.
        auto* root =
            Spawn("root", InAwake([&](Behaviour& b) { foundInAwake = b.GetComponentInChildren<Marker>(); }),
                  parent);
        GameObject::Create("child", root->transform())->AddComponent<Marker>();
        Note("copy-built");
        return root;
    });
    game.LoadScene([&] {
        tpl.Instantiate();
        Spawn("after");
        Note("scene-built");
    });
    EXPECT_EQ(Take(), "copy-built scene-built root.Awake root.OnEnable after.Awake after.OnEnable")
        << "a copy made while a scene builds wakes with the scene";
    // Reset so that the check below cannot pass on the Marker found in the first copy.
    foundInAwake = nullptr;
    // Between frames there is no scene build to wait for, so the copy wakes before Instantiate
    // returns, once its builder is done.
    GameObject* copy = tpl.Instantiate();
    EXPECT_EQ(Take(), "copy-built root.Awake root.OnEnable");
    EXPECT_EQ(foundInAwake, copy->transform()->GetChild(0)->gameObject()->GetComponent<Marker>());
    // A template without a builder returns null and logs an error.
    EXPECT_EQ(Template().Instantiate(), nullptr);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "empty template"));
}

// An object that destroys itself in its own Awake gets no OnEnable, Start, Update or OnDisable;
// it does get OnDestroy, since it woke (so whatever Awake set up is undone). Its later components
// never wake, so they get nothing at all.
TEST_F(EngineTest, ObjectDestroyedInItsOwnAwakeGetsOnlyOnDestroy) {
    const Hooks suicide = InAwake([](Behaviour& b) { Destroy(b.gameObject()); });
    // "x" is attached first, so it wakes first and marks the object as dying before "y" gets its
    // turn.
    auto twoProbes = [&](GameObject* go) {
        go->AddComponent<Probe>("x", suicide);
        go->AddComponent<Probe>("y");
        return go;
    };
    struct Case {
        const char* name;
        // Splits the work in two, because waking follows a different path during a scene build
        // than between frames. A case leaves the half it does not need empty.
        std::function<void()> inScene;    // builds the scene
        std::function<void()> atRunTime;  // then runs between frames
    };
    Template tpl([&](Transform* parent) { return twoProbes(GameObject::Create("t", parent)); });
    // Shared by the two halves of the last case: the build stores the inactive object here and the
    // second half activates it.
    GameObject* sleeper = nullptr;
    const Case cases[] = {
        {"scene build", [&] { twoProbes(GameObject::Create("s")); }, [] {}},
        {"add component", [] {}, [&] { twoProbes(GameObject::Create("r")); }},
        {"template copy", [] {}, [&] { tpl.Instantiate(); }},
        {"first activation",
         [&] {
             sleeper = GameObject::Create("z");
             sleeper->SetActive(false);
             twoProbes(sleeper);
         },
         [&] { sleeper->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.LoadScene(c.inScene);
        c.atRunTime();
        EXPECT_EQ(Take(), "x.Awake");
        // The object still exists at this point, but a dying object is hidden even from a search
        // that includes inactive ones.
        EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
        // The first frame destroys the object; the other two show that no callback comes twice or
        // late.
        game.Step(3);
        EXPECT_EQ(Take(), "x.OnDestroy");
        EXPECT_EQ(game.engine().objectCount(), 0u);
    }
}

TEST_F(EngineTest, DeactivationAndDestructionDisableChildrenToo) {
    GameObject* a = nullptr;
    game.LoadScene([&] {
        a = Spawn("a");
        Spawn("b", {}, a->transform());
    });
    game.Step();
    // Silenced after the first frame, so the traces below hold enable, disable and destroy calls
    // without Updates between them.
    for (auto* p : FindObjectsOfType<Probe>()) p->noteUpdates = false;
    Take();
    a->SetActive(false);
    EXPECT_EQ(Take(), "a.OnDisable b.OnDisable");
    a->SetActive(true);
    EXPECT_EQ(Take(), "a.OnEnable b.OnEnable");
    Destroy(a);
    EXPECT_EQ(Take(), "") << "destruction waits for the end of the frame";
    game.Step();
    // The order is reversed here: deactivation told the parent first, while destruction finishes
    // the child, with both of its calls, before the parent.
    EXPECT_EQ(Take(), "b.OnDisable b.OnDestroy a.OnDisable a.OnDestroy");
}

TEST_F(EngineTest, DestroyingAnInactiveObjectSkipsOnDisableAndNeverWokenSkipsOnDestroy) {
    GameObject *woke = nullptr, *slept = nullptr;
    game.LoadScene([&] {
        woke = Spawn("woke");
        slept = GameObject::Create("slept");
        slept->SetActive(false);
        slept->AddComponent<Probe>("slept");
    });
    game.Step();
    woke->SetActive(false);
    // Drops the OnDisable that the deactivation just caused. What is left to see is that
    // destruction does not send a second one.
    Take();
    Destroy(woke);
    Destroy(slept);
    game.Step();
    // "slept" was inactive before its probe was added, so it never woke, and without an Awake
    // there is no OnDestroy.
    EXPECT_EQ(Take(), "woke.OnDestroy");
}

// Notes every step of a frame in which it takes part.
struct Stepper : Behaviour {
    Stepper() {
        // Registered in the constructor, so the name is known before Start invokes it.
        RegisterMethod("Call", [this] {
            Note("invoke");
            Destroy(gameObject());
        });
    }
    void Start() override {
        StartRoutine(Steps());
        // With no delay, the call still waits for the invoke step, which comes after LateUpdate in
        // the same frame.
        Invoke("Call", 0);
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    Routine Steps() {
        Note("routine first");
        // The object is destroyed at the end of its first frame, so the line after this wait is
        // not reached and "routine later" is missing from the expected traces.
        co_await NextFrame{};
        Note("routine later");
    }
};

TEST_F(EngineTest, FrameRunsStartsUpdatesRoutinesLateUpdatesInvokesThenDestroys) {
    game.LoadScene([] { GameObject::Create("s")->AddComponent<Stepper>(); });
    // The pointer step comes before the Starts, so input is handed out before any object acts in
    // the frame.
    game.engine().SetPointerDispatch([] { Note("pointer"); });
    game.Step();
    EXPECT_EQ(Take(), "pointer routine first Update LateUpdate invoke OnDisable OnDestroy");

    struct Late : Stepper {};  // an inherited override still runs
    game.LoadScene([] { GameObject::Create("s")->AddComponent<Late>(); });
    // An empty function removes the dispatch, which would otherwise add "pointer" to the trace
    // below.
    game.engine().SetPointerDispatch({});
    game.Step();
    // A second frame after the object has gone adds nothing to the trace.
    game.Step();
    EXPECT_EQ(Take(), "routine first Update LateUpdate invoke OnDisable OnDestroy");
}

// Behaviours without an Update (or LateUpdate) of their own are left out of that step; those
// with one keep it in attach order, however the others come and go.
TEST_F(EngineTest, OnlyOverriddenUpdateAndLateUpdateRun) {
    struct OnlyLate : Behaviour {
        void LateUpdate() override { Note("late"); }
    };
    struct OnlyUpdate : Behaviour {
        void Update() override { Note("update"); }
    };
    struct Neither : Behaviour {};
    OnlyLate* late = nullptr;
    game.LoadScene([&] {
        auto* go = GameObject::Create("x");
        go->AddComponent<Neither>();
        // Attached before OnlyUpdate, yet "update" is noted first: the two steps run one after the
        // other over the whole scene, not object by object.
        late = go->AddComponent<OnlyLate>();
        go->AddComponent<OnlyUpdate>();
        go->AddComponent<Neither>();
    });
    for (int frame = 0; frame < 3; ++frame) {
        game.Step();
        EXPECT_EQ(Take(), "update late");
    }
    // The frame without it gives "update" alone. Once it is enabled again and a second one is
    // added, the next frame gives "update late late"; both frames are read together below.
    late->set_enabled(false);
    game.Step();
    late->set_enabled(true);
    late->gameObject()->AddComponent<OnlyLate>();
    game.Step();
    EXPECT_EQ(Take(), "update update late late");
}

TEST(EngineTeardown, ObjectsMadeInOnDestroyAtShutdownAreDestroyedToo) {
    trace.clear();
    {
        // The game lives in its own block, so its shutdown runs at the closing brace and the trace
        // can be read afterwards.
        HeadlessGame game;
        game.LoadScene([] {
            Spawn("maker");
            struct Maker : Behaviour {
                // Makes a new object while the engine is already tearing down. It wakes at once,
                // and the teardown must then go on to destroy it as well.
                void OnDestroy() override { Spawn("late"); }
            };
            GameObject::Create("m")->AddComponent<Maker>();
        });
        Take();
    }
    EXPECT_EQ(Take(),
              "maker.OnDisable maker.OnDestroy late.Awake late.OnEnable late.OnDisable late.OnDestroy");
}

// ---- kept objects ----

// The usual kept manager: the first one keeps itself across loads, a later copy removes itself.
struct Keeper : Behaviour {
    // Static, so it outlives scene loads and is shared by every copy that a later scene builds.
    static Keeper* instance;
    std::string tag;
    explicit Keeper(std::string t) : tag(std::move(t)) {}
    void Awake() override {
        if (instance && instance != this) {
            Note(tag + ".duplicate");
            // Destroy is deferred, so Awake has to return here; going on would make the copy the
            // instance and keep it.
            Destroy(gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    void Start() override { Note(tag + ".Start"); }
    void Update() override { Note(tag + ".Update"); }
    void OnDestroy() override {
        Note(tag + ".OnDestroy");
        // Cleared by the holder alone. A duplicate also gets OnDestroy, and without this check it
        // would wipe the pointer to the surviving original.
        if (instance == this) instance = nullptr;
    }
};
Keeper* Keeper::instance = nullptr;

TEST_F(EngineTest, KeptSingletonSurvivesLoadsAndItsDuplicatesGetNoStartOrUpdate) {
    // Returns a build function, so the same scene can be registered with different keeper tags.
    auto scene = [](const char* keeper) {
        return [keeper] {
            GameObject::Create("manager")->AddComponent<Keeper>(keeper);
            // The probe takes its name from the scene being built, so the trace shows that the
            // active scene's name is already set during the build. It is silenced to leave the
            // keeper's Updates alone in the trace.
            Quiet(Spawn(SceneManager::activeSceneName()));
        };
    };
    game.engine().RegisterScene(1, "town", scene("k1"));
    game.LoadScene(scene("k0"), 0, "title");
    Keeper* original = Keeper::instance;
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->gameObject()->IsKept());
    game.Step();
    // The first keeper's Awake notes nothing when it claims the instance, so the trace opens with
    // the title's probe.
    EXPECT_EQ(Take(), "title.Awake title.OnEnable k0.Start title.Start k0.Update");

    SceneManager::LoadScene("town");
    game.Step();
    // The whole switch happens at the end of one frame: the old scene's objects go, then the new
    // scene is built and woken. The kept object gets no callbacks from it.
    EXPECT_EQ(Take(), "k0.Update title.OnDisable title.OnDestroy k1.duplicate town.Awake town.OnEnable");
    game.Step();
    // The duplicate was marked in its Awake at the end of the last frame. It is removed at the end
    // of this one, with no Start or Update between.
    EXPECT_EQ(Take(), "town.Start k0.Update k1.OnDestroy");
    EXPECT_EQ(Keeper::instance, original);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);

    SceneManager::LoadScene(0);
    game.Step(2);
    // Loading index 0 builds the title again, with a second keeper also tagged "k0". The
    // "duplicate" and the final OnDestroy are that copy's; the Update in each of the two frames is
    // the original's.
    EXPECT_EQ(Take(),
              "k0.Update town.OnDisable town.OnDestroy k0.duplicate title.Awake title.OnEnable "
              "title.Start k0.Update k0.OnDestroy");
    EXPECT_EQ(Keeper::instance, original);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(EngineTest, DontDestroyOnLoadOfAChildKeepsItsRootWithAWarning) {
    GameObject *root = nullptr, *child = nullptr;
    game.LoadScene([&] {
        root = GameObject::Create("root");
        child = GameObject::Create("child", root->transform());
    });
    // Keeping works on whole trees. Asking for the child keeps its root, logs a warning, and so
    // carries both objects over the load below.
    DontDestroyOnLoad(child);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "keeping root"));
    EXPECT_TRUE(root->IsKept());
    EXPECT_TRUE(child->IsKept());
    game.LoadScene([] {}, 1, "next");
    EXPECT_EQ(game.engine().objectCount(), 2u);
}

// ---- destruction ----

TEST_F(EngineTest, DestroyIsDeferredIdempotentAndHidesTheDyingObject) {
    GameObject *parent = nullptr, *doomed = nullptr, *sibling = nullptr;
    game.LoadScene([&] {
        parent = Spawn("p");
        doomed = Spawn("d", {}, parent->transform());
        doomed->AddComponent<Marker>();
        sibling = Spawn("s", {}, parent->transform());
    });
    game.Step();
    Take();
    Ref<GameObject> ref = doomed;
    Ref<Probe> probeRef = doomed->GetComponent<Probe>();
    // Made from a reference to the derived type, to check that a base-typed one is also cleared
    // when the object goes.
    Ref<Behaviour> baseRef = probeRef;
    Destroy(doomed);
    // Neither a second Destroy nor one on null may do anything, so the trace below has one
    // OnDisable and one OnDestroy.
    Destroy(doomed);
    Destroy(nullptr);

    EXPECT_TRUE(ref) << "the object lives until the end of the frame";
    EXPECT_TRUE(doomed->IsDestroying());
    EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);
    // The dying child is skipped at once, so the sibling moves from index 1 to 0 and index 1 gives
    // null.
    EXPECT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0), sibling->transform());
    EXPECT_EQ(parent->transform()->GetChild(1), nullptr);
    EXPECT_EQ(parent->transform()->Find("d"), nullptr);
    std::vector<Probe*> live;
    parent->GetComponentsInChildren<Probe>(live);
    // The search includes the object it starts from, so the two are the probes of "p" and "s".
    EXPECT_EQ(live.size(), 2u);

    game.Step();
    EXPECT_EQ(Take(), "p.Update s.Update d.OnDisable d.OnDestroy") << "no Update once dying, callbacks once";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(baseRef);
    // The raw list has also dropped the dead child by now, so no pointer to it is left there.
    EXPECT_EQ(parent->transform()->rawChildren().size(), 1u);
    EXPECT_EQ(game.engine().objectCount(), 2u);
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = nullptr;
    game.LoadScene([&] {
        go = Spawn("x");
        go->AddComponent<Marker>();
    });
    game.Step();
    Take();
    Destroy(go->GetComponent<Probe>());
    // A dying component is hidden from GetComponent at once, though its callbacks wait for the end
    // of the frame.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // An object cannot lose its transform: the request is refused with an error and the object
    // stays alive.
    Destroy(go->transform());
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "transform cannot be destroyed"));
    game.Step();
    EXPECT_EQ(Take(), "x.OnDisable x.OnDestroy");
    EXPECT_FALSE(go->IsDestroying());
    // The transform and the Marker are left.
    EXPECT_EQ(go->components().size(), 2u);
    EXPECT_NE(go->GetComponent<Marker>(), nullptr);
}

TEST_F(EngineTest, ChildMovedAwayFromADyingParentStillGoesWithIt) {
    GameObject *parent = nullptr, *child = nullptr;
    game.LoadScene([&] {
        parent = Spawn("p");
        child = Spawn("c", {}, parent->transform());
    });
    Destroy(parent);
    // Destroy has already marked the child along with its parent. Moving it out afterwards does
    // not take the mark away, so the count below is 0.
    child->transform()->SetParent(nullptr);
    game.Step();
    EXPECT_EQ(game.engine().objectCount(), 0u) << "a child marked dying is not left behind half-dead";
}

// ---- find by type ----

TEST(EngineFind, FindsActiveObjectsUnlessAskedForInactiveOnesAndSeesKeptObjects) {
    struct Case {
        const char* name;
        std::function<void()> build;  // makes exactly one Marker, in the scene that is then left
        bool kept;
        // Expected results of the search without and with inactive objects, in the first scene.
        // "Inactive" refers to the object: a disabled component on an active object is found
        // either way.
        bool foundActiveOnly, foundWithInactive;
    };
    const Case cases[] = {
        {"active", [] { GameObject::Create("m")->AddComponent<Marker>(); }, false, true, true},
        {"disabled component", [] { GameObject::Create("m")->AddComponent<Marker>()->set_enabled(false); },
         false, true, true},
        {"inactive",
         [] {
             auto* go = GameObject::Create("m");
             go->AddComponent<Marker>();
             go->SetActive(false);
         },
         false, false, true},
        {"under an inactive parent",
         [] {
             auto* parent = GameObject::Create("p");
             GameObject::Create("m", parent->transform())->AddComponent<Marker>();
             parent->SetActive(false);
         },
         false, false, true},
        {"kept from the last scene",
         [] {
             auto* go = GameObject::Create("m");
             go->AddComponent<Marker>();
             DontDestroyOnLoad(go);
         },
         true, true, true},
        {"dying",
         [] {
             auto* go = GameObject::Create("m");
             go->AddComponent<Marker>();
             Destroy(go);
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game;
        game.LoadScene(c.build, 0, "first");
        EXPECT_EQ(FindObjectOfType<Marker>() != nullptr, c.foundActiveOnly);
        EXPECT_EQ(FindObjectOfType<Marker>(true) != nullptr, c.foundWithInactive);
        // An empty second scene, so a Marker found after it must have been kept.
        game.LoadScene([] {}, 1, "second");
        EXPECT_EQ(FindObjectOfType<Marker>(true) != nullptr, c.kept) << "after a scene load";
    }
}

TEST_F(EngineTest, FindObjectsOfTypeListsInCreationOrderAndFindsBaseTypes) {
    game.LoadScene([] {
        Spawn("a");
        Spawn("b")->SetActive(false);
        Spawn("c");
    });
    std::vector<std::string> tags;
    // The inactive "b" keeps its place between the others, so the order follows creation and not
    // activity.
    for (auto* p : FindObjectsOfType<Probe>(true)) tags.push_back(p->tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
    // A search by base type finds the two active probes and not the transforms, which are searched
    // for by their own type.
    EXPECT_EQ(FindObjectsOfType<Behaviour>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<Transform>(true).size(), 3u);
}

// ---- scenes ----

TEST(EngineScenes, LoadsAtTheEndOfThisFrameOrInTheBackgroundAtTheEndOfTheNext) {
    struct Case {
        const char* name;
        std::function<void()> load;
        // Counts the frame at whose end the new scene appears. A background load takes one frame
        // more, in which the old scene must remain untouched.
        int framesUntilLoaded;
    };
    const Case cases[] = {
        {"index at once", [] { SceneManager::LoadScene(1); }, 1},
        {"name at once", [] { SceneManager::LoadScene("town"); }, 1},
        {"index in the background", [] { SceneManager::LoadSceneAsync(1); }, 2},
        {"name in the background", [] { SceneManager::LoadSceneAsync("town"); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game;
        // Counts the builds, so that a load request carried out twice would show.
        int townBuilds = 0;
        SceneManager::Register(1, "town", [&] {
            ++townBuilds;
            GameObject::Create("gate");
        });
        game.LoadScene([] { GameObject::Create("door"); }, 0, "title");
        EXPECT_EQ(SceneManager::activeSceneName(), "title");
        c.load();
        // Checks the frames before the switch; for the immediate loads, with a count of 1, the
        // body does not run.
        for (int frame = 1; frame < c.framesUntilLoaded; ++frame) {
            game.Step();
            EXPECT_EQ(SceneManager::activeSceneName(), "title");
            EXPECT_EQ(game.engine().objects().front()->name(), "door");
        }
        game.Step();
        EXPECT_EQ(SceneManager::activeSceneName(), "town");
        EXPECT_EQ(SceneManager::activeSceneIndex(), 1);
        ASSERT_EQ(game.engine().objectCount(), 1u) << "the title's objects are gone";
        EXPECT_EQ(game.engine().objects().front()->name(), "gate");
        // Further frames must not repeat the load.
        game.Step(2);
        EXPECT_EQ(townBuilds, 1);
    }
}

TEST(EngineScenes, UnknownSceneLogsAnErrorAndChangesNothing) {
    const std::function<void()> loads[] = {
        [] { SceneManager::LoadScene(7); },
        [] { SceneManager::LoadScene("nowhere"); },
        [] { SceneManager::LoadSceneAsync(-1); },
        [] { SceneManager::LoadSceneAsync("nowhere"); },
    };
    for (const auto& load : loads) {
        HeadlessGame game;
        game.LoadScene([] { GameObject::Create("door"); }, 0, "title");
        load();
        // Three frames are more than even a background load needs, so a late switch would show.
        game.Step(3);
        EXPECT_EQ(game.logs().Count(LogLevel::Error), 1u);
        EXPECT_EQ(SceneManager::activeSceneName(), "title");
        EXPECT_EQ(game.engine().objectCount(), 1u);
    }
    HeadlessGame game;
    // Starting with an unregistered index logs an error and leaves no active scene, reported as an
    // empty name and index -1.
    game.engine().Boot(3);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "no scene with build index 3"));
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    EXPECT_EQ(SceneManager::activeSceneIndex(), -1);
}

TEST(EngineScenes, RegistryAnswersByIndexAndName) {
    HeadlessGame game;
    SceneManager::Register(0, "title", [] {});
    SceneManager::Register(1, "town", [] {});
    // The old name goes with the replaced entry, so "town" is no longer found and the count stays
    // at 2.
    SceneManager::Register(1, "market", [] {});  // the same index again replaces it
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    EXPECT_TRUE(SceneManager::HasScene("title"));
    EXPECT_TRUE(SceneManager::HasScene("market"));
    EXPECT_FALSE(SceneManager::HasScene("town"));
    EXPECT_TRUE(SceneManager::HasScene(1));
    EXPECT_FALSE(SceneManager::HasScene(2));
}

// ---- delayed calls by name ----

// Notes the frame of each "Ping".
struct Pinger : Behaviour {
    std::vector<int> pings;
    Pinger() {
        RegisterMethod("Ping", [this] { pings.push_back(Time::frameCount()); });
        RegisterMethod("Again", [this] {
            pings.push_back(Time::frameCount());
            // Invokes itself from inside its own call until there are three pings. The limit ends
            // the chain.
            if (pings.size() < 3) Invoke("Again", 0);
        });
    }
};

TEST(EngineInvoke, FiresOnceOnGameTimeSurvivesDeactivationNotDestruction) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<void(Pinger&)> then;
        // The frames in which the call is expected. At full speed 0.5 s takes 0.5 / 0.125 = 4
        // frames, at half speed 8, and an empty list means that it does not fire.
        std::vector<int> pings;
    };
    const Case cases[] = {
        {"on time", 1, [](Pinger&) {}, {4}},
        {"half speed", 0.5f, [](Pinger&) {}, {8}},
        {"paused", 0, [](Pinger&) {}, {}},
        {"cancelled", 1, [](Pinger& p) { p.CancelInvoke("Ping"); }, {}},
        {"all cancelled", 1, [](Pinger& p) { p.CancelInvoke(); }, {}},
        {"another cancelled", 1, [](Pinger& p) { p.CancelInvoke("Pong"); }, {4}},
        {"deactivated", 1, [](Pinger& p) { p.gameObject()->SetActive(false); }, {4}},
        {"disabled", 1, [](Pinger& p) { p.set_enabled(false); }, {4}},
        {"destroyed", 1, [](Pinger& p) { Destroy(p.gameObject()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game;
        Pinger* pinger = nullptr;
        game.LoadScene([&] { pinger = GameObject::Create("p")->AddComponent<Pinger>(); });
        // Tells whether the object is still alive. The raw pointer must not be used once the
        // "destroyed" case has run a frame.
        Ref<Pinger> ref = pinger;
        Time::setTimeScale(c.timeScale);
        pinger->Invoke("Ping", 0.5f);
        c.then(*pinger);
        std::vector<int> pings;
        // Twelve frames cover the slowest case, which fires in frame 8, and leave room for an
        // unwanted second call to show. The step of 0.125 is exact in binary, so the frame numbers
        // do not depend on rounding.
        for (int frame = 1; frame <= 12; ++frame) {
            game.Step(1, 0.125f);
            if (ref && frame == 1) {
                // After one frame the call is pending where it will still fire, and also where the
                // clock is paused; in the cancelled cases it is already gone.
                EXPECT_EQ(ref->IsInvoking("Ping"), c.pings.size() == 1 || c.timeScale == 0);
            }
        }
        if (ref) {
            EXPECT_EQ(ref->pings, c.pings);
            // A fired or cancelled call is forgotten, while the paused one is still waiting after
            // all twelve frames.
            EXPECT_EQ(ref->IsInvoking("Ping"), c.timeScale == 0);
        } else {
            EXPECT_TRUE(c.pings.empty());
        }
    }
}

TEST(EngineInvoke, ReInvokingFromTheCallWaitsForTheNextFrameAndUnknownNamesWarn) {
    HeadlessGame game;
    Pinger* pinger = nullptr;
    game.LoadScene([&] { pinger = GameObject::Create("p")->AddComponent<Pinger>(); });
    pinger->Invoke("Again", 0);
    // An unregistered name is accepted and counts as pending. Once its time has passed it is gone,
    // with a warning in the log.
    pinger->Invoke("Nope", 0.1f);
    EXPECT_TRUE(pinger->IsInvoking("Nope"));
    EXPECT_FALSE(pinger->IsInvoking("Ping"));
    game.Step(10);
    EXPECT_EQ(pinger->pings, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "no method Nope"));
    EXPECT_FALSE(pinger->IsInvoking("Nope"));
    // Calls the method by name at once and reports whether the name was registered.
    EXPECT_TRUE(pinger->CallMethod("Ping"));
    EXPECT_FALSE(pinger->CallMethod("Nope"));
}

// ---- time and input ----

TEST(EngineTime, ClampsLongFramesAndScalesGameTime) {
    struct Case {
        float realDelta, timeScale;
        // The frame is limited before the scale is applied: 5 s at scale 2 becomes 1/3 s unscaled
        // and 2/3 s of game time.
        float delta, unscaledDelta;
    };
    const Case cases[] = {
        {0.25f, 1, 0.25f, 0.25f},
        {0.25f, 0.5f, 0.125f, 0.25f},
        {0.25f, 0, 0, 0.25f},
        {5.0f, 1, 1.0f / 3.0f, 1.0f / 3.0f},  // a stall counts as the longest frame
        {5.0f, 2, 2.0f / 3.0f, 1.0f / 3.0f},
        {-1.0f, 1, 0, 0},
        {0.25f, -3, 0, 0.25f},  // a negative scale is taken as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.realDelta << " at " << c.timeScale);
        HeadlessGame game;
        game.LoadScene([] {});
        Time::setTimeScale(c.timeScale);
        // Two equal frames, so the running totals must be twice the single frame's values.
        game.Step(2, c.realDelta);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.delta);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.unscaledDelta);
        EXPECT_FLOAT_EQ(Time::time(), 2 * c.delta);
        EXPECT_FLOAT_EQ(Time::unscaledTime(), 2 * c.unscaledDelta);
        EXPECT_EQ(Time::frameCount(), 2);
    }
}

TEST(EngineInput, PressAndReleaseBetweenFramesGiveADownAndAnUpInOneFrame) {
    HeadlessGame game;
    game.LoadScene([] {});
    InputState& input = game.engine().input();
    struct Frame {
        std::function<void()> between;
        bool down, held, up;
    };
    // The entries are one continuous sequence: the button pressed in the third is still held in
    // the fourth and released in the fifth, so their order matters.
    const Frame frames[] = {
        {[&] {
             // Both happen before the next frame, which must still report the press, the hold and
             // the release, or a quick click would be lost.
             input.PressMouse(0);
             input.ReleaseMouse(0);
         },
         true, true, true},
        {[] {}, false, false, false},
        {[&] { input.PressMouse(0); }, true, true, false},
        {[] {}, false, true, false},
        {[&] { input.ReleaseMouse(0); }, false, false, true},
        {[&] { input.PressMouse(7); }, false, false, false},  // no such button
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(n++);
        f.between();
        game.Step();
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
        EXPECT_EQ(Input::GetMouseButton(0), f.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
        // Holds in every frame of the list, so neither button 0 nor the invalid button 7 affects
        // button 1.
        EXPECT_FALSE(Input::GetMouseButtonDown(1));
    }
    // Scrolling between two frames adds up, 1 + 2 = 3, and is back to zero a frame later; the
    // mouse position stays until it is moved again.
    input.Scroll({0, 1});
    input.Scroll({0, 2});
    input.MoveMouse({10, 20});
    game.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 3}));
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 20}));
    game.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero());
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 20}));
}

}  // namespace
}  // namespace engine
