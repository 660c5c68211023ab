// Achievements: the registry's table, unlocking, the achievement file, the list screen and the
// unlock banner's timing on the real-time clock.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Script/Achievement/AchievementManager.h"
#include "Script/Achievement/AchievementPanelUI.h"
#include "Script/Achievement/AchievementPopupUI.h"
#include "platform/app/Time.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/DeepJson.h"

using namespace engine;

namespace {

// Asked for on each call rather than kept, because Fresh() moves the test to another data folder.
std::string AchievementFile() { return Files::DataPath("achievements.json"); }

Label* LabelUnder(const std::string& name, Transform* parent) {
    return GameObject::CreateWith<RectTransform>(name, parent)->AddComponent<Label>();
}

// Holds one headless game and pointers into the scene that Build() loads. The pointers own
// nothing: they are null until Build() has run, and stale after Fresh() until it runs again.
class AchievementTest : public ::testing::Test {
protected:
    // Clears a write failure that a test asked for but did not use up, so it cannot reach the next
    // test.
    ~AchievementTest() override { Files::FailWritesForTest(0); }

    // The registry, the list screen (hidden) and the banner resting at (0, -60) under a canvas.
    // `file` is written as the achievement file first, unless it is null.
    void Build(const char* file = nullptr) {
        // Written before the scene loads, because the registry reads the file as it starts. A
        // failed ASSERT here leaves Build() only; the calling test goes on.
        if (file) {
            ASSERT_TRUE(Files::WriteAllText(AchievementFile(), file));
        }
        game->LoadScene([this] {
            registry = GameObject::Create("achievements")->AddComponent<AchievementManager>();
            GameObject* canvas = GameObject::CreateWith<RectTransform>("Canvas");
            canvas->AddComponent<Canvas>();

            GameObject* list = GameObject::CreateWith<RectTransform>("list", canvas->transform());
            panel = list->AddComponent<AchievementPanelUI>();
            content = GameObject::CreateWith<RectTransform>("content", list->transform())->transform();
            panel->contentParent = content;
            panel->progressText = LabelUnder("progress", list->transform());
            // The child names are part of the arrangement: EntryText() finds the labels by
            // "NameText" and "DescText".
            panel->entryPrefab = Template([](Transform* parent) {
                GameObject* entry = GameObject::CreateWith<RectTransform>("entry", parent);
                LabelUnder("NameText", entry->transform());
                LabelUnder("DescText", entry->transform());
                return entry;
            });
            list->SetActive(false);

            GameObject* banner = GameObject::CreateWith<RectTransform>("banner", canvas->transform());
            static_cast<RectTransform*>(banner->transform())->setAnchoredPosition({0, -60});
            bannerGroup = banner->AddComponent<CanvasGroup>();
            popup = banner->AddComponent<AchievementPopupUI>();
            popup->nameText = LabelUnder("name", banner->transform());
            popup->descText = LabelUnder("desc", banner->transform());
        });
        game->Step(2);  // the banner's delayed subscription
    }

    float BannerY() const { return RectTransform::Of(popup->transform())->anchoredPosition().y; }
    // Looks the label up afresh each time, since opening the list rebuilds its rows. The row and
    // the child must exist, as nothing here checks for null.
    std::string EntryText(int entry, const char* child) const {
        return content->GetChild(entry)->Find(child)->gameObject()->GetComponent<Label>()->text();
    }

    // A new game in a data folder of its own.
    void Fresh() {
        game.reset();
        game.emplace();
    }

