#pragma once
// A component with a lifecycle (Awake, OnEnable, Start, Update, LateUpdate, OnDisable,
// OnDestroy), an enabled flag, step routines and delayed calls by name.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/routine/Waits.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    bool isActiveAndEnabled() const;

    // Runs the routine's first segment now; later segments run in the frame's routine step.
    // An inactive or dying object cannot start routines (a warning, no handle).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls a registered method by name after `seconds` of game time. Survives deactivation,
    // not destruction.
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    // Runs the method registered under this name now; false when there is none.
    bool CallMethod(std::string_view method);

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Behaviour() = default;
    // Makes a method callable by Invoke; register in the constructor.
    void RegisterMethod(std::string name, std::function<void()> method);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    // Override these to run each frame. The defaults only tell the engine that this behaviour has
    // no such step, so it stops calling it; they are private so an override cannot call them
    // (that would switch its own step off).
    virtual void Update() { hasUpdate_ = false; }
    virtual void LateUpdate() { hasLateUpdate_ = false; }

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingWake_ = false;
    // Copies of the object's activeInHierarchy and IsDestroying, kept by the engine, so the update
    // loop reads only the behaviour (a second object per behaviour costs cache misses at 10,000).
    bool objectActive_ = false;
    bool objectDying_ = false;
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    std::vector<std::pair<std::string, std::function<void()>>> methods_;
};

}  // namespace engine
