// Screenshots of story text that a damaged script hands the line runner, through the real
// renderer. The pictures land in the build folder's screenshots/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SettingPanel.h"
#include "platform/core/Find.h"
#include "platform/io/Files.h"
#include "platform/io/Resources.h"
#include "platform/text/Label.h"
#include "scenes/DialogueScene.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/SdlTestDriver.h"

using namespace engine;

// A byte that is no UTF-8 in a prologue line: the line is typed to its end, the bad byte drawn
// as the replacement character, and the rest of the line as written.
TEST(StoryTextShots, LineWithAByteThatIsNoUtf8) {
    SettingPanel::ResetForTest();
    SdlTestDriver driver{1280, 720};
    RegisterScenes(driver.engine());
    const std::string shipped = Resources::root();
    const std::string pack = Files::DataPath("pack");
    std::filesystem::copy(shipped, pack, std::filesystem::copy_options::recursive);
    const std::string script = pack + "/text/story/prologue_tc.txt";
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(script, text));
    const std::string line = "老七：遠兒";
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + line.size(), "\xFF");
    ASSERT_TRUE(Files::WriteAllText(script, text));
    Resources::SetRoot(pack);

    driver.engine().Boot(DialogueScene::kBuildIndex);
    driver.host().SetResolution(1280, 720, WindowMode::Windowed);
    driver.Step(150);
    auto* story = FindObjectOfType<dialogue_system>();
    ASSERT_NE(story, nullptr);
    for (int i = 0; i < 40 && story->textComponent->text().find("這麼晚了") == std::string::npos; ++i) {
        driver.Click({400, 600});
        driver.Step(90);
    }
    driver.Step(120);
    EXPECT_EQ(story->textComponent->text(), "遠兒\xFF，這麼晚了，還不睡？");
    EXPECT_FALSE(driver.Shot("story_line_not_utf8").empty());
    Resources::SetRoot(shipped);
    SettingPanel::ResetForTest();
}
