/*
 * Plays one state at a time. Play picks the state, resets the clock, the event cursor and the
 * resolved targets, and writes the first frame; Update then feeds scaled frame time to Advance,
 * which moves the clock, writes the track values through Apply and fires the events that were
 * passed. Event methods may call back into the animator, so Advance and FireUpTo compare
 * playCount_ before and after and give up the old pass when it changed.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// A frame longer than this many passes of a looping clip skips the rest (their events too).
constexpr int kMaxPassesPerFrame = 1000;

void SetRotationZ(Transform* t, float degrees) {
    Vector3 e = t->localEulerAngles();
    t->setLocalEulerAngles({e.x, e.y, degrees});
}
}  // namespace

void Animator::AddState(AnimationClip clip) {
    // Copied before the clip is moved away, since the name lives inside it.
    std::string stateName = clip.name;
    AddState(std::move(stateName), std::move(clip));
}

void Animator::AddState(std::string stateName, AnimationClip clip) {
    for (State& s : states_) {
        if (s.name == stateName) {
            // Replacing in place keeps the state's index, so current_ stays valid.
            s.clip = std::move(clip);
            return;
        }
    }
    states_.push_back(State{std::move(stateName), std::move(clip)});
}

bool Animator::HasState(std::string_view stateName) const {
    for (const State& s : states_) {
        if (s.name == stateName) return true;
    }
    return false;
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

void Animator::Play(std::string_view stateName) {
    int found = -1;
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) found = static_cast<int>(i);
    }
    if (found < 0) {
        Log::Warning("[Animator] {0} has no state {1}", name(), stateName);
        return;
    }
    current_ = found;
    time_ = 0;
    nextEvent_ = 0;
    playing_ = true;
    ++playCount_;
    size_t tracks = states_[current_].clip.tracks.size();
    // Forgets the objects found for the previous play, so paths are looked up again from the
    // animator.
    targets_.assign(tracks, nullptr);
    warned_.assign(tracks, false);
    Apply();
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() { Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed); }

void Animator::Advance(float delta) {
    if (!playing_ || !clip()) return;
    unsigned pass = playCount_;
    float length = clip()->length;
    // A looping clip of length 0 is treated as not looping; the loop below would otherwise gain
    // nothing by subtracting the length.
    bool loop = clip()->loop && length > 0;
    time_ += delta;
    // Finishes the passes this frame completes. With length 2, time_ 1.9 and delta 0.3 the clock
    // reaches 2.2: the events left up to 2 fire, time_ wraps to about 0.2 and the cursor returns
    // to the first event.
    for (int passes = 0; loop && time_ >= length; ++passes) {
        if (!FireUpTo(length) || playCount_ != pass) return;
        // fmod drops the remaining whole passes at once, which ends the loop.
        if (passes == kMaxPassesPerFrame) time_ = std::fmod(time_, length);
        if (time_ >= length) time_ -= length;
        nextEvent_ = 0;
    }
    bool ended = !loop && time_ >= length;
    if (ended) time_ = length;
    // Values are written before the events fire, so the called methods find the objects as they
    // are at time_.
    Apply();
    if (!FireUpTo(time_) || playCount_ != pass) return;
    // Cleared last: if an event at the end played another state, the return above has already left
    // that state running.
    if (ended) playing_ = false;
}

bool Animator::FireUpTo(float upTo) {
    unsigned pass = playCount_;
    int index = current_;
    // The state is indexed afresh for each event because a called method may grow states_ and move
    // its elements. The cursor moves on before the call, so a Play inside it can reset nextEvent_
    // without being overwritten.
    while (nextEvent_ < states_[index].clip.events.size() &&
           states_[index].clip.events[nextEvent_].time <= upTo) {
        // A copy: the method may add states and move the clip.
        AnimationClip::Marker marker = states_[index].clip.events[nextEvent_++];
        Fire(marker);
        if (playCount_ != pass || !isActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Fire(const AnimationClip::Marker& marker) {
    std::vector<Behaviour*> behaviours;
    gameObject()->GetComponents<Behaviour>(behaviours);
    eventInt_ = marker.intArgument;
    bool any = false;
    for (Behaviour* b : behaviours) {
        // The call stands before any in the expression, so a behaviour that handled the event does
        // not keep later ones from receiving it.
        if (!b->IsDestroying()) any = b->CallMethod(marker.method) || any;
    }
    if (!any)
        Log::Warning("[Animator] {0}: no method {1} for an event of {2}", name(), marker.method,
                     currentStateName());
}

GameObject* Animator::Target(size_t track) {
    // A resolved object is reused until the next Play; while the reference gives null the path is
    // searched again, so an object that appears later is picked up.
    if (GameObject* go = targets_[track].get()) return go;
    const std::string& path = clip()->tracks[track].path;
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (!t) {
        if (!warned_[track])
            Log::Warning("[Animator] {0}: no object at {1} for {2}", name(), path, currentStateName());
        warned_[track] = true;
        return nullptr;
    }
    targets_[track] = t->gameObject();
    return t->gameObject();
}

void Animator::Apply() {
    using P = AnimationClip::Property;
    // The targets_ bound matters when AddState replaces the current clip with one of more tracks:
    // the extra tracks wait for the next Play.
    for (size_t i = 0; clip() && i < clip()->tracks.size() && i < targets_.size(); ++i) {
        const AnimationClip::Track& track = clip()->tracks[i];
        GameObject* go = Target(i);
        if (!go) continue;
        Vector4 v = track.Evaluate(time_);
        Transform* t = go->transform();
        switch (track.property) {
            case P::LocalPosition:
                t->setLocalPosition({v.x, v.y, v.z});
                break;
            case P::AnchoredPosition:
                if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->setAnchoredPosition({v.x, v.y});
                break;
            case P::LocalScale:
                t->setLocalScale({v.x, v.y, v.z});
                break;
            case P::LocalRotationZ:
                SetRotationZ(t, v.x);
                break;
            case P::GraphicColor:
                if (auto* g = go->GetComponent<Graphic>()) g->color = Color(v.x, v.y, v.z, v.w);
                break;
            case P::GraphicAlpha:
                if (auto* g = go->GetComponent<Graphic>()) g->color.a = v.x;
                break;
            case P::CanvasGroupAlpha:
                if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = v.x;
                break;
            case P::Active:
                go->SetActive(v.x > 0.5f);
                break;
        }
    }
}

}  // namespace engine
