/*
 * Keeps the game's settings in one static record and lets the panel change them. The record is
 * read from game_settings.json on first use, and the static getters answer from it even with no
 * panel in the scene. Sliders and buttons write into the record and apply the change at once to
 * sound, display or texts. The file is written only by FlushToDisk, which SaveSettings calls, so a
 * change that is not saved lasts until the program ends.
 */
#include "Script/SettingPanel.h"

#include <fmt/format.h>

#include "Script/audiomanager.h"
#include "Script/playerdata_.h"
#include "Script/ui_translation.h"
#include "platform/app/Log.h"
#include "platform/app/Screen.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/math/Mathf.h"

using namespace engine;

std::optional<std::string> SettingPanel::_filePath;
std::optional<SettingPanel::SettingsData> SettingPanel::_cached;

namespace {

const char* ModeName(WindowMode mode) {
    switch (mode) {
        case WindowMode::Windowed:
            return "Windowed";
        case WindowMode::FullScreenWindow:
            return "FullScreenWindow";
        case WindowMode::ExclusiveFullScreen:
            return "ExclusiveFullScreen";
    }
    return "Unknown";
}

// Rounds to whole percent: 0.336 becomes 33.6 and shows as "34%".
std::string PercentText(float value) { return fmt::format("{0}%", Mathf::RoundToInt(value * 100.0f)); }

void ShowText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

// ---- store ----

const SettingPanel::SettingsData& SettingPanel::Data() { return MutableData(); }

// The getters and setters reach the record through here, so whichever runs first triggers the
// load. LoadFromDisk sets _cached on every path, which is what makes the dereference valid.
SettingPanel::SettingsData& SettingPanel::MutableData() {
    if (!_cached) LoadFromDisk();
    return *_cached;
}

float SettingPanel::BGMVolume() { return Data().bgmVolume; }
float SettingPanel::SFXVolume() { return Data().sfxVolume; }
const std::string& SettingPanel::CurrentLanguage() { return Data().language; }
bool SettingPanel::IsTraditional() { return Data().language == "tc"; }
bool SettingPanel::IsFullscreen() { return Data().fullscreen; }
int SettingPanel::ResolutionIndex() { return Data().resolutionIndex; }

// The first chapter uses one section for both languages; later chapters choose by language, so
// "tc" gives "dialogue_tc".
std::string SettingPanel::GetDialogueSection(bool isFirstChapter) {
    if (isFirstChapter) return "dialogue";
    return IsTraditional() ? "dialogue_tc" : "dialogue_cn";
}

std::string SettingPanel::GetSelectionSection(bool isFirstChapter) {
    if (isFirstChapter) return "selection";
    return IsTraditional() ? "selection_tc" : "selection_cn";
}

const std::string& SettingPanel::FilePath() {
    if (!_filePath) _filePath = Files::DataPath("game_settings.json");
    return *_filePath;
}

// Ends with a full record in _cached: the file's values, or the defaults when the file is missing,
// unreadable or does not parse. The settings file itself is not rewritten here, so a broken one
// stays on disk until the next save.
void SettingPanel::LoadFromDisk() {
    const std::string& path = FilePath();
    Files::RemoveLeftoverTemporaries(path);
    if (Files::Exists(path)) {
        std::string text;
        std::string failure;
        // Parsed into a local record, so a parse that fails halfway leaves no half-read values in
        // the cache.
        SettingsData record;
        if (!Files::ReadAllText(path, text)) {
            failure = "cannot read";
        } else if (Json::Read(text, record, &failure)) {
            // Sliders and sources take 0..1; a hand-edited file may hold anything.
            float bgm = Mathf::Clamp01(record.bgmVolume);
            float sfx = Mathf::Clamp01(record.sfxVolume);
            if (bgm != record.bgmVolume || sfx != record.sfxVolume) {
                Log::Warning("[SettingPanel] 音量超出 0..1，已限制: BGM={0}, SFX={1}", record.bgmVolume,
                             record.sfxVolume);
            }
            // Replaced only after the warning, so the log shows the file's own numbers: a
            // bgmVolume of 1.5 is logged as 1.5 and kept as 1.
            record.bgmVolume = bgm;
            record.sfxVolume = sfx;
            // The record is moved from at this point, so the log line below reads the cache
            // instead.
            _cached = std::move(record);
            Log::Info("[SettingPanel] 載入設定: BGM={0}, SFX={1}, Lang={2}", _cached->bgmVolume,
                      _cached->sfxVolume, _cached->language);
            return;
        }
        Log::Warning("[SettingPanel] 載入設定失敗，使用預設值: game_settings.json: {0}", failure);
    }
    _cached = SettingsData{};
    // The one default that depends on the machine; volumes, language and the fullscreen flag keep
    // the struct's values.
    _cached->resolutionIndex = DefaultResolutionIndex();
    Log::Info("[SettingPanel] 無設定檔，使用預設值 (BGM=0.5, SFX=0.5, Lang=tc)");
}

// Writes the whole record, not just what changed. A failed write leaves the cache alone, so the
// settings stay in effect and saving can be tried again.
bool SettingPanel::FlushToDisk() {
    const std::string& path = FilePath();
    if (!Json::WriteFile(path, Data(), true)) {
        Log::Error("[SettingPanel] 存檔失敗: {0}", "cannot write " + path);
        return false;
    }
    Log::Info("[SettingPanel] 設定已存檔: {0}", path);
    return true;
}

// Without an engine, or with a display size of zero or less, there is nothing to measure and the
// struct's own default index stands.
int SettingPanel::DefaultResolutionIndex() {
    const int fallback = SettingsData{}.resolutionIndex;
    if (!Engine::exists()) return fallback;
    const Vector2Int display = Screen::displaySize();
    if (display.x <= 0 || display.y <= 0) return fallback;
    // The largest listed one that fits; on a smaller display the smallest, shown scaled to fit.
    int index = 0;
    // A later match replaces an earlier one, so the list has to run from small to large for this
    // to end on the largest. If it held 1280×720, 1920×1080 and 2560×1440, a 1920×1080 display
    // would end on index 1.
    for (int i = 0; i < static_cast<int>(Resolutions.size()); ++i) {
        if (Resolutions[i].x <= display.x && Resolutions[i].y <= display.y) index = i;
    }
    return index;
}

// An index read from the file is not range-checked on loading, so it is clamped at use: with four
// entries, 9 gives entry 3 and -2 gives entry 0. The list must not be empty.
Vector2Int SettingPanel::ClampedResolution() {
    int last = static_cast<int>(Resolutions.size()) - 1;
    return Resolutions[Mathf::Clamp(Data().resolutionIndex, 0, last)];
}

// The format receives width, height and mode name, in that order. Fullscreen here means the
// borderless FullScreenWindow; the exclusive mode is not chosen.
void SettingPanel::ApplyStoredDisplay(const char* logFormat) {
    Vector2Int size = ClampedResolution();
    WindowMode mode = Data().fullscreen ? WindowMode::FullScreenWindow : WindowMode::Windowed;
    Screen::SetResolution(size.x, size.y, mode);
    Log::Info(logFormat, size.x, size.y, ModeName(mode));
}

void SettingPanel::ApplyDisplayOnStartup() {
    ApplyStoredDisplay("[SettingPanel] 啟動套用顯示: {0}×{1}, {2}");
}

// The registered function is static and reads the shared record, so it needs no panel in the
// scene.
void SettingPanel::RegisterStartupHook() {
    Engine::current().AddStartupHook("SettingPanel::ApplyDisplayOnStartup",
                                     &SettingPanel::ApplyDisplayOnStartup);
}

// Forgets the path as well, so the next access works it out again and rereads the file. Changes
// not yet written are lost.
void SettingPanel::ResetForTest() {
    _cached.reset();
    _filePath.reset();
}

// ---- panel ----

void SettingPanel::OnEnable() {
    // While this is false the slider handlers return at once, so filling the panel cannot write to
    // the record or touch the sound. The sliders are set before the texts because the texts read
    // the slider values.
    isReady = false;
    if (bgmSlider) bgmSlider->SetValueWithoutNotify(BGMVolume());
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(SFXVolume());
    UpdateBGMText();
    UpdateSFXText();
    UpdateLanguageVisual();
    UpdateDisplayVisual();
    SetActive(saveFailedNotice, false);
    isReady = true;
}

// The slider's position counts when there is one; otherwise the record stands in, so texts,
// preview and sound still get a number.
float SettingPanel::BGMSliderValue() const { return bgmSlider ? bgmSlider->value() : Data().bgmVolume; }
float SettingPanel::SFXSliderValue() const { return sfxSlider ? sfxSlider->value() : Data().sfxVolume; }

// The record is updated first: with no slider set, the text and ApplyVolume read the new value
// from there.
void SettingPanel::OnBGMSliderChanged(float value) {
    if (!isReady) return;
    MutableData().bgmVolume = value;
    UpdateBGMText();
    ApplyVolume();
}

void SettingPanel::OnSFXSliderChanged(float value) {
    if (!isReady) return;
    MutableData().sfxVolume = value;
    UpdateSFXText();
    ApplyVolume();
}

// Stopping first keeps previews from piling up after quick drags. The volume is set here because
// ApplyVolume only reaches the sources held by audiomanager.
void SettingPanel::OnSFXSliderDragEnd() {
    if (!sfxPreviewSource || !sfxPreviewClip) return;
    sfxPreviewSource->Stop();
    sfxPreviewSource->set_volume(SFXSliderValue());
    sfxPreviewSource->PlayOneShot(sfxPreviewClip);
}

void SettingPanel::UpdateBGMText() { ShowText(bgmValueText, PercentText(BGMSliderValue())); }
void SettingPanel::UpdateSFXText() { ShowText(sfxValueText, PercentText(SFXSliderValue())); }

// Applies both volumes whichever slider moved, and skips whatever the scene lacks. The effects
// value also drives the voices: at 0.3, sfx_manager, voice_manager and voice_ all get 0.3.
void SettingPanel::ApplyVolume() {
    float bgm = BGMSliderValue();
    float sfx = SFXSliderValue();
    if (auto* record = FindObjectOfType<playerdata_>()) {
        record->bgm_ = bgm;
        record->voice_ = sfx;
    }
    if (auto* hub = FindObjectOfType<audiomanager>()) {
        if (hub->bgm_as) hub->bgm_as->set_volume(bgm);
        if (hub->sfx_manager) hub->sfx_manager->set_volume(sfx);
        if (hub->voice_manager) hub->voice_manager->set_volume(sfx);
    }
}

void SettingPanel::SetTint(const Ref<Image>& image, bool selected) const {
    if (image) image->color = selected ? selectedColor : normalColor;
}

// The record changes first, because the button tints are drawn from it.
void SettingPanel::SetLanguageCN() {
    MutableData().language = "cn";
    UpdateLanguageVisual();
    ui_translation::ApplyAll();
}

void SettingPanel::SetLanguageTC() {
    MutableData().language = "tc";
    UpdateLanguageVisual();
    ui_translation::ApplyAll();
}

void SettingPanel::UpdateLanguageVisual() {
    // Any code but "cn" marks the Traditional button, as the texts then fall back to it.
    bool cn = Data().language == "cn";
    SetTint(cnButtonImage, cn);
    SetTint(tcButtonImage, !cn);
}

// The record is set before the two calls, which take no arguments and read the new state from it.
void SettingPanel::SetWindowed() {
    MutableData().fullscreen = false;
    ApplyDisplay();
    UpdateDisplayVisual();
}

void SettingPanel::SetFullscreen() {
    MutableData().fullscreen = true;
    ApplyDisplay();
    UpdateDisplayVisual();
}

void SettingPanel::SetResolution(int index) {
    // Clamped before it is stored, so the highlighted button and the applied size agree: with four
    // entries, 7 is stored as 3.
    MutableData().resolutionIndex = Mathf::Clamp(index, 0, static_cast<int>(Resolutions.size()) - 1);
    ApplyDisplay();
    UpdateDisplayVisual();
}

void SettingPanel::ApplyDisplay() { ApplyStoredDisplay("[SettingPanel] 套用顯示: {0}×{1}, {2}"); }

void SettingPanel::UpdateDisplayVisual() {
    const SettingsData& data = Data();
    SetTint(windowedButtonImage, !data.fullscreen);
    SetTint(fullscreenButtonImage, data.fullscreen);
    // Button i stands for list entry i, so the images have to be in the same order as Resolutions.
    for (size_t i = 0; i < resolutionButtonImages.size(); ++i) {
        SetTint(resolutionButtonImages[i], static_cast<int>(i) == data.resolutionIndex);
    }
    // Shows the chosen list entry, not the measured window size.
    Vector2Int size = ClampedResolution();
    ShowText(resolutionText, fmt::format("{0} × {1}", size.x, size.y));
}

// Takes the slider values once more before writing; an unset slider leaves the record's volume as
// it is. The notice follows the result, so a save that works hides the notice of an earlier
// failure.
void SettingPanel::SaveSettings() {
    SettingsData& data = MutableData();
    if (bgmSlider) data.bgmVolume = bgmSlider->value();
    if (sfxSlider) data.sfxVolume = sfxSlider->value();
    SetActive(saveFailedNotice, !FlushToDisk());
}

// The load is asynchronous, so the call returns before the new scene is up. The static record
// outlives the panel, and unsaved changes carry over into that scene.
void SettingPanel::goscene(int buildIndex) { SceneManager::LoadSceneAsync(buildIndex); }
