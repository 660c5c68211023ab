// The battle scene's command panel through the headless host: which buttons are usable, the dice
// label with its highlight, the skill buttons' cost texts, the tooltips in both languages,
// tap-to-confirm by injected taps, and the book switch as a player goes through it.
#include "Script/battle/ui/DiceSelectSlot.h"
#include "Script/battle/ui/panel_skills_slot.h"
#include "Script/TutorialOverlay.h"
#include "Script/battle/ui/BattleStage.h"
#include "Script/battle/ui/bufftips_slot.h"
#include "Script/battle/ui/buffmanager.h"
#include "platform/app/Screen.h"
#include "platform/io/Files.h"
#include "tests/game/BattleSceneFixture.h"
#include "tests/game/ScreenBounds.h"
#include "tests/game/TouchInput.h"

using namespace engine;

namespace {
constexpr DieFace J = DieFace::JIN, Q = DieFace::QI, D = DieFace::DING, B = DieFace::BIAN;
const std::string kLit = "<color=#33FF66>";
}  // namespace

class BattleCommandPanel : public BattleSceneFixture {
protected:
    battlemag_button* Skill(int i) const {
        return Button(static_cast<buttonstate>(static_cast<int>(buttonstate::技能_1) + i));
    }
    std::string DiceLabel() const { return battle()->剩餘DiceTMP->text(); }
    // A finger's tap on an element, with no hover before it.
    void Touch(const Component* element) { touch::Tap(game, Centre(element->transform())); }
    static Color RowImage(const panel_skills_slot* row) {
        return row->gameObject()->GetComponent<Image>()->color;
    }
};

TEST_F(BattleCommandPanel, UsabilityFollowsFacesMpConditionsAndTheOncePerTurnMarks) {
    StartBattle("tournament", {"i0101", "i0102"});
    battlemag& b = *battle();
    struct Case {
        const char* name;
        std::vector<DieFace> pool;
        int mp;
        std::vector<bool> skills;  // 直拳 勁, 連環拳 勁氣 3MP, 調息 定 2MP, 轉勁 全
    };
    const Case cases[] = {
        {"all faces there", {J, Q, D}, 64, {true, true, true, true}},
        {"勁 勁 定 lacks 氣", {J, J, D}, 64, {true, false, true, true}},
        {"MP below the cost", {J, Q, D}, 2, {true, false, true, true}},
        {"no MP at all", {J, Q, D}, 0, {true, false, false, true}},
        {"one die: 全 takes any face", {B}, 64, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        b.player->curMp = c.mp;
        SetPool(c.pool);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Skill(i)->canuse, c.skills[i]) << c.name << " skill " << i;
            const Color grey{0.19215687f, 0.19215687f, 0.19215687f, 1};
            EXPECT_EQ(Skill(i)->myimage->color == Color::white(), c.skills[i]) << c.name;
            EXPECT_EQ(Skill(i)->shadow->activeSelf(), !c.skills[i]) << c.name;
            if (!c.skills[i]) {
                EXPECT_TRUE(Skill(i)->myimage->color == grey) << c.name;
            }
        }
    }
    // The switch: usable with two owned books, not with one or once used; rest once per turn.
    battlemag_button* sw = Button(buttonstate::切換武功);
    battlemag_button* rest = Button(buttonstate::休息);
    SetPool({J, Q});
    EXPECT_TRUE(sw->canuse);
    EXPECT_TRUE(rest->canuse);
    b.hasSwitchedThisTurn = true;
    b.restbutton_clicked = true;
    SetPool({J, Q});
    EXPECT_FALSE(sw->canuse);
    EXPECT_TRUE(sw->myimage->color == b.aphla_half_color) << "a switch used this turn looks greyed";
    EXPECT_FALSE(rest->canuse);
    EXPECT_TRUE(rest->myimage->color == b.aphla_half_color);
    b.hasSwitchedThisTurn = b.restbutton_clicked = false;
    record()->i0101.clear();
    SetPool({J, Q});
    EXPECT_FALSE(sw->canuse) << "one owned book";
    EXPECT_TRUE(sw->myimage->color == b.aphla_half_color);
}

