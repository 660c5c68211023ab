// The click gate in the shipped dialogue scene, tapped on screen as a player taps: the press
// that closes the dialogue log, the menu, the save/load panel or the settings panel works its
// button and never advances the story; the next press in the story area does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Script/mobile/DialogueSettingsOpener.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SettingsPanelTemplate.h"
#include "tests/game/PlayedGame.h"

using namespace played;
using engine::Button;

namespace {

engine::Vector2 CentreOf(const Button& button) {
    engine::Vector3 corners[4];
    engine::RectTransform::Of(button.transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// The last button under the panel: the menu's "close menu" item, the log's close button.
Button* LastButtonUnder(const Ref<GameObject>& panel) {
    Button* last = nullptr;
    for (Button* b : engine::FindObjectsOfType<Button>(true)) {
        if (b->transform()->IsChildOf(panel->transform())) last = b;
    }
    return last;
}

DialogueSettingsOpener* Opener() { return FindObjectOfType<DialogueSettingsOpener>(true); }

// A quick tap: the button goes down and up between two frames, as a fast click or a touch often
// does, so the control's click and the click gate see the press in the same frame.
void Tap(engine::HeadlessGame& game, engine::Vector2 at) {
    game.engine().input().MoveMouse(at);
    game.engine().input().PressMouse(0);
    game.engine().input().ReleaseMouse(0);
    game.Step();
}

}  // namespace

TEST(ClickGate, ThePressThatClosesAPanelDoesNotAdvanceTheStory) {
    struct Case {
        const char* panel;
        std::function<void(dialogue_system&)> open;
        std::function<Button*(dialogue_system&)> closeButton;
        std::function<bool(dialogue_system&)> isOpen;
    };
    const Case cases[] = {
        {"dialogue log", [](dialogue_system& s) { s.OpenDialogueLog(); },
         [](dialogue_system& s) { return LastButtonUnder(s.dialogueLogPanel); },
         [](dialogue_system& s) { return Shown(s.dialogueLogPanel); }},
        {"menu", [](dialogue_system& s) { s.OpenRightClickMenu(); },
         [](dialogue_system& s) { return LastButtonUnder(s.rightClickMenuPanel); },
         [](dialogue_system& s) { return Shown(s.rightClickMenuPanel); }},
        {"save panel", [](dialogue_system& s) { s.savePanelUI->OpenSaveMode(); },
         [](dialogue_system& s) { return s.savePanelUI->closeButton.get(); },
         [](dialogue_system& s) { return s.savePanelUI->IsOpen(); }},
        {"load panel", [](dialogue_system& s) { s.savePanelUI->OpenLoadMode(); },
         [](dialogue_system& s) { return s.savePanelUI->closeButton.get(); },
         [](dialogue_system& s) { return s.savePanelUI->IsOpen(); }},
        {"settings", [](dialogue_system&) { Opener()->Open(); },
         [](dialogue_system&) { return SettingsPanelTemplate::CloseButtonOf(Opener()->settingsPanel.get()); },
         [](dialogue_system&) { return Shown(Opener()->settingsPanel); }},
    };
    PlayedGame g;
    g.NewGame();
    // A line that waits for a click, with text on screen.
    for (int i = 0; i < 20 && PlayedGame::Story()->textComponent->text().empty(); ++i) {
        g.game.Click(kStoryArea);
        g.Settle();
    }
    dialogue_system& story = *PlayedGame::Story();
    ASSERT_FALSE(story.textComponent->text().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        const int line = story.index;
        const std::string text = story.textComponent->text();
        c.open(story);
        g.game.Step();
        ASSERT_TRUE(c.isOpen(story));
        Button* close = c.closeButton(story);
        ASSERT_NE(close, nullptr);
        Tap(g.game, CentreOf(*close));
        EXPECT_FALSE(c.isOpen(story)) << "the press worked the close button";
        EXPECT_EQ(story.index, line) << "and did not advance the story";
        EXPECT_EQ(story.textComponent->text(), text);
        Tap(g.game, kStoryArea);
        g.Settle();
        EXPECT_NE(story.index, line) << "the next press in the story area advances";
    }
}
