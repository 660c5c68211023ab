#pragma once
// Tap-to-select-then-confirm for touch screens: a tap selects a target and shows the scene's
// confirm button; the confirm button runs the target, cancel forgets it. One controller per
// scene is the static `instance` of its class, cleared with its object.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

template <class Self, class Target>
class SelectThenConfirm : public engine::Behaviour {
public:
    static inline Self* instance = nullptr;
    // The confirm button: hidden until something is selected; its click is bound to Confirm.
    engine::Ref<engine::GameObject> confirmButton;

    void Select(Target* target) {
        if (Target* previous = selected.get(); previous && previous != target)
            static_cast<Self*>(this)->OnReplaced(previous);
        selected = target;
        ShowButton(true);
    }
    void Confirm() {
        Target* target = selected.get();
        if (!target) return;
        selected = nullptr;
        ShowButton(false);
        static_cast<Self*>(this)->OnConfirmed(target);
    }
    void Cancel() {
        if (Target* target = selected.get()) static_cast<Self*>(this)->OnDropped(target);
        selected = nullptr;
        ShowButton(false);
    }
    Target* Selected() const { return selected.get(); }
    // Hook: another target replaces this one (nothing by default).
    void OnReplaced(Target*) {}

protected:
    void Awake() override {
        instance = static_cast<Self*>(this);
        ShowButton(false);
    }
    void OnDestroy() override {
        if (instance == static_cast<Self*>(this)) instance = nullptr;
    }

private:
    void ShowButton(bool shown) {
        if (confirmButton) confirmButton->SetActive(shown);
    }
    engine::Ref<Target> selected;
};
