// The scene's audio hub and the button sounds, on the headless host's recorded audio.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/playerdata_.h"
#include "Script/ui_audio/button_aud.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using namespace engine;

namespace {

using Kind = AudioRequest::Kind;

// The clips last one second, so the two second step in the fallback test outlasts a one-shot.
std::shared_ptr<AudioClip> Clip(const std::string& name) { return std::make_shared<AudioClip>(name, 1.0f); }

// A hub with its own source and the three wired ones, beside the player record.
class AudioHubTest : public ::testing::Test {
protected:
    // The settings are static and shared by all tests in the process, so they are reset on both
    // sides: against what ran before and for what runs after.
    AudioHubTest() { SettingPanel::ResetForTest(); }
    ~AudioHubTest() override { SettingPanel::ResetForTest(); }

    void Build(bool withSfxManager = true, bool withHub = true) {
        game.LoadScene([=, this] {
            // The record comes first because the hub writes the stored volumes into it while the
            // scene loads.
            record = GameObject::Create("player")->AddComponent<playerdata_>();
            if (!withHub) return;
            GameObject* hubObject = GameObject::Create("audio");
            own = hubObject->AddComponent<AudioSource>();
            // Differs from the volumes used in the tests, so a hub that overwrote its own source's
            // volume would be noticed.
            own->set_volume(0.9f);
            music = GameObject::Create("bgm", hubObject->transform())->AddComponent<AudioSource>();
            voice = GameObject::Create("voice", hubObject->transform())->AddComponent<AudioSource>();
            if (withSfxManager)
                effects = GameObject::Create("sfx", hubObject->transform())->AddComponent<AudioSource>();
            // The sources are wired after the component is added, yet their volumes are set by the
            // time LoadScene() returns. The hub's volume copy must therefore run after these
            // lines.
            hub = hubObject->AddComponent<audiomanager>();
            hub->bgm_as = music;
            // Null when built without the effect source, which is the case where effects fall back
            // to the hub's own source.
            hub->sfx_manager = effects;
            hub->voice_manager = voice;
            // The tests use these positions as ids: effects 0 hover, 1 press, 2 chime; tracks 0
            // theme, 1 battle.
            hub->sfx = {Clip("hover"), Clip("press"), Clip("chime")};
            hub->bgm = {Clip("theme"), Clip("battle")};
            hub->typingsound_ = Clip("typing");
        });
        // Dropping what loading produced lets the tests count requests and warnings from zero.
        audio().ClearRequests();
        game.logs().Clear();
    }

    HeadlessAudio& audio() { return game.host().headlessAudio(); }
    // The requests made of one source, in order.
    std::vector<AudioRequest> RequestsOf(const AudioSource* source) {
        std::vector<AudioRequest> out;
        for (const AudioRequest& r : audio().requests()) {
            if (r.source == source->GetInstanceID()) out.push_back(r);
        }
        return out;
    }
    // A button with its sounds, in the current scene.
    button_aud* AddButton() {
        GameObject* go = GameObject::Create("button");
        auto* button = go->AddComponent<button_aud>();
        game.Step();  // Start finds the hub
        return button;
    }

    HeadlessGame game;
    playerdata_* record = nullptr;
    audiomanager* hub = nullptr;
    AudioSource* own = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
    AudioSource* voice = nullptr;
};

TEST_F(AudioHubTest, WakeCopiesStoredVolumesIntoRecordAndSources) {
    // Written before Build(), since the hub takes the volumes over during loading.
    Files::WriteAllText(Files::DataPath("game_settings.json"), R"({"bgmVolume": 0.2, "sfxVolume": 0.7})");
    Build();
    EXPECT_FLOAT_EQ(record->bgm_, 0.2f);
    // One stored value, sfxVolume, feeds both voice and effects: 0.7 ends up in the record's
    // voice_ and on both sources.
    EXPECT_FLOAT_EQ(record->voice_, 0.7f);
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    EXPECT_FLOAT_EQ(effects->volume(), 0.7f);
    EXPECT_FLOAT_EQ(voice->volume(), 0.7f);
    // The hub's own source (typing, fallback effects) keeps the volume the scene gave it.
    EXPECT_FLOAT_EQ(own->volume(), 0.9f);
}

TEST_F(AudioHubTest, ChangeBgmPlaysThatTrackFromTheStart) {
    Build();
    hub->changeBGM(1);
    auto requests = RequestsOf(music);
    // Exactly one request: the new track starts with Play alone, with no Stop before it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, Kind::Play);
    EXPECT_EQ(requests[0].clip, "battle");
    EXPECT_EQ(music->clip(), hub->bgm[1]);
}

TEST_F(AudioHubTest, IndexOutsideItsTableWarnsAndPlaysNothing) {
    Build();
    // The table has two tracks, so 2 is the first index past the end; for the three effects it is
    // 3. Three bad tracks and two bad effects make the five warnings below.
    for (int id : {-1, 2, 100}) hub->changeBGM(id);
    for (int id : {-1, 3}) hub->play_sfx(id);
    EXPECT_TRUE(audio().requests().empty());
    EXPECT_EQ(game.logs().Count(LogLevel::Warning), 5u);
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[audiomanager] bgm 索引 2"));
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "[audiomanager] sfx 索引 -1"));
}

