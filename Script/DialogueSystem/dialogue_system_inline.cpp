// The story engine's inline commands: what command-only and mixed lines change (portraits,
// background, CG picture, tints, text box, flags, books, achievements, set-up requests, the
// round) and the sprite cache.
#include <string>

#include "Script/Achievement/AchievementManager.h"
#include "Script/DialogueSystem/DialogueAnimator.h"
#include "Script/DialogueSystem/StoryText.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/core/Find.h"
#include "platform/io/Resources.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {

using T = StoryText;
// RemoveFlagCommands uses this so that one pattern removes both spellings the gates let in, such
// as {setflag: and {SetFlag:.
constexpr RegexOptions kIgnoreCase{.ignoreCase = true};

// Script numbers must fit 32 bits; anything else is a content fault that skips its step.
bool ReadNumber(std::string_view digits, std::string_view command, int& out) {
    // Callers may use out only after a true return; on false they leave out the step that needed
    // the number.
    if (Parse::TryInt(digits, out)) return true;
    Log::Warning("[DialogueSystem] 指令數字超出範圍: \"{0}\" in {1}", digits, command);
    return false;
}

// A gate let the line through but the command's pattern does not fit (say "{Call_1}").
void WarnMalformed(std::string_view command, std::string_view line) {
    Log::Warning("[DialogueSystem] 指令格式錯誤 {0}: {1}", command, line);
}

}  // namespace

bool dialogue_system::ChangesSavedState() const {
    if (isReaderMode) return false;
    return index != resumedLine_ || groupStarts_ != resumedGroupStart_;
}

// Builds a pattern from the tag name and returns the digits after its first underscore match:
// "{Aubgm_12}" with type "Aubgm" gives "12". No match gives an empty string. The type goes into
// the pattern unescaped, so it must be plain letters or valid pattern text.
std::string dialogue_system::Content_Result(const std::string& input, const std::string& type) {
    Regex pattern(type + R"(_(\d+))");
    std::optional<RegexMatch> m = pattern.Search(input);
    return m ? m->str(1) : std::string();
}

// ---------------------------------------------------------------------------------------------
// Command-only lines: every step tests the whole raw line; nothing is removed or typed.
// ---------------------------------------------------------------------------------------------

