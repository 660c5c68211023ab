// The exploration scene as built for the game: scene start, free rounds, timeline events,
// places, training, and the returns from the dialogue canvas.
#include "tests/game/ExplorationSceneFixture.h"

using namespace engine;

TEST_F(ExplorationSceneFixture, Smoke) {
    Enter(0);
    for (const LogLine& line : game.logs().lines())
        if (line.level != LogLevel::Info) std::cout << line.text << "\n";
    EXPECT_TRUE(FreeRoundShown());
    EXPECT_EQ(rounds()->TotalRounds(), 30);
    EXPECT_EQ(rounds()->timelineUGUI->text(), "第一日・晨");
    for (auto* p : OpenPlaces()) std::cout << p->placeName << "\n";
    ExpectNoErrors();
}
