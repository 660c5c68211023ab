// The settings store and its file, the start-up display, the settings panel and the interface
// text tables, each test in a fresh data folder.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/playerdata_.h"
#include "Script/ui_translation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/io/TextAsset.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/platform/DeepJson.h"

using namespace engine;

namespace {

// The tints the panel is expected to give to the chosen button and to the others.
const Color kSelected{1.0f, 0.8f, 0.3f, 1.0f};
const Color kNormal{1.0f, 1.0f, 1.0f, 1.0f};
const char* kDefaultsLine = "[SettingPanel] 無設定檔，使用預設值 (BGM=0.5, SFX=0.5, Lang=tc)";

// Asked for anew on each call, because every game has its own data folder.
std::string SettingsPath() { return Files::DataPath("game_settings.json"); }
void WriteSettings(const std::string& json) { ASSERT_TRUE(Files::WriteAllText(SettingsPath(), json)); }
// An empty optional means there is no readable file, which differs from a file with empty text.
// Tests use this to show that nothing was saved.
std::optional<std::string> ReadSettings() {
    std::string text;
    if (!Files::ReadAllText(SettingsPath(), text)) return std::nullopt;
    return text;
}

GameObject* UiObject(const char* name, Transform* parent = nullptr) {
    return GameObject::CreateWith<RectTransform>(name, parent);
}

// Every test starts with nothing loaded, since each one has its own data folder.
class SettingsTest : public ::testing::Test {
protected:
    // The game member already exists when this body runs, and the values are cleared so that the
    // first getter reads the file of this test's folder.
    SettingsTest() { SettingPanel::ResetForTest(); }
    ~SettingsTest() override { SettingPanel::ResetForTest(); }
    HeadlessGame game;
};

// ---- loading ----

struct LoadCase {
    const char* name;
    std::optional<std::string> file;  // none: no settings file
    float bgm, sfx;
    const char* language;
    bool fullscreen;
    int resolutionIndex;
    const char* infoLine;     // expected info line
    const char* warningLine;  // expected warning, or null for none
};

TEST(SettingsLoadTest, ReadsTheFileOnceWithDefaultsForWhatIsMissingOrBroken) {
    // Faults are handled at two levels. Text that cannot be parsed as an object drops the whole
    // file, so the "cn" in the deeply nested case is lost. A field of the wrong type or out of
    // range keeps only its own default, so the huge volumes still come with "cn". Volumes are
    // clamped, 1.5 to 1 and -0.25 to 0, while an unknown language or index 7 is kept as stored.
    const LoadCase cases[] = {
        {"no file", std::nullopt, 0.5f, 0.5f, "tc", true, 2, kDefaultsLine, nullptr},
        {"valid",
         R"({"bgmVolume": 0.25, "sfxVolume": 0.75, "language": "cn", "fullscreen": false, "resolutionIndex": 0})",
         0.25f, 0.75f, "cn", false, 0, "[SettingPanel] 載入設定: BGM=0.25, SFX=0.75, Lang=cn", nullptr},
        {"corrupt", R"({"bgmVolume": 0.25,)", 0.5f, 0.5f, "tc", true, 2, kDefaultsLine,
         "[SettingPanel] 載入設定失敗，使用預設值: "},
        {"not an object", "[1, 2]", 0.5f, 0.5f, "tc", true, 2, kDefaultsLine,
         "[SettingPanel] 載入設定失敗，使用預設值: "},
        {"empty file", "", 0.5f, 0.5f, "tc", true, 2, kDefaultsLine,
         "[SettingPanel] 載入設定失敗，使用預設值: "},
        {"nested too deeply", deepjson::ValueInsideObject(R"("bgmVolume": 0.25, "language": "cn")"), 0.5f, 0.5f,
         "tc", true, 2, kDefaultsLine, "[SettingPanel] 載入設定失敗，使用預設值: game_settings.json: 巢狀過深"},
        {"partial", R"({"sfxVolume": 0.2, "fullscreen": false})", 0.5f, 0.2f, "tc", false, 2,
         "[SettingPanel] 載入設定: BGM=0.5, SFX=0.2, Lang=tc", nullptr},
        {"wrong type keeps default", R"({"bgmVolume": "loud", "language": 3, "extra": 1})", 0.5f, 0.5f, "tc",
         true, 2, "[SettingPanel] 載入設定: BGM=0.5, SFX=0.5, Lang=tc",
         "[Json] SettingPanel::SettingsData.bgmVolume: string where a number belongs"},
        // Numbers no field can hold: converting them would be undefined (the sanitizer build aborts).
        {"huge index", R"({"resolutionIndex": 1e20})", 0.5f, 0.5f, "tc", true, 2,
         "[SettingPanel] 載入設定: BGM=0.5, SFX=0.5, Lang=tc",
         "[Json] SettingPanel::SettingsData.resolutionIndex: 1e+20 is out of range"},
        {"index just past int", R"({"resolutionIndex": -2147483649, "fullscreen": 1})", 0.5f, 0.5f, "tc",
         true, 2, "[SettingPanel] 載入設定: BGM=0.5, SFX=0.5, Lang=tc",
         "resolutionIndex: -2147483649 is out of range"},
        {"huge volumes", R"({"bgmVolume": 1e300, "sfxVolume": -1e39, "language": "cn"})", 0.5f, 0.5f, "cn",
         true, 2, "[SettingPanel] 載入設定: BGM=0.5, SFX=0.5, Lang=cn", "sfxVolume: -1e+39 is out of range"},
        {"unknown language", R"({"language": "en"})", 0.5f, 0.5f, "en", true, 2,
         "[SettingPanel] 載入設定: BGM=0.5, SFX=0.5, Lang=en", nullptr},
        {"resolution index 7 kept", R"({"resolutionIndex": 7})", 0.5f, 0.5f, "tc", true, 7,
         "[SettingPanel] 載入設定: BGM=0.5, SFX=0.5, Lang=tc", nullptr},
        {"volumes clamped", R"({"bgmVolume": 1.5, "sfxVolume": -0.25})", 1.0f, 0.0f, "tc", true, 2,
         "[SettingPanel] 載入設定: BGM=1, SFX=0, Lang=tc", "[SettingPanel] 音量超出 0..1"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        SettingPanel::ResetForTest();
        // A new game per case brings an empty data folder and an empty log, which the counts below
        // depend on.
        HeadlessGame game;
        // Must be written before the first getter, since that call loads the file and the later
        // ones reuse the result.
        if (c.file) WriteSettings(*c.file);

        EXPECT_FLOAT_EQ(SettingPanel::BGMVolume(), c.bgm);
        EXPECT_FLOAT_EQ(SettingPanel::SFXVolume(), c.sfx);
        EXPECT_EQ(SettingPanel::CurrentLanguage(), c.language);
        // Only the exact code "tc" counts as Traditional, so "en" gives false.
        EXPECT_EQ(SettingPanel::IsTraditional(), std::string(c.language) == "tc");
        EXPECT_EQ(SettingPanel::IsFullscreen(), c.fullscreen);
        EXPECT_EQ(SettingPanel::ResolutionIndex(), c.resolutionIndex);

        EXPECT_TRUE(game.logs().Contains(LogLevel::Info, c.infoLine));
        // Each load writes one info line, so a count of one after six getters shows a single read.
        EXPECT_EQ(game.logs().Count(LogLevel::Info), 1u) << "the file is read once";
        if (c.warningLine) {
            EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, c.warningLine));
        } else {
            EXPECT_EQ(game.logs().Count(LogLevel::Warning), 0u);
        }
    }
    // A plain TEST has no fixture to clear the statics, so the last case's values are dropped
    // here.
    SettingPanel::ResetForTest();
}

