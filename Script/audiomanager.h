#pragma once
// The scene's audio hub: music and sound effects by index, the current voice clip and the
// looping typing sound, on sources wired by the scene. Callers find it by type.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"

class playerdata_;

class audiomanager : public engine::Behaviour {
public:
    // Sound-effect table, addressed by index (0 hover and 1 press by the buttons' defaults).
    std::vector<std::shared_ptr<engine::AudioClip>> sfx;
    std::shared_ptr<engine::AudioClip> typingsound_;
    engine::Ref<engine::AudioSource> bgm_as;
    // Unset: effects play on the hub's own source, beside the typing sound.
    engine::Ref<engine::AudioSource> sfx_manager;
    // Music table, addressed by index.
    std::vector<std::shared_ptr<engine::AudioClip>> bgm;
    engine::Ref<engine::AudioSource> voice_manager;
    // Older volume sliders on the hub itself; optional.
    engine::Ref<engine::Slider> bgm_slide;
    engine::Ref<engine::Slider> voice_slide;
    // The voice clip play_voice plays next; set by the story.
    std::shared_ptr<engine::AudioClip> curentvoice;

    // An index outside its table logs a warning and plays nothing.
    void changeBGM(int id);
    void play_sfx(int id);
    void typing(bool on);
    // Cuts the voice playing and plays curentvoice once.
    void play_voice();
    void stop_voice();
    void setbgmvolume();
    void setvoicevolume();
    // Puts the player record's volumes on the three sources and the older sliders.
    void setvolume();

protected:
    void Awake() override;

private:
    void LoadVolumeFromPrefs();

    // The hub's own source: the typing sound, and effects when sfx_manager is unset.
    engine::Ref<engine::AudioSource> ass_;
    // Holder of the volumes bgm_ (music) and voice_ (effects and voices).
    engine::Ref<playerdata_> pdata;
};
