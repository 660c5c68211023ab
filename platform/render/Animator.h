#pragma once
// Plays keyframed clips on an object and the objects below it: states by name, each a clip;
// tracks are applied every Update while playing, events call methods by name once per pass.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/AnimationClip.h"

namespace engine {

class Animator : public Behaviour {
public:
    // Playback rate; 0 holds the clip where it is.
    float speed = 1;
    // Runs on real time, so it keeps playing while the game is paused (time scale 0).
    bool unscaledTime = false;
    // Played from its start at each activation when set.
    std::string defaultState;

    // A state named after the clip; a state of that name already present is replaced.
    void AddState(AnimationClip clip);
    void AddState(std::string stateName, AnimationClip clip);
    bool HasState(std::string_view stateName) const;

    // Starts the state from its beginning (again, when it is the current one) and shows its first
    // frame now. An unknown name logs a warning and changes nothing.
    void Play(std::string_view stateName);
    // Leaves the objects as they are and stops the clock.
    void Stop() { playing_ = false; }

    // Empty before the first Play.
    const std::string& currentStateName() const;
    // False once a clip that does not loop has reached its end, or after Stop.
    bool IsPlaying() const { return playing_; }
    // Seconds into the current pass of the clip.
    float time() const { return time_; }
    // The int argument of the event being called; a method called by an event reads it here.
    int currentEventInt() const { return eventInt_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        AnimationClip clip;
    };

    const AnimationClip* clip() const { return current_ >= 0 ? &states_[current_].clip : nullptr; }
    void Advance(float delta);
    // Writes every track's value at the current time.
    void Apply();
    GameObject* Target(size_t track);
    // Fires the events of this pass not yet fired, up to `time`; false when one of them stopped
    // this pass (it played another state, or disabled the animator).
    bool FireUpTo(float time);
    void Fire(const AnimationClip::Marker& marker);

    std::vector<State> states_;
    int current_ = -1;
    float time_ = 0;
    bool playing_ = false;
    size_t nextEvent_ = 0;
    unsigned playCount_ = 0;  // bumped by Play, so an event that plays a state ends the old pass
    int eventInt_ = 0;
    std::vector<Ref<GameObject>> targets_;
    std::vector<bool> warned_;  // a missing target is reported once per Play
};

}  // namespace engine