TEST_F(SettingsTest, LanguageCodeIsCaseSensitive) {
    // "TC" is not "tc", so it is treated like any other unknown code.
    WriteSettings(R"({"language": "TC"})");
    EXPECT_FALSE(SettingPanel::IsTraditional());
    EXPECT_EQ(SettingPanel::GetDialogueSection(false), "dialogue_cn");
    // The stored language is not Traditional here, yet passing true still gives the section
    // without a suffix: the argument decides, not the setting.
    EXPECT_EQ(SettingPanel::GetSelectionSection(true), "selection");
}

// ---- start-up display ----

TEST(SettingsStartupTest, HookAppliesStoredResolutionAndModeBeforeTheFirstScene) {
    struct Case {
        std::optional<std::string> file;
        Vector2Int size;
        WindowMode mode;
        const char* line;
    };
    // The index is clamped when it is applied: 7 gives the last size, 1920 by 1080, and -2 the
    // first, 1280 by 720. Fields the file leaves out take the defaults, full screen and index 2.
    const Case cases[] = {
        {std::nullopt,
         {1920, 1080},
         WindowMode::FullScreenWindow,
         "[SettingPanel] 啟動套用顯示: 1920×1080, FullScreenWindow"},
        {R"({"fullscreen": false, "resolutionIndex": 7})",
         {1920, 1080},
         WindowMode::Windowed,
         "[SettingPanel] 啟動套用顯示: 1920×1080, Windowed"},
        {R"({"resolutionIndex": -2})",
         {1280, 720},
         WindowMode::FullScreenWindow,
         "[SettingPanel] 啟動套用顯示: 1280×720, FullScreenWindow"},
        {R"({"fullscreen": false, "resolutionIndex": 1})",
         {1600, 900},
         WindowMode::Windowed,
         "[SettingPanel] 啟動套用顯示: 1600×900, Windowed"},
    };
    for (const Case& c : cases) {
        SettingPanel::ResetForTest();
        HeadlessGame game;
        SettingPanel::RegisterStartupHook();
        SettingPanel::RegisterStartupHook();  // the scene table may run twice: still one hook
        // Written after the hook is registered but before the scene loads, which works because the
        // settings are read when the hook runs.
        if (c.file) WriteSettings(*c.file);
        int awakeCalls = 0;
        // The count is sampled inside the callback that builds the scene. One call at that moment
        // proves the hook ran first.
        game.LoadScene([&] { awakeCalls = game.host().resolutionCalls(); });
        SCOPED_TRACE(c.line);
        EXPECT_EQ(awakeCalls, 1) << "applied before the scene is built";
        // Still one after the load, so registering twice did not apply the display twice.
        EXPECT_EQ(game.host().resolutionCalls(), 1);
        EXPECT_EQ(game.host().ScreenSize(), c.size);
        EXPECT_EQ(game.host().windowMode(), c.mode);
        EXPECT_TRUE(game.logs().Contains(LogLevel::Info, c.line));
    }
    SettingPanel::ResetForTest();
}