TEST_F(BattleCommandPanel, AConditionalSkillStaysGreyUntilItsConditionHolds) {
    StartBattle("tournament", {"i0101", "i0102"});
    record()->player秘籍 = "i0101";
    battle()->current裝備秘笈ID = battle()->player裝備秘笈ID = "i0101";
    battle()->loadPlayerSkillsFromBook();
    battle()->checkbutton();
    battle()->player->curMp = 64;
    SetPool({J, J, D});
    battlemag_button* breaker = Skill(3);  // 破勢拳: 勁勁, 5 MP, only on a broken-down enemy
    EXPECT_FALSE(breaker->canuse);
    breaker->ShowPreview();
    EXPECT_NE(battle()->提示威力->text().find("<color=#FF4444>條件："), std::string::npos)
        << battle()->提示威力->text();
    battle()->enemy->isBreakdown = true;
    SetPool({J, J, D});
    EXPECT_TRUE(breaker->canuse);
    breaker->ShowPreview();
    EXPECT_NE(battle()->提示威力->text().find("<color=#00FF00>條件："), std::string::npos);
}

TEST_F(BattleCommandPanel, CostTextsAndTheDiceHighlightOfAPreview) {
    StartBattle();
    EXPECT_EQ(Skill(1)->consumeTMP->text(), "<color=#84C1FF>3</color>內力/<color=#E1E100>勁氣</color>");
    EXPECT_EQ(Skill(0)->powerTMP->text(), "強度1");
    SetPool({J, Q, D});
    EXPECT_EQ(DiceLabel(), "勁氣定 (3)");
    Skill(1)->ShowPreview();
    EXPECT_EQ(DiceLabel(), kLit + "勁</color>" + kLit + "氣</color>定 (3)");
    Skill(1)->HidePreview();
    EXPECT_EQ(DiceLabel(), "勁氣定 (3)");
    // An unusable button previews without lighting any die.
    SetPool({J, J, D});
    Skill(1)->ShowPreview();
    EXPECT_EQ(DiceLabel(), "勁勁定 (3)");
    // 全 takes a die from the end of the pool.
    SetPool({J, Q, D});
    Skill(3)->ShowPreview();
    EXPECT_EQ(DiceLabel(), "勁氣" + kLit + "定</color> (3)");

    SetLanguage("cn");
    battle()->checkbutton();
    EXPECT_EQ(Skill(1)->consumeTMP->text(), "<color=#84C1FF>3</color>內力/<color=#E1E100>劲气</color>");
    SetPool({J, Q, D});
    EXPECT_EQ(DiceLabel(), "劲气定 (3)");
}

TEST_F(BattleCommandPanel, TooltipTextsInBothLanguages) {
    StartBattle();
    battlemag& b = *battle();
    skill probe;
    probe.skillid = "probe";
    probe.skillname_tc = "試招";
    probe.skillname_cn = "试招";
    probe.skilldescription_tc = "一記試探。";
    probe.skilldescription_cn = "一记试探。";
    probe.skill_power = 1.2f;
    probe.skillStatType = StatType::勁道;
    probe.statBonusRate = 0.05f;
    probe.diceCostFaces = {J};
    b.skills[0] = probe;
    record()->勁道 = 4;
    record()->悟性 = 2;
    b.player->maxHP = 100;
    b.player->maxMp = 20;
    struct Lang {
        const char* code;
        std::string name, stat, restBody, switchName, switchBody;
    };
    const Lang langs[] = {
        {"tc", "<試招>", "【勁道 4】+20.0% (5.0%/點)\n一記試探。",
         "作廢所有骰子，依悟性(2)回復生命+2 內力+1，移除1層負面狀態，立刻結束回合。", "<切換武功>",
         "消耗1顆骰子更換當前武功，每回合僅能切換一次。"},
        {"cn", "<试招>", "【劲道 4】+20.0% (5.0%/點)\n一记试探。",
         "作废所有骰子，依悟性(2)回复生命+2 内力+1，移除1层负面状态，立刻结束回合。", "<切换武功>",
         "消耗1颗骰子更换当前武功，每回合仅能切换一次。"},
    };
    for (const Lang& l : langs) {
        SetLanguage(l.code);
        b.call指令(Skill(0), Skill(0)->myimage.get(), nullptr, "probe", true, true);
        EXPECT_TRUE(b.tipspanel->activeSelf());
        EXPECT_EQ(b.提示名稱->text(), l.name);
        EXPECT_EQ(b.提示威力->text(), "威力 1.44 (1.2+0.24)");
        EXPECT_EQ(b.提示內容->text(), l.stat);
        EXPECT_TRUE(Skill(0)->myimage->color == (Color{0.54509807f, 1, 0, 1}));
        Button(buttonstate::休息)->ShowPreview();
        EXPECT_EQ(b.提示名稱->text(), "<休息>");
        EXPECT_EQ(b.提示內容->text(), l.restBody);
        EXPECT_EQ(b.提示威力->text(), "");
        b.call基礎指令(buttonstate::切換武功, nullptr, nullptr, false, true, true);
        EXPECT_EQ(b.提示名稱->text(), l.switchName);
        EXPECT_EQ(b.提示內容->text(), l.switchBody);
        EXPECT_EQ(b.GetStatName(StatType::神識), std::string(l.code) == "cn" ? "神识" : "神識");
    }
    // An id no skill has leaves title and body empty and keeps the power line.
    b.call指令(Skill(0), nullptr, nullptr, "nothing", true, true);
    EXPECT_EQ(b.提示名稱->text(), "");
    EXPECT_EQ(b.提示內容->text(), "");
    EXPECT_EQ(b.GetStatName(StatType::None), "");
}

