/*
 * Runs the game: it owns the objects and scenes, and Frame takes them through one fixed series of
 * steps. Waking, starting, updating and destroying behaviours is driven by flags on each behaviour
 * and by queues that the steps drain, so callbacks can create, toggle or destroy things while a
 * list is being walked. Destroy only marks and queues; FlushDestroys later runs the callbacks and
 * frees the memory. Scene loads wait for the end of a frame as well, except the first one, which
 * Boot does at once.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/app/Log.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Host.h"
#include "platform/core/Transform.h"
#include "platform/core/ViewRect.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListBuilder.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}  // namespace

Engine::Engine(Host& host) : host_(host), drawList_(std::make_unique<DrawList>()) {
    assert(!currentEngine && "only one engine at a time");
    currentEngine = this;
    buildDrawList_ = [this] { DrawListBuilder::Build(*this, *drawList_); };
}

Engine::~Engine() {
    // A few rounds: an OnDestroy may still create objects, and they must say goodbye too.
    for (int round = 0; round < 4 && !objects_.empty(); ++round) {
        for (size_t i = 0; i < objects_.size(); ++i) {
            // Only roots are passed on, since Destroy walks down to the children itself.
            if (!objects_[i]->parent()) Destroy(objects_[i].get());
        }
        FlushDestroys();
    }
    // Cleared last, because the OnDestroy callbacks above may still call current().
    currentEngine = nullptr;
}

Engine& Engine::current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

// A name registers once: a later hook with the same name is ignored and the first one stays.
void Engine::AddStartupHook(std::string name, std::function<void()> hook) {
    for (const auto& existing : startupHooks_) {
        if (existing.first == name) return;
    }
    startupHooks_.emplace_back(std::move(name), std::move(hook));
}

void Engine::Boot(int buildIndex) {
    // Hooks run before the scene is looked up, so a hook can still register it.
    for (const auto& hook : startupHooks_) hook.second();
    if (const SceneInfo* scene = FindScene(buildIndex)) {
        LoadNow(*scene);
    } else {
        Log::Error("[SceneManager] no scene with build index {0}", buildIndex);
    }
}

// The order matters. The clock and input are settled before any game code runs, Start comes before
// the first Update, and routines resume between Update and LateUpdate. Destroys are flushed after
// the last callbacks, and a scene load follows them, so the draw list is built from the new scene
// without the dead objects.
void Engine::Frame(float realDelta) {
    time_.Advance(realDelta);
    input_.BeginFrame(view(), host_.ScreenSize());
    routines_.SetClock(time_.frameCount, time_.deltaTime, time_.unscaledTime);
    if (pointerDispatch_) pointerDispatch_();
    RunStarts();
    RunUpdates(false);
    routines_.Poll();
    RunUpdates(true);
    RunInvokes();
    FlushDestroys();
    RunSceneLoad();
    if (buildDrawList_) buildDrawList_();
    host_.EndFrame(*this);
}

RectInt Engine::view() const { return FitView(host_.ScreenSize(), viewShape_); }

// Undoes the shift that InputState::BeginFrame applies: with a screen 600 high and the view's yMax
// at 550, a view point at y 0 lands at screen y 50.
Vector2 Engine::ViewToScreen(Vector2 viewPoint) const {
    const RectInt v = view();
    const int bottom = host_.ScreenSize().y - v.yMax();
    return {viewPoint.x + static_cast<float>(v.x), viewPoint.y + static_cast<float>(bottom)};
}

void Engine::NotifyPause(bool paused) {
    // Walked by index, because a callback may add behaviours and make the vector reallocate.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (behaviours_[i]->isActiveAndEnabled()) behaviours_[i]->OnApplicationPause(paused);
    }
}

void Engine::NotifyQuit() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (behaviours_[i]->isActiveAndEnabled()) behaviours_[i]->OnApplicationQuit();
    }
}

// ---- scenes

void Engine::RegisterScene(int buildIndex, std::string name, std::function<void()> build) {
    for (auto& s : scenes_) {
        if (s->buildIndex != buildIndex) continue;
        // In place: the active scene and a pending load point at it.
        s->name = std::move(name);
        s->build = std::move(build);
        return;
    }
    // Held by pointer so that a SceneInfo keeps its address when the vector grows; active_ and
    // pendingLoad_ point straight at it.
    scenes_.push_back(std::make_unique<SceneInfo>(SceneInfo{buildIndex, std::move(name), std::move(build)}));
}

const SceneInfo* Engine::FindScene(int buildIndex) const {
    for (const auto& s : scenes_) {
        if (s->buildIndex == buildIndex) return s.get();
    }
    return nullptr;
}

const SceneInfo* Engine::FindScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

void Engine::RequestLoad(const SceneInfo& scene, bool background) {
    // A later request replaces one still waiting. A plain load runs at this frame's RunSceneLoad
    // if that step is still to come; a background load waits one RunSceneLoad more.
    pendingLoad_ = PendingLoad{&scene, background ? 1 : 0};
}

void Engine::RunSceneLoad() {
    if (!pendingLoad_) return;
    // The count is compared before it drops: 0 loads now, while 1 returns once, becomes 0 and
    // loads on the next call.
    if (pendingLoad_->framesLeft-- > 0) return;
    const SceneInfo* scene = pendingLoad_->scene;
    // Emptied before loading, so a request made while the new scene is built or woken survives
    // until the next frame.
    pendingLoad_.reset();
    LoadNow(*scene);
}

// Children of a kept root stay with it, as only roots are checked. The old scene is flushed before
// active_ changes, so its OnDestroy callbacks run while it is still the active one. Wakes are held
// during build, so no Awake sees a half-built scene.
void Engine::LoadNow(const SceneInfo& scene) {
    for (const auto& go : objects_) {
        if (!go->parent() && !go->kept_) Destroy(go.get());
    }
    FlushDestroys();
    active_ = &scene;
    HoldWakes();
    scene.build();
    ReleaseWakes();
}

// ---- objects and lifecycle

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object) {
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

void Engine::ComponentAttached(Component* component) {
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    behaviours_.push_back(b);
    updaters_.push_back(b);
    lateUpdaters_.push_back(b);
    // The copies must be right from the start, since RunUpdates reads them instead of the object.
    b->objectActive_ = b->gameObject()->activeInHierarchy_;
    b->objectDying_ = b->gameObject()->IsDestroying();
    if (!b->gameObject()->activeInHierarchy()) return;  // wakes at its first activation
    if (b->gameObject()->IsDestroying()) return;        // a dying object starts no new lives
    if (holdDepth_ > 0) {
        QueueWake(b);
    } else {
        Wake(b);
    }
}

void Engine::QueueWake(Behaviour* b) {
    if (b->pendingWake_) return;
    b->pendingWake_ = true;
    pendingWakes_.push_back(b);
}

void Engine::ReleaseWakes() {
    assert(holdDepth_ > 0);
    // Holds nest: only the outermost release wakes anything.
    if (--holdDepth_ > 0) return;
    // Copies made by these wakes queue (and release) on their own list.
    std::vector<Ref<Behaviour>> wakes = std::move(pendingWakes_);
    pendingWakes_.clear();
    for (const auto& ref : wakes) {
        Behaviour* b = ref.get();
        if (!b) continue;
        // Reset even when the wake is skipped below; otherwise QueueWake would refuse this
        // behaviour when its object is activated later.
        b->pendingWake_ = false;
        if (b->IsDestroying() || b->gameObject()->IsDestroying() || !b->gameObject()->activeInHierarchy())
            continue;
        Wake(b);
    }
}

// Awake runs once, even for a disabled behaviour; OnEnable needs the enabled flag too. The
// conditions are read after Awake, which may have disabled the behaviour, deactivated its object
// or already led to its OnEnable.
void Engine::Wake(Behaviour* b) {
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        if (b->IsDestroying() || b->gameObject()->IsDestroying()) return;  // destroyed in its own Awake
    }
    if (b->enabled_ && !b->enableCalled_ && b->gameObject()->activeInHierarchy()) Enable(b);
}

void Engine::Enable(Behaviour* b) {
    // Set before the callback, so that if OnEnable deactivates its own object, RefreshActive finds
    // the flag and calls OnDisable. A behaviour enabled twice before its Start is queued twice,
    // and RunStarts skips the second entry through started_.
    b->enableCalled_ = true;
    if (!b->started_) pendingStarts_.push_back(b);
    b->OnEnable();
}

void Engine::Disable(Behaviour* b) {
    b->enableCalled_ = false;
    b->OnDisable();
}

// Recomputes whether the object is active from its own flag and its parent's state, then passes a
// change down the tree. If the result is the same, nothing below can have changed on its account
// and the walk ends. The flag and its copies are updated before any callback, so callbacks see the
// new state.
void Engine::RefreshActive(GameObject* go) {
    GameObject* parent = go->parent();
    bool now = go->activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    MirrorObjectState(go);
    if (!now) StopRoutinesOf(go);
    // By index: a callback may add components, or toggle the object again (that call then
    // finishes the job, so this one stops).
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (!b || b->IsDestroying()) continue;
        if (now) {
            // Only a first wake is held back; a behaviour that is already awake gets its OnEnable
            // at once.
            if (holdDepth_ > 0 && !b->awoken_) {
                QueueWake(b);
            } else {
                Wake(b);
            }
            if (go->IsDestroying()) return;
        } else if (b->enableCalled_) {
            Disable(b);
        }
        if (go->activeInHierarchy_ != now) return;
    }
    // Walks a copy, since callbacks may change the parent's list; a child that has moved elsewhere
    // meanwhile is skipped.
    std::vector<Transform*> children = go->transform_->rawChildren();
    for (Transform* child : children) {
        if (child->parent() == go->transform_) RefreshActive(child->gameObject());
    }
}

// Must run after every change to an object's active or dying flag, or the assert in RunUpdates
// fails.
void Engine::MirrorObjectState(const GameObject* go) {
    for (const auto& c : go->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            b->objectActive_ = go->activeInHierarchy_;
            b->objectDying_ = go->IsDestroying();
        }
    }
}

void Engine::StopRoutinesOf(const GameObject* go) {
    for (const auto& c : go->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) routines_.StopAll(b);
    }
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    if (root != object)
        Log::Warning("[Engine] only a root object is kept across loads; keeping {0}", root->name());
    // The mark goes on the root because LoadNow looks at roots only.
    root->kept_ = true;
}

void Engine::Destroy(Object* target) {
    if (!target || target->IsDestroying()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        // Every dying object is queued, so a child moved out from under its dying parent before the
        // end of the frame still goes (the root comes first; DestroyNow takes its children first).
        // Routines stop now: a dying object neither updates nor resumes.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // Already marked by an earlier Destroy, which queued its children of that time as
            // well.
            if (g->destroying_) continue;
            g->destroying_ = true;
            MirrorObjectState(g);
            pendingDestroys_.push_back(g);
            StopRoutinesOf(g);
            for (Transform* child : g->transform_->rawChildren()) stack.push_back(child->gameObject());
        }
        return;
    }
    // Anything that is not a GameObject is taken to be a Component, without a check.
    auto* component = static_cast<Component*>(target);
    if (dynamic_cast<Transform*>(component)) {
        Log::Error("[Engine] a transform cannot be destroyed; destroy its object instead");
        return;
    }
    component->destroying_ = true;
    pendingComponentDestroys_.push_back(component);
    if (auto* b = dynamic_cast<Behaviour*>(component)) routines_.StopAll(b);
}

void Engine::FlushDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is left.
    while (!pendingDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        // The queue is moved out first, so whatever the callbacks destroy lands in a fresh one and
        // is handled in the next round.
        auto components = std::move(pendingComponentDestroys_);
        pendingComponentDestroys_.clear();
        for (const auto& ref : components) {
            // Components of a dying object are left to DestroyNow, which calls their callbacks
            // along with the object's others.
            if (Component* c = ref.get(); c && !c->gameObject()->IsDestroying()) DestroyComponentNow(c);
        }
        auto objects = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (const auto& ref : objects) {
            if (GameObject* go = ref.get()) DestroyNow(go);
        }
        RemoveDead();
    }
}

// Children go first, then all OnDisable calls of the object, then all OnDestroy calls, which only
// behaviours that had their Awake receive. removed_ is set at the start because a child is usually
// queued on its own too, and that second visit must do nothing. The object itself stays in
// objects_ until RemoveDead.
void Engine::DestroyNow(GameObject* go) {
    if (go->removed_) return;
    go->removed_ = true;
    std::vector<Transform*> children = go->transform_->rawChildren();
    for (Transform* child : children) DestroyNow(child->gameObject());
    StopRoutinesOf(go);
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (b && b->enableCalled_) Disable(b);
    }
    StopRoutinesOf(go);  // OnDisable may have started some
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (b && b->awoken_) b->OnDestroy();
    }
    go->transform_->Detach();
    anyRemoved_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        routines_.StopAll(b);
        if (b->enableCalled_) Disable(b);
        routines_.StopAll(b);
        if (b->awoken_) b->OnDestroy();
        // The lists hold raw pointers, so they must let go of the behaviour before the object's
        // component list drops it below.
        std::erase(behaviours_, b);
        std::erase(updaters_, b);
        std::erase(lateUpdaters_, b);
    }
    auto& list = c->gameObject()->components_;
    std::erase_if(list, [c](const auto& p) { return p.get() == c; });
}

void Engine::RemoveDead() {
    if (!anyRemoved_) return;
    anyRemoved_ = false;
    auto removed = [](Behaviour* b) { return b->gameObject()->removed_; };
    std::erase_if(behaviours_, removed);
    std::erase_if(updaters_, removed);
    std::erase_if(lateUpdaters_, removed);
    // Objects go last: the test above reads each behaviour's object, which must still exist.
    std::erase_if(objects_, [](const auto& go) { return go->removed_; });
}

// ---- frame steps

void Engine::RunStarts() {
    // By index, as a Start may enable further behaviours; those are appended and start in this
    // same pass. One skipped for being disabled or inactive is not lost by the clear below,
    // because Enable queues it again while started_ is false.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        if (!b || b->started_ || b->IsDestroying() || b->gameObject()->IsDestroying() ||
            !b->isActiveAndEnabled())
            continue;
        b->started_ = true;
        b->Start();
    }
    pendingStarts_.clear();
}

void Engine::RunUpdates(bool late) {
    std::vector<Behaviour*>& list = late ? lateUpdaters_ : updaters_;
    bool dropped = false;
    // By index: behaviours added meanwhile are appended and have not started yet.
    for (size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        assert(b->objectActive_ == b->gameObject()->activeInHierarchy_ &&
               b->objectDying_ == b->gameObject()->IsDestroying());
        if (!b->started_ || !b->enabled_ || !b->objectActive_ || b->objectDying_ || b->IsDestroying())
            continue;
        if (late) {
            b->LateUpdate();
        } else {
            b->Update();
        }
        // The default step ran: this behaviour has none, and is not visited again.
        if (!(late ? b->hasLateUpdate_ : b->hasUpdate_)) {
            // Blanked rather than erased, so the indices of the running loop stay valid; the sweep
            // after it removes the gaps.
            list[i] = nullptr;
            dropped = true;
        }
    }
    if (dropped) std::erase(list, nullptr);
}

void Engine::ScheduleInvoke(Behaviour* owner, std::string method, float seconds) {
    // Due in scaled game time: at time 10, a delay of 2 fires in the first frame whose time
    // reaches 12.
    invokes_.push_back(PendingInvoke{owner, std::move(method), time_.time + seconds});
}

void Engine::CancelInvokes(const Behaviour* owner, std::string_view method) {
    for (auto& inv : invokes_) {
        // An empty name matches all of the owner's calls. They are only marked, because RunInvokes
        // may be walking the list right now.
        if (inv.owner.get() == owner && (method.empty() || inv.method == method)) inv.done = true;
    }
}

bool Engine::IsInvoking(const Behaviour* owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& inv) {
        return !inv.done && inv.owner.get() == owner && inv.method == method;
    });
}

void Engine::RunInvokes() {
    // Only those queued before this step: a call that invokes itself again with no delay fires
    // next frame instead of looping here.
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].done || time_.time < invokes_[i].due) continue;
        // Marked before the call, so IsInvoking is already false inside the method unless it
        // schedules itself again.
        invokes_[i].done = true;
        Behaviour* owner = invokes_[i].owner.get();
        if (!owner || owner->IsDestroying() || owner->gameObject()->IsDestroying()) continue;
        std::string method = invokes_[i].method;  // the call may add invokes and move the list
        if (!owner->CallMethod(method)) {
            Log::Warning("[Engine] {0} has no method {1} to invoke", owner->name(), method);
        }
    }
    std::erase_if(invokes_, [](const PendingInvoke& inv) { return inv.done || !inv.owner; });
}

}  // namespace engine