// ---- the panel ----

// A settings panel with all its controls, the player record and an audio hub.
class SettingPanelTest : public SettingsTest {
protected:
    void Build(bool panelActive = true) {
        // The callback copies panelActive and reaches the fixture's members through this, so the
        // pointers are filled while the scene is built.
        game.LoadScene([=, this] {
            record = GameObject::Create("player")->AddComponent<playerdata_>();
            GameObject* hubObject = GameObject::Create("audio");
            hubObject->AddComponent<AudioSource>();
            hub = hubObject->AddComponent<audiomanager>();
            music = GameObject::Create("bgm", hubObject->transform())->AddComponent<AudioSource>();
            effects = GameObject::Create("sfx", hubObject->transform())->AddComponent<AudioSource>();
            voice = GameObject::Create("voice", hubObject->transform())->AddComponent<AudioSource>();
            hub->bgm_as = music;
            hub->sfx_manager = effects;
            hub->voice_manager = voice;

            GameObject* root = UiObject("settings");
            // Switched off before the panel is added, so its enabling code waits until the test
            // activates it, with all fields set and the test's own values in place.
            if (!panelActive) root->SetActive(false);
            Transform* t = root->transform();
            panel = root->AddComponent<SettingPanel>();
            bgm = UiObject("bgmSlider", t)->AddComponent<Slider>();
            sfx = UiObject("sfxSlider", t)->AddComponent<Slider>();
            bgmText = UiObject("bgmText", t)->AddComponent<Label>();
            sfxText = UiObject("sfxText", t)->AddComponent<Label>();
            preview = UiObject("preview", t)->AddComponent<AudioSource>();
            cn = UiObject("cn", t)->AddComponent<Image>();
            tc = UiObject("tc", t)->AddComponent<Image>();
            windowed = UiObject("windowed", t)->AddComponent<Image>();
            fullscreen = UiObject("fullscreen", t)->AddComponent<Image>();
            // The order matters: the position in this list is the resolution index, 0 for 720 up
            // to 2 for 1080.
            for (const char* n : {"720", "900", "1080"})
                resolutions.push_back(UiObject(n, t)->AddComponent<Image>());
            resolutionText = UiObject("resolution", t)->AddComponent<Label>();
            notice = UiObject("saveFailed", t);

            panel->bgmSlider = bgm;
            panel->sfxSlider = sfx;
            panel->bgmValueText = bgmText;
            panel->sfxValueText = sfxText;
            panel->sfxPreviewSource = preview;
            panel->sfxPreviewClip = std::make_shared<AudioClip>("preview", 0.5f);
            panel->cnButtonImage = cn;
            panel->tcButtonImage = tc;
            panel->windowedButtonImage = windowed;
            panel->fullscreenButtonImage = fullscreen;
            for (Image* image : resolutions) panel->resolutionButtonImages.push_back(image);
            panel->resolutionText = resolutionText;
            panel->saveFailedNotice = notice;
            // Connects the sliders to the panel's handlers, so setValue in a test follows the same
            // path as a drag. It also lets the enabling test notice if showing the stored values
            // fires a change.
            bgm->onValueChanged.AddListener([p = panel](float v) { p->OnBGMSliderChanged(v); });
            sfx->onValueChanged.AddListener([p = panel](float v) { p->OnSFXSliderChanged(v); });
        });
    }
    HeadlessAudio& audio() { return game.host().headlessAudio(); }
    size_t VolumeRequests() {
        size_t n = 0;
        for (const AudioRequest& r : audio().requests()) {
            // The comparison adds 1 for a volume request and 0 for other kinds.
            n += r.kind == AudioRequest::Kind::Volume;
        }
        return n;
    }

