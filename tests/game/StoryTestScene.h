#pragma once
// A small dialogue scene for the story engine's tests: a canvas with the text box, the speaker
// box, their labels, the next-line arrow, two choice rows, the log panel, the right-click menu,
// the save panel and a few interface elements over the story area; the player record, the save
// store and the read history beside it. Scripts come from in-memory strings.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/ReadHistory.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/mobile/DialogueSettingsOpener.h"
#include "Script/mouseonUIdetector.h"
#include "Script/playerdata_.h"
#include "Script/selection_button.h"
#include "Script/smallbutton_.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/TextAsset.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace storytest {

using engine::GameObject;
using engine::Label;
using engine::RectTransform;
using engine::Vector2;

// Screen points of the scene's elements (1920 x 1080, origin bottom left).
inline constexpr Vector2 kStoryArea{960, 200};       // the text box: a plain image
inline constexpr Vector2 kButtonPoint{1800, 1000};   // a button over the story area
inline constexpr Vector2 kDetectorPoint{100, 1000};  // an image carrying mouseonUIdetector
inline constexpr Vector2 kSmallButton{1800, 700};    // a small button with smallbutton_
inline constexpr Vector2 kAway{960, 900};            // nothing there
inline constexpr Vector2 kRow0{960, 650};            // the first choice row

// An element placed by its lower-left corner, in screen pixels on the root canvas.
inline GameObject* Element(const std::string& name, engine::Transform* parent, float x, float y, float w,
                           float h, bool image = true) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta({w, h});
    rt->setAnchoredPosition({x, y});
    if (image) go->AddComponent<engine::Image>();
    return go;
}

inline Label* LabelOn(const std::string& name, engine::Transform* parent) {
    GameObject* go = Element(name, parent, 0, 0, 1600, 200, false);
    return go->AddComponent<Label>();
}

// The scene and handles to its parts. Build it with a script, then Step once so Start runs.
struct StoryScene {
    engine::HeadlessGame game;
    dialogue_system* story = nullptr;
    playerdata_* record = nullptr;
    SaveManager* save = nullptr;
    ReadHistory* history = nullptr;
    GameObject* textbox = nullptr;
    GameObject* namebox = nullptr;
    GameObject* arrow = nullptr;
    Label* text = nullptr;
    Label* name = nullptr;
    std::vector<GameObject*> rows;
    GameObject* logPanel = nullptr;
    GameObject* menuPanel = nullptr;
    GameObject* savePanelRoot = nullptr;
    DialogueSettingsOpener* openerA = nullptr;
    DialogueSettingsOpener* openerB = nullptr;
    engine::Button* overlayButton = nullptr;
    GameObject* smallButton = nullptr;
    GameObject* exBox = nullptr;
    Label* exText = nullptr;

    struct Options {
        std::string script;
        std::string selection;
        bool withReadHistory = true;
        bool withSaveManager = true;
        bool canCall = false;
        // Runs inside the scene builder, after the parts exist (chapters, flags, reader mode ...).
        std::function<void(StoryScene&)> configure;
    };

    void Build(const Options& options) {
        game.LoadScene([this, options] {
            GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
            record = GameObject::Create("player")->AddComponent<playerdata_>();
            if (options.withSaveManager) save = GameObject::Create("save")->AddComponent<SaveManager>();
            if (options.withReadHistory) history = GameObject::Create("history")->AddComponent<ReadHistory>();

            GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
            canvasObject->AddComponent<engine::Canvas>();
            engine::Transform* canvas = canvasObject->transform();
            textbox = Element("textbox", canvas, 0, 0, 1920, 400);
            text = LabelOn("text", textbox->transform());
            namebox = Element("namebox", textbox->transform(), 0, 400, 300, 60);
            name = LabelOn("name", namebox->transform());
            arrow = Element("arrow", textbox->transform(), 1850, 20, 40, 40);
            for (int i = 0; i < 2; ++i) {
                GameObject* row = Element("row" + std::to_string(i), canvas, 660, 600 + 120.0f * i, 600, 100);
                auto* button = row->AddComponent<engine::Button>();
                auto* choice = row->AddComponent<selection_button>();
                button->onClick.AddListener([choice] { choice->clickME(); });
                choice->text_ = LabelOn("rowtext", row->transform());
                row->SetActive(false);
                rows.push_back(row);
            }
            logPanel = Element("log", canvas, 0, 0, 10, 10);
            logPanel->SetActive(false);
            menuPanel = Element("menu", canvas, 0, 20, 10, 10);
            menuPanel->SetActive(false);
            GameObject* savePanelObject = GameObject::Create("savepanel");
            auto* savePanel = savePanelObject->AddComponent<SavePanelUI>();
            savePanelRoot = Element("saveroot", canvas, 0, 40, 10, 10);
            savePanelRoot->SetActive(false);
            savePanel->panelRoot = savePanelRoot;
            overlayButton =
                Element("overlaybutton", canvas, 1700, 950, 200, 100)->AddComponent<engine::Button>();
            Element("detector", canvas, 0, 950, 200, 100)->AddComponent<mouseonUIdetector>();
            smallButton = Element("smallbutton", canvas, 1700, 650, 200, 100);
            smallButton->AddComponent<engine::Button>();
            smallButton->AddComponent<smallbutton_>();
            exBox = Element("exbox", canvas, 0, 500, 1920, 500);
            exText = LabelOn("extext", exBox->transform());
            exBox->SetActive(false);

            GameObject* engineObject = GameObject::Create("dialogue");
            story = engineObject->AddComponent<dialogue_system>();
            story->textbox = textbox;
            story->namebox = namebox;
            story->textComponent = text;
            story->name_textComponent = name;
            story->arrow_ = arrow;
            for (GameObject* row : rows) story->Selection.push_back(row);
            story->dialogueLogPanel = logPanel;
            story->rightClickMenuPanel = menuPanel;
            story->savePanelUI = savePanel;
            story->exDialogueBox = exBox;
            story->exDialogueText = exText;
            story->textSpeed = 0.05f;
            story->endTypeTime = 30;
            story->canCall = options.canCall;
            if (!options.script.empty()) story->textAsset = engine::TextAsset::Make("story", options.script);
            if (!options.selection.empty())
                story->section_textAsset = engine::TextAsset::Make("selection", options.selection);
            openerA = GameObject::Create("openerA")->AddComponent<DialogueSettingsOpener>();
            openerB = GameObject::Create("openerB")->AddComponent<DialogueSettingsOpener>();
            if (options.configure) options.configure(*this);
        });
    }

    // Builds, steps once so Start runs, moves the pointer off every element and clears the log.
    void Start(const Options& options) {
        Build(options);
        game.Step();
        game.MoveTo(kAway);
    }

    // Parses the editor-set scripts and starts a group.
    void Play(int group) {
        story->LoadLegacyContent();
        story->go_dialogue(group);
    }

    void Click(Vector2 at = kStoryArea) { game.Click(at); }
    // Steps until the runner has typed everything (2 s is plenty for the short test lines).
    void Settle(float seconds = 1.0f) { game.StepSeconds(seconds); }
    bool Logged(const std::string& part) { return game.logs().Contains(part); }
};

}  // namespace storytest
