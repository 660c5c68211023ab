#pragma once
// A small scene for the player screens' tests on the headless host: the player record, an
// event system and a canvas, with helpers that press, drag and turn the wheel over interface
// elements as a player would, and skill books made in memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Script/SettingPanel.h"
#include "Script/battle/data/SkillLibrary.h"
#include "Script/playerdata_.h"
#include "platform/app/Random.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/UiFactory.h"

// The centre of an interface element on screen (pixels, y up).
inline engine::Vector2 ScreenCentre(const engine::Component* c) {
    engine::Vector3 corners[4];
    engine::RectTransform::Of(c->transform())->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

class PlayerScreensFixture : public ::testing::Test {
protected:
    PlayerScreensFixture() {
        SettingPanel::ResetForTest();
        engine::Random::ClearScript();
        engine::Random::InitState(11);
    }
    ~PlayerScreensFixture() override {
        engine::Random::ClearScript();
        SettingPanel::ResetForTest();
    }

    // Builds the record, an event system and a canvas, then `content` under the canvas, and
    // lets every Start run.
    void Build(std::function<void(engine::Transform* canvas)> content) {
        game.LoadScene([this, content] {
            record = engine::GameObject::Create("player")->AddComponent<playerdata_>();
            engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
            canvas = UiFactory::Canvas("Canvas", 0)->transform();
            content(canvas);
        });
        game.Step();
    }

    static engine::Vector2 Centre(const engine::Component* c) { return ScreenCentre(c); }
    void Click(const engine::Component* c, int button = 0) {
        game.MoveTo(Centre(c));
        game.Click(Centre(c), button);
    }
    // Presses at `from`, moves in steps past the drag threshold to `to`, and releases there;
    // `during` runs while the pointer rests over `to`, before the release.
    void Drag(engine::Vector2 from, engine::Vector2 to, const std::function<void()>& during = {}) {
        game.MoveTo(from);
        game.Press(from);
        for (int i = 1; i <= 4; ++i) game.MoveTo(from + (to - from) * (static_cast<float>(i) / 4));
        game.MoveTo(to);
        if (during) during();
        game.Release();
        game.Step();
    }
    // One notch of the wheel this frame.
    void Wheel(float y = 1) {
        game.engine().input().Scroll({0, y});
        game.Step();
    }
    // Chooses the interface language as the settings panel does.
    void SelectLanguage(bool traditional) {
        auto* panel = engine::GameObject::Create("settings")->AddComponent<SettingPanel>();
        traditional ? panel->SetLanguageTC() : panel->SetLanguageCN();
    }

    // A book whose skills are named by their index ("s0", "s1" ...).
    static SkillBookData Book(const std::string& id, int tier, skillState weapon, int skills) {
        SkillBookData book;
        book.bookId = id;
        book.bookName_tc = "書" + id;
        book.bookName_cn = "书" + id;
        book.tier = tier;
        book.weaponType = weapon;
        book.passive_description_tc = "被動" + id;
        book.passive_description_cn = "被动" + id;
        for (int i = 0; i < skills; ++i) {
            SkillEntry entry;
            entry.skillId = id + "_" + std::to_string(i);
            entry.skillName_tc = "招" + std::to_string(i);
            entry.skillName_cn = "招cn" + std::to_string(i);
            book.skills.push_back(entry);
        }
        return book;
    }
    static std::shared_ptr<SkillLibrary> Library(std::initializer_list<SkillBookData> books) {
        auto library = std::make_shared<SkillLibrary>();
        for (const SkillBookData& book : books)
            library->skillBooks.emplace_back(std::make_shared<SkillBookData>(book));
        library->RefreshDictionary();
        return library;
    }

    engine::HeadlessGame game;
    playerdata_* record = nullptr;
    engine::Transform* canvas = nullptr;
};