    playerdata_* record = nullptr;
    audiomanager* hub = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* voice = nullptr;
    AudioSource* preview = nullptr;
    SettingPanel* panel = nullptr;
    Slider* bgm = nullptr;
    Slider* sfx = nullptr;
    Label* bgmText = nullptr;
    Label* sfxText = nullptr;
    Image* cn = nullptr;
    Image* tc = nullptr;
    Image* windowed = nullptr;
    Image* fullscreen = nullptr;
    std::vector<Image*> resolutions;
    Label* resolutionText = nullptr;
    GameObject* notice = nullptr;
};

TEST_F(SettingPanelTest, EnablingShowsStoredValuesAndWritesNothingBack) {
    // Values that a careless write-back would alter: an unknown language, an index past the list
    // and no "fullscreen" key at all. Any rewrite of the file would show in the exact comparison
    // below.
    const std::string file =
        R"({"bgmVolume": 0.125, "sfxVolume": 0.5, "language": "en", "resolutionIndex": 7})";
    WriteSettings(file);
    Build(/*panelActive=*/false);
    record->bgm_ = 0.9f;  // stands out if the panel wrote the record
    record->voice_ = 0.8f;
    music->set_volume(0.7f);
    // Drops the request made by setting the music volume above, so only those caused by enabling
    // are counted.
    audio().ClearRequests();

    panel->gameObject()->SetActive(true);

    EXPECT_FLOAT_EQ(bgm->value(), 0.125f);
    EXPECT_FLOAT_EQ(sfx->value(), 0.5f);
    // 12.5 rounds to the even 12.
    EXPECT_EQ(bgmText->text(), "12%");
    EXPECT_EQ(sfxText->text(), "50%");
    // Neither the record, the player record, any source nor the file changed.
    EXPECT_FLOAT_EQ(SettingPanel::BGMVolume(), 0.125f);
    EXPECT_FLOAT_EQ(record->bgm_, 0.9f);
    EXPECT_FLOAT_EQ(record->voice_, 0.8f);
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);
    EXPECT_EQ(VolumeRequests(), 0u);
    EXPECT_EQ(ReadSettings(), file);
    // An unknown language marks the Traditional button; index 7 marks no resolution button.
    EXPECT_EQ(tc->color, kSelected);
    EXPECT_EQ(cn->color, kNormal);
    EXPECT_EQ(fullscreen->color, kSelected);
    EXPECT_EQ(windowed->color, kNormal);
    for (Image* image : resolutions) EXPECT_EQ(image->color, kNormal);
    // The text uses the clamped index, so 7 reads as the largest size although no button is
    // marked.
    EXPECT_EQ(resolutionText->text(), "1920 × 1080");
}

