#pragma once
// The whole game in the headless host, driven as a player drives it: a new game from the title,
// the dialogue scene's lines and choices, saves and loads through the save/load panels of the
// dialogue scene and of the title, and a description of everything a save must bring back.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SaveSystem/SavePanelUI.h"
#include "Script/goscnemanager.h"
#include "Script/playerdata_.h"
#include "Script/selection_button.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "platform/text/Regex.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "scenes/SceneTable.h"

namespace played {

using engine::FindObjectOfType;
using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

// A point of the story area away from every button.
inline constexpr engine::Vector2 kStoryArea{400, 900};

inline bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

inline std::string SpriteName(const engine::SpriteRenderer* r) {
    return r && r->sprite ? r->sprite->name : std::string("-");
}

inline std::string Untagged(const std::string& text) {
    static const engine::Regex tags("<[^>]*>");
    return tags.ReplaceAll(text, "");
}

struct PlayedGame {
    engine::HeadlessGame game;

    PlayedGame() {
        RegisterScenes(game.engine());
        game.engine().Boot(0);
        game.Step(2);
    }

    // The title's new game: the reset, then the dialogue scene.
    void NewGame() {
        FindObjectOfType<goscnemanager>()->resetdata();
        FindObjectOfType<goscnemanager>()->goSc(1);
        game.Step(3);
        Settle();
    }

    static dialogue_system* Story() { return FindObjectOfType<dialogue_system>(); }
    static bool InStory() { return SceneManager::activeSceneName() == "dialogueScene" && Story(); }
    static bool Ended() {
        const dialogue_system* s = Story();
        return s && (Shown(s->gameclearPanel) || Shown(s->gameoverPanel));
    }

    // The choice rows shown now, in display order.
    static std::vector<selection_button*> ShownRows() {
        std::vector<selection_button*> rows;
        for (const auto& row : Story()->Selection) {
            if (Shown(row)) rows.push_back(row->GetComponent<selection_button>());
        }
        return rows;
    }

    // Steps until typing, waits and slides are over: the text stands still for half a second and
    // nothing holds the story (at most `limit` seconds).
    void Settle(float limit = 12) {
        std::string last = "\x01";
        for (float t = 0; t < limit; t += 0.5f) {
            game.StepSeconds(0.5f);
            dialogue_system* s = Story();
            if (!s) return;
            const std::string now = s->textComponent ? s->textComponent->text() : std::string();
            if (now == last && !s->delaying && t >= 0.5f) return;
            last = now;
        }
    }

    // Saves into `slot` through the dialogue scene's panel, answering the overwrite question.
    bool SaveThroughMenu(int slot) {
        SavePanelUI* panel = Story()->savePanelUI.get();
        game.logs().Clear();
        panel->OpenSaveMode();
        panel->OnSlotClicked(slot);
        if (Shown(panel->confirmPanel)) panel->confirmYesButton->onClick.Invoke();
        const bool ok = game.logs().Contains("[SavePanelUI] 存檔成功");
        panel->ClosePanel();
        return ok;
    }

    // Loads `slot` through the load panel of the scene now showing, then lets the story settle.
    bool LoadThroughPanel(int slot) {
        SavePanelUI* panel = FindObjectOfType<SavePanelUI>(true);
        if (!panel) return false;
        game.logs().Clear();
        panel->OpenLoadMode();
        panel->OnSlotClicked(slot);
        const bool ok = game.logs().Contains("[SavePanelUI] 讀檔成功");
        game.Step(3);
        Settle();
        return ok;
    }

    // Back to the title, then loads `slot` from the title's load panel.
    bool LoadFromTitle(int slot) {
        SceneManager::LoadScene(0);
        game.Step(2);
        if (SceneManager::activeSceneName() == "dialogueScene") return false;
        return LoadThroughPanel(slot);
    }

    // Everything a save must bring back, one fact per line so a difference reads well. At a
    // choice the question line above the rows was marked read when the story left it, so after a
    // load it takes the read colour: there its words are compared without colour tags.
    static std::string Describe() {
        const dialogue_system& s = *Story();
        const playerdata_& r = *playerdata_::instance;
        std::ostringstream o;
        o << "chapter " << s.currentChapterIndex << " (record " << r.story_chapter << ") group "
          << r.story_group << " line " << s.index << "\n";
        o << "round " << r.eventround << " equipped '" << r.player秘籍 << "' books";
        for (const std::string& id : r.GetOwnedBookIds()) o << " " << id;
        o << "\nflags";
        std::vector<std::pair<std::string, int>> flags;
        if (FlagManager::instance) {
            for (const auto& [name, value] : FlagManager::instance->GetAllFlags())
                flags.emplace_back(name, value);
        }
        std::sort(flags.begin(), flags.end());
        for (const auto& [name, value] : flags) o << " " << name << "=" << value;
        o << "\n";
        const engine::SpriteRenderer* slots[] = {s.player_0.get(), s.player_1.get(), s.player_2.get()};
        for (int i = 0; i < 3; ++i) {
            const engine::SpriteRenderer* p = slots[i];
            const engine::Vector3 at = p->transform()->localPosition();
            o << "portrait " << i << " " << SpriteName(p) << " rgba " << p->color.r << "," << p->color.g
              << "," << p->color.b << "," << p->color.a << " at " << at.x << "," << at.y << "\n";
        }
        o << "background " << SpriteName(s.background_.get()) << " picture " << SpriteName(s.cg_sprite.get())
          << "\n";
        const std::vector<selection_button*> rows = ShownRows();
        const std::string text = s.textComponent->text();
        o << "text box " << Shown(s.textbox) << " name " << Shown(s.namebox) << " '"
          << s.name_textComponent->text() << "' text '" << (rows.empty() ? text : Untagged(text)) << "'\n";
        for (selection_button* row : rows) {
            o << "row '" << row->text_->text() << "'" << (row->disabled ? " disabled" : "") << "\n";
        }
        if (Shown(s.exDialogueBox)) o << "page '" << s.exDialogueText->text() << "'\n";
        if (s.screenFadeOverlay && s.screenFadeOverlay->gameObject()->activeSelf())
            o << "screen fade " << s.screenFadeOverlay->alpha << "\n";
        return o.str();
    }
};

}  // namespace played
