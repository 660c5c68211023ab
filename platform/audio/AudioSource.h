#pragma once
// Plays clips for its object: one main sound (Play / Stop) and any number of one-shots over it.
// Sounds stop when the source is disabled, deactivated or destroyed.
#include <memory>

#include "platform/core/Behaviour.h"

namespace engine {

class AudioBackend;
class AudioClip;

class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void set_clip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // Clamped to 0..1; applies at once to what is playing.
    void set_volume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to 0.01..3; applies from the next Play or one-shot.
    void set_pitch(float pitch);
    bool loop() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }
    // Plays the clip each time the source becomes enabled (at the scene's start, say).
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }
    bool mute() const { return mute_; }
    // Silences without stopping: the sounds go on and are heard again when unmuted.
    void set_mute(bool mute);

    // Starts the clip from the beginning (warning when there is no clip or the source is disabled).
    void Play();
    // Stops the main sound and this source's one-shots.
    void Stop();
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // The main sound or a one-shot is still sounding.
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static AudioBackend& backend();
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }
    bool CanPlay(const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    bool mute_ = false;
    bool started_ = false;  // a request went to the backend since the last stop
};

}  // namespace engine