TEST_F(SettingPanelTest, PercentTextsRoundHalfToEven) {
    Build();
    // The eighths are exact in binary and give true ties: 12.5 goes down to 12, 37.5 up to 38 and
    // 62.5 down to 62. The value 0.333 is an ordinary case, 33.3 to 33.
    const std::pair<float, const char*> cases[] = {{0.125f, "12%"}, {0.375f, "38%"}, {0.625f, "62%"},
                                                   {0.5f, "50%"},   {0.0f, "0%"},    {1.0f, "100%"},
                                                   {0.333f, "33%"}};
    for (const auto& [value, expected] : cases) {
        // Both sliders are set, since each has a handler and a text of its own.
        sfx->setValue(value);
        bgm->setValue(value);
        EXPECT_EQ(bgmText->text(), expected) << value;
        EXPECT_EQ(sfxText->text(), expected) << value;
    }
}

TEST_F(SettingPanelTest, SlidersSetRecordPlayerRecordAndHubSources) {
    Build();
    // One change must reach three places at once: the settings, the player record and the source
    // that is playing.
    bgm->setValue(0.3f);
    EXPECT_FLOAT_EQ(SettingPanel::BGMVolume(), 0.3f);
    EXPECT_FLOAT_EQ(record->bgm_, 0.3f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);

    // One effect volume for effects and voices.
    sfx->setValue(0.2f);
    EXPECT_FLOAT_EQ(SettingPanel::SFXVolume(), 0.2f);
    // The player record keeps the effect volume in voice_, and the two sources below must follow
    // the same slider.
    EXPECT_FLOAT_EQ(record->voice_, 0.2f);
    EXPECT_FLOAT_EQ(effects->volume(), 0.2f);
    EXPECT_FLOAT_EQ(voice->volume(), 0.2f);
    // Moving the effect slider leaves the music where the other slider put it.
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_FALSE(ReadSettings().has_value()) << "only SaveSettings writes the file";
}

TEST_F(SettingPanelTest, EffectDragEndPlaysThePreviewOnceAtTheSliderVolume) {
    Build();
    sfx->setValue(0.4f);
    // Setting the slider can itself send volume requests, so they are cleared to leave only the
    // preview's.
    audio().ClearRequests();
    panel->OnSFXSliderDragEnd();
    // A second drag end while the preview may still sound stops it first, so previews do not pile
    // up. That makes one request for the first call and two for the second.
    panel->OnSFXSliderDragEnd();
    const auto& requests = audio().requests();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 3u);  // one-shot; stop and one-shot again
    EXPECT_EQ(requests[0].kind, AudioRequest::Kind::OneShot);
    EXPECT_EQ(requests[0].clip, "preview");
    EXPECT_FLOAT_EQ(requests[0].volume, 0.4f);
    EXPECT_EQ(requests[1].kind, AudioRequest::Kind::Stop);
    EXPECT_EQ(requests[2].kind, AudioRequest::Kind::OneShot);

    // Without a clip the drag end must do nothing, not even send a stop.
    panel->sfxPreviewClip = nullptr;
    audio().ClearRequests();
    panel->OnSFXSliderDragEnd();
    EXPECT_TRUE(audio().requests().empty());
}

TEST_F(SettingPanelTest, DisplayButtonsApplyAtOnceAndMarkTheChoice) {
    Build();
    // Only the mode changes here; the size stays at the default index 2, hence 1920×1080 in the
    // log line.
    panel->SetWindowed();
    EXPECT_EQ(game.host().windowMode(), WindowMode::Windowed);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Info, "[SettingPanel] 套用顯示: 1920×1080, Windowed"));
    EXPECT_EQ(windowed->color, kSelected);
    EXPECT_EQ(fullscreen->color, kNormal);

    // A choice made on the panel is clamped before it is kept, -3 to 0 and later 9 to 2. This
    // differs from an index read from the file, where 7 stays 7.
    panel->SetResolution(-3);
    EXPECT_EQ(SettingPanel::ResolutionIndex(), 0);
    EXPECT_EQ(game.host().ScreenSize(), Vector2Int(1280, 720));
    EXPECT_EQ(resolutions[0]->color, kSelected);
    EXPECT_EQ(resolutions[2]->color, kNormal);
    EXPECT_EQ(resolutionText->text(), "1280 × 720");

    panel->SetResolution(9);
    panel->SetFullscreen();
    EXPECT_EQ(SettingPanel::ResolutionIndex(), 2);
    EXPECT_EQ(game.host().windowMode(), WindowMode::FullScreenWindow);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Info, "[SettingPanel] 套用顯示: 1920×1080, FullScreenWindow"));
    EXPECT_EQ(resolutions[0]->color, kNormal);
    EXPECT_EQ(resolutions[2]->color, kSelected);
    EXPECT_EQ(fullscreen->color, kSelected);
    // Applying the display does not store it; that takes SaveSettings.
    EXPECT_FALSE(ReadSettings().has_value());
}