void dialogue_system::ProcessInlineCommands(std::string content) {
    // The line is never altered here, so each test sees the whole of it, and one tag cannot hide
    // another as it can in ProcessMixedLineCommands.
    auto has = [&](std::string_view part) { return T::Contains(content, part); };
    if (has("{LC")) ProcessLightCommand(content);
    if (has("{SetBG_")) {
        if (std::optional<RegexMatch> m = SetBgRegex.Search(content)) {
            // A null sprite is assigned like any other, which is how a script empties the picture
            // by naming one that does not exist.
            std::shared_ptr<const Sprite> sprite = LoadSpriteCached("background/" + m->str(1));
            if (background_) background_->sprite = sprite;
        } else {
            WarnMalformed("SetBG", content);
        }
    }
    // {SBGmat_...} is recognised and has no effect.
    if (has("{Call_")) {
        if (std::optional<RegexMatch> m = CallRegex.Search(content)) {
            // Turns the digit character into a slot number: '2' - '0' is 2. GetPlayer is asked
            // first so that no picture is loaded for a slot that has no renderer.
            const int slot = m->group(1)[0] - '0';
            if (GetPlayer(slot)) SetPlayerSprite(slot, LoadSpriteCached("character/" + m->str(2)));
        } else {
            WarnMalformed("Call", content);
        }
    }
    if (has("{Close_")) {
        if (std::optional<RegexMatch> m = CloseRegex.Search(content)) {
            CloseSlot(m->group(1)[0] - '0');
        } else {
            WarnMalformed("Close", content);
        }
    }
    // Close is tested before open, so a line that carries both ends with the box shown.
    if (has("{Tbox_Close}") && textbox) textbox->SetActive(false);
    if (has("{Tbox_Open}") && textbox) textbox->SetActive(true);
    if (has("{CCG_")) {
        if (std::optional<RegexMatch> m = CcgRegex.Search(content)) {
            std::shared_ptr<const Sprite> sprite = LoadSpriteCached("CG/" + m->str(1));
            if (cg_sprite) cg_sprite->sprite = sprite;
        } else {
            WarnMalformed("CCG", content);
        }
    }
    // The resumed line skips these steps, since running them again would repeat changes the save
    // already holds.
    if (ChangesSavedState()) {
        if (has("{setflag:") || has("{SetFlag:")) ProcessSetFlagCommand(content);
        if (has("{addflag:") || has("{AddFlag:")) ProcessAddFlagCommand(content);
        if (has("{GetBook_")) ProcessGetBookCommand(content);
        if (has("{set_equip_skill:")) ProcessSetEquipSkillCommand(content);
        if (has("{Achievement_")) ProcessAchievementCommand(content);
    }
    // A save holds neither of these, so a resumed line asks for them again.
    if (!isReaderMode) {
        if (has("{setup_")) RequestSetup(content);
        if (has("{non_reduceevent}")) noRoundIncrement = true;
    }
    // This step adds to a number, so a second run on a resumed line would count the round twice;
    // hence the guard.
    if (ChangesSavedState() && has("{addcurrentround}")) AddCurrentRound();
    // Fade out is started before fade in. StartScreenFade stops the fade under way, so with both
    // tags on a line the fade to clear wins, and ReplayCommandsUpTo relies on this same order.
    if (has("{ScreenFadeOut_")) StartScreenFadeFrom(content, true);
    if (has("{ScreenFadeIn_")) StartScreenFadeFrom(content, false);
    ProcessAnimationCommands(content);
}

// ---------------------------------------------------------------------------------------------
// Mixed lines: each step works on the text the earlier ones left, and the cutting tags drop
// everything after them.
// ---------------------------------------------------------------------------------------------

