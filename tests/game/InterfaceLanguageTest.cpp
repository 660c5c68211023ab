// The scenes' interface texts in both languages: every button, menu item, panel title and end
// panel of the dialogue scene, the save panel and the achievement list come from the interface
// text tables, so the language chosen in the settings shows everywhere, switched at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Script/Achievement/AchievementPanelUI.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/SettingPanel.h"
#include "Script/battle/battlemag.h"
#include "Script/battle/playercontrol.h"
#include "Script/playerdata_.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "scenes/BattleScene.h"
#include "scenes/DialogueScene.h"
#include "scenes/SceneTable.h"

using namespace engine;

namespace {

// A label by its canvas and the path below it; "#n" after a name takes its n-th child of that name.
struct Text {
    const char* canvas;
    const char* path;
    const char* tc;
    const char* cn;
};

const Text kDialogueTexts[] = {
    {"OverlayCanvas", "AutoSkipButton/Text", "快進", "快进"},
    {"OverlayCanvas", "MenuButton/Text", "選單", "菜单"},
    {"OverlayCanvas", "RightClickMenu/MenuItem#0/Text", "對話紀錄", "对话记录"},
    {"OverlayCanvas", "RightClickMenu/MenuItem#1/Text", "存檔", "存档"},
    {"OverlayCanvas", "RightClickMenu/MenuItem#2/Text", "讀檔", "读档"},
    {"OverlayCanvas", "RightClickMenu/MenuItem#3/Text", "設定", "设置"},
    {"OverlayCanvas", "RightClickMenu/MenuItem#4/Text", "回到標題", "回到标题"},
    {"OverlayCanvas", "RightClickMenu/MenuItem#5/Text", "關閉選單", "关闭菜单"},
    {"OverlayCanvas", "DialogueLogPanel/Frame/Title", "對話紀錄", "对话记录"},
    {"OverlayCanvas", "DialogueLogPanel/Frame/CloseButton/Text", "關閉", "关闭"},
    {"OverlayCanvas", "GameOverPanel/Title", "江湖路遠", "江湖路远"},
    {"OverlayCanvas", "GameOverPanel/ReturnButton/Text", "回到標題", "回到标题"},
    {"OverlayCanvas", "GameClearPanel/Title", "劍心初成", "剑心初成"},
    {"OverlayCanvas", "GameClearPanel/ReturnButton/Text", "回到標題", "回到标题"},
    {"SettingsCanvas", "SavePanel/Frame/CloseButton/Text", "關閉", "关闭"},
    {"SettingsCanvas", "SavePanel/ConfirmShade/Confirm/YesButton/Text", "確定", "确定"},
    {"SettingsCanvas", "SavePanel/ConfirmShade/Confirm/NoButton/Text", "取消", "取消"},
    {"SettingsCanvas", "SavePanel/Frame/SaveFailed", "存檔失敗（無法寫入），原有存檔未變動",
     "存档失败（无法写入），原有存档未变动"},
    {"SettingsCanvas", "SavePanel/Frame/LoadFailed", "讀檔失敗（存檔無法使用），目前進度未變動",
     "读档失败（存档无法使用），当前进度未变动"},
    {"SettingsCanvas", "SavePanel/Frame/DamagedSlot", "這個存檔已損壞，無法讀取", "这个存档已损坏，无法读取"},
    {"SettingsCanvas", "SettingsPanel/Panel/SaveFailed", "設定儲存失敗（無法寫入），關閉遊戲後改動不會保留",
     "设置保存失败（无法写入），关闭游戏后改动不会保留"},
    // The panel's own title is the one text the save store's panel writes itself, in one form.
    {"SettingsCanvas", "SavePanel/Frame/Title", "存檔", "存檔"},
    {"SettingsCanvas", "SettingsPanel/Panel/Title", "設定", "设置"},
    {"PopupCanvas", "AchievementPopup/Heading", "成就解鎖", "成就解锁"},
};

const Text kTitleTexts[] = {
    {"PanelCanvas", "AchievementPanel/Frame/Title", "成就", "成就"},
    {"PanelCanvas", "AchievementPanel/Frame/CloseButton/Text", "關閉", "关闭"},
    {"TitleCanvas", "Menu/MenuButton#0/Text", "新的遊戲", "新的游戏"},
};

Transform* Child(Transform* parent, const std::string& step) {
    size_t hash = step.find('#');
    std::string name = step.substr(0, hash);
    int wanted = hash == std::string::npos ? 0 : std::stoi(step.substr(hash + 1));
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        if (child->gameObject()->name() == name && wanted-- == 0) return child;
    }
    return nullptr;
}

