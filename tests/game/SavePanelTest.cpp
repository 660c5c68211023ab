// The save/load panel driven by the pointer: its 50 rows made once, saving into empty and used
// rows with the overwrite question, loading and switching to the saved scene, and its failures.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveData.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/SaveSystem/SaveSlotUI.h"
#include "Script/SettingPanel.h"
#include "Script/playerdata_.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/TextAsset.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// An element placed by its lower-left corner inside its parent's rect, in canvas pixels.
GameObject* Box(const std::string& name, Transform* parent, float x, float y, float w, float h,
                bool image = true) {
    // CreateWith gives the object a RectTransform from the start, which the static_cast below
    // relies on.
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With both anchors and the pivot at zero, the anchored position is the offset between the
    // lower-left corners of box and parent, and sizeDelta is the plain size. The "yes" box at (20,
    // 20) inside the question box at (1400, 200) so covers x 1420 to 1580 and y 220 to 300.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta({w, h});
    rt->setAnchoredPosition({x, y});
    if (image) go->AddComponent<Image>();
    return go;
}

Label* TextOn(const std::string& name, Transform* parent) {
    auto* label = Box(name, parent, 0, 0, 100, 30, false)->AddComponent<Label>();
    // Leaves the label out of pointer hits, so a press where text overlaps a row counts for the
    // row.
    label->raycastTarget = false;
    return label;
}