TEST_F(BattleCommandPanel, TapToConfirmByTaps) {
    StartBattle();
    SetPool({J, Q, D});
    battlemag_button* first = Skill(0);
    battlemag_button* second = Skill(1);
    GameObject* confirm = ConfirmButton();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->activeSelf());

    Tap(first);
    EXPECT_TRUE(BattleSkillConfirmController::instance->IsSelected(first));
    EXPECT_TRUE(confirm->activeSelf());
    EXPECT_TRUE(battle()->tipspanel->activeSelf());
    Tap(first);  // the second tap on the same button cancels
    EXPECT_EQ(BattleSkillConfirmController::instance->selected.get(), nullptr);
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_EQ(battle()->player->dicePool.size(), 3u) << "a selection alone spends nothing";

    Tap(first);
    Tap(second);  // moves the selection
    EXPECT_TRUE(BattleSkillConfirmController::instance->IsSelected(second));
    SetPool({J, J, D});
    Tap(second);  // cancel, then select the now unusable button
    Tap(second);
    EXPECT_TRUE(BattleSkillConfirmController::instance->IsSelected(second));
    EXPECT_FALSE(confirm->activeSelf()) << "an unusable selection shows no confirm";

    Tap(first);
    Tap(confirm->GetComponent<Image>());
    EXPECT_EQ(BattleSkillConfirmController::instance->selected.get(), nullptr);
    EXPECT_EQ(battle()->player->dicePool.size(), 2u) << "直拳 took its 勁";

    // The enemy's turn takes the selection and the confirm button away.
    ASSERT_TRUE(WaitForPlayerTurn());
    SetPool({J, Q, D});
    Tap(first);
    EXPECT_TRUE(confirm->activeSelf());
    battle()->currentPhase = BattlePhase::EnemyTurn;
    game.Step();
    EXPECT_EQ(BattleSkillConfirmController::instance->selected.get(), nullptr);
    EXPECT_FALSE(confirm->activeSelf());
    Tap(first);  // taps outside the player's turn do nothing
    EXPECT_EQ(BattleSkillConfirmController::instance->selected.get(), nullptr);
    battle()->currentPhase = BattlePhase::PlayerTurn;
}