std::string dialogue_system::ProcessMixedLineCommands(std::string content) {
    std::string text = std::move(content);
    // The lambda reads text by reference, so after a cut the later tests no longer see the tags
    // that were dropped.
    auto has = [&](std::string_view part) { return T::Contains(text, part); };
    if (has("{RC_")) {
        // The tint must be applied before the cut, because the cut removes the tag itself. From
        // "Hi{RC_0_Dark}{CCG_a}" slot 0 turns dark, "Hi" is left, and the CG picture does not
        // change.
        ProcessLightCommand(text);
        text = T::Before(text, "{RC_");
    }
    if (has("{CBG_")) {
        if (std::optional<RegexMatch> m = CbgRegex.Search(text)) {
            std::shared_ptr<const Sprite> sprite = LoadSpriteCached("background/" + m->str(1));
            if (background_) background_->sprite = sprite;
            // The cut happens only when the tag was understood. A malformed one is logged and the
            // text goes on to the next steps uncut.
            text = T::Before(text, "{CBG_");
        } else {
            WarnMalformed("CBG", text);
        }
    }
    if (has("{CCG_")) {
        if (std::optional<RegexMatch> m = CcgRegex.Search(text)) {
            std::shared_ptr<const Sprite> sprite = LoadSpriteCached("CG/" + m->str(1));
            if (cg_sprite) cg_sprite->sprite = sprite;
            text = T::Before(text, "{CCG_");
        } else {
            WarnMalformed("CCG", text);
        }
    }
    if (has("{Delay_")) {
        int seconds = 0;
        // The match declared in this condition stays in scope in the else branch below. A number
        // too large for an int starts no wait and cuts nothing.
        if (std::optional<RegexMatch> m = DelayRegex.Search(text); !m) {
            WarnMalformed("Delay", text);
        } else if (ReadNumber(m->group(1), text, seconds)) {
            // DelayRoutine stops an older wait still running; the handle kept is the newest.
            delayCoroutine = StartRoutine(DelayRoutine(seconds));
            text = T::Before(text, "{Delay_");
        }
    }
    if (has("{ScreenFadeOut_")) {
        // The fade tags are removed in place, so the words and commands after them remain. Only
        // the first tag of each kind sets a duration, though all that fit the pattern are removed.
        StartScreenFadeFrom(text, true);
        text = ScreenFadeOutRegex.ReplaceAll(text, "");
    }
    if (has("{ScreenFadeIn_")) {
        StartScreenFadeFrom(text, false);
        text = ScreenFadeInRegex.ReplaceAll(text, "");
    }
    if (has("{setflag:") || has("{SetFlag:") || has("{addflag:") || has("{AddFlag:")) {
        // Sets run before adds, whatever order the tags have in the line. The tags are removed
        // even when nothing may change, so that a reader or a resumed player does not see them as
        // text.
        if (ChangesSavedState()) {
            ProcessSetFlagCommand(text);
            ProcessAddFlagCommand(text);
        }
        text = RemoveFlagCommands(text);
    }
    if (has("{GetBook_")) {
        // The command reads the tags from text, so it has to run before the next statement removes
        // them.
        if (ChangesSavedState()) ProcessGetBookCommand(text);
        text = GetBookRegex.ReplaceAll(text, "");
    }
    if (has("{set_equip_skill:")) {
        if (ChangesSavedState()) ProcessSetEquipSkillCommand(text);
        text = SetEquipSkillRegex.ReplaceAll(text, "");
    }
    if (has("{Achievement_")) {
        if (ChangesSavedState()) ProcessAchievementCommand(text);
        text = AchievementRegex.ReplaceAll(text, "");
    }
    if (has("{non_reduceevent}")) {
        // Reader mode is the only bar here; a resumed line must raise the mark again because the
        // save does not keep it.
        if (!isReaderMode) noRoundIncrement = true;
        text = T::ReplaceAll(text, "{non_reduceevent}", "");
    }
    if (has("{addcurrentround}")) {
        if (ChangesSavedState()) AddCurrentRound();
        text = T::ReplaceAll(text, "{addcurrentround}", "");
    }
    // Effects start from the text as it stands after the cuts, so a shake written behind a {Delay_
    // tag that was carried out does not play. Only then are the animation tags removed from what
    // will be typed.
    ProcessAnimationCommands(text);
    return RemoveAnimationCommands(text);
}

// ---------------------------------------------------------------------------------------------
// Portraits, background and tints
// ---------------------------------------------------------------------------------------------

void dialogue_system::ProcessLightCommand(const std::string& content) {
    // The strict {LC form is tried first, and a match ends the call. This holds for a mixed line
    // that came here for its {RC_ tag too.
    if (std::optional<RegexMatch> m = LcRegex.Search(content)) {
        // Only the exact word "Dark" darkens; another state the pattern accepts gives the normal
        // colour.
        const bool dark = m->group(2) == "Dark";
        if (m->group(1) == "bg") {
            if (background_) background_->color = dark ? darkcolor : normalcolor;
        } else {
            SetPlayerLight(m->group(1)[0] - '0', dark);
        }
        return;
    }
    // The {RC_<slot>_<state>} form and anything else: the first slot and state named anywhere.
    static constexpr struct {
        const char* text;
        int slot;
        bool dark;
    } kSlots[] = {{"0_Dark", 0, true},   {"0_Light", 0, false}, {"1_Dark", 1, true},
                  {"1_Light", 1, false}, {"2_Dark", 2, true},   {"2_Light", 2, false}};
    // Table order decides, not the order in the text: with both "1_Light" and "0_Dark" present,
    // slot 0 goes dark and slot 1 is left as it is. At most one slot changes in a call.
    for (const auto& s : kSlots) {
        if (T::Contains(content, s.text)) return SetPlayerLight(s.slot, s.dark);
    }
    if (!background_) return;
    // The background is reached only when no portrait slot was named, and dark wins if both words
    // appear.
    if (T::Contains(content, "bg_Dark"))
        background_->color = darkcolor;
    else if (T::Contains(content, "bg_Light"))
        background_->color = normalcolor;
}

