// The stat panel: the five attributes and the derived values, rounded halves to even, with
// their floors and caps, refreshed at each opening; and the same numbers in the battle.
#include <gtest/gtest.h>

#include "Script/UI/PlayerStatPanel.h"
#include "platform/core/Find.h"
#include "scenes/ScreenTexts.h"
#include "scenes/StatPanel.h"
#include "tests/game/BattleTestScene.h"
#include "tests/game/PlayerScreensFixture.h"

using namespace engine;

namespace {
struct Attributes {
    float 體魄, 神識, 勁道, 氣脈, 悟性;
    void WriteTo(playerdata_& r) const {
        r.體魄 = 體魄;
        r.神識 = 神識;
        r.勁道 = 勁道;
        r.氣脈 = 氣脈;
        r.悟性 = 悟性;
    }
};

class StatPanelTest : public PlayerScreensFixture {
protected:
    void SetUp() override {
        Build([this](Transform* canvas) {
            ScreenTexts texts = ScreenTexts::On(canvas->gameObject());
            root = StatPanel::Build(canvas, texts);
        });
        panel = root->GetComponent<PlayerStatPanel>();
    }
    void Show() {
        root->SetActive(false);
        root->SetActive(true);
    }
    std::vector<std::string> Combat() const {
        return {panel->tmp_maxHP->text(),    panel->tmp_maxMP->text(),  panel->tmp_attack->text(),
                panel->tmp_critRate->text(), panel->tmp_restHP->text(), panel->tmp_restMP->text()};
    }
    GameObject* root = nullptr;
    PlayerStatPanel* panel = nullptr;
};
}  // namespace

TEST_F(StatPanelTest, DerivedValuesRoundHalvesToEvenAndKeepTheirBounds) {
    struct Case {
        Attributes a;
        std::vector<std::string> shown;  // maxHP, maxMP, attack, crit, rest HP, rest MP
    };
    const Case cases[] = {
        {{10, 8, 4, 3, 2}, {"100", "64", "6~12", "1%", "2", "1"}},           // the starting values
        {{10, 8, 4, 3, 60}, {"100", "64", "6~12", "30%", "60", "38"}},       // at the cap
        {{10, 8, 4, 3, 61}, {"100", "64", "6~12", "30%", "61", "39"}},       // past it
        {{10, 8, 4, 7, 3}, {"100", "64", "12~12", "1.5%", "3", "2"}},        // minimum above the maximum
        {{10, 8, 2.5f, 0, 2}, {"100", "64", "0~8", "1%", "2", "1"}},         // R(7.5) = 8
        {{10, 8, 3.5f, 0, 2}, {"100", "64", "0~10", "1%", "2", "1"}},        // R(10.5) = 10
        {{0, 0, 0, 0, 0}, {"1", "0", "0~1", "0%", "1", "1"}},                // every floor
        {{12.5f, 6.25f, 4, 3, 5}, {"125", "50", "6~12", "2.5%", "6", "2"}},  // R(6.25) = 6, R(2.5) = 2
    };
    for (const Case& c : cases) {
        c.a.WriteTo(*record);
        Show();
        EXPECT_EQ(Combat(), c.shown) << c.a.體魄 << " " << c.a.神識 << " " << c.a.勁道 << " " << c.a.氣脈
                                     << " " << c.a.悟性;
    }
}

TEST_F(StatPanelTest, AttributesShowRoundedAndOnlyAtTheNextOpening) {
    Attributes{10.5f, 11.5f, 4, 3, 2}.WriteTo(*record);
    Show();
    EXPECT_EQ(panel->tmp_體魄->text(), "10");
    EXPECT_EQ(panel->tmp_神識->text(), "12");
    record->勁道 = 9;  // trained while the panel stands open
    game.Step();
    EXPECT_EQ(panel->tmp_勁道->text(), "4");
    Show();
    EXPECT_EQ(panel->tmp_勁道->text(), "9");
}

TEST_F(StatPanelTest, WithoutARecordTheLabelsKeepTheirTextsAndAnUnwiredLabelIsSkipped) {
    Show();
    panel->tmp_attack = nullptr;
    panel->tmp_maxMP->setText("old");
    record->神識 = 20;
    record->體魄 = 3;
    Show();
    EXPECT_EQ(panel->tmp_maxMP->text(), "160");
    EXPECT_EQ(panel->tmp_maxHP->text(), "30");
    Destroy(record->gameObject());
    game.Step();
    ASSERT_EQ(playerdata_::instance, nullptr);
    panel->tmp_maxHP->setText("kept");
    Show();
    EXPECT_EQ(panel->tmp_maxHP->text(), "kept");
}

// The panel previews the battle: the same maximum HP and MP, attack range, critical chance and
// rest amounts, for attributes that hit the rounding and the bounds.
TEST(StatPanelAgreement, TheBattleComputesWhatThePanelShows) {
    const Attributes sets[] = {
        {10, 8, 4, 3, 2}, {12.5f, 6.25f, 2.5f, 7, 61}, {0, 0, 0, 0, 0}, {3.5f, 1.5f, 3.5f, 1, 15}};
    for (const Attributes& a : sets) {
        battletest::BattleScene scene;
        battletest::BattleScene::Options o;
        o.configure = [&a](battletest::BattleScene& s) { a.WriteTo(*s.record); };
        scene.Start(o);
        const PlayerStatPanel::Figures f = PlayerStatPanel().Compute(*scene.record);
        EXPECT_EQ(scene.player->maxHP, f.stats.maxHP);
        EXPECT_EQ(scene.player->maxMp, f.stats.maxMp);
        EXPECT_EQ(scene.player->basic_min_attack, f.stats.basic_min_attack);
        EXPECT_EQ(scene.player->basic_max_attack, f.stats.basic_max_attack);
        EXPECT_FLOAT_EQ(scene.battle->GetCritRate() * 100, f.critPercent);
        scene.battle->player_click_rest();
        scene.game.StepSeconds(0.3f);
        const std::vector<std::pair<bool, int>> rest = {{false, f.restHP}, {true, f.restMP}};
        EXPECT_EQ(scene.shown->healNumbers, rest);
    }
}
