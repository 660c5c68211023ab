/*
 * Runs story commands in a headless game and lets a test read the result from labels, sprites,
 * flags and the log of audio requests. A test creates its sprite files, calls Build() once, then
 * calls Play() with groups of script lines and Settle() to let time pass before checking. Build()
 * must come before Play() and the query helpers, because they use handles that stay null until the
 * scene exists. Play() writes the groups straight into the story's dialogue list, so no script
 * text is parsed. The resource root and the SettingPanel state outlive a single test, so
 * construction and destruction bracket them.
 */
#pragma once
// A small dialogue scene for story-command tests: the story engine with its labels, boxes,
// portraits, background, CG layer, three choice rows, the swipe animation and the panels; the
// player record, the flag store and an audio hub beside it. Sprites come from a temporary
// resource folder in which a test creates the files it wants to exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/playerdata_.h"
#include "Script/selection_button.h"
#include "Script/swipe_function.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/io/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/MediaBytes.h"

class StorySceneFixture : public ::testing::Test {
protected:
    // The game member is already constructed when this body runs, so its data folder can be used
    // here.
    StorySceneFixture() {
        SettingPanel::ResetForTest();
        // Read before SetRoot below; otherwise the destructor would put back this test's folder
        // instead of the previous one.
        oldResourceRoot_ = engine::Resources::root();
        resourceRoot_ = game.dataFolder() + "/resources";
        // Creates missing parents too and accepts an existing folder, so the root is there even
        // for a test that adds no sprite.
        std::filesystem::create_directories(resourceRoot_);
        engine::Resources::SetRoot(resourceRoot_);
    }
    // The body runs before the members are destroyed, so the resource root is already switched
    // back when the game goes away.
    ~StorySceneFixture() override {
        engine::Resources::SetRoot(oldResourceRoot_);
        SettingPanel::ResetForTest();
    }

    // Builds the scene, lets every Start run, and clears what set-up logged.
    void Build() {
        // Call this once per test: MakeScene appends to rows and rowObjects without clearing them,
        // so a second call would leave Row(0) pointing at the first scene's row.
        game.LoadScene([this] { MakeScene(); });
        game.Step();
        // Cleared after the step, so that checks on logs and PlayedOn() see only what the test
        // itself caused.
        game.logs().Clear();
        audio().ClearRequests();
    }

    // Creates a sprite file under the resource folder ("background/forest" and so on).
    void AddSprite(const std::string& path) {
        // With "background/forest" the file becomes <root>/background/forest.png, and the line
        // below creates the "background" folder first, since a stream does not create directories.
        std::filesystem::path file = resourceRoot_ + "/" + path + ".png";
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // the function returns. The bytes do not depend on the path, so tests tell sprites apart
        // by name.
        std::ofstream(file) << engine::testing_media::Png();
    }

    // Group g of the story is groups[g]; plays group `start`.
    void Play(std::vector<std::vector<std::string>> groups, int start = 0) {
        // Clearing first makes group numbers start at 0 on each call: Play({{"a"}, {"b"}}, 1)
        // plays "b". The groups are taken by value, so their lines can be moved out.
        story->dialogue_list.clear();
        for (auto& lines : groups) story->dialogue_list.push_back({std::move(lines)});
        story->go_dialogue(start);
    }

    // Lets typing and short waits run out.
    void Settle(float seconds = 1.0f) { game.StepSeconds(seconds); }

    // The group now playing is groups[g] of the last Play, recognised by its lines.
    bool Playing(int g) const { return story->lines == story->dialogue_list[g].dictionary; }
    std::string Text() const { return textLabel->text(); }
    bool Shown(const engine::GameObject* object) const { return object->activeSelf(); }
    selection_button* Row(int r) const { return rows[r]; }
    engine::HeadlessAudio& audio() { return game.host().headlessAudio(); }
    // Names of the clips the source was asked to play (main sound or one-shot), in order.
    std::vector<std::string> PlayedOn(const engine::AudioSource* source) {
        std::vector<std::string> names;
        for (const engine::AudioRequest& r : audio().requests()) {
            bool plays =
                r.kind == engine::AudioRequest::Kind::Play || r.kind == engine::AudioRequest::Kind::OneShot;
            // Requests carry the source's instance ID, so that is what gets compared. If "theme"
            // plays on music and "press" is a one-shot on effects, PlayedOn(music) gives just
            // "theme". Other kinds of request are skipped.
            if (plays && r.source == source->GetInstanceID()) names.push_back(r.clip);
        }
        return names;
    }
    std::string SpriteName(const engine::SpriteRenderer* renderer) const {
        // The placeholder keeps a failed comparison readable and avoids dereferencing a renderer
        // that has no sprite.
        return renderer->sprite ? renderer->sprite->name : std::string("(none)");
    }

