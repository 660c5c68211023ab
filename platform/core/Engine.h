#pragma once
// The engine: owns every object, runs the frame loop and the lifecycle, loads scenes, and holds
// the clock, the input and the routine scheduler. Tests create one per test; the game one per run.
// While an engine exists it is the current one that the static facades (Time, Input, ...) read.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/Input.h"
#include "platform/app/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/RectInt.h"
#include "platform/math/Vector2Int.h"
#include "platform/routine/RoutineScheduler.h"

namespace engine {

class Behaviour;
class Component;
class DrawList;
class Host;

// A registered scene: its build index, name and the builder that makes its objects.
struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::function<void()> build;
};

class Engine {
public:
    explicit Engine(Host& host);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    Host& host() const { return host_; }
    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }

    // Hooks run by Boot before the first scene loads (the settings apply the display there); a
    // second hook under a name already added is ignored, so a scene table may register twice.
    void AddStartupHook(std::string name, std::function<void()> hook);
    // Runs the start-up hooks, then builds the scene at `buildIndex` at once.
    void Boot(int buildIndex = 0);
    // One frame: time and input, pointer events, starts, updates, routines, late updates,
    // delayed calls, destroys, a pending scene load, the draw list, the host's present.
    void Frame(float realDelta);

    // Filled in by the interface toolkit and the renderer.
    void SetPointerDispatch(std::function<void()> dispatch) { pointerDispatch_ = std::move(dispatch); }
    void SetDrawListBuilder(std::function<void()> build) { buildDrawList_ = std::move(build); }
    // The frame's draw list, built at the end of every frame (the engine installs the builder).
    DrawList& drawList() { return *drawList_; }

    // The shape the game's picture is authored for: in a window of another shape the picture is
    // kept whole and centred, the bars beside or above it stay black and take no presses. Without
    // one the picture fills the screen.
    void SetViewShape(Vector2Int shape) { viewShape_ = shape; }
    // Where the game's picture lies on the host's screen (pixels, y down). The game sees only this
    // rect: Screen's size, canvases, cameras and input positions are measured in it.
    RectInt view() const;
    Vector2Int viewSize() const {
        const RectInt v = view();
        return {v.width, v.height};
    }
    // A point of the view (pixels, y up from its bottom-left corner) on the host's screen (y up).
    Vector2 ViewToScreen(Vector2 viewPoint) const;

    void NotifyPause(bool paused);
    void NotifyQuit();

    // Scenes.
    void RegisterScene(int buildIndex, std::string name, std::function<void()> build);
    const SceneInfo* FindScene(int buildIndex) const;
    const SceneInfo* FindScene(std::string_view name) const;
    // At once: at the end of this frame. In the background: at the end of the next frame.
    void RequestLoad(const SceneInfo& scene, bool background);
    const SceneInfo* activeScene() const { return active_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    // Objects. Find skips objects pending destruction, and inactive ones unless asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Deferred to the end of the frame (children first); the target's routines stop at once.
    void Destroy(Object* target);
    void DontDestroyOnLoad(GameObject* object);
    // While held, Awake waits until the outermost release (scene builds, template copies).
    void HoldWakes() { ++holdDepth_; }
    void ReleaseWakes();
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Delayed calls by name.
    void ScheduleInvoke(Behaviour* owner, std::string method, float seconds);
    void CancelInvokes(const Behaviour* owner, std::string_view method);  // empty: all of them
    bool IsInvoking(const Behaviour* owner, std::string_view method) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct PendingInvoke {
        Ref<Behaviour> owner;
        std::string method;
        float due;
        bool done = false;
    };
    struct PendingLoad {
        const SceneInfo* scene;
        int framesLeft;
    };

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void ComponentAttached(Component* component);
    void RefreshActive(GameObject* object);
    void Wake(Behaviour* b);
    void Enable(Behaviour* b);
    void Disable(Behaviour* b);
    void QueueWake(Behaviour* b);
    // Copies the object's active and dying flags into its behaviours.
    void MirrorObjectState(const GameObject* object);
    void StopRoutinesOf(const GameObject* object);

    void RunStarts();
    void RunUpdates(bool late);
    void RunInvokes();
    void FlushDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void RemoveDead();
    void RunSceneLoad();
    void LoadNow(const SceneInfo& scene);
    template <class T>
    bool Visit(bool includeInactive, const std::function<bool(T*)>& visit) const;

    Host& host_;
    Vector2Int viewShape_{0, 0};
    TimeState time_;
    InputState input_;
    RoutineScheduler routines_;
    std::vector<std::pair<std::string, std::function<void()>>> startupHooks_;
    std::function<void()> pointerDispatch_;
    std::function<void()> buildDrawList_;
    std::unique_ptr<DrawList> drawList_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // in creation order
    std::vector<Behaviour*> behaviours_;                // in attach order
    // Those of behaviours_ that (as far as is known) override Update, and LateUpdate.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Behaviour>> pendingWakes_;
    std::vector<Ref<GameObject>> pendingDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<PendingInvoke> invokes_;
    int holdDepth_ = 0;
    bool anyRemoved_ = false;

    std::vector<std::unique_ptr<SceneInfo>> scenes_;
    const SceneInfo* active_ = nullptr;
    std::optional<PendingLoad> pendingLoad_;
};

template <class T>
bool Engine::Visit(bool includeInactive, const std::function<bool(T*)>& visit) const {
    for (const auto& go : objects_) {
        if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (const auto& c : go->components()) {
            if (c->IsDestroying()) continue;
            if (T* t = dynamic_cast<T*>(c.get()); t && !visit(t)) return false;
        }
    }
    return true;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    Visit<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    Visit<T>(includeInactive, [&](T* t) {
        found.push_back(t);
        return true;
    });
    return found;
}

}  // namespace engine
