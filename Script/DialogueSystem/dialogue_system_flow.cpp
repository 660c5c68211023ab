// The story engine's flow commands: the dispatcher callAction, branches, choice sets, the
// chapter card, the swipe transition and the small public hooks (keyword tip, voice replay).
#include <string>
#include <vector>

#include "Script/DialogueSystem/StoryText.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/battle/BattleReturnPoint.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/playerdata_.h"
#include "Script/selection_button.h"
#include "Script/swipe_function.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"

using namespace engine;

namespace {

using T = StoryText;

void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

// Reads a script number, warning (with the whole command) when it is no 32-bit integer, so a
// bad line is skipped instead of stopping the game.
bool ReadNumber(std::string_view digits, std::string_view command, int& out) {
    if (Parse::TryInt(digits, out)) return true;
    Log::Warning("[DialogueSystem] 指令數字無法讀取: \"{0}\" in {1}", digits, command);
    return false;
}

// The second "_"-separated piece, cut at its first "}": the number or id of most commands.
std::string SecondPiece(const std::string& text) {
    // "{LOADCHAPTER_3}" splits into "{LOADCHAPTER" and "3}", which gives "3". Text without "_"
    // gives an empty string, which ReadNumber then reports. An id that itself holds "_" is cut
    // there.
    std::vector<std::string> pieces = T::Split(text, "_");
    return pieces.size() < 2 ? std::string() : T::Before(pieces[1], "}");
}

// Leading "{" and trailing "}" characters off the trimmed text, trimmed again.
std::string CommandOf(const std::string& action) {
    std::string_view s = action;
    std::string trimmed = T::Trim(s);
    s = trimmed;
    while (!s.empty() && s.front() == '{') s.remove_prefix(1);
    while (!s.empty() && s.back() == '}') s.remove_suffix(1);
    // Only the outer braces go: "{GOCHAPTER_1}Dawn:The road、{G_5}" becomes "GOCHAPTER_1}Dawn:The
    // road、{G_5", with the inner ones kept for ShowChapterCard to split on.
    return T::Trim(s);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The dispatcher
// ---------------------------------------------------------------------------------------------

void dialogue_system::callAction(std::string action_) {
    // Done before dispatching, because the commands below can move the story to another line.
    MarkCurrentLineRead();
    // The tests look for a tag anywhere in the action and the first match returns, so their order
    // matters: an action holding both {Ausfx_3} and {Voice_7} plays only the sound effect.
    auto has = [&](std::string_view part) { return T::Contains(action_, part); };
    int n = 0;

    if (has("{SChap_")) return ExecuteAndAdvance();
    if (has("{Ausfx_") || has("{Aubgm_")) {
        const bool sfx = has("{Ausfx_");
        // An unreadable number returns before ExecuteAndAdvance, so this call does not move the
        // story on.
        if (!ReadNumber(Content_Result(action_, sfx ? "Ausfx" : "Aubgm"), action_, n)) return;
        if (audiomag && sfx) audiomag->play_sfx(n);
        if (audiomag && !sfx) audiomag->changeBGM(n);
        return ExecuteAndAdvance();
    }
    if (has("{AuStop_")) {
        if (audiomag && audiomag->bgm_as) audiomag->bgm_as->Stop();
        return ExecuteAndAdvance();
    }
    if (has("{Voice_")) {
        if (audiomag) {
            // The id goes into the path as text and is not parsed as a number. The clip stays in
            // curentvoice, where replaySound finds it.
            audiomag->curentvoice =
                Resources::LoadAudioClip("voice/voice_" + Content_Result(action_, "Voice"));
            audiomag->play_voice();
        }
        return ExecuteAndAdvance();
    }
    if (has("{ClearVoice}")) {
        // Unlike the other audio commands this keeps a running delay or screen fade going.
        if (audiomag) audiomag->curentvoice = nullptr;
        cantype = true;
        return NextLine();
    }
    if (has("{gameover}")) return RunGameEnd(false);
    if (has("{gameclear}")) return RunGameEnd(true);
    if (has("{exdialogue_")) {
        std::optional<RegexMatch> m = ExDialogueRegex.Search(action_);
        if (!m) {
            Log::Warning("[DialogueSystem] 無法解析 exdialogue 指令: {0}", action_);
            return;
        }
        // Digits too long for an int are still "not 1": the box closes.
        if (Parse::TryInt(m->group(1), n) && n == 1) return OpenExDialogue();
        return CloseExDialogue();
    }
    if (has("{ex_clear}")) {
        // Both strings are emptied before StopExCursor, which would otherwise write the old page
        // back to the label.
        exPreviousLines.clear();
        exCurrentFullText.clear();
        StopExCursor();
        SetLabel(exDialogueText, "");
        return ExecuteAndAdvance();
    }
    if (has("{blank}")) {
        if (isExDialogueActive) {
            // Adds a row holding one space: "A" becomes "A\n ", and a following "B" gives "A\n
            // \nB". An empty page gets " " because an empty exPreviousLines would count as no row
            // at all.
            exPreviousLines = exPreviousLines.empty() ? std::string(" ") : exPreviousLines + "\n ";
            // Keeps a running cursor from drawing the page without the new row.
            exCurrentFullText = exPreviousLines;
            SetLabel(exDialogueText, exPreviousLines);
        }
        return ExecuteAndAdvance();
    }
    if (has("{set_exbg_")) {
        std::optional<RegexMatch> m = SetExBgRegex.Search(action_);
        // A name that cannot be read leaves the background as it is, and the story still advances.
        if (m && exBackground) exBackground->sprite = LoadSpriteCached("background/" + m->str(1));
        return ExecuteAndAdvance();
    }
    if (has("{FUNC")) return StartSwipe(action_);

    // The commands from here on may jump, wait for a choice or load a scene without passing
    // through ExecuteAndAdvance, so running routines are stopped here for all of them.
    StopDialogueCoroutines();
    if (!has("{")) return;  // only a choice row's action can lack a brace
    // The short tests below use the stripped command. Handlers that look for the braces
    // themselves, the branch and chapter ones, are given action_ instead.
    const std::string command = CommandOf(action_);
    auto commandHas = [&](std::string_view part) { return T::Contains(command, part); };

    // Tested before "S_" and "G_", which can occur inside a condition or its targets: a flag named
    // HAS_KEY contains "S_".
    if (commandHas("IF_")) {
        SetActive(textbox, false);
        return ProcessConditionalBranch(action_);
    }
    if (commandHas("S_")) return HandleSelection(command);  // the previous line stays under the rows
    SetActive(textbox, false);
    // "G_12" jumps to group 12. A chapter card also contains "G_" in its closing jump; the "、"
    // before that jump keeps it out of this branch.
    if (commandHas("G_") && !commandHas("、")) {
        if (ReadNumber(SecondPiece(command), action_, n)) go_dialogue(n);
        return;
    }
    // Only hides the text box; the story neither advances nor jumps.
    if (commandHas("EVE")) return;
    if (commandHas("GOSCENE_")) {
        if (isReaderMode) {
            Log::Info("[StoryReader] {GOSCENE} — 閱讀器略過");
            cantype = false;
            return;
        }
        if (!ReadNumber(SecondPiece(command), action_, n)) return;
        // Checked before loading, so a wrong number in the script ends in a warning with the
        // current scene still running.
        if (!SceneManager::HasScene(n)) {
            Log::Warning("[DialogueSystem] GOSCENE: 沒有編號 {0} 的場景", n);
            return;
        }
        return SceneManager::LoadSceneAsync(n);
    }
    if (commandHas("BattleSetting_")) {
        if (isReaderMode)
            Log::Info("[StoryReader] {BattleSetting} — 閱讀器略過");
        else if (pdata) {
            pdata->battle_id = SecondPiece(command);
            // Must come before ExecuteAndAdvance, which moves index off the line that set up the
            // battle.
            BattleReturnPoint::Remember(currentChapterIndex, pdata->story_group, index);
        }
        return ExecuteAndAdvance();
    }
    if (!commandHas("GOCHAPTER_")) return ProcessChapterCommand(action_);
    if (isReaderMode) {
        Log::Info("[StoryReader] {GOCHAPTER} — 閱讀器略過");
        cantype = false;
        return;
    }
    ShowChapterCard(command);
}

// The common ending of commands that finish at once. Old routines are stopped before NextLine,
// since stopping them afterwards would also end what it had just started for the new line.
void dialogue_system::ExecuteAndAdvance() {
    StopDialogueCoroutines();
    cantype = true;
    NextLine();
}

void dialogue_system::RunGameEnd(bool clear) {
    const char* tag = clear ? "{gameclear}" : "{gameover}";
    if (isReaderMode) {
        Log::Info("[StoryReader] {0} — 閱讀器略過", tag);
        cantype = false;
        return;
    }
    StopDialogueCoroutines();
    // There is no NextLine on this path: typing and skipping are switched off and the story rests
    // on the end panel.
    cantype = false;
    autoskipread = false;
    if (SaveManager* saves = SaveManager::instance) {
        saves->pendingDialogueGroup = -1;
        saves->pendingDialogueIndex = -1;
        saves->pendingChapterIdx = -1;
    }
    SetActive(textbox, false);
    // If the chosen panel is not set, only the warning below is given; the text box is hidden by
    // then and typing stays off.
    const Ref<GameObject>& panel = clear ? gameclearPanel : gameoverPanel;
    if (panel)
        panel->SetActive(true);
    else
        Log::Warning("[DialogueSystem] {0} 觸發，但 {1} 未設定", tag,
                     clear ? "gameclearPanel" : "gameoverPanel");
}

// ---------------------------------------------------------------------------------------------
// Chapter and return commands
// ---------------------------------------------------------------------------------------------

void dialogue_system::ProcessChapterCommand(std::string command) {
    // Expects the command with its braces, since the tests below include the opening one.
    if (isReaderMode) {
        Log::Info("[StoryReader] 章節/場景指令略過: {0}", T::Trim(command));
        cantype = false;
        return;
    }
    int n = 0;
    if (T::Contains(command, "{LOADCHAPTER_")) {
        // The chapter starts at the group holding this line (the player record's story_group).
        if (ReadNumber(SecondPiece(command), command, n)) LoadChapter(n);
        return;
    }
    if (T::Contains(command, "{LOADEXTRA_")) {
        if (ReadNumber(SecondPiece(command), command, n)) LoadExtraContent(n);
        return;
    }
    if (T::Contains(command, "{RETURNMAIN_") || T::Contains(command, "{RETURNMAIN}")) {
        if (eventmanager_* rounds = FindObjectOfType<eventmanager_>()) {
            rounds->SwitchToEventCanvas();
            // noRoundIncrement holds the clock back for one return: the canvas is switched, but
            // time does not move on.
            if (!noRoundIncrement) rounds->MoveToNextTime();
        } else {
            Log::Warning("[DialogueSystem] RETURNMAIN: 場景裡沒有 eventmanager_");
        }
        // Reset even when no eventmanager_ was found, so the exemption does not carry over to a
        // later return.
        noRoundIncrement = false;
    }
    // Anything else waits for a click with the text box hidden.
}

void dialogue_system::ShowChapterCard(const std::string& command) {
    // The command reads GOCHAPTER_<x>}<title>:<text>、{G_<g>; <x> is not read.
    std::vector<std::string> afterBrace = T::Split(T::Split(command, "_")[1], "}");
    // For "GOCHAPTER_1}Dawn:The road、{G_5" the second "_" piece is "1}Dawn:The road、{G". After its
    // "}" comes "Dawn:The road、{G", which splits into the title "Dawn" and the text "The road、{G".
    // An underscore in the title or text would cut the piece short.
    std::vector<std::string> titleAndText =
        afterBrace.size() < 2 ? std::vector<std::string>{} : T::Split(afterBrace[1], ":");
    std::vector<std::string> jump = T::Split(command, "、");
    if (titleAndText.size() < 2 || jump.size() < 2) {
        Log::Warning("[DialogueSystem] GOCHAPTER 格式錯誤（需要 \"}}標題:內容、{{G_n\"）: {0}", command);
        return;
    }
    // Holds "{G_5" in that example and has to stay unchanged until delaycall_dialogue reads it.
    goSection_content = jump[1];
    SetActive(chapterAnimation_panel, true);
    SetLabel(chapterAnimation_Title, titleAndText[0]);
    // Cuts off the start of the jump that is still attached: "The road、{G" becomes "The road".
    SetLabel(chapterAnimation_Content, T::Split(titleAndText[1], "、")[0]);
    Invoke("delaycall_dialogue", 5.0f);
}

// The stored jump has lost its closing brace, which does no harm: callAction asks only for a "{"
// and CommandOf strips whatever outer braces remain.
void dialogue_system::delaycall_dialogue() { callAction(goSection_content); }

void dialogue_system::RegisterFlowMethods() {
    // showTips_c calls this for each tip, so the flag keeps the method from being registered
    // again.
    if (flowMethodsRegistered_) return;
    flowMethodsRegistered_ = true;
    RegisterMethod("closeShowTips_c", [this] { closeShowTips_c(); });
}

// ---------------------------------------------------------------------------------------------
// Branches and choices
// ---------------------------------------------------------------------------------------------

void dialogue_system::ProcessConditionalBranch(std::string action) {
    std::optional<RegexMatch> m = ConditionalBranchRegex.Search(action);
    if (!m) {
        Log::Warning("[DialogueSystem] 無法解析條件分支指令: {0}", action);
        return;
    }
    const std::string condition = T::Trim(m->group(1));
    int a = 0, b = 0;
    // Both targets must be readable, even the one that would not be taken; otherwise no jump is
    // made.
    if (!ReadNumber(m->group(2), action, a) || !ReadNumber(m->group(3), action, b)) return;

    if (!isReaderMode) {
        // Without a flagManager the condition counts as false and the second target is taken.
        // Choice rows do the opposite in CheckButtonFlagCondition.
        const bool result = flagManager && flagManager->CheckCondition(condition);
        const int target = result ? a : b;
        Log::Info("[DialogueSystem] 條件分支: {0} = {1}, 前往 Group {2}", condition,
                  result ? "True" : "False", target);
        go_dialogue(target);
        return;
    }
    // The reader picks a branch; nothing is evaluated.
    cantype = false;
    autoskipread = false;
    if (Selection.size() >= 2) {
        // The first two rows become the two outcomes and the rest are hidden, so rows left from an
        // earlier choice set do not show.
        for (std::size_t r = 0; r < Selection.size(); ++r) SetActive(Selection[r], r < 2);
        // In the format string doubled braces stand for single ones, so with a = 12 the action is
        // "{G_12}", a jump as callAction reads it.
        if (selection_button* yes = RowButton(0))
            yes->set_button("✓ " + condition + " 成立", fmt::format("{{G_{0}}}", a));
        if (selection_button* no = RowButton(1))
            no->set_button("✗ " + condition + " 不成立", fmt::format("{{G_{0}}}", b));
    }
    Log::Info("[StoryReader] IF 分支: {0} → G_{1} / G_{2}，由使用者自選", condition, a, b);
}

void dialogue_system::HandleSelection(std::string aa) {
    // Switched off before anything is checked, so a click or skip cannot run past the choice. They
    // stay off even if the set turns out to be missing.
    cantype = false;
    autoskipread = false;
    int n = 0;
    // Needs a "_" in aa, which callAction has checked by finding "S_". "S_3" gives "3".
    std::string number = T::Trim(T::ReplaceAll(T::Split(aa, "_")[1], "}", ""));
    if (!ReadNumber(number, aa, n)) return;
    // The sign is tested before the cast to an unsigned type, and the range before the list is
    // read.
    if (n < 0 || static_cast<std::size_t>(n) >= button_state_list.size() ||
        button_state_list[n].state.empty()) {
        Log::Error("[DialogueSystem] 選項 SE_{0} 不存在", n);
        return;
    }
    std::size_t r = 0;
    for (const std::string& line : button_state_list[n].state) {
        if (r >= Selection.size()) break;
        // A line with "null" anywhere in it is passed over and takes no row.
        if (T::Contains(line, "null")) continue;
        // In reader mode the flags are ignored and each choice can be picked.
        const bool enabled = isReaderMode || CheckButtonFlagCondition(line);
        // Conditions are removed before the split, so a colon inside one cannot shift the fields.
        std::vector<std::string> fields = T::Split(RemoveButtonFlagConditions(line), ":");
        std::string label, action;
        // With three fields the label and action stand apart: "1:Go north:{G_4}" gives "Go north"
        // and "{G_4}". Fields after the third are ignored, so a label must not contain a colon.
        if (fields.size() >= 3) {
            label = fields[1];
            action = fields[2];
        } else if (fields.size() == 2) {
            if (std::optional<RegexMatch> jump = JumpRegex.Search(fields[1])) action = jump->str(0);
            static const Regex kJumpTags(R"(\{G_\d+\})");
            // With two fields the jump sits inside the label: "1:Go north{G_4}" shows "Go north",
            // and the tag found above becomes the action.
            label = T::Trim(kJumpTags.ReplaceAll(fields[1], ""));
        }
        if (action.empty()) continue;
        SetActive(Selection[r], true);
        if (selection_button* row = RowButton(r)) {
            // A choice whose condition fails still takes a row, but it shows the notice in place
            // of its label and is given no action.
            if (enabled)
                row->set_button(label, action);
            else
                row->set_button_disabled(SettingPanel::IsTraditional() ? "條件不足" : "条件不足");
        }
        // Counts only rows in use, so passed-over lines leave no gap: with the second of four
        // lines null, the others fill rows 0, 1 and 2.
        ++r;
    }
    // Hides rows that a longer, earlier set may have left visible.
    for (; r < Selection.size(); ++r) SetActive(Selection[r], false);
}

// Each condition in the text must hold. Text without conditions passes, and so does any text when
// there is no flagManager.
bool dialogue_system::CheckButtonFlagCondition(const std::string& buttonText) const {
    if (!flagManager) return true;
    for (const RegexMatch& m : FlagConditionRegex.SearchAll(buttonText)) {
        if (!flagManager->CheckCondition(m.str(1))) return false;
    }
    return true;
}

std::string dialogue_system::RemoveButtonFlagConditions(const std::string& buttonText) const {
    return FlagConditionRegex.ReplaceAll(buttonText, "");
}

// The button may sit on the row object or on a child, inactive ones included. Returns null when
// the row or its button is missing, so callers test the result.
selection_button* dialogue_system::RowButton(std::size_t r) const {
    if (r >= Selection.size() || !Selection[r]) return nullptr;
    if (auto* row = Selection[r]->GetComponent<selection_button>()) return row;
    return Selection[r]->GetComponentInChildren<selection_button>(true);
}

// ---------------------------------------------------------------------------------------------
// Swipe transition
// ---------------------------------------------------------------------------------------------

void dialogue_system::StartSwipe(const std::string& action_) {
    std::vector<std::string> pieces = T::Split(action_, ":");
    // Any other FUNC command ends here without a warning and without advancing.
    if (pieces.size() < 2 || !T::Contains(pieces[1], "swipe")) return;
    if (pieces.size() < 4) {
        Log::Warning("[DialogueSystem] FUNC:swipe 需要角色與背景兩段: {0}", action_);
        return;
    }
    SetActive(textbox, false);
    // Stays off during the animation; swipe_ChangeScene turns it on again through
    // ExecuteAndAdvance.
    cantype = false;
    // The action is set before the animation shows, so a hook it calls at once already sees it.
    swipe_function* swipe = swipeAnimation ? swipeAnimation->GetComponent<swipe_function>() : nullptr;
    // "{FUNC:swipe:hero:forest:}" gives ":hero:forest:". The colon before the closing brace keeps
    // that brace out of the background name.
    if (swipe) swipe->action_ = ":" + pieces[2] + ":" + pieces[3] + ":";
    SetActive(swipeAnimation, true);
    SetActive(soundicon, false);
}

void dialogue_system::swipe_ChangeScene(std::string action_) {
    SetLabel(textComponent, "");
    SetLabel(name_textComponent, "");
    std::vector<std::string> pieces = T::Split(action_, ":");
    // The leading colon makes piece 0 empty, so ":hero:forest:" has the character in piece 1 and
    // the background in piece 2.
    const std::string character = pieces.size() > 1 ? pieces[1] : std::string();
    const std::string background = pieces.size() > 2 ? pieces[2] : std::string();
    std::shared_ptr<const Sprite> portrait = LoadSpriteCached("character/" + character);
    // All three slots get the same portrait, replacing whatever each one showed before the swipe.
    for (int slot = 0; slot < 3; ++slot) SetPlayerSprite(slot, portrait);
    std::shared_ptr<const Sprite> scenery = LoadSpriteCached("background/" + background);
    if (background_) background_->sprite = scenery;
    ExecuteAndAdvance();
}

// ---------------------------------------------------------------------------------------------
// Keyword tip, voice replay, side dialogue
// ---------------------------------------------------------------------------------------------

void dialogue_system::showTips_(std::string content) {
    showingtips = true;
    SetLabel(tips_textComponent, "獲得關鍵字\n[<color=yellow>" + content + "</color>]");
}

Routine dialogue_system::showTips_c(std::string content) {
    showTips_(content);
    // The name must be registered before Invoke asks for it below.
    RegisterFlowMethods();
    Invoke("closeShowTips_c", 1.5f);
    // The routine ends after 0.1 s, while showingtips stays set until the invoked call clears it
    // at 1.5 s. Code that waits for the tip to finish has to watch the flag, not this routine.
    co_await WaitSeconds(0.1f);
}

// Clears only the flag; the tip text stays in its label until the next tip replaces it.
void dialogue_system::closeShowTips_c() { showingtips = false; }

void dialogue_system::replaySound() {
    // Does nothing when no clip is held, as after {ClearVoice}.
    if (audiomag && audiomag->curentvoice) audiomag->play_voice();
}

void dialogue_system::StartSideDialogue(int /*groupid*/) {}