    engine::HeadlessGame game;
    dialogue_system* story = nullptr;
    playerdata_* record = nullptr;
    FlagManager* flags = nullptr;
    audiomanager* hub = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    engine::Label* textLabel = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* cardTitle = nullptr;
    engine::Label* cardText = nullptr;
    engine::Label* tipLabel = nullptr;
    engine::Label* exText = nullptr;
    engine::GameObject* textbox = nullptr;
    engine::GameObject* cardPanel = nullptr;
    engine::GameObject* gameoverPanel = nullptr;
    engine::GameObject* gameclearPanel = nullptr;
    engine::GameObject* swipeObject = nullptr;
    swipe_function* swipe = nullptr;
    engine::SpriteRenderer* portraits[3] = {};
    engine::SpriteRenderer* background = nullptr;
    engine::SpriteRenderer* cg = nullptr;
    // Parallel to rows: rows[r] is the component sitting on rowObjects[r].
    std::vector<engine::GameObject*> rowObjects;
    std::vector<selection_button*> rows;

private:
    engine::Label* MakeLabel(const char* name, engine::Transform* parent) {
        auto* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
        return go->AddComponent<engine::Label>();
    }
    engine::GameObject* MakeBox(const char* name, engine::Transform* parent) {
        return engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    }
    // Clips are made in memory under the given name, which is the name a test expects back from
    // PlayedOn().
    static std::shared_ptr<engine::AudioClip> Clip(const char* name) {
        return std::make_shared<engine::AudioClip>(name, 1.0f);
    }

    // Fields may be assigned after AddComponent because Start runs only in the step that Build()
    // makes afterwards. The story comes last, when everything it refers to exists.
    void MakeScene() {
        using engine::GameObject;
        record = GameObject::Create("player")->AddComponent<playerdata_>();
        flags = GameObject::Create("flags")->AddComponent<FlagManager>();

        GameObject* audioObject = GameObject::Create("audio");
        // This source has no handle in the fixture, so requests made on it appear in neither
        // PlayedOn(music) nor PlayedOn(effects).
        audioObject->AddComponent<engine::AudioSource>();
        music = GameObject::Create("bgm", audioObject->transform())->AddComponent<engine::AudioSource>();
        effects = GameObject::Create("sfx", audioObject->transform())->AddComponent<engine::AudioSource>();
        hub = audioObject->AddComponent<audiomanager>();
        hub->bgm_as = music;
        hub->sfx_manager = effects;
        // Position is the index: sfx[0] is "press", sfx[2] is "chime" and bgm[1] is "battle".
        // Reordering these lists changes what a numbered sound command would pick.
        hub->sfx = {Clip("press"), Clip("hover"), Clip("chime")};
        hub->bgm = {Clip("theme"), Clip("battle")};

        auto* canvasObject = GameObject::CreateWith<engine::RectTransform>("canvas");
        canvasObject->AddComponent<engine::Canvas>();
        engine::Transform* ui = canvasObject->transform();
        textbox = MakeBox("textbox", ui);
        textLabel = MakeLabel("text", textbox->transform());
        GameObject* namebox = MakeBox("namebox", ui);
        nameLabel = MakeLabel("name", namebox->transform());
        GameObject* arrow = MakeBox("arrow", ui);
        GameObject* tipBox = MakeBox("tips", ui);
        tipLabel = MakeLabel("tip", tipBox->transform());
        cardPanel = MakeBox("chapter card", ui);
        cardTitle = MakeLabel("title", cardPanel->transform());
        cardText = MakeLabel("content", cardPanel->transform());
        // Starts hidden, so Shown(cardPanel) turns true only after something activates it.
        cardPanel->SetActive(false);
        gameoverPanel = MakeBox("game over", ui);
        gameclearPanel = MakeBox("game clear", ui);
        exText = MakeLabel("page text", ui);
        swipeObject = MakeBox("swipe", ui);
        swipe = swipeObject->AddComponent<swipe_function>();
        // Deactivated after the component is added; the swipe handle stays usable while the object
        // is inactive.
        swipeObject->SetActive(false);
        for (int r = 0; r < 3; ++r) {
            GameObject* row = MakeBox("row", ui);
            auto* button = row->AddComponent<selection_button>();
            button->text_ = MakeLabel("label", row->transform());
            rowObjects.push_back(row);
            rows.push_back(button);
        }
        for (int i = 0; i < 3; ++i)
            portraits[i] = GameObject::Create("portrait")->AddComponent<engine::SpriteRenderer>();
        background = GameObject::Create("background")->AddComponent<engine::SpriteRenderer>();
        cg = GameObject::Create("cg")->AddComponent<engine::SpriteRenderer>();

        story = GameObject::Create("story")->AddComponent<dialogue_system>();
        story->textbox = textbox;
        story->namebox = namebox;
        story->textComponent = textLabel;
        story->name_textComponent = nameLabel;
        story->arrow_ = arrow;
        story->tips_textbox = tipBox;
        story->tips_textComponent = tipLabel;
        story->chapterAnimation_panel = cardPanel;
        story->chapterAnimation_Title = cardTitle;
        story->chapterAnimation_Content = cardText;
        story->gameoverPanel = gameoverPanel;
        story->gameclearPanel = gameclearPanel;
        story->swipeAnimation = swipeObject;
        story->exDialogueText = exText;
        // Keeps creation order, so Selection[r], rowObjects[r] and rows[r] all mean the same row.
        for (GameObject* row : rowObjects) story->Selection.push_back(row);
        story->player_0 = portraits[0];
        story->player_1 = portraits[1];
        story->player_2 = portraits[2];
        story->background_ = background;
        story->cg_sprite = cg;
        story->normalcolor = engine::Color::white();
        // Differs from white in red, green and blue, so a test can tell which of the two colours a
        // portrait was given.
        story->darkcolor = engine::Color(0.5f, 0.5f, 0.5f, 1);
        story->textSpeed = 0.01f;
        story->endTypeTime = 30;
    }

    std::string resourceRoot_;
    std::string oldResourceRoot_;
};