TEST_F(BattleCommandPanel, BookSwitchPaidWithOneDie) {
    StartBattle("tournament", {"i0101", "i0102"});
    battlemag& b = *battle();
    SetPool({J, Q, D, B});
    for (skill_& s : b.enemy->enemy_skill_list) s.currentCD = 0;

    Tap(Button(buttonstate::切換武功));
    ASSERT_TRUE(b.switchskillpanel->activeSelf());
    // Two owned book rows, none marked: the default book is equipped.
    EXPECT_TRUE(b.秘笈button[0]->gameObject()->activeSelf());
    EXPECT_TRUE(b.秘笈button[1]->gameObject()->activeSelf());
    EXPECT_FALSE(b.秘笈button[2]->gameObject()->activeSelf());
    EXPECT_EQ(b.秘笈button[0]->contentTMP->text(), "松風拳譜");
    Tap(b.秘笈button[1].get());  // preview 青霞劍法
    EXPECT_EQ(b.current裝備秘笈ID, "i0102");
    EXPECT_EQ(b.招式button[0]->contentTMP->text(), "青霞一劍");
    EXPECT_EQ(b.skills[0].skillid, "s_0001") << "the buttons keep the equipped book's skills";

    // A skill row opens its tooltip; a second tap closes it and keeps the texts.
    Tap(b.招式button[1].get());
    EXPECT_EQ(b.skillNameTMP->text(), "流雲劍");
    EXPECT_EQ(b.skillCostTMP->text(), "4 內力 + <勁|氣> ");
    EXPECT_NE(DiceLabel().find(kLit), std::string::npos);
    Tap(b.招式button[1].get());
    EXPECT_EQ(DiceLabel(), "勁氣定變 (4)");
    EXPECT_EQ(b.skillNameTMP->text(), "流雲劍");

    // Cancel returns the preview to the equipped book.
    b.cancelSwitchSkillPanel();
    EXPECT_EQ(b.current裝備秘笈ID, "i0000");
    Tap(Button(buttonstate::切換武功));
    Tap(b.秘笈button[1].get());
    b.submitSwitchSkillPanel();
    ASSERT_TRUE(b.diceSelectPanel->activeSelf());
    EXPECT_FALSE(b.switchskillpanel->activeSelf());
    game.Step();
    std::vector<DiceSelectSlot*> slots;
    for (int i = 0; i < b.diceSelectParent->childCount(); ++i)
        slots.push_back(b.diceSelectParent->GetChild(i)->gameObject()->GetComponent<DiceSelectSlot>());
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[3]->faceTMP->text(), "變");
    EXPECT_FALSE(b.diceSelectSummitButton->interactable());
    b.confirmDiceSelect();  // no die picked: only logs
    EXPECT_TRUE(Logged("請先選擇要消除的骰子"));
    Tap(slots[3]);
    EXPECT_TRUE(slots[3]->isSelected);
    EXPECT_TRUE(b.diceSelectSummitButton->interactable());
    Tap(b.diceSelectSummitButton.get());

    EXPECT_FALSE(b.diceSelectPanel->activeSelf());
    EXPECT_EQ(b.player->dicePool, (std::vector<DieFace>{J, Q, D}));
    EXPECT_EQ(record()->player秘籍, "i0102");
    EXPECT_EQ(b.player裝備秘笈ID, "i0102");
    EXPECT_EQ(b.skills[0].skillid, "s_0201");
    EXPECT_EQ(Skill(0)->skillnameTMP->text(), "青霞一劍");
    for (const skill_& s : b.enemy->enemy_skill_list) EXPECT_EQ(s.currentCD, s.cdtime) << s.skillname;
    EXPECT_TRUE(b.hasSwitchedThisTurn);
    EXPECT_FALSE(Button(buttonstate::切換武功)->canuse);
    b.submitSwitchSkillPanel();  // once per turn
    EXPECT_TRUE(Logged("本回合已切換過武功"));
    EXPECT_FALSE(b.diceSelectPanel->activeSelf());
    ExpectNoErrors();
}

// Mended: the switch is a payment of this turn's dice, so it cannot open outside the turn or
// with no die, and a turn that ends under the open panel closes it and puts the equipped book
// back, so the next pool's passive die follows the book really equipped.
TEST_F(BattleCommandPanel, ATurnThatEndsUnderTheSwitchPanelClosesItAndKeepsTheEquippedBook) {
    StartBattle("tournament", {"i0101", "i0102"});
    battlemag& b = *battle();
    SetPool({J, Q});
    Tap(Button(buttonstate::切換武功));
    Tap(b.秘笈button[0].get());  // preview 松風拳譜 (its passive die is another)
    ASSERT_EQ(b.current裝備秘笈ID, "i0101");
    b.player_endTurn();  // the turn ends (a hit sequence ending it, the pool spent)
    game.Step(2);
    EXPECT_FALSE(b.switchskillpanel->activeSelf());
    EXPECT_EQ(b.current裝備秘笈ID, "i0000");
    ASSERT_TRUE(WaitForPlayerTurn());
    const DieFace passive = b.skillLibrary->GetBookById("i0000")->passiveDie;
    EXPECT_EQ(b.player->dicePool.back(), passive);

    // Outside the turn, and with the pool spent, the panel does not open.
    b.currentPhase = BattlePhase::EnemyTurn;
    b.callSwitchskillPanel();
    EXPECT_FALSE(b.switchskillpanel->activeSelf());
    b.currentPhase = BattlePhase::PlayerTurn;
    b.player->dicePool.clear();
    b.callSwitchskillPanel();
    EXPECT_FALSE(b.switchskillpanel->activeSelf());
    EXPECT_TRUE(Logged("骰子不足，無法切換武功"));
}

