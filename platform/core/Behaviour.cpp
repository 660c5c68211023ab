/*
 * Passes enabling, routines and delayed calls on to the current engine, with the behaviour itself
 * as their owner. The named methods stay here: RegisterMethod fills the list, and the engine comes
 * back through CallMethod when a delayed call falls due.
 */
#include "platform/core/Behaviour.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/core/Engine.h"

namespace engine {

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object, or before Awake, only the flag changes; the engine's Wake reads it
    // later and calls OnEnable if it is still set.
    if (!gameObject()->activeInHierarchy() || !awoken_) return;
    if (value && !enableCalled_) {
        Engine::current().Enable(this);
    } else if (!value && enableCalled_) {
        Engine::current().Disable(this);
    }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject()->activeInHierarchy() || gameObject()->IsDestroying() || IsDestroying()) {
        Log::Warning("[Engine] {0} is inactive or being destroyed and cannot start a routine", name());
        return {};
    }
    return Engine::current().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::current().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() { Engine::current().routines().StopAll(this); }

void Behaviour::Invoke(std::string_view method, float seconds) {
    Engine::current().ScheduleInvoke(this, std::string(method), seconds);
}

void Behaviour::CancelInvoke(std::string_view method) {
    // The engine takes an empty name to mean every call of the owner, so an empty name must not
    // get through here.
    if (!method.empty()) Engine::current().CancelInvokes(this, method);
}

void Behaviour::CancelInvoke() { Engine::current().CancelInvokes(this, {}); }

bool Behaviour::IsInvoking(std::string_view method) const {
    return Engine::current().IsInvoking(this, method);
}

void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
    methods_.emplace_back(std::move(name), std::move(method));
}

bool Behaviour::CallMethod(std::string_view method) {
    auto it =
        std::find_if(methods_.begin(), methods_.end(), [&](const auto& m) { return m.first == method; });
    // With duplicate names the first one registered wins.
    if (it == methods_.end()) return false;
    auto call = it->second;  // the method may register more and move the list
    call();
    return true;
}

}  // namespace engine