// Centre of an element on screen.
Vector2 CentreOf(const GameObject& go) {
    // Corners 0 and 2 are opposite, lower-left and upper-right, so their midpoint is the centre.
    // The close button at (1800, 1000), 100 by 60, gives (1850, 1030).
    Vector3 corners[4];
    RectTransform::Of(go.transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// Takes the store's slot index, which counts from 0. The panel's rows count from 1, so ClickRow(3)
// writes SlotFile(2).
std::string SlotFile(int slot) {
    return Files::DataPath("saves/save_slot_" + std::to_string(slot) + ".json");
}

std::string ReadText(const std::string& path) {
    std::string text;
    Files::ReadAllText(path, text);
    return text;
}

class SavePanelTest : public ::testing::Test {
protected:
    // The game member is built before this body runs, so each test starts with a live game and
    // cleared statics.
    SavePanelTest() { Reset(); }
    ~SavePanelTest() override {
        // Disarms a write failure that a test ending early may have left behind.
        Files::FailWritesForTest(0);
        // Destroyed by hand, since a member would otherwise go only after this body. Reset then
        // also clears whatever the scene's teardown leaves in the statics.
        game.reset();
        Reset();
    }
    // These statics outlive a game, so they are cleared between tests and also between the cases
    // of a test that makes several games.
    static void Reset() {
        SettingPanel::ResetForTest();
        SaveManager::pendingFlags.reset();
    }

    // Scene "Explore": the record, the save store (unless asked not to), a story engine on chapter 1
    // "山門", and the panel: 40-pixel rows stacked from the top left, the question box on the right.
    void Build(bool withSaveStore = true) {
        // "dialogueScene" is where a load goes when the save names no usable scene, and "Other" is
        // a second valid target. "Gone" must stay unregistered, as a load case depends on that.
        game->engine().RegisterScene(1, "dialogueScene", [] {});
        game->engine().RegisterScene(2, "Other", [] {});
        // The callback fills the fixture's pointers, which belong to this game. A test that
        // replaces the game must call Build again before using them.
        game->LoadScene(
            [this, withSaveStore] {
                GameObject::Create("EventSystem")->AddComponent<EventSystem>();
                record = GameObject::Create("player")->AddComponent<playerdata_>();
                // Without the store, saves stays null and SaveManager has no component in the
                // scene.
                if (withSaveStore) saves = GameObject::Create("saves")->AddComponent<SaveManager>();
                GameObject::Create("flags")->AddComponent<FlagManager>();
                auto* story = GameObject::Create("dialogue")->AddComponent<dialogue_system>();
                auto prologue = std::make_shared<ChapterData>();
                auto first = std::make_shared<ChapterData>();
                first->chapterIndex = 1;
                first->chapterName = "山門";
                // The blank prologue keeps the named chapter at list index 1. Its index and name
                // are what a saved row shows as "第一章：山門".
                story->mainChapters = {prologue, first};
                story->currentChapterIndex = 1;

                GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
                canvasObject->AddComponent<Canvas>();
                Transform* canvas = canvasObject->transform();
                root = Box("panel", canvas, 0, 0, 1920, 1080, false);
                panel = root->AddComponent<SavePanelUI>();
                // The root is the object that carries the panel itself, so hiding it also makes
                // the component inactive. Opening therefore goes through a direct call to the
                // panel.
                panel->panelRoot = root;
                panel->titleText = TextOn("title", root->transform());
                GameObject* content = Box("content", root->transform(), 0, 1080, 600, 2000, false);
                // Moving the pivot to the top left makes the box hang down from the panel's top
                // edge at y 1080. Its height of 2000 is exactly 50 rows of 40. Row 7, for example,
                // has its centre at y 1080 - 7 * 40 + 20 = 820.
                static_cast<RectTransform*>(content->transform())->setPivot({0, 1});
                auto* layout = content->AddComponent<VerticalLayoutGroup>();
                layout->childForceExpandHeight = false;
                layout->childForceExpandWidth = false;
                container = content->transform();
                panel->slotContainer = container;
                // Runs once for each row made, so the pointers inside are local and each slot gets
                // its own labels and holders.
                panel->slotPrefab = Template([](Transform* parent) {
                    GameObject* row = Box("row", parent, 0, 0, 600, 40);
                    auto* slot = row->AddComponent<SaveSlotUI>();
                    slot->slotNumberText = TextOn("number", row->transform());
                    slot->emptyLabel = Box("empty", row->transform(), 0, 0, 10, 10, false);
                    slot->damagedLabel = Box("damaged", row->transform(), 0, 0, 10, 10, false);
                    GameObject* info = Box("info", row->transform(), 0, 0, 10, 10, false);
                    // The texts of a saved slot sit under one object, so switching that object
                    // shows or hides them together.
                    slot->infoGroup = info;
                    slot->saveTimeText = TextOn("time", info->transform());
                    slot->chapterLabelText = TextOn("label", info->transform());
                    slot->chapterLabelContentText = TextOn("content", info->transform());
                    return row;
                });
                // Spans x 1400 to 1800, while the rows end at x 600. The question covers no row,
                // so a row that ignores a press while it is up does so by the panel's own rule,
                // not because something lies on top.
                confirm = Box("confirm", root->transform(), 1400, 200, 400, 400);
                panel->confirmPanel = confirm;
                panel->confirmText = TextOn("question", confirm->transform());
                yes = Box("yes", confirm->transform(), 20, 20, 160, 80);
                panel->confirmYesButton = yes->AddComponent<Button>();
                no = Box("no", confirm->transform(), 220, 20, 160, 80);
                panel->confirmNoButton = no->AddComponent<Button>();
                close = Box("close", root->transform(), 1800, 1000, 100, 60);
                panel->closeButton = close->AddComponent<Button>();
                // The three notices share one place, which is why at most one should show at a
                // time. They carry no Image.
                notice = Box("failed", root->transform(), 800, 100, 300, 40, false);
                panel->saveFailedNotice = notice;
                loadNotice = Box("loadFailed", root->transform(), 800, 100, 300, 40, false);
                panel->loadFailedNotice = loadNotice;
                damagedNotice = Box("damagedTap", root->transform(), 800, 100, 300, 40, false);
                panel->damagedSlotNotice = damagedNotice;
            },
            0, "Explore");
        // One frame lets the Start step of the new components run before a test acts.
        game->Step();
    }

    // Takes the number shown to the player, from 1, and turns it into a child index from 0. The
    // rows must exist, so tests open the panel first.
    GameObject* Row(int number) const { return container->GetChild(number - 1)->gameObject(); }
    SaveSlotUI* Slot(int number) const { return Row(number)->GetComponent<SaveSlotUI>(); }
    void Open(SavePanelUI::SavePanelMode mode) {
        panel->OpenPanel(mode);
        game->Step();  // the layout places the rows
    }
    // Presses at a screen position instead of calling the slot, so layout, overlap and blocking
    // all take part. The rows must have been placed by a Step, as Open does.
    void ClickRow(int number) { game->Click(CentreOf(*Row(number))); }
    bool Logged(const std::string& text) { return game->logs().Contains(text); }

    // Optional so that a test can destroy the game and make another for its next case. It is built
    // in place, ready before the constructor body.
    std::optional<HeadlessGame> game{std::in_place};
    playerdata_* record = nullptr;
    SaveManager* saves = nullptr;
    SavePanelUI* panel = nullptr;
    GameObject* root = nullptr;
    Transform* container = nullptr;
    GameObject* confirm = nullptr;
    GameObject* yes = nullptr;
    GameObject* no = nullptr;
    GameObject* close = nullptr;
    GameObject* notice = nullptr;
    GameObject* loadNotice = nullptr;
    GameObject* damagedNotice = nullptr;
};

TEST_F(SavePanelTest, OpeningWithoutASaveStoreShowsNothing) {
    Build(/*withSaveStore=*/false);
    EXPECT_FALSE(root->activeSelf()) << "hidden when created";
    panel->OpenSaveMode();
    EXPECT_TRUE(game->logs().Contains(LogLevel::Error, "[SavePanelUI] SaveManager.instance 為 null"));
    EXPECT_FALSE(panel->IsOpen());
    // The missing store has to stop the opening before any row is made.
    EXPECT_EQ(container->childCount(), 0);
}

TEST_F(SavePanelTest, RowsAreMadeOnceAndEachOpeningSetsTitleAndRows) {
    Build();
    Open(SavePanelUI::SavePanelMode::Save);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_EQ(panel->titleText->text(), "存檔");
    ASSERT_EQ(container->childCount(), 50);
    EXPECT_EQ(Slot(1)->slotNumberText->text(), "01");
    EXPECT_EQ(Slot(50)->slotNumberText->text(), "50");
    // The label is the slot index plus one, padded to two digits: index 0 shows "01" and index 49
    // shows "50".
    EXPECT_EQ(Slot(50)->slotIndex, 49);
    EXPECT_TRUE(Slot(7)->emptyLabel->activeSelf());
    EXPECT_FALSE(Slot(7)->infoGroup->activeSelf());

    game->Click(CentreOf(*close));
    EXPECT_FALSE(panel->IsOpen());
    Open(SavePanelUI::SavePanelMode::Load);
    // Still 50 after a second opening; making the rows again would leave 100.
    EXPECT_EQ(container->childCount(), 50);
    EXPECT_EQ(panel->titleText->text(), "讀檔");
}

TEST_F(SavePanelTest, UsedRowAsksBeforeOverwritingAndCancelLeavesTheFiles) {
    Build();
    // The group goes into the file as storyGroup, so the value tells one save from the next.
    record->story_group = 1;
    Open(SavePanelUI::SavePanelMode::Save);
    ClickRow(3);  // empty: saves at once
    EXPECT_TRUE(Logged("[SavePanelUI] 存檔成功: Slot 3"));
    // The same save appears as Slot 3 in the panel's log and Slot 2 in the store's, because only
    // the panel counts from 1.
    EXPECT_TRUE(Logged("[SaveManager] 已儲存至 Slot 2 (第一章：山門)"));
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(Slot(3)->infoGroup->activeSelf());
    EXPECT_FALSE(Slot(3)->emptyLabel->activeSelf());
    EXPECT_EQ(Slot(3)->chapterLabelText->text(), "第一章：山門");
    // The time depends on the clock, so it is compared with the store's own record.
    EXPECT_EQ(Slot(3)->saveTimeText->text(), saves->GetSlotMeta(2)->saveTime);

    const std::string slotBefore = ReadText(SlotFile(2));
    const std::string indexBefore = ReadText(Files::DataPath("saves/save_meta.json"));
    // A changed record makes an unwanted overwrite visible: the file would then hold group 2
    // instead of 1.
    record->story_group = 2;
    ClickRow(3);
    ASSERT_TRUE(confirm->activeSelf());
    EXPECT_EQ(panel->confirmText->text(), "Slot 3 已有存檔\n是否覆蓋？");
    ClickRow(4);  // a stray press beside the question, on a row beneath it
    // Index 3 is row 4, the one just pressed.
    EXPECT_FALSE(saves->HasSave(3)) << "rows take no presses while the question is up";
    EXPECT_TRUE(confirm->activeSelf());
    game->Click(CentreOf(*no));
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(panel->IsOpen());
    // Comparing inside EXPECT_TRUE prints the message on failure and not two whole files.
    EXPECT_TRUE(ReadText(SlotFile(2)) == slotBefore) << "cancel leaves the slot file";
    EXPECT_TRUE(ReadText(Files::DataPath("saves/save_meta.json")) == indexBefore) << "and the index";

    // Closing while the question is open drops the pending overwrite.
    ClickRow(3);
    ASSERT_TRUE(confirm->activeSelf());
    game->Click(CentreOf(*close));
    EXPECT_FALSE(confirm->activeSelf());
    Open(SavePanelUI::SavePanelMode::Save);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(ReadText(SlotFile(2)) == slotBefore);

    ClickRow(3);
    game->Click(CentreOf(*yes));
    EXPECT_FALSE(confirm->activeSelf());
    SaveData data;
    // Parsing the file shows that the new record reached the disk, not just the row.
    ASSERT_TRUE(Json::Read(ReadText(SlotFile(2)), data));
    EXPECT_EQ(data.storyGroup, 2) << "confirmed: overwritten";
    EXPECT_TRUE(panel->IsOpen()) << "the panel stays open after a save";
}

// A save that cannot be written says so on the panel, and each row keeps what it showed: an
// empty row stays empty, a used one keeps the old save. The next good save or opening hides it.
TEST_F(SavePanelTest, FailedSaveShowsOnThePanelAndKeepsTheRow) {
    Build();
    Open(SavePanelUI::SavePanelMode::Save);
    EXPECT_FALSE(notice->activeSelf());
    // The count is the number of writes to fail. One is used up by the next press, so the save
    // into row 2 further down works without resetting it.
    Files::FailWritesForTest(1);
    ClickRow(1);
    EXPECT_TRUE(game->logs().Contains(LogLevel::Error, "[SavePanelUI] 存檔失敗: Slot 1"));
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(notice->activeSelf()) << "the player sees that nothing was saved";
    EXPECT_TRUE(Slot(1)->emptyLabel->activeSelf());
    EXPECT_FALSE(saves->HasSave(0));

    ClickRow(2);  // a good save hides the notice
    EXPECT_FALSE(notice->activeSelf());
    ASSERT_TRUE(saves->HasSave(1));
    const std::string oldTime = Slot(2)->saveTimeText->text();
    const std::string oldFile = ReadText(SlotFile(1));
    // Group 9 would change the file, so the comparison below can tell the old save from a new one
    // even if both carry the same time.
    record->story_group = 9;
    Files::FailWritesForTest(1);
    // The failure is armed before the question appears and must last until "yes", so asking must
    // not write anything.
    ClickRow(2);
    game->Click(CentreOf(*yes));  // overwrite, onto a full disk
    ASSERT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(Slot(2)->infoGroup->activeSelf()) << "the used row still shows its save";
    EXPECT_EQ(Slot(2)->chapterLabelText->text(), "第一章：山門");
    EXPECT_EQ(Slot(2)->saveTimeText->text(), oldTime);
    EXPECT_TRUE(ReadText(SlotFile(1)) == oldFile) << "the old save is whole";

    game->Click(CentreOf(*close));
    Open(SavePanelUI::SavePanelMode::Save);
    EXPECT_FALSE(notice->activeSelf()) << "a new opening starts clean";
}

TEST_F(SavePanelTest, LoadSwitchesToTheSavedSceneOrTheLoadTarget) {
    struct Case {
        const char* what;
        std::string savedScene;
        std::string expectScene;
        bool warned;
    };
    const Case cases[] = {
        {"a registered scene", "Other", "Other", false},
        {"no scene name", "", "dialogueScene", false},
        {"a scene no longer in the build", "Gone", "dialogueScene", true},
    };
    for (const Case& c : cases) {
        // Each case needs its own game because a load leaves the panel's scene. The old game goes
        // first, then the statics, then the new game is made.
        game.reset();
        Reset();
        game.emplace();
        SaveData data;
        data.saveSceneName = c.savedScene;
        data.chapterLabel = "第二章";
        data.storyGroup = 12;
        Files::CreateFolder(Files::DataPath("saves"));
        // Written after the new game exists, so it lands in that game's data folder, and before
        // the panel opens. Index 4 is row 5.
        ASSERT_TRUE(Json::WriteFile(SlotFile(4), data, true));
        Build();

        Open(SavePanelUI::SavePanelMode::Load);
        ClickRow(2);  // empty
        EXPECT_TRUE(Logged("[SavePanelUI] Slot 2 為空槽，無法讀取")) << c.what;
        EXPECT_TRUE(panel->IsOpen()) << c.what;
        // Checked before the real load, because the store's own warning in the "Gone" case starts
        // with this same text.
        EXPECT_FALSE(Logged("[SaveManager] Load")) << c.what << ": an empty row never reaches the store";

        ClickRow(5);
        EXPECT_TRUE(Logged("[SavePanelUI] 讀檔成功: Slot 5，切換至 " + c.expectScene + "...")) << c.what;
        EXPECT_EQ(game->logs().Contains(LogLevel::Warning, "[SaveManager] Load: 場景 Gone 不在建置清單中"),
                  c.warned)
            << c.what;
        EXPECT_EQ(SceneManager::activeSceneName(), c.expectScene) << c.what;
        // An empty pending name shows that the scene request was used up by the switch.
        EXPECT_EQ(SaveManager::instance->pendingSceneName, "") << c.what;
        // Read through the instance, since the scene that Build made has been left by now.
        EXPECT_EQ(playerdata_::instance->story_group, 12) << c.what;
    }
}

TEST_F(SavePanelTest, DamagedRowShowsAsDamagedRefusesToLoadAndAsksBeforeOverwriting) {
    Files::CreateFolder(Files::DataPath("saves"));
    // Cut off after a comma, so it cannot be parsed. Index 5 is row 6.
    ASSERT_TRUE(Files::WriteAllText(SlotFile(5), "{ \"slotIndex\": 5, "));
    Build();
    const std::string damaged = ReadText(SlotFile(5));

    Open(SavePanelUI::SavePanelMode::Load);
    EXPECT_TRUE(Slot(6)->damagedLabel->activeSelf());
    EXPECT_FALSE(Slot(6)->emptyLabel->activeSelf());
    EXPECT_FALSE(Slot(7)->damagedLabel->activeSelf());
    EXPECT_FALSE(damagedNotice->activeSelf());
    ClickRow(6);
    EXPECT_TRUE(game->logs().Contains(LogLevel::Warning, "[SavePanelUI] Slot 6 的存檔已損壞，無法讀取"));
    // The panel turns the press away itself, without asking the store to load.
    EXPECT_FALSE(Logged("[SaveManager] Load"));
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(damagedNotice->activeSelf()) << "the player sees why nothing loads";
    ClickRow(7);  // an empty row: the notice about row 6 goes
    EXPECT_FALSE(damagedNotice->activeSelf());
    // Brings the notice back, so the opening below has something to hide. That opening also
    // changes mode without closing first.
    ClickRow(6);

    Open(SavePanelUI::SavePanelMode::Save);
    EXPECT_FALSE(damagedNotice->activeSelf()) << "a new opening starts clean";
    ClickRow(6);
    ASSERT_TRUE(confirm->activeSelf()) << "a damaged row asks before it is overwritten";
    EXPECT_EQ(panel->confirmText->text(), "Slot 6 的存檔已損壞\n是否覆蓋？");
    game->Click(CentreOf(*no));
    EXPECT_EQ(ReadText(SlotFile(5)), damaged);
    ClickRow(6);
    game->Click(CentreOf(*yes));
    EXPECT_TRUE(saves->HasSave(5));
    EXPECT_FALSE(saves->IsDamaged(5));
    EXPECT_FALSE(Slot(6)->damagedLabel->activeSelf());
    EXPECT_TRUE(Slot(6)->infoGroup->activeSelf());
}

TEST_F(SavePanelTest, SavedStoryPositionOutsideTheStoryFailsTheLoadAndChangesNothing) {
    // Chapter 0 has groups 0 to 2 with group 1 empty; chapter 1 has groups 0 and 1.
    auto chapter = [](const std::string& script) {
        auto c = std::make_shared<ChapterData>();
        c->dialogueAsset = TextAsset::Make("story", script);
        return c;
    };
    // The empty group lies between two filled ones, so its number alone does not give it away: a
    // group counts as present only if it has text.
    const std::vector<std::shared_ptr<ChapterData>> chapters = {
        chapter("【Group_0】\n零\n【Group_1】\n【Group_2】\n二\n"),
        chapter("【Group_0】\n零\n【Group_1】\n一\n")};
    struct Case {
        const char* what;
        int chapter;
        int group;
        std::string scene;
        const char* fault;  // null: the load goes through
    };
    const Case cases[] = {
        {"chapter past the last", 2, 0, "dialogueScene", "章節 2 不存在（共 2 章）"},
        {"negative chapter", -1, 0, "", "章節 -1 不存在（共 2 章）"},
        {"group past the last", 1, 2, "dialogueScene", "章節 1 沒有 Group 2"},
        {"empty group", 0, 1, "", "章節 0 沒有 Group 1"},
        {"negative group", 0, -3, "dialogueScene", "章節 0 沒有 Group -3"},
        {"in range", 0, 2, "dialogueScene", nullptr},
        // Elsewhere the group may be one of the extra content: only the chapter must exist.
        {"an extra-content group saved in another scene", 1, 1500, "Other", nullptr},
    };
    for (const Case& c : cases) {
        game.reset();
        Reset();
        game.emplace();
        SaveData data;
        data.saveSceneName = c.scene;
        data.storyChapter = c.chapter;
        data.storyGroup = c.group;
        data.dialogueIndex = 3;
        data.flags = {{"gold", 9}};
        Files::CreateFolder(Files::DataPath("saves"));
        ASSERT_TRUE(Json::WriteFile(SlotFile(0), data, true));
        Build();
        // The store checks a saved position against its own list, which is set here apart from the
        // scriptless chapters given to the story engine.
        saves->mainChapters = chapters;
        // The current position and flag differ from each faulty save, gold being 1 here and 9 in
        // the file, so a load that got partway would show.
        record->story_chapter = 1;
        record->story_group = 0;
        FlagManager::instance->SetFlag("gold", 1);

        Open(SavePanelUI::SavePanelMode::Load);
        ClickRow(1);
        SCOPED_TRACE(c.what);
        if (!c.fault) {
            EXPECT_TRUE(Logged("[SavePanelUI] 讀檔成功: Slot 1"));
            EXPECT_EQ(playerdata_::instance->story_group, c.group);
            // A good load has left this scene, so the checks below on the panel and the record
            // apply to refused loads only.
            continue;
        }
        EXPECT_TRUE(game->logs().Contains(
            LogLevel::Error, std::string("[SaveManager] Load: Slot 0 的故事位置無效: ") + c.fault));
        EXPECT_TRUE(game->logs().Contains(LogLevel::Error, "[SavePanelUI] 讀檔失敗: Slot 1"));
        EXPECT_TRUE(panel->IsOpen());
        EXPECT_TRUE(loadNotice->activeSelf());
        EXPECT_EQ(SceneManager::activeSceneName(), "Explore");
        EXPECT_EQ(record->story_chapter, 1);
        EXPECT_EQ(record->story_group, 0);
        // -1 means that no dialogue position is waiting. The file holds 3, which would appear here
        // if the load had begun to apply it.
        EXPECT_EQ(saves->pendingDialogueIndex, -1);
        EXPECT_EQ(FlagManager::instance->GetFlag("gold"), 1);
    }
}

// A slot file spoilt after the panel listed it: the load fails, the panel stays open and says so
// until the next load tap with an outcome of its own, or the next opening.
TEST_F(SavePanelTest, FailedLoadKeepsThePanelOpenAndShowsANotice) {
    Files::CreateFolder(Files::DataPath("saves"));
    // An empty object counts as a valid save with default fields. Its scene name is empty, so
    // loading it leads to "dialogueScene".
    ASSERT_TRUE(Files::WriteAllText(SlotFile(0), "{}"));
    ASSERT_TRUE(Files::WriteAllText(SlotFile(1), "{}"));
    ASSERT_TRUE(Files::WriteAllText(SlotFile(2), "{ broken"));
    Build();
    Open(SavePanelUI::SavePanelMode::Load);
    ASSERT_TRUE(saves->HasSave(0));
    // Spoilt after the rows were set, so row 1 still counts as used and the fault comes out only
    // in the load itself.
    ASSERT_TRUE(Files::WriteAllText(SlotFile(0), "{ broken"));
    ClickRow(1);
    EXPECT_TRUE(game->logs().Contains(LogLevel::Error, "[SavePanelUI] 讀檔失敗: Slot 1"));
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(SceneManager::activeSceneName(), "Explore");
    EXPECT_TRUE(loadNotice->activeSelf());

    ClickRow(3);  // damaged: one notice at a time
    EXPECT_TRUE(damagedNotice->activeSelf());
    EXPECT_FALSE(loadNotice->activeSelf());
    ClickRow(1);
    EXPECT_TRUE(loadNotice->activeSelf());
    EXPECT_FALSE(damagedNotice->activeSelf());
    game->Click(CentreOf(*close));
    EXPECT_FALSE(panel->IsOpen()) << "the notice does not take the close button's press";
    Open(SavePanelUI::SavePanelMode::Load);
    EXPECT_FALSE(loadNotice->activeSelf()) << "a new opening starts clean";

    // Fails once more first, to show that a failed load leaves nothing behind that blocks the next
    // one.
    ClickRow(1);
    ClickRow(2);  // a good load still goes through, to the next scene
    EXPECT_TRUE(Logged("[SavePanelUI] 讀檔成功: Slot 2"));
    EXPECT_EQ(SceneManager::activeSceneName(), "dialogueScene");
}

}  // namespace