TEST_F(SettingPanelTest, SaveWritesThePrettyFileInKeyOrder) {
    Build();
    bgm->setValue(0.3f);
    panel->SetLanguageCN();
    panel->SetWindowed();
    panel->SaveSettings();
    // Comparing the whole text fixes the key order, the four-space indent and the missing final
    // newline. The volume 0.3f must be written as 0.3 and not with the extra digits of its float
    // value. The effect volume and the index were not touched and show their defaults.
    EXPECT_EQ(ReadSettings(),
              "{\n"
              "    \"bgmVolume\": 0.3,\n"
              "    \"sfxVolume\": 0.5,\n"
              "    \"language\": \"cn\",\n"
              "    \"fullscreen\": false,\n"
              "    \"resolutionIndex\": 2\n"
              "}");
    EXPECT_TRUE(game.logs().Contains(LogLevel::Info, "[SettingPanel] 設定已存檔: " + SettingsPath()));

    // The next run reads what was saved.
    SettingPanel::ResetForTest();
    EXPECT_FLOAT_EQ(SettingPanel::BGMVolume(), 0.3f);
    EXPECT_EQ(SettingPanel::CurrentLanguage(), "cn");
}

// A save onto a full disk keeps the old file and the record, and says so on the panel until a
// later save goes through or the panel is opened again.
TEST_F(SettingPanelTest, FailedSaveKeepsTheOldFileAndTheRecordAndShowsANotice) {
    Build();
    panel->SaveSettings();
    EXPECT_FALSE(notice->activeSelf());
    // The good file that the failed save must leave as it is.
    const auto before = ReadSettings();
    // Makes the settings differ from the file, so a write that went through by mistake would show.
    bgm->setValue(0.9f);
    Files::FailWritesForTest(1);
    panel->SaveSettings();
    Files::FailWritesForTest(0);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Error, "[SettingPanel] 存檔失敗: "));
    EXPECT_EQ(ReadSettings(), before);
    // The value in memory survives the failure, which lets the next save store it without the
    // player setting it again.
    EXPECT_FLOAT_EQ(SettingPanel::BGMVolume(), 0.9f);
    EXPECT_TRUE(notice->activeSelf());

    panel->SaveSettings();
    EXPECT_FALSE(notice->activeSelf()) << "a later good save hides it";
    // The retry has now written the volume 0.9 that the failed save could not.
    EXPECT_NE(ReadSettings(), before);

    Files::FailWritesForTest(1);
    panel->SaveSettings();
    Files::FailWritesForTest(0);
    ASSERT_TRUE(notice->activeSelf());
    // Switching the object off and on stands for closing and opening the panel, whose enabling
    // step has to hide the notice.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(notice->activeSelf()) << "a new opening starts clean";
}

// ---- interface text tables ----

class TranslationTest : public SettingsTest {
protected:
    // A table component with `labels` labels, woken once its fields are set.
    ui_translation* MakeTable(const std::optional<std::string>& csv, int labels, bool active = true) {
        // A component added to an active object would wake before its table and labels are set.
        // Holding the wakes until the fields are filled avoids that, and the table is read on
        // release, without a Step.
        game.engine().HoldWakes();
        GameObject* go = UiObject("panel");
        // An inactive object is not woken by the release; it wakes when a test activates it.
        if (!active) go->SetActive(false);
        auto* table = go->AddComponent<ui_translation>();
        // The asset name "ui_table" and the object name "panel" both turn up in the warnings the
        // tests look for. Without a csv the field stays unset.
        if (csv) table->ui_csvdata = TextAsset::Make("ui_table", *csv);
        for (int i = 0; i < labels; ++i) {
            Label* label = UiObject("label", go->transform())->AddComponent<Label>();
            // A marker that tells a label left alone from one that was set to an empty text.
            label->setText("old");
            table->text.push_back(label);
        }
        game.engine().ReleaseWakes();
        return table;
    }
    std::string LabelText(ui_translation* table, int i) { return table->text[i]->text(); }
};