// Taps and long presses by touch alone, as on a phone: select, move, cancel and confirm.
TEST_F(BattleCommandPanel, TapToConfirmByTouch) {
    StartBattle();
    SetPool({J, Q, D});
    GameObject* confirm = ConfirmButton();
    Touch(Skill(1));
    EXPECT_TRUE(BattleSkillConfirmController::instance->IsSelected(Skill(1)));
    EXPECT_TRUE(confirm->activeSelf());
    EXPECT_EQ(DiceLabel(), kLit + "勁</color>" + kLit + "氣</color>定 (3)");
    Touch(Skill(1));
    EXPECT_FALSE(confirm->activeSelf());
    Touch(Skill(0));
    Touch(confirm->GetComponent<Image>());
    EXPECT_EQ(battle()->player->dicePool.size(), 2u) << "直拳 took its 勁";
    ASSERT_TRUE(WaitForPlayerTurn());
    Touch(Button(buttonstate::休息));
    Touch(ConfirmButton()->GetComponent<Image>());
    EXPECT_TRUE(battle()->restbutton_clicked) << "the rest was confirmed by touch";
}

// Mended: a greyed switch refuses, and the book already equipped cannot be bought again (a die
// paid for it only reset every enemy cooldown). Driven by touch.
TEST_F(BattleCommandPanel, AGreyedSwitchAndTheEquippedBookAreRefused) {
    StartBattle("tournament", {"i0101"});
    battlemag& b = *battle();
    SetPool({J, Q, D});
    ASSERT_FALSE(Button(buttonstate::切換武功)->canuse) << "one owned book";
    Touch(Button(buttonstate::切換武功));
    EXPECT_FALSE(b.switchskillpanel->activeSelf());
    EXPECT_TRUE(Logged("現在無法切換武功"));

    record()->i0102 = "1";
    record()->player秘籍 = "i0101";
    b.current裝備秘笈ID = b.player裝備秘笈ID = "i0101";
    SetPool({J, Q, D});
    for (skill_& s : b.enemy->enemy_skill_list) s.currentCD = 0;
    Touch(Button(buttonstate::切換武功));
    ASSERT_TRUE(b.switchskillpanel->activeSelf());
    EXPECT_FALSE(b.switchSubmitButton->interactable()) << "the equipped book is the previewed one";
    b.submitSwitchSkillPanel();
    EXPECT_TRUE(Logged("已裝備此秘笈，無需切換"));
    EXPECT_FALSE(b.diceSelectPanel->activeSelf());
    // Even with the dice panel reached (the preview moved back under it), nothing is paid.
    Touch(b.秘笈button[1].get());
    EXPECT_TRUE(b.switchSubmitButton->interactable());
    Touch(b.switchSubmitButton.get());
    ASSERT_TRUE(b.diceSelectPanel->activeSelf());
    game.Step();
    Touch(b.diceSelectParent->GetChild(0));
    b.current裝備秘笈ID = "i0101";
    Touch(b.diceSelectSummitButton.get());
    EXPECT_EQ(b.player->dicePool.size(), 3u);
    EXPECT_FALSE(b.hasSwitchedThisTurn);
    for (const skill_& s : b.enemy->enemy_skill_list) EXPECT_EQ(s.currentCD, 0) << s.skillname;
    EXPECT_EQ(b.player裝備秘笈ID, "i0101");
    ExpectNoErrors();
}

