/*
 * Turns play, stop and volume requests into backend calls keyed by this component's instance id.
 * Play and PlayOneShot first pass CanPlay and a clip check, then set started_, which lets the
 * later volume, stop and query calls skip the backend when it was given nothing to play.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Host.h"

namespace engine {

AudioBackend& AudioSource::backend() { return Engine::current().host().audio(); }

void AudioSource::set_volume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Before the first play there is nothing to adjust; Play sends the current volume itself.
    if (started_) backend().SetVolume(GetInstanceID(), effectiveVolume());
}

void AudioSource::set_pitch(float pitch) { pitch_ = std::clamp(pitch, 0.01f, 3.0f); }

void AudioSource::set_mute(bool mute) {
    if (mute_ == mute) return;
    mute_ = mute;
    if (started_) backend().SetVolume(GetInstanceID(), effectiveVolume());
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("[Audio] {0}: cannot {1} on a disabled audio source", gameObject()->name(), what);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!clip_) {
        Log::Warning("[Audio] {0}: Play without a clip", gameObject()->name());
        return;
    }
    started_ = true;
    backend().Play(GetInstanceID(), *clip_, AudioVoice{effectiveVolume(), pitch_, loop_});
}

void AudioSource::Stop() {
    if (!started_) return;
    started_ = false;
    backend().Stop(GetInstanceID());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!clip) {
        Log::Warning("[Audio] {0}: PlayOneShot without a clip", gameObject()->name());
        return;
    }
    started_ = true;
    // A one-shot ignores loop_. Its scale travels apart from the source volume, so a later
    // SetVolume need not know it.
    backend().PlayOneShot(GetInstanceID(), *clip, AudioVoice{effectiveVolume(), pitch_, false},
                          std::max(volumeScale, 0.0f));
}

// started_ stays true after a clip ends by itself, so the backend has the last word.
bool AudioSource::isPlaying() const { return started_ && backend().IsPlaying(GetInstanceID()); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
