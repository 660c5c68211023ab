// The window's size on first start: the largest listed resolution that fits the display, so that
// a windowed game on a small screen is not larger than the screen. A chosen one is kept.
#include <gtest/gtest.h>

#include "Script/SettingPanel.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Files.h"

using namespace engine;

namespace {
struct WindowSize : ::testing::Test {
    WindowSize() { SettingPanel::ResetForTest(); }
    ~WindowSize() override { SettingPanel::ResetForTest(); }
    HeadlessGame game;
};
}  // namespace

TEST_F(WindowSize, WithoutASettingsFileTheLargestThatFitsTheDisplay) {
    struct Case {
        Vector2Int display;
        int index;
    };
    const Case cases[] = {
        {{0, 0}, 2},        // not known: the usual default
        {{3840, 2100}, 2},  // a large display
        {{1920, 1040}, 1},  // 1080 lines less a task bar
        {{1600, 900}, 1},   // exactly
        {{1366, 728}, 0},   // a small laptop
        {{1024, 600}, 0},   // smaller than every listed one: the smallest, scaled by the host
    };
    for (const Case& c : cases) {
        SettingPanel::ResetForTest();
        game.host().SetDisplaySize(c.display);
        EXPECT_EQ(SettingPanel::ResolutionIndex(), c.index) << c.display.x << "×" << c.display.y;
    }
}

TEST_F(WindowSize, AChosenResolutionIsKeptEvenWhenItDoesNotFit) {
    ASSERT_TRUE(Files::WriteAllText(Files::DataPath("game_settings.json"),
                                    R"({"fullscreen": false, "resolutionIndex": 2})"));
    game.host().SetDisplaySize({1280, 700});
    EXPECT_EQ(SettingPanel::ResolutionIndex(), 2);
    EXPECT_FALSE(SettingPanel::IsFullscreen());
}