// Mended: the previewed book's row is marked apart from the equipped one, and the first tap on
// a skill row after previewing another book shows that skill (it closed a tooltip that the
// preview had already cleared).
TEST_F(BattleCommandPanel, PreviewingABookMarksItsRowAndItsSkillRowsAnswerTheFirstTap) {
    record()->player秘籍 = "i0101";
    StartBattle("tournament", {"i0101", "i0102"});
    battlemag& b = *battle();
    SetPool({J, Q, D, B});
    Touch(Button(buttonstate::切換武功));
    ASSERT_TRUE(b.switchskillpanel->activeSelf());
    const Color equipped{1, 0.9f, 0.6f, 1}, previewed{0.55f, 0.8f, 1, 1};
    EXPECT_EQ(RowImage(b.秘笈button[0].get()), equipped);
    EXPECT_EQ(RowImage(b.秘笈button[1].get()), Color::white());
    Touch(b.招式button[0].get());
    ASSERT_FALSE(b.skillNameTMP->text().empty());
    Touch(b.秘笈button[1].get());
    EXPECT_EQ(RowImage(b.秘笈button[0].get()), equipped);
    EXPECT_EQ(RowImage(b.秘笈button[1].get()), previewed);
    EXPECT_EQ(b.skillNameTMP->text(), "");
    Touch(b.招式button[0].get());
    EXPECT_EQ(b.skillNameTMP->text(), "青霞一劍");
    Touch(b.招式button[0].get());  // a second tap closes it, as before
    EXPECT_EQ(DiceLabel(), "勁氣定變 (4)");
    b.cancelSwitchSkillPanel();
    Touch(Button(buttonstate::切換武功));
    EXPECT_EQ(RowImage(b.秘笈button[1].get()), Color::white())
        << "the preview went back to the equipped book";
}

// Mended: buttons past the book's skills had costs left from an earlier book (or none) and
// confirmed a free count-based attack; an equipped id that names no book left all four so.
TEST_F(BattleCommandPanel, ButtonsWithoutASkillAreHiddenAndAMissingBookFallsBackToTheDefault) {
    record()->player秘籍 = "i9999";
    StartBattle();
    battlemag& b = *battle();
    EXPECT_TRUE(game.logs().Contains(LogLevel::Warning, "秘笈 i9999 不存在，改用預設秘笈 i0000"));
    EXPECT_EQ(b.player裝備秘笈ID, "i0000");
    EXPECT_EQ(b.skills.size(), 4u);
    EXPECT_EQ(record()->player秘籍, "i9999") << "the record keeps what it holds";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Skill(i)->gameObject()->activeSelf());

    b.skills.resize(2);  // a book of two skills
    b.checkbutton();
    SetPool({J, Q, D, B});
    for (int i : {2, 3}) {
        EXPECT_FALSE(Skill(i)->gameObject()->activeSelf()) << i;
        EXPECT_FALSE(Skill(i)->canuse) << i;
        Skill(i)->ExecuteSkill();
    }
    EXPECT_EQ(b.player->currentDice, 4) << "no free attack";
    EXPECT_FALSE(Logged("進行技能判定（舊版）"));
    ExpectNoErrors();
}

// One language rule for every battle text: exactly "tc" is Traditional, any other code (a
// hand-edited settings file) Simplified, dice faces included.
TEST_F(BattleCommandPanel, DiceFacesFollowTheSameLanguageRuleAsTheOtherTexts) {
    StartBattle();
    battlemag& b = *battle();
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"), R"({"language": "en"})"));
    SettingPanel::ResetForTest();
    ASSERT_EQ(SettingPanel::CurrentLanguage(), "en");
    EXPECT_EQ(battlemag::DieFaceToText(J), "劲");
    EXPECT_EQ(b.GetStatName(StatType::勁道), "劲道");
    b.call基礎指令(buttonstate::切換武功, nullptr, nullptr, false, true, true);
    EXPECT_EQ(b.提示名稱->text(), "<切换武功>");
}