void dialogue_system::SetPlayerLight(int index, bool isDark) {
    if (SpriteRenderer* slot = GetPlayer(index)) slot->color = isDark ? darkcolor : normalcolor;
}

void dialogue_system::SetPlayerSprite(int index, std::shared_ptr<const Sprite> sprite) {
    SpriteRenderer* slot = GetPlayer(index);
    if (!slot) return;
    // An earlier slide or fade may still be running on this slot, since line stops do not cut
    // them, so the animator is told before the new sprite goes in.
    if (dialogueAnimator) dialogueAnimator->TakeOver(slot);
    slot->sprite = std::move(sprite);
}

// Gives null both for a number outside 0 to 2 and for a slot with no renderer, so callers need a
// single null test. The -1 that SlotOf returns for a bad digit ends here as well.
SpriteRenderer* dialogue_system::GetPlayer(int index) const {
    switch (index) {
        case 0:
            return player_0.get();
        case 1:
            return player_1.get();
        case 2:
            return player_2.get();
        default:
            return nullptr;
    }
}

void dialogue_system::CloseSlot(int slot) {
    if (!dialogueAnimator) {
        // No sprite lives at "character/null", so the slot empties at once.
        SetPlayerSprite(slot, LoadSpriteCached("character/null"));
        return;
    }
    // The fade runs as a routine, so the portrait can still be visible when this returns. The
    // silent replay avoids that by setting the slot's sprite directly.
    if (SpriteRenderer* renderer = GetPlayer(slot))
        StartRoutine(dialogueAnimator->FadeOutCharacter(renderer, -1));
}

std::shared_ptr<const Sprite> dialogue_system::LoadSpriteCached(const std::string& path) {
    // The key is the full path with its folder, so "background/a" and "CG/a" are separate entries.
    if (auto it = spriteCache.find(path); it != spriteCache.end()) return it->second;
    // Scripts name absent pictures on purpose ("CG/none", "character/null") to empty a slot, so
    // a missing one is not worth a warning; nor is it remembered: it is looked up again next time.
    std::shared_ptr<const Sprite> sprite = Resources::TryLoadSprite(path);
    if (sprite) spriteCache[path] = sprite;
    return sprite;
}

// Drops only the cache's own share of each sprite; one that is still held through another shared
// pointer stays alive. The next request for a path loads it again.
void dialogue_system::ClearSpriteCache() { spriteCache.clear(); }

// ---------------------------------------------------------------------------------------------
// Flags, books, achievements, set-up requests, the round
// ---------------------------------------------------------------------------------------------

void dialogue_system::ProcessSetFlagCommand(const std::string& content) {
    if (!flagManager) return;
    // Every matching tag on the line is handled in text order. A number out of range skips its own
    // tag and the rest still run.
    for (const RegexMatch& m : SetFlagRegex.SearchAll(content)) {
        int value = 0;
        if (ReadNumber(m.group(2), m.group(0), value)) flagManager->SetFlag(T::Trim(m.group(1)), value);
    }
}

void dialogue_system::ProcessAddFlagCommand(const std::string& content) {
    if (!flagManager) return;
    for (const RegexMatch& m : AddFlagRegex.SearchAll(content)) {
        int amount = 0;
        if (ReadNumber(m.group(2), m.group(0), amount)) flagManager->AddFlag(T::Trim(m.group(1)), amount);
    }
}