TEST_F(TranslationTest, TableRowsBecomeTextsById) {
    game.LoadScene([] {});
    struct Case {
        const char* name;
        std::string csv;
        // Both lists start with one entry per row that is not blank and grow to fit the largest
        // id. Ids 0, 1 and 7 make 3 rows and then 8 entries. A skipped row still counts in the
        // start size, which leaves an empty entry at the end.
        std::vector<std::string> cn, tc;
        const char* warning;
    };
    // An id that is not a number takes the count of rows accepted so far. In the second case "x"
    // comes after one row and gets 1, while "-" comes after three and gets 3, although id 5 is
    // already filled. An id too large for an int is handled the same way and gets 0 as the first
    // row. Real numbers outside 0 to 4096 are skipped with a warning.
    const Case cases[] = {
        {"ids 0, 1 and 7 give 8 entries",
         "id,cn,tc\n0,开始,開始\n1,设置,設置\n7,退出,退出\n",
         {"开始", "设置", "", "", "", "", "", "退出"},
         {"開始", "設置", "", "", "", "", "", "退出"},
         nullptr},
        {"non-numeric id takes the accepted count",
         "id,cn,tc\n0,a,A\nx,b,B\n5,c,C\n-,d,D\n",
         {"a", "b", "", "d", "", "c"},
         {"A", "B", "", "D", "", "C"},
         nullptr},
        {"comma splits a text",
         "id,cn,tc\n0,你好,世界,多余\n1, hello, world,again\n",
         {"你好", "hello"},
         {"世界", "world"},
         nullptr},
        {"CRLF and trimming",
         "id,cn,tc\r\n0 , 甲\u3000,\t乙 \r\n\r\n   \r\n1,丙,丁\r\n",
         {"甲", "丙"},
         {"乙", "丁"},
         nullptr},
        // A cut-off row or a table of nothing but its header would leave labels blank: the log
        // names the table.
        {"short rows skipped but counted in the start size",
         "id,cn,tc\n0,a,A\nb,B\n1,c,C\n",
         {"a", "c", ""},
         {"A", "C", ""},
         "[ui_translation] ui_table: 第 3 行少於三欄，略過"},
        {"header only", "0,a,A", {}, {}, "[ui_translation] ui_table 沒有可用的記錄"},
        {"empty", "", {}, {}, "[ui_translation] ui_table 是空的"},
        {"not UTF-8",
         "id,cn,tc\n0,a,A\n1,\xE5\xBC,B\n",
         {"a", "\xE5\xBC"},
         {"A", "B"},
         "[ui_translation] ui_table 第 3 行含有不是 UTF-8 的位元組"},
        {"id beyond 4096 skipped",
         "id,cn,tc\n5000,far,FAR\n0,a,A\n",
         {"a", ""},
         {"A", ""},
         "[ui_translation] panel: 第 2 行的 id 5000"},
        {"negative id skipped",
         "id,cn,tc\n-1,neg,NEG\n0,a,A\n",
         {"a", ""},
         {"A", ""},
         "[ui_translation] panel: 第 2 行的 id -1"},
        {"overflowing id is not a number", "id,cn,tc\n99999999999,a,A\n", {"a"}, {"A"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One game serves all the cases, so older warnings would otherwise spoil the counts.
        game.logs().Clear();
        // No labels are needed, since waking alone fills both lists.
        ui_translation* table = MakeTable(c.csv, 0);
        EXPECT_EQ(table->ui_CN, c.cn);
        EXPECT_EQ(table->ui_TC, c.tc);
        if (c.warning) {
            EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, c.warning));
        } else {
            EXPECT_EQ(game.logs().Count(LogLevel::Warning), 0u);
        }
    }
}

