#pragma once
// The game's settings: a static store (volumes, interface language, window mode, resolution)
// read from the settings file on first use, and the settings panel component that edits it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/io/Json.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2Int.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

class SettingPanel : public engine::Behaviour {
    // The settings file's record; only this class sees its fields.
    struct SettingsData {
        float bgmVolume = 0.5f;
        float sfxVolume = 0.5f;
        std::string language = "tc";
        bool fullscreen = true;
        int resolutionIndex = 2;
    };
    friend void to_json(engine::OrderedJson& json, const SettingsData& record);
    friend void from_json(const engine::OrderedJson& json, SettingsData& record);

public:
    // The selectable resolutions; resolution button i stands for entry i.
    static constexpr std::array<engine::Vector2Int, 3> Resolutions{
        engine::Vector2Int{1280, 720}, engine::Vector2Int{1600, 900}, engine::Vector2Int{1920, 1080}};

    // The store, loaded from the settings file on the first call of any of these.
    static const SettingsData& Data();
    static float BGMVolume();
    static float SFXVolume();
    static const std::string& CurrentLanguage();
    // Exactly "tc" is Traditional; any other code means Simplified.
    static bool IsTraditional();
    static bool IsFullscreen();
    static int ResolutionIndex();

    static std::string GetDialogueSection(bool isFirstChapter);
    static std::string GetSelectionSection(bool isFirstChapter);

    // Makes the running engine apply the stored display before its first scene; later calls do nothing.
    static void RegisterStartupHook();
    // Forgets the loaded record and the file path, so the next use reads the current data folder.
    static void ResetForTest();

    engine::Ref<engine::Slider> bgmSlider;
    engine::Ref<engine::Label> bgmValueText;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Label> sfxValueText;
    // Plays sfxPreviewClip once when a drag of the effect slider ends.
    engine::Ref<engine::AudioSource> sfxPreviewSource;
    std::shared_ptr<engine::AudioClip> sfxPreviewClip;
    engine::Ref<engine::Image> cnButtonImage;
    engine::Ref<engine::Image> tcButtonImage;
    engine::Color selectedColor{1.0f, 0.8f, 0.3f, 1.0f};
    engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::Image> windowedButtonImage;
    engine::Ref<engine::Image> fullscreenButtonImage;
    // One per entry of Resolutions, in the same order.
    std::vector<engine::Ref<engine::Image>> resolutionButtonImages;
    engine::Ref<engine::Label> resolutionText;  // optional
    // Shown after a save of the settings that could not be written (a full disk, a read-only
    // folder), so the player does not count on them at the next start; hidden at each opening
    // and at the next good save.
    engine::Ref<engine::GameObject> saveFailedNotice;

    void OnBGMSliderChanged(float value);
    void OnSFXSliderChanged(float value);
    void OnSFXSliderDragEnd();
    void SetLanguageCN();
    void SetLanguageTC();
    void SetWindowed();
    void SetFullscreen();
    void SetResolution(int index);
    void SaveSettings();
    // Loads the scene of this build index in the background.
    void goscene(int buildIndex);

protected:
    void OnEnable() override;

private:
    static SettingsData& MutableData();
    static const std::string& FilePath();
    static void LoadFromDisk();
    static bool FlushToDisk();
    static void ApplyDisplayOnStartup();
    // Sets the window to the stored resolution and mode; the log line names the caller's step.
    static void ApplyStoredDisplay(const char* logFormat);
    static engine::Vector2Int ClampedResolution();
    // Without a settings file: the largest listed resolution that fits the display.
    static int DefaultResolutionIndex();

    void UpdateBGMText();
    void UpdateSFXText();
    void UpdateLanguageVisual();
    void UpdateDisplayVisual();
    void ApplyDisplay();
    void ApplyVolume();
    void SetTint(const engine::Ref<engine::Image>& image, bool selected) const;
    float BGMSliderValue() const;
    float SFXSliderValue() const;

    static std::optional<std::string> _filePath;
    static std::optional<SettingsData> _cached;
    // Slider events are ignored until the controls show the stored values.
    bool isReady = false;
};

JSON_RECORD(SettingPanel::SettingsData, bgmVolume, sfxVolume, language, fullscreen, resolutionIndex)
