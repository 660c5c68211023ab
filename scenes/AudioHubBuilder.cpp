/*
 * Creates the audio manager object with its own source, loads the clip tables and hangs three
 * child sources below it. The optional start track is assigned last, because its check needs the
 * filled music table.
 */
#include "scenes/AudioHubBuilder.h"

#include "Script/audiomanager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"

using namespace engine;

namespace {
// Position is the index callers use, so new clips belong at the end; inserting one earlier shifts
// those after it.
const char* const kMusic[] = {"audio/bgm/title", "audio/bgm/story", "audio/bgm/sect"};
const char* const kEffects[] = {"audio/sfx/hover", "audio/sfx/click", "audio/sfx/thunder", "audio/sfx/clash",
                                "audio/sfx/gong"};

AudioSource* Source(const char* name, Transform* parent, bool loop) {
    auto* source = GameObject::Create(name, parent)->AddComponent<AudioSource>();
    source->set_loop(loop);
    return source;
}
}  // namespace

audiomanager* AudioHubBuilder::Build(Transform* parent, int playOnStartBgm) {
    GameObject* go = GameObject::Create("AudioManager", parent);
    AudioSource* own = go->AddComponent<AudioSource>();
    own->set_volume(0.6f);
    auto* hub = go->AddComponent<audiomanager>();
    for (const char* path : kMusic) hub->bgm.push_back(Resources::LoadAudioClip(path));
    for (const char* path : kEffects) hub->sfx.push_back(Resources::LoadAudioClip(path));
    hub->typingsound_ = Resources::LoadAudioClip("audio/sfx/typing");
    // Only music loops; effects and voice play once.
    hub->bgm_as = Source("BGM", go->transform(), true);
    hub->sfx_manager = Source("SFX", go->transform(), false);
    hub->voice_manager = Source("Voice", go->transform(), false);
    // The default -1 leaves the music source without a clip, as does 3 with three tracks.
    if (playOnStartBgm >= 0 && playOnStartBgm < static_cast<int>(hub->bgm.size())) {
        hub->bgm_as->set_clip(hub->bgm[playOnStartBgm]);
        hub->bgm_as->set_playOnAwake(true);
    }
    return hub;
}