Label* Find(const Text& t) {
    Transform* at = nullptr;
    for (Canvas* c : FindObjectsOfType<Canvas>(true)) {
        if (c->gameObject()->name() == t.canvas) at = c->transform();
    }
    std::string path = t.path;
    for (size_t start = 0; at && start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        at = Child(at, path.substr(start, end - start));
        start = end + 1;
    }
    return at ? at->gameObject()->GetComponent<Label>() : nullptr;
}

template <size_t N>
void ExpectTexts(const Text (&texts)[N], bool traditional) {
    for (const Text& t : texts) {
        Label* label = Find(t);
        ASSERT_NE(label, nullptr) << t.canvas << "/" << t.path;
        EXPECT_EQ(label->text(), traditional ? t.tc : t.cn) << t.canvas << "/" << t.path;
    }
}

SettingPanel* Settings() {
    std::vector<SettingPanel*> panels = FindObjectsOfType<SettingPanel>(true);
    return panels.empty() ? nullptr : panels.front();
}

class InterfaceLanguageTest : public ::testing::Test {
protected:
    InterfaceLanguageTest() {
        SettingPanel::ResetForTest();
        EXPECT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"), R"({"language": "cn"})"));
        RegisterScenes(game.engine());
    }
    ~InterfaceLanguageTest() override { SettingPanel::ResetForTest(); }
    HeadlessGame game;
};
}  // namespace

// Simplified from the settings file shows on every panel as it opens; switching to
// Traditional changes every one at once, the closed ones included.
TEST_F(InterfaceLanguageTest, DialogueScenePanelsFollowTheLanguage) {
    game.engine().Boot(DialogueScene::kBuildIndex);
    game.Step(3);
    auto* story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    story->OpenRightClickMenu();
    story->OpenDialogueLog();
    story->gameoverPanel->SetActive(true);
    story->gameclearPanel->SetActive(true);
    ASSERT_NE(Settings(), nullptr);
    Settings()->gameObject()->SetActive(true);
    game.Step(2);
    // The save panel's question box opens only over a used row; shown here to read its buttons.
    story->savePanelUI->OpenSaveMode();
    story->savePanelUI->confirmPanel->SetActive(true);
    game.Step(2);
    ExpectTexts(kDialogueTexts, false);

    story->savePanelUI->ClosePanel();
    story->CloseDialogueLog();
    story->OpenRightClickMenu();
    Settings()->SetLanguageTC();
    Settings()->gameObject()->SetActive(false);
    story->gameoverPanel->SetActive(false);
    story->gameclearPanel->SetActive(false);
    ExpectTexts(kDialogueTexts, true);
}

// A panel never opened before the switch shows the new language when it first opens.
TEST_F(InterfaceLanguageTest, TitleAchievementListTakesTheLanguageWhenFirstOpened) {
    game.engine().Boot(0);
    game.Step(3);
    ASSERT_NE(Settings(), nullptr);
    Settings()->SetLanguageTC();
    Settings()->SetLanguageCN();
    FindObjectsOfType<AchievementPanelUI>(true).front()->Open();
    game.Step(2);
    ExpectTexts(kTitleTexts, false);
}

// One word for one thing on every screen: the settings are 設定 in Traditional and 设置 in
// Simplified, a skill book is a 秘籍, in every interface table.
TEST(InterfaceWords, EveryTableNamesOneThingWithOneWord) {
    const std::filesystem::path folder = std::filesystem::path(Resources::root()) / "text" / "ui";
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string text;
        const std::string name = "ui/" + entry.path().filename().string();
        ASSERT_TRUE(Resources::LoadText("text/" + name, text)) << name;
        ++tables;
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            const size_t a = line.find(','), b = line.find(',', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            const std::string cn = line.substr(a + 1, b - a - 1), tc = line.substr(b + 1);
            EXPECT_EQ(cn.find("设定"), std::string::npos) << name << ":" << number << " " << line;
            EXPECT_EQ(tc.find("設置"), std::string::npos) << name << ":" << number << " " << line;
            EXPECT_EQ(line.find("秘笈"), std::string::npos) << name << ":" << number << " " << line;
        }
    }
    EXPECT_EQ(tables, 8);
}

// The player's name in battle is the name of the interface language the battle starts in.
TEST(InterfaceWords, BattleShowsThePlayersNameInTheLanguage) {
    for (const char* language : {"tc", "cn"}) {
        SettingPanel::ResetForTest();
        HeadlessGame game;
        ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"),
                                        std::string(R"({"language": ")") + language + "\"}"));
        RegisterScenes(game.engine());
        game.engine().Boot(0);
        game.Step(2);
        FindObjectOfType<playerdata_>()->battle_id = "tournament";
        SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
        game.Step(5);
        battlemag* battle = FindObjectOfType<battlemag>();
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->player->name_TMP->text(), std::string(language) == "tc" ? "林遠" : "林远");
    }
    SettingPanel::ResetForTest();
}
