/*
 * Plays music, effects, typing and voice clips, and keeps their volumes in step. The volumes live
 * in the player record when one is found: Awake copies the saved settings into it, the slider
 * handlers write to it, and setvolume carries its values to the sources and back to the sliders.
 */
#include "Script/audiomanager.h"

#include "Script/SettingPanel.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"

using namespace engine;

namespace {

// Indices come from story scripts and tables, so a bad one is content's fault, not ours.
bool InTable(const std::vector<std::shared_ptr<AudioClip>>& table, int id, const char* tableName) {
    // A table of 3 clips accepts 0 to 2; -1 and 3 are logged and refused.
    if (id >= 0 && static_cast<size_t>(id) < table.size()) return true;
    Log::Warning("[audiomanager] {0} 索引 {1} 不在表內 (共 {2} 個)", tableName, id, table.size());
    return false;
}

}  // namespace

void audiomanager::Awake() {
    ass_ = GetComponent<AudioSource>();
    pdata = FindObjectOfType<playerdata_>();
    if (!pdata) Log::Warning("[audiomanager] 找不到 playerdata_，音量取自設定");
    // Needs pdata already looked up, since it writes the settings there for setvolume to read.
    LoadVolumeFromPrefs();
    setvolume();
}

void audiomanager::LoadVolumeFromPrefs() {
    if (!pdata) return;
    pdata->bgm_ = SettingPanel::BGMVolume();
    pdata->voice_ = SettingPanel::SFXVolume();
}

void audiomanager::changeBGM(int id) {
    if (!InTable(bgm, id, "bgm") || !bgm_as) return;
    bgm_as->set_clip(bgm[id]);
    bgm_as->Play();
}

void audiomanager::play_sfx(int id) {
    if (!InTable(sfx, id, "sfx")) return;
    AudioSource* source = sfx_manager ? sfx_manager.get() : ass_.get();
    if (source) source->PlayOneShot(sfx[id]);
}

void audiomanager::typing(bool on) {
    if (!ass_) return;
    if (on) {
        ass_->set_clip(typingsound_);
        // Loop is taken when the sound starts, so it goes on before Play.
        ass_->set_loop(true);
        ass_->Play();
    } else {
        ass_->set_loop(false);
        ass_->Stop();
    }
}

void audiomanager::play_voice() {
    if (!voice_manager) return;
    // Stops before looking at the clip, so an empty curentvoice still silences the running voice.
    voice_manager->Stop();
    if (curentvoice) voice_manager->PlayOneShot(curentvoice);
}

void audiomanager::stop_voice() {
    if (voice_manager) voice_manager->Stop();
}

void audiomanager::setbgmvolume() {
    if (!bgm_slide || !pdata) return;
    pdata->bgm_ = bgm_slide->value();
    setvolume();
}

void audiomanager::setvoicevolume() {
    if (!voice_slide || !pdata) return;
    pdata->voice_ = voice_slide->value();
    setvolume();
}

void audiomanager::setvolume() {
    // Without a record the volumes come straight from the settings.
    float music = pdata ? pdata->bgm_ : SettingPanel::BGMVolume();
    float effects = pdata ? pdata->voice_ : SettingPanel::SFXVolume();
    if (bgm_as) bgm_as->set_volume(music);
    if (sfx_manager) sfx_manager->set_volume(effects);
    // Voices share the effects volume; there is no separate value for them.
    if (voice_manager) voice_manager->set_volume(effects);
    // Without notifying: the sliders' own handlers would write the same values back.
    if (bgm_slide && voice_slide) {
        bgm_slide->SetValueWithoutNotify(music);
        voice_slide->SetValueWithoutNotify(effects);
    }
}