    // The game is made together with the fixture, so a test can call Build() at once; Fresh() is
    // for tests that need several games.
    std::optional<HeadlessGame> game{std::in_place};
    AchievementManager* registry = nullptr;
    AchievementPanelUI* panel = nullptr;
    Transform* content = nullptr;
    AchievementPopupUI* popup = nullptr;
    CanvasGroup* bannerGroup = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Registry
// ---------------------------------------------------------------------------------------------

TEST_F(AchievementTest, TableHasTheEighteenEndingsWithTheirStoreNames) {
    Build();
    const auto defs = AchievementManager::GetAllDefs();
    ASSERT_EQ(defs.size(), 18u);
    EXPECT_EQ(AchievementManager::TotalCount(), 18);
    std::set<std::string> ids;
    for (const AchievementDef& def : defs) {
        ids.insert(def.id);
        std::string upper = def.id;
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values other than EOF. "ending_jile" has to give "ACH_ENDING_JILE".
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(def.steamApiName, "ACH_" + upper);
        // Compares addresses, not contents: GetDef() must point at the very element that
        // GetAllDefs() exposes, so `defs` has to be a view of the table and not a copy.
        EXPECT_EQ(registry->GetDef(def.id), &def);
    }
    // A set drops duplicates, so 18 entries in it mean that no id occurs twice.
    EXPECT_EQ(ids.size(), 18u);
    EXPECT_EQ(defs.front().id, "ending_zhaosi");
    EXPECT_EQ(defs.back().description, "這一切都是為了你。");
    // The escapes spell out full-width characters, here the digit one, which are easily mistaken
    // for their ASCII forms in an editor.
    EXPECT_EQ(registry->GetDef("ending_chengfu1")->displayName, "誠服\uFF11");
    EXPECT_EQ(registry->GetDef("ending_dufa2")->displayName, "毒發身亡\uFF12");
    EXPECT_EQ(registry->GetDef("ending_yinjing")->description, "誰會傻到在劊子手面前伸長脖子\uFF1F");
    EXPECT_EQ(registry->GetDef("ending_jile")->description, "急了\uFF0C哈哈。");
    EXPECT_EQ(registry->GetDef("ending_missing"), nullptr);
}

TEST_F(AchievementTest, UnlockingTwiceWritesAndAnnouncesOnce) {
    Build();
    std::vector<std::string> announced;
    // Collects the names in the order of the events. No frame is stepped in this test after
    // Build(), so the event and the file must both come from within Unlock().
    registry->OnAchievementUnlocked.AddListener(
        [&](const AchievementDef& def) { announced.push_back(def.displayName); });

    EXPECT_TRUE(registry->Unlock("ending_jile"));
    EXPECT_EQ(announced, std::vector<std::string>{"急了"});
    EXPECT_TRUE(registry->IsUnlocked("ending_jile"));
    EXPECT_TRUE(game->logs().Contains("[Achievement] 成就解鎖！ 急了 (ending_jile)"));
    AchievementSaveData onDisk;
    ASSERT_TRUE(Json::ReadFile(AchievementFile(), onDisk));
    EXPECT_EQ(onDisk.unlockedIds, std::vector<std::string>{"ending_jile"});

    // With the file gone, a repeated unlock that saved again would show itself by bringing it
    // back.
    ASSERT_TRUE(Files::Delete(AchievementFile()));
    EXPECT_FALSE(registry->Unlock("ending_jile"));
    EXPECT_TRUE(game->logs().Contains("[Achievement] 已解鎖過: ending_jile"));
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_FALSE(Files::Exists(AchievementFile())) << "a repeat writes nothing";

    // An id that matches no definition is refused with a warning, and neither the event nor the
    // count moves.
    EXPECT_FALSE(registry->Unlock("ENDING_JILE")) << "ids are case-sensitive";
    EXPECT_TRUE(game->logs().Contains(LogLevel::Warning, "[Achievement] 找不到成就定義: ENDING_JILE"));
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(registry->UnlockedCount(), 1);

    registry->ResetAll();
    EXPECT_EQ(registry->UnlockedCount(), 0);
    EXPECT_TRUE(game->logs().Contains("[Achievement] 已重設所有成就"));
    // The file was deleted above, so finding it again shows that ResetAll() saves. `onDisk` still
    // holds the earlier id, so an empty list can only come from this read.
    ASSERT_TRUE(Json::ReadFile(AchievementFile(), onDisk));
    EXPECT_TRUE(onDisk.unlockedIds.empty());
}

TEST_F(AchievementTest, AchievementFileIsReadLeniently) {
    // `unlocked` is the count expected after loading, `warned` whether loading must report a
    // failure. `why` is the text that has to follow the fixed start of that warning; left empty,
    // it asks for no particular reason.
    struct Case {
        const char* what;
        const char* file;
        int unlocked;
        bool warned;
        const char* why = "";
    };
    // Kept in a variable of its own because the table below stores only its c_str() pointer.
    const std::string deep = deepjson::ValueInsideObject(R"("unlockedIds": ["ending_jile"])");
    // A missing file and an object without the list are normal and load as nothing unlocked, while
    // an empty or malformed file warns. In the mixed case the list has four elements: the number 5
    // is dropped and the repeated id counts once, which leaves "ending_jile" and "no_such", so 2.
    const Case cases[] = {
        {"missing", nullptr, 0, false},
        {"empty", "", 0, true},
        {"broken", "{\"unlockedIds\": [\"ending_jile\"", 0, true},
        {"not an object", "[\"ending_jile\"]", 0, true},
        {"no list", "{}", 0, false},
        {"unknown and repeated ids, a number",
         "{\"unlockedIds\": [\"ending_jile\", \"no_such\", \"ending_jile\", 5]}", 2, false},
        {"nested too deeply", deep.c_str(), 0, true, "巢狀過深"},
    };
    for (const Case& c : cases) {
        Fresh();
        if (c.file) {
            ASSERT_TRUE(Files::WriteAllText(AchievementFile(), c.file));
        }
        AchievementManager* r = nullptr;
        // Only the registry is needed here, so this loads a smaller scene than Build() does.
        game->LoadScene([&r] { r = GameObject::Create("achievements")->AddComponent<AchievementManager>(); });
        EXPECT_EQ(r->UnlockedCount(), c.unlocked) << c.what;
        EXPECT_EQ(game->logs().Contains(LogLevel::Warning,
                                        std::string("[Achievement] 載入失敗: achievements.json: ") + c.why),
                  c.warned)
            << c.what;
        // The closing message is expected only when a file was there and could be read: neither
        // the missing file nor a failed load reports completion.
        EXPECT_EQ(
            game->logs().Contains("[Achievement] 載入完成，已解鎖 " + std::to_string(c.unlocked) + "/18"),
            c.file && !c.warned)
            << c.what;
        // Picks out the one case with unknown and repeated ids, the only one that expects 2.
        if (c.unlocked == 2) {
            EXPECT_TRUE(r->IsUnlocked("no_such")) << "unknown ids stay in the set";
            EXPECT_TRUE(
                game->logs().Contains(LogLevel::Warning, "AchievementSaveData.unlockedIds: dropped 1 of 4"));
        }
        // The next unlock rewrites the file whole.
        EXPECT_TRUE(r->Unlock("ending_wuli")) << c.what;
        AchievementSaveData onDisk;
        ASSERT_TRUE(Json::ReadFile(AchievementFile(), onDisk)) << c.what;
        EXPECT_EQ(onDisk.unlockedIds.back(), "ending_wuli") << c.what;
        EXPECT_EQ(static_cast<int>(onDisk.unlockedIds.size()), c.unlocked + 1) << c.what;
    }
}

TEST_F(AchievementTest, FailedWriteKeepsTheUnlockForThisRun) {
    Build();
    // Makes the next write fail, which is the one Unlock() does to save.
    Files::FailWritesForTest(1);
    // The result says that the id is newly unlocked, not that it reached the disk, so it is true
    // here as well.
    EXPECT_TRUE(registry->Unlock("ending_budong"));
    EXPECT_TRUE(game->logs().Contains(LogLevel::Warning, "[Achievement] 儲存失敗: "));
    EXPECT_TRUE(registry->IsUnlocked("ending_budong"));
    EXPECT_FALSE(Files::Exists(AchievementFile()));
}

// ---------------------------------------------------------------------------------------------
// List screen
// ---------------------------------------------------------------------------------------------

TEST_F(AchievementTest, ListMasksLockedEntriesAndCountsEveryUnlockedId) {
    struct Case {
        const char* file;
        const char* progress;
    };
    // The second file holds one known and one unknown id: the progress line counts both and says
    // 2, yet only one entry is unmasked.
    for (const Case c : {Case{nullptr, "成就 0/18"},
                         Case{"{\"unlockedIds\": [\"ending_jile\", \"no_such\"]}", "成就 2/18"}}) {
        Fresh();
        Build(c.file);
        panel->Open();
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        panel->Close();
        panel->Open();  // rebuilt, not doubled
        // Checked before any frame runs, so the rows of the first opening must leave the content
        // at once and not at the end of the frame. The count after the later Step() shows that no
        // row is added or removed late.
        ASSERT_EQ(content->childCount(), 18);
        EXPECT_EQ(panel->progressText->text(), c.progress);
        EXPECT_EQ(EntryText(0, "NameText"), "????");
        EXPECT_EQ(EntryText(0, "DescText"), "尚未解鎖");
        // Rows follow the order of the registry's table, where "ending_jile" has index 3; row 0 is
        // locked in both cases.
        EXPECT_EQ(EntryText(3, "NameText"), c.file ? "急了" : "????");
        EXPECT_EQ(EntryText(3, "DescText"), c.file ? "急了，哈哈。" : "尚未解鎖");
        int shown = 0;
        for (int i = 0; i < 18; ++i) shown += EntryText(i, "NameText") != "????";
        EXPECT_EQ(shown, c.file ? 1 : 0) << "an unknown id unmasks no entry";
        game->Step();
        EXPECT_EQ(content->childCount(), 18);
    }
}

// ---------------------------------------------------------------------------------------------
// Banner
// ---------------------------------------------------------------------------------------------

// One frame of the banner as seen after it ran.
struct BannerFrame {
    // Seconds since just before the first unlock, on the unscaled clock.
    float time;
    // A copy of the text, so earlier frames keep the name they showed after the label has moved
    // on.
    std::string name;
    float alpha;
    float y;
};

TEST_F(AchievementTest, BannersFollowEachOtherInOrderOnRealTimeAtAnyTimeScale) {
    // At scale 0 the scaled clock stands still, so a banner timed by it would never finish. Both
    // rounds have to meet the same timings.
    for (float scale : {1.0f, 0.0f}) {
        Fresh();
        Build();
        Time::setTimeScale(scale);
        // Before the first unlock the banner is invisible and must not take pointer hits from what
        // lies behind it.
        EXPECT_EQ(bannerGroup->alpha, 0);
        EXPECT_FALSE(bannerGroup->blocksRaycasts);
        EXPECT_FALSE(bannerGroup->interactable);

        const float start = Time::unscaledTime();
        // All three unlocks come before the next frame, so the second and third have to wait their
        // turn.
        ASSERT_TRUE(registry->Unlock("ending_zhaosi"));
        ASSERT_TRUE(registry->Unlock("ending_xingfu"));
        ASSERT_TRUE(registry->Unlock("ending_budong"));
        std::vector<BannerFrame> frames;
        // 840 frames are 14 seconds at 60 a second. Three banners of 3.8 seconds and two gaps of
        // 0.3 take 12, which leaves time to see the last one stay hidden.
        for (int i = 0; i < 60 * 14; ++i) {
            game->Step();
            frames.push_back(
                {Time::unscaledTime() - start, popup->nameText->text(), bannerGroup->alpha, BannerY()});
        }

        // Each banner: when its name first shows and when its alpha is last above 0.
        const std::vector<std::string> names = {"找死", "幸福每一天", "不懂不要亂碰"};
        std::vector<float> shownAt, goneAt;
        for (const std::string& name : names) {
            // -1 stands for not seen yet, as recorded times are not negative. A name that never
            // appears leaves the peak at 0 and fails the check after the loop.
            float first = -1, last = -1;
            float peak = 0;
            for (const BannerFrame& f : frames) {
                if (f.name != name) continue;
                if (first < 0) first = f.time;
                // The name stays on the label through the gap that follows, so the end is taken
                // from the alpha and not from the name.
                if (f.alpha > 0) last = f.time;
                peak = std::max(peak, f.alpha);
                EXPECT_GE(f.y, -60.0f - 0.01f);
                EXPECT_LE(f.y, 60.0f + 0.01f) << "between the resting position and 120 above it";
            }
            EXPECT_EQ(peak, 1.0f) << name;
            shownAt.push_back(first);
            goneAt.push_back(last);
        }
        const float frame = 1.0f / 60;
        EXPECT_LT(shownAt[0], 2 * frame) << "scale " << scale;
        for (int k = 0; k < 3; ++k) {
            // The tolerance of three frames, 0.05 seconds, allows for times that are only sampled
            // once a frame.
            EXPECT_NEAR(goneAt[k] - shownAt[k], 3.8f, 3 * frame) << "banner " << k << " at scale " << scale;
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(shownAt[k + 1] - goneAt[k], 0.3f, 3 * frame) << "gap " << k << " at scale " << scale;
        }
        EXPECT_EQ(frames.back().alpha, 0);
        EXPECT_FLOAT_EQ(frames.back().y, 60.0f) << "left at the hidden position";

        // Fully shown at the resting position in the middle of the first banner.
        for (const BannerFrame& f : frames) {
            // Well inside the first banner's 3.8 seconds, clear of the fades at both ends, so the
            // values can be compared without a tolerance.
            if (f.time > 1.0f && f.time < 3.0f) {
                EXPECT_EQ(f.alpha, 1.0f);
                EXPECT_FLOAT_EQ(f.y, -60.0f);
            }
        }
    }
}

TEST_F(AchievementTest, BannerCutShortByDeactivationStillShowsLaterUnlocks) {
    Build();
    ASSERT_TRUE(registry->Unlock("ending_wuli"));
    // This one is still waiting behind the first banner when the popup is switched off.
    ASSERT_TRUE(registry->Unlock("ending_jile"));
    // One second in, the first banner is fully shown, so the switch-off cuts it in the middle.
    game->StepSeconds(1);
    ASSERT_EQ(bannerGroup->alpha, 1.0f);
    popup->gameObject()->SetActive(false);
    game->Step();
    // Unlocking does not depend on the banner: it succeeds while the popup is inactive.
    EXPECT_TRUE(registry->Unlock("ending_chongdong")) << "no banner while the popup is off";
    popup->gameObject()->SetActive(true);
    game->Step(2);
    EXPECT_EQ(bannerGroup->alpha, 0) << "the cut banner went back to hidden";
    // Still the name of the cut banner: neither the waiting unlock nor the one made while the
    // popup was off has started a banner.
    EXPECT_EQ(popup->nameText->text(), "無力回天");

    ASSERT_TRUE(registry->Unlock("ending_bujwude"));
    // Half a second is enough for a new banner to be fully shown but far less than the 3.8 seconds
    // one lasts, so a leftover from the queue would still be on screen in its place.
    game->StepSeconds(0.5f);
    EXPECT_EQ(popup->nameText->text(), "不講武德") << "the queue left behind by the cut was dropped";
    EXPECT_EQ(bannerGroup->alpha, 1.0f);
}

}  // namespace