TEST_F(AudioHubTest, EffectsOverlapAsOneShotsOnTheEffectSource) {
    Build();
    hub->play_sfx(0);
    hub->play_sfx(2);
    auto requests = RequestsOf(effects);
    // Two one-shots with no Stop between them: the second effect leaves the first one sounding.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, Kind::OneShot);
    EXPECT_EQ(requests[0].clip, "hover");
    EXPECT_EQ(requests[1].kind, Kind::OneShot);
    EXPECT_EQ(requests[1].clip, "chime");
    EXPECT_TRUE(RequestsOf(own).empty());
}

TEST_F(AudioHubTest, WithoutEffectSourceEffectsPlayBesideTheTypingLoop) {
    Build(/*withSfxManager=*/false);
    hub->typing(true);
    hub->play_sfx(1);
    auto requests = RequestsOf(own);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, Kind::Play);
    EXPECT_EQ(requests[0].clip, "typing");
    // Typing and the effect share a source here. Only a one-shot leaves the looping clip in place;
    // a Play would replace it.
    EXPECT_EQ(requests[1].kind, Kind::OneShot);
    EXPECT_EQ(requests[1].clip, "press");
    game.StepSeconds(2.0f);  // the one-shot is over; the loop goes on
    EXPECT_TRUE(own->isPlaying());
}

TEST_F(AudioHubTest, TypingTwiceRestartsTheLoopAndOffStopsIt) {
    Build();
    hub->typing(true);
    hub->typing(true);
    auto requests = RequestsOf(own);
    // Two Play requests and no Stop: the second call restarts the loop by itself.
    ASSERT_EQ(requests.size(), 2u);
    for (const AudioRequest& r : requests) {
        EXPECT_EQ(r.kind, Kind::Play);  // Play starts from the beginning
        EXPECT_EQ(r.clip, "typing");
        EXPECT_TRUE(r.loop);
    }
    hub->typing(false);
    EXPECT_EQ(RequestsOf(own).back().kind, Kind::Stop);
    // Turning typing off clears the loop flag as well as stopping the sound.
    EXPECT_FALSE(own->loop());
    EXPECT_FALSE(own->isPlaying());
}

TEST_F(AudioHubTest, PlayVoiceCutsThePreviousVoice) {
    Build();
    hub->curentvoice = Clip("voice_1");
    hub->play_voice();
    hub->curentvoice = Clip("voice_2");
    hub->play_voice();
    auto requests = RequestsOf(voice);
    // One-shots would overlap, so a Stop has to come before the second voice. The first voice gets
    // none, as nothing was playing.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, Kind::OneShot);
    EXPECT_EQ(requests[0].clip, "voice_1");
    EXPECT_EQ(requests[1].kind, Kind::Stop);
    EXPECT_EQ(requests[2].kind, Kind::OneShot);
    EXPECT_EQ(requests[2].clip, "voice_2");
    hub->stop_voice();
    EXPECT_EQ(RequestsOf(voice).back().kind, Kind::Stop);
}

TEST_F(AudioHubTest, OlderSlidersWriteTheRecordAndFollowIt) {
    Build();
    GameObject* sliders = GameObject::CreateWith<RectTransform>("sliders");
    // Both sliders are wired before the first call, because setting one volume refreshes the two
    // of them.
    hub->bgm_slide = sliders->AddComponent<Slider>();
    hub->voice_slide = GameObject::CreateWith<RectTransform>("voice")->AddComponent<Slider>();
    // Moves the slider without running its listeners, so only the explicit call below can change
    // the record.
    hub->bgm_slide->SetValueWithoutNotify(0.3f);
    hub->setbgmvolume();
    EXPECT_FLOAT_EQ(record->bgm_, 0.3f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_FLOAT_EQ(hub->voice_slide->value(), 0.5f);  // setvolume shows the record on both

    // The voice slider stands for effects too, so its value must reach both sources.
    hub->voice_slide->SetValueWithoutNotify(0.8f);
    hub->setvoicevolume();
    EXPECT_FLOAT_EQ(record->voice_, 0.8f);
    EXPECT_FLOAT_EQ(effects->volume(), 0.8f);
    EXPECT_FLOAT_EQ(voice->volume(), 0.8f);
}

TEST_F(AudioHubTest, ButtonPlaysHoverOnEnterAndPressOnDown) {
    Build();
    button_aud* button = AddButton();
    PointerEventData event;
    button->OnPointerEnter(event);
    button->OnPointerDown(event);
    // By default a button uses effect 0 for hover and 1 for press.
    auto requests = RequestsOf(effects);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].clip, "hover");
    EXPECT_EQ(requests[1].clip, "press");

    button->playOnHover = false;
    button->clickSfxId = 2;
    button->OnPointerEnter(event);
    button->OnPointerDown(event);
    requests = RequestsOf(effects);
    // The list still has the two earlier requests; with hover off, only the press adds one, now
    // with the clip chosen by clickSfxId.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].clip, "chime");
}

TEST_F(AudioHubTest, ButtonWithoutHubStaysSilent) {
    // Only the player record exists, so the button's search in Start finds no hub and both
    // handlers have to do without one.
    Build(true, /*withHub=*/false);
    button_aud* button = AddButton();
    PointerEventData event;
    button->OnPointerEnter(event);
    button->OnPointerDown(event);
    EXPECT_TRUE(audio().requests().empty());
}

}  // namespace