// Mended: a buff's tip panel was centred on its icon, so the first buff's tip began off the left
// edge. At every listed window size, and in narrower ones, a long press by touch shows the whole
// tip on screen; the command tooltip, the talent tip and the switch's two panels stay on screen
// too.
TEST_F(BattleCommandPanel, TipsAndPanelsStayOnScreenAtEveryWindowSize) {
    StartBattle("tournament", {"i0101", "i0102"});
    battlemag& b = *battle();
    b.presentation->AddBuffIcon(true, "b_007", 2);
    b.presentation->AddBuffIcon(false, "b_007", 2);
    game.Step();
    for (Vector2Int size : screenbounds::kSizes) {
        Screen::SetResolution(size.x, size.y, WindowMode::Windowed);
        game.Step(2);
        for (Transform* strip : {b.buffUI->playerBuffParent.get(), b.buffUI->enemyBuffParent.get()}) {
            std::vector<bufftips_slot*> icons = buffmanager::Icons(strip);
            ASSERT_EQ(icons.size(), 1u);
            bufftips_slot* icon = icons[0];
            touch::Hold(game, Centre(icon->transform()), 0.6f, [&] {
                ASSERT_TRUE(icon->tipsPanel->activeSelf());
                screenbounds::ExpectOnScreen(icon->tipsPanel->transform(), size, "buff tip");
            });
            EXPECT_FALSE(icon->tipsPanel->activeSelf()) << "lifting the finger hides it";
        }
        SetPool({J, Q, D, B});
        Touch(Skill(0));
        game.Step(12);  // the tip's pop-in animation runs out
        screenbounds::ExpectOnScreen(b.tipspanel->transform(), size, "command tooltip");
        Touch(Skill(0));
        screenbounds::ExpectOnScreen(FindObjectOfType<BattleStage>()->talentTipPanel->transform(), size,
                                     "talent tip");
        Touch(Button(buttonstate::切換武功));
        game.Step();
        ASSERT_TRUE(b.switchskillpanel->activeSelf());
        screenbounds::ExpectOnScreen(b.switchskillpanel->transform()->Find("Frame"), size, "switch panel");
        Touch(b.秘笈button[1].get());
        b.submitSwitchSkillPanel();
        game.Step();
        screenbounds::ExpectOnScreen(b.diceSelectPanel->transform()->Find("Frame"), size, "dice panel");
        b.cancelDiceSelect();
        b.cancelSwitchSkillPanel();
    }
}

// Mended: the confirm step pointed at the confirm button, which shows only while a skill is
// selected, so its hole framed an empty box. Each step's hole frames something on screen, and
// the confirm step frames the skill row together with the place where confirm appears.
TEST_F(BattleCommandPanel, EachTutorialStepFramesWhatItExplains) {
    StartBattle();
    TutorialOverlay& t = *battle()->tutorialOverlay;
    ASSERT_EQ(t.holeTargets.size(), 5u);
    auto rectOf = [](const Transform* x) {
        Vector3 c[4];
        RectTransform::Of(x)->GetWorldCorners(c);
        return Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
               inner.yMax() <= outer.yMax();
    };
    for (size_t i = 0; i < t.holeTargets.size(); ++i) {
        ASSERT_TRUE(t.holeTargets[i]) << i;
        EXPECT_TRUE(t.holeTargets[i]->gameObject()->activeInHierarchy()) << "step " << i << " frames nothing";
    }
    const Rect confirmStep = rectOf(t.holeTargets[2].get());
    EXPECT_TRUE(inside(rectOf(ConfirmButton()->transform()), confirmStep));
    EXPECT_TRUE(inside(rectOf(Skill(0)->transform()->parent()), confirmStep));
}

// The enemy's talent icon explains itself on a long press by touch: held, the tip shows on
// screen with the talent's name; lifted, it goes.
TEST_F(BattleCommandPanel, ATalentTipOpensOnALongPressByTouch) {
    StartBattle("e_monk");
    Transform* strip = battle()->talentManager->enemyTalentParent.get();
    ASSERT_GT(strip->childCount(), 0);
    BattleStage* stage = FindObjectOfType<BattleStage>();
    const Vector2 at = Centre(strip->GetChild(0));
    touch::Down(game, at);
    game.StepSeconds(0.2f);
    EXPECT_FALSE(stage->talentTipPanel->activeSelf()) << "a short press is no long press";
    game.StepSeconds(0.4f);
    ASSERT_TRUE(stage->talentTipPanel->activeSelf());
    EXPECT_FALSE(stage->talentTipName->text().empty());
    screenbounds::ExpectOnScreen(stage->talentTipPanel->transform(), {1920, 1080}, "talent tip");
    touch::Up(game, at);
    EXPECT_FALSE(stage->talentTipPanel->activeSelf());
}