// Removes the tags by their outer form alone, so a tag whose number ReadNumber refused disappears
// from the text too. At least one character must follow the colon: "{setflag:}" is left in. The
// two patterns are built once, on the first call.
std::string dialogue_system::RemoveFlagCommands(const std::string& content) const {
    static const Regex kSetTags(R"(\{setflag:[^}]+\})", kIgnoreCase);
    static const Regex kAddTags(R"(\{addflag:[^}]+\})", kIgnoreCase);
    return kAddTags.ReplaceAll(kSetTags.ReplaceAll(content, ""), "");
}

void dialogue_system::ProcessGetBookCommand(const std::string& content) {
    if (!pdata) return;
    for (const RegexMatch& m : GetBookRegex.SearchAll(content)) {
        const std::string id = T::Trim(m.group(1));
        // The id is the name of a player data field, and "1" marks the book as owned.
        // ProcessSetEquipSkillCommand tests for exactly this value.
        if (pdata->TrySetString(id, "1"))
            Log::Info("[DialogueSystem] 獲得秘籍: {0}", id);
        else
            Log::Warning("[DialogueSystem] GetBook: 找不到欄位 '{0}'", id);
    }
}

void dialogue_system::ProcessSetEquipSkillCommand(const std::string& content) {
    if (!pdata) return;
    for (const RegexMatch& m : SetEquipSkillRegex.SearchAll(content)) {
        const std::string id = T::Trim(m.group(1));
        std::string owned;
        // "i0000" is accepted without looking at ownership. Other ids must name an existing field
        // that holds "1". With several tags on a line, the last accepted one stays equipped.
        if (id == "i0000") {
            pdata->player秘籍 = id;
            Log::Info("[DialogueSystem] 裝備秘籍: {0} (默認)", id);
        } else if (!pdata->TryGetString(id, owned)) {
            Log::Warning("[DialogueSystem] SetEquipSkill: 找不到欄位 '{0}'", id);
        } else if (owned == "1") {
            pdata->player秘籍 = id;
            Log::Info("[DialogueSystem] 裝備秘籍: {0}", id);
        } else {
            Log::Warning("[DialogueSystem] SetEquipSkill: 玩家未持有秘籍 '{0}'", id);
        }
    }
}

void dialogue_system::ProcessAchievementCommand(const std::string& content) {
    AchievementManager* registry = AchievementManager::instance;
    if (!registry) return;
    // Without an AchievementManager the tags are dropped quietly; otherwise each one is passed on
    // with the spaces around its name trimmed.
    for (const RegexMatch& m : AchievementRegex.SearchAll(content)) registry->Unlock(T::Trim(m.group(1)));
}

// Handles the first setup tag only. The eventmanager_ is looked up on each call, and when the
// scene has none the request is dropped without a log entry.
void dialogue_system::RequestSetup(const std::string& content) {
    std::optional<RegexMatch> m = SetupCallRegex.Search(content);
    if (!m) return WarnMalformed("setup", content);
    int action = 0;
    if (!ReadNumber(m->group(1), content, action)) return;
    if (eventmanager_* rounds = FindObjectOfType<eventmanager_>()) rounds->RequestSetupCallAction(action);
}

void dialogue_system::AddCurrentRound() {
    if (!pdata) return;
    // Each call adds one, 3 becoming 4, with no check for repeats. The callers guard it with
    // ChangesSavedState.
    pdata->eventround = pdata->eventround + 1.0f;
    Log::Info("[DialogueSystem] {{addcurrentround}} → eventround = {0}", pdata->eventround);
}

void dialogue_system::StartScreenFadeFrom(const std::string& text, bool toBlack) {
    const Regex& pattern = toBlack ? ScreenFadeOutRegex : ScreenFadeInRegex;
    std::optional<RegexMatch> m = pattern.Search(text);
    if (!m) return WarnMalformed(toBlack ? "ScreenFadeOut" : "ScreenFadeIn", text);
    float seconds = 0;
    // Seconds that do not parse start no fade, and a mixed line's tag is still removed by the
    // caller.
    if (TryParseFadeSeconds(m->str(1), seconds)) StartScreenFade(ScreenFadeRoutine(seconds, toBlack));
}
