// AudioSource through the headless host's recording backend: what reaches the backend, how
// long sounds last, and the source's lifecycle.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessGame.h"

namespace engine {
namespace {

using Kind = AudioRequest::Kind;

// Runs each test on its own headless game with one AudioSource on an object named "Speaker". A
// test drives the source and then reads the requests the recording backend kept, so it checks what
// was sent and plays no real sound. The two clips carry only a name and a length, which is what
// the timing checks rely on.
class AudioTest : public testing::Test {
protected:
    void SetUp() override {
        game.LoadScene([this] { source = GameObject::Create("Speaker")->AddComponent<AudioSource>(); });
        game.Step();
    }
    HeadlessAudio& audio() { return game.host().headlessAudio(); }
    // Needs at least one recorded request, since back() on an empty record is undefined. Each call
    // looks again, so the result follows the newest request.
    const AudioRequest& last() { return audio().requests().back(); }

    HeadlessGame game;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> song = std::make_shared<AudioClip>("song", 2.0f);
    std::shared_ptr<AudioClip> hit = std::make_shared<AudioClip>("hit", 0.5f);
};

TEST_F(AudioTest, PlaySendsTheSourceSettings) {
    source->set_clip(song);
    source->set_volume(1.5f);  // clamped
    source->set_pitch(0.5f);
    source->set_loop(true);
    source->Play();
    ASSERT_EQ(audio().requests().size(), 1u);
    const AudioRequest& r = last();
    EXPECT_EQ(r.kind, Kind::Play);
    EXPECT_EQ(r.source, source->GetInstanceID());
    EXPECT_EQ(r.clip, "song");
    EXPECT_FLOAT_EQ(r.volume, 1.0f);
    EXPECT_FLOAT_EQ(r.pitch, 0.5f);
    EXPECT_TRUE(r.loop);
}

TEST_F(AudioTest, VolumeAndMuteApplyToWhatIsPlaying) {
    source->set_volume(0.5f);
    EXPECT_TRUE(audio().requests().empty());  // nothing plays yet
    source->set_clip(song);
    // Mute leaves the set volume alone: Play goes out at 0, and unmuting sends a Volume request
    // that brings back 0.5.
    source->set_mute(true);
    source->Play();
    EXPECT_FLOAT_EQ(last().volume, 0.0f);
    source->set_mute(false);
    EXPECT_EQ(last().kind, Kind::Volume);
    EXPECT_FLOAT_EQ(last().volume, 0.5f);
    // The one-shot's scale multiplies the source's volume: 0.5 * 0.8 = 0.4.
    source->PlayOneShot(hit, 0.8f);
    EXPECT_EQ(last().kind, Kind::OneShot);
    EXPECT_EQ(last().clip, "hit");
    EXPECT_FLOAT_EQ(last().volume, 0.4f);
    EXPECT_FALSE(last().loop);
}

TEST_F(AudioTest, SoundsLastTheirLengthOverThePitchAndStopCutsOneShots) {
    source->set_clip(song);
    source->set_pitch(2.0f);
    source->Play();  // lasts 1 s
    EXPECT_TRUE(source->isPlaying());
    // The 2 s clip at pitch 2 ends after 1 s, so 0.9 s falls just before the end and 0.9 + 0.2 =
    // 1.1 s just after it.
    game.StepSeconds(0.9f);
    EXPECT_TRUE(source->isPlaying());
    game.StepSeconds(0.2f);
    EXPECT_FALSE(source->isPlaying());

    source->set_loop(true);
    source->Play();
    source->PlayOneShot(hit);
    // Five times the clip's 1 s at this pitch, and well past the 0.5 s hit, so only looping can
    // still keep the source playing.
    game.StepSeconds(5.0f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_EQ(last().kind, Kind::Stop);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(hit);  // a one-shot alone also counts, until Stop
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MisuseWarnsAndSendsNothing) {
    source->Play();  // no clip
    source->PlayOneShot(nullptr);
    // With a clip set, being disabled is the only reason left for the next Play to be refused.
    source->set_clip(song);
    source->set_enabled(false);
    source->Play();
    EXPECT_TRUE(audio().requests().empty());
    // One warning for each refused call: no clip, a null one-shot, a disabled source.
    EXPECT_EQ(game.logs().Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(game.logs().Contains("Speaker"));
}

// A soak asks for millions of sounds: the record keeps the newest ones only, in order.
TEST_F(AudioTest, ALongRunKeepsOnlyTheNewestRequests) {
    source->set_clip(song);
    // Three times the cap, so older requests must be dropped; the Play and Stop that follow have
    // to end up as the last two entries.
    for (std::size_t i = 0; i < 3 * HeadlessAudio::kKeptRequests; ++i) source->PlayOneShot(hit);
    source->Play();
    source->Stop();
    const auto& requests = audio().requests();
    ASSERT_EQ(requests.size(), HeadlessAudio::kKeptRequests);
    EXPECT_EQ(requests.front().kind, Kind::OneShot);
    EXPECT_EQ(requests[requests.size() - 2].kind, Kind::Play);
    EXPECT_EQ(requests[requests.size() - 2].clip, "song");
    EXPECT_EQ(requests.back().kind, Kind::Stop);
    audio().ClearRequests();
    source->PlayOneShot(hit);
    // The reference taken before ClearRequests still sees the record, now holding just the new
    // one-shot.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].clip, "hit");
}

TEST(AudioSourceLifecycle, PlaysOnEnableAndStopsOnDisableAndDestroy) {
    HeadlessGame game;
    auto clip = std::make_shared<AudioClip>("theme", 3.0f);
    AudioSource* source = nullptr;
    game.LoadScene([&] {
        source = GameObject::Create("Music")->AddComponent<AudioSource>();
        source->set_clip(clip);
        // Set inside the scene builder, so the clip and the flag are in place when the scene
        // starts; the Play is recorded by the time LoadScene returns, without a Step.
        source->set_playOnAwake(true);
    });
    const auto& requests = game.host().headlessAudio().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, Kind::Play);
    EXPECT_EQ(requests[0].clip, "theme");

    source->gameObject()->SetActive(false);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].kind, Kind::Stop);
    source->gameObject()->SetActive(true);  // plays again, as at the start
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].kind, Kind::Play);

    game.engine().Destroy(source->gameObject());
    // The source was playing again when destroyed, so a Stop must follow; it is checked after a
    // frame has run.
    game.Step();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].kind, Kind::Stop);
}

}  // namespace
}  // namespace engine