TEST_F(TranslationTest, IdAtTheLimitIsKept) {
    ui_translation* table = MakeTable("id,cn,tc\n4096,a,A\n", 0);
    // Ids 0 to 4096 make 4097 entries. The check is fatal because the next line reads the last
    // one.
    ASSERT_EQ(table->ui_TC.size(), 4097u);
    EXPECT_EQ(table->ui_TC[4096], "A");
}

TEST_F(TranslationTest, LabelsShowTheCurrentLanguageAndGapsShowNothing) {
    game.LoadScene([] {});
    // Nine labels meet eight texts, so label 8 has no entry at all, while labels 2 to 6 have empty
    // ones.
    ui_translation* table = MakeTable("id,cn,tc\n0,开始,開始\n1,设置,設置\n7,退出,退出\n", 9);
    table->text[1] = nullptr;  // an unset label is skipped
    game.Step();               // Start applies the language
    EXPECT_EQ(LabelText(table, 0), "開始");
    // A gap in the ids is an entry with empty text, so it clears the label's old text.
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(LabelText(table, i), "") << i;
    EXPECT_EQ(LabelText(table, 7), "退出");
    EXPECT_EQ(LabelText(table, 8), "old") << "no text for label 8";
}

TEST_F(TranslationTest, UnknownLanguageShowsSimplified) {
    // Written before the table starts, as that is when the language is looked up.
    WriteSettings(R"({"language": "en"})");
    game.LoadScene([] {});
    ui_translation* table = MakeTable("id,cn,tc\n0,开始,開始\n", 1);
    game.Step();
    // The tables fall back to Simplified for an unknown code, although the settings panel marks
    // the Traditional button for it.
    EXPECT_EQ(LabelText(table, 0), "开始");
}

TEST_F(TranslationTest, WithoutTableTheGivenArraysStay) {
    game.LoadScene([] {});
    // Made inactive so the lists can be filled by hand before the component wakes.
    ui_translation* table = MakeTable(std::nullopt, 1, /*active=*/false);
    table->ui_TC = {"繁"};
    table->ui_CN = {"简"};
    // Waking without a csv must not clear the lists; the Step after it then shows the Traditional
    // text, the default language.
    table->gameObject()->SetActive(true);
    game.Step();
    EXPECT_EQ(table->ui_TC, std::vector<std::string>{"繁"});
    EXPECT_EQ(LabelText(table, 0), "繁");
}

TEST_F(SettingPanelTest, LanguageSwitchMarksButtonsAndReachesInactiveTables) {
    Build();
    const std::string csv = "id,cn,tc\n0,开始,開始\n";
    auto makeTable = [&](bool active) {
        game.engine().HoldWakes();
        GameObject* go = UiObject("panel");
        auto* table = go->AddComponent<ui_translation>();
        table->ui_csvdata = TextAsset::Make("t", csv);
        table->text.push_back(UiObject("label", go->transform())->AddComponent<Label>());
        // Switched off while the wakes are held, so this table has never woken when the language
        // changes.
        if (!active) go->SetActive(false);
        game.engine().ReleaseWakes();
        return table;
    };
    ui_translation* shown = makeTable(true);
    ui_translation* hidden = makeTable(true);
    ui_translation* neverShown = makeTable(false);
    // Lets the two active tables start in Traditional before one of them is hidden.
    game.Step();
    // This table has already started, unlike neverShown, so the switch must reach it while it is
    // inactive.
    hidden->gameObject()->SetActive(false);

    panel->SetLanguageCN();
    EXPECT_EQ(cn->color, kSelected);
    EXPECT_EQ(tc->color, kNormal);
    EXPECT_EQ(shown->text[0]->text(), "开始");
    EXPECT_EQ(hidden->text[0]->text(), "开始") << "inactive tables switch at once";
    // It missed the switch and has to read the current language when it starts, during the Step
    // below.
    neverShown->gameObject()->SetActive(true);
    game.Step();
    EXPECT_EQ(neverShown->text[0]->text(), "开始") << "a table first shown later takes the language";
    EXPECT_FALSE(ReadSettings().has_value()) << "the language is stored only by SaveSettings";

    panel->SetLanguageTC();
    EXPECT_EQ(tc->color, kSelected);
    EXPECT_EQ(cn->color, kNormal);
    // Switching back reaches the hidden table again, so the first switch was no one-time effect.
    EXPECT_EQ(hidden->text[0]->text(), "開始");
}

}  // namespace
