// The story engine's start: the scene-start story, chapter and extra-content loads, the start
// line of a resumed save with its silent replay, chapter navigation and the reader mode loads.
#include <algorithm>
#include <array>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/ExtraData.h"
#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/StoryText.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/io/ContentCheck.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/text/Label.h"
#include "platform/text/Utf16.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using engine::Log;

namespace {

// Group started by godialogueChapter for chapters 0 to 7.
constexpr std::array<int, 8> kChapterStartGroups = {0, 4, 14, 19, 34, 40, 48, 57};

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Shows the box at full alpha, through its canvas group when it has one.
void ShowOpaque(const engine::Ref<engine::GameObject>& box) {
    if (!box) return;
    box->SetActive(true);
    // Activating the box does not touch its alpha, so a group left transparent would stay
    // invisible without this. A box with no group is simply activated.
    if (auto* group = box->GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

// A mixed line's text up to its first cutting tag: the commands after one never run.
std::string BeforeCuttingTag(const std::string& line) {
    // Finds the earliest of the four tags. A tag that is absent gives npos, the largest size, so
    // min ignores it and a line without such tags comes back whole. "Hi{CCG_a}{Delay_2}" is cut at
    // 2 and gives "Hi".
    std::size_t cut = line.size();
    for (std::string_view tag : {"{RC_", "{CBG_", "{CCG_", "{Delay_"}) cut = std::min(cut, line.find(tag));
    return line.substr(0, cut);
}

}  // namespace

// ======================================================================================
// Story start
// ======================================================================================

void dialogue_system::Start() {
    // The overlay is cleared before anything loads, because the replay of a resumed save may turn
    // it black again further down and that must last.
    if (screenFadeOverlay) {
        screenFadeOverlay->alpha = 0;
        screenFadeOverlay->blocksRaycasts = false;
        screenFadeOverlay->gameObject()->SetActive(false);
    }
    audiomag = engine::FindObjectOfType<audiomanager>();
    pdata = engine::FindObjectOfType<playerdata_>();
    const bool created = FindOrCreateFlagManager();
    Log::Info(
        "[FLAG_DEBUG] dialogue_system.Start: FlagManager缺少={0}, id={1}, canCall={2}, 有待載入旗標={3}, "
        "旗標數={4}, initialized={5}",
        created, flagManager ? flagManager->GetInstanceID() : 0, canCall,
        SaveManager::pendingFlags.has_value(), flagManager ? flagManager->GetAllFlags().size() : 0,
        flagManager && flagManager->IsInitialized());
    // Flags parked by a load take their place before seeding and before a resumed line runs.
    if (flagManager) SaveManager::HandPendingFlagsTo(*flagManager);
    // A loaded save resumes in the scene it was made in, at this engine's own story start only.
    const bool resuming = SaveManager::instance &&
                          SaveManager::instance->TakeSavedLine(engine::SceneManager::activeSceneName());
    // An engine with canCall off has found its managers and passed on the parked flags by now, but
    // starts no story.
    if (!canCall) return;
    if (flag_textAsset && flagManager) flagManager->InitializeFromTextAsset(flag_textAsset);
    // Raised only around the load below. StartDialogue uses it up when the group starts; the reset
    // at the end of this method covers a load that failed before getting there.
    resumingSave_ = resuming;
    if (!mainChapters.empty()) {
        int chapter = pdata ? pdata->story_chapter : 0;
        // A stored chapter past the end falls back to the first: with 3 chapters, 5 becomes 0.
        if (chapter >= static_cast<int>(mainChapters.size())) chapter = 0;
        currentChapterIndex = chapter;
        LoadChapter(chapter);
    } else {
        // With no chapter list, the script is taken as already parsed, and readplayerdata uses the
        // stored chapter number as a group index.
        readplayerdata();
        StartDialogue();
    }
    resumingSave_ = false;
}

// Returns true only when a new FlagManager had to be created. Start uses the result just for its
// log entry.
bool dialogue_system::FindOrCreateFlagManager() {
    flagManager = engine::FindObjectOfType<FlagManager>();
    if (flagManager) return false;
    engine::GameObject* holder = engine::GameObject::Create("FlagManager");
    flagManager = holder->AddComponent<FlagManager>();
    return true;
}

void dialogue_system::readplayerdata() {
    const int group = pdata ? pdata->story_chapter : 0;
    if (group >= 0 && group < static_cast<int>(dialogue_list.size())) {
        // The index here is story_chapter, not story_group, because this path treats each group as
        // a chapter. A number outside the list leaves no lines.
        lines = dialogue_list[group].dictionary;
    } else {
        lines.clear();
    }
    SetText(textComponent, "");
    SetText(name_textComponent, "");
    SetActive(textbox, true);
    cantype = true;
    close_selection();
}

// ======================================================================================
// Loading content
// ======================================================================================

void dialogue_system::ParseScripts(engine::TextAssetRef story, engine::TextAssetRef selection) {
    // Both assets are replaced before the old data is reset and the scripts are read. The damage
    // check comes last because it judges dialogue_list as the parse left it.
    textAsset = std::move(story);
    section_textAsset = std::move(selection);
    resetdata_();
    getdataLength();
    getdictionarydata();
    WarnAboutDamagedScripts();
}

void dialogue_system::WarnAboutDamagedScripts() const {
    using engine::ContentCheck;
    if (textAsset && ContentCheck::Text("DialogueSystem", textAsset->name, textAsset->text)) {
        // Asked only when the text check returned true, so a file that failed it does not get a
        // second report. Groups without lines do not count as content.
        const bool anyLine = std::any_of(dialogue_list.begin(), dialogue_list.end(),
                                         [](const dialogue& group) { return !group.dictionary.empty(); });
        if (!anyLine) ContentCheck::NoRecords("DialogueSystem", textAsset->name);
    }
    // A selection script may hold no set at all (a story without choices says so in a comment);
    // an empty one is a file that lost its contents.
    if (section_textAsset)
        ContentCheck::Text("DialogueSystem", section_textAsset->name, section_textAsset->text);
}

// Both checks return before any member changes, so after a bad index or an invalid chapter the
// story that was loaded stays in place.
void dialogue_system::LoadChapter(int chapterIndex, int /*startFromGroupId*/) {
    if (chapterIndex < 0 || chapterIndex >= static_cast<int>(mainChapters.size())) {
        Log::Error("[DialogueSystem] 無效的章節索引: {0}", chapterIndex);
        return;
    }
    // The copied shared pointer keeps the chapter alive until this load is done.
    const std::shared_ptr<ChapterData> chapter = mainChapters[chapterIndex];
    if (!chapter || !chapter->IsValid()) {
        Log::Error("[DialogueSystem] 章節資料無效: {0}", chapterIndex);
        return;
    }
    currentChapterIndex = chapterIndex;
    currentContentType = LoadedContentType::MainChapter;
    // The story position names the chapter that plays, so a save made now resumes in it.
    if (pdata && !isReaderMode) pdata->story_chapter = chapterIndex;
    // The language is read at each load, so a change of setting reaches the story text with the
    // next chapter or extra content that is loaded.
    const std::string& lang = SettingPanel::CurrentLanguage();
    ParseScripts(chapter->GetDialogueAsset(lang), chapter->GetSelectionAsset(lang));
    // The start group comes from the player data, or is 0 when there is none. LoadExtraContent and
    // LoadChapterForReader take theirs from the caller instead.
    const int group = pdata ? pdata->story_group : 0;
    Log::Info("[DialogueSystem] 載入章節: {0}, 起始 Group: {1}", chapter->GetDisplayName(), group);
    go_dialogue(group);
}

void dialogue_system::LoadExtraContent(int group) {
    if (!extraData || !extraData->IsValid()) {
        Log::Error("[DialogueSystem] 探索/支線資料未設定或無效");
        return;
    }
    // Neither the chapter index nor the player's story_chapter is changed here, which is what lets
    // ReturnToMainChapter find its way back.
    currentContentType = LoadedContentType::Extra;
    const std::string& lang = SettingPanel::CurrentLanguage();
    ParseScripts(extraData->GetDialogueAsset(lang), extraData->GetSelectionAsset(lang));
    Log::Info("[DialogueSystem] 載入{0}內容, Group: {1}",
              extraData->IsExplorationGroup(group) ? "探索" : "支線", group);
    go_dialogue(group);
}

bool dialogue_system::ResumeExtraContent(int group) {
    // LoadExtraContent returns nothing, so success is read from the count of group starts: 7
    // before and 8 after means the group began, while 7 and 7 means the load stopped early.
    const unsigned startsBefore = groupStarts_;
    resumingSave_ = true;
    LoadExtraContent(group);
    // Lowers the mark if the load ended before StartDialogue could use it, so that a later,
    // ordinary start is not taken for a resumed one.
    resumingSave_ = false;
    return groupStarts_ != startsBefore;
}

// Parses the chapter again from its assets and goes on at the group in the player's story_group.
void dialogue_system::ReturnToMainChapter(int /*groupId*/) { LoadChapter(currentChapterIndex); }

// ======================================================================================
// Start line and silent replay
// ======================================================================================

void dialogue_system::StartDialogue() {
    SaveManager* save = SaveManager::instance;
    index = 0;
    // A saved index of 0 needs no replay, as no line comes before it. Reader mode leaves the
    // pending position untouched.
    if (!isReaderMode && save && save->pendingDialogueIndex >= 1) {
        index = std::min(save->pendingDialogueIndex, static_cast<int>(lines.size()) - 1);
        while (index >= 1 && Contains(lines[index], "{gameover}")) --index;
        // The pending position is used once. Were it left set, the next group to start would also
        // jump to this line.
        save->pendingDialogueIndex = -1;
        save->pendingChapterIdx = -1;
        save->pendingDialogueGroup = -1;
        // Replays the lines before index only; the line at index is run by StartTypeLine at the
        // end.
        ReplayCommandsUpTo(index);
        ShowQuestionLine(index);
    }
    if (resumingSave_) {
        // The saved line's own commands ran before the save: what they changed is in it.
        resumingSave_ = false;
        // These two must be set before StartTypeLine, because ChangesSavedState compares against
        // them as soon as the line's commands run.
        resumedLine_ = index;
        resumedGroupStart_ = groupStarts_;
    }
    StartTypeLine();
}

// Puts the question back on screen when a save resumes on a choice line, since the replay does not
// type the line before it. Target 0 has no earlier line, and while the full page is active its own
// text is shown instead.
void dialogue_system::ShowQuestionLine(int target) {
    if (target < 1 || target >= static_cast<int>(lines.size()) || isExDialogueActive) return;
    if (!Contains(lines[target], "{S_")) return;
    const std::string& question = lines[target - 1];
    // A line of commands left no question text behind, so the box is not filled from it.
    if (StoryLine::IsFlowLine(question) || IsCommandOnlyLine(question)) return;
    std::string speaker;
    SetActive(textbox, true);  // the runner showed it for the question, whatever came before
    // This call also fills in speaker, so it has to come before the name label is set.
    SetText(textComponent, CompletedText(target - 1, &speaker));
    SetText(name_textComponent, speaker);
    SetActive(namebox, Contains(question, "："));
}

// Rebuilds the view that the lines before target left behind, without typing or waiting. It walks
// them in order so that a later picture, track or fade replaces an earlier one, and it keeps the
// page text and the black screen for the end, when their last state is known.
void dialogue_system::ReplayCommandsUpTo(int target) {
    const int end = std::min(target, static_cast<int>(lines.size()));
    // Whether the screen was left black: a fade to black lasts until a fade to clear or a flow
    // command stops the fades (all but {ClearVoice} do).
    bool black = false;
    for (int i = 0; i < end; ++i) {
        const std::string& line = lines[i];
        if (ShouldSkipLine(line)) continue;
        const bool hasBrace = Contains(line, "{");
        // A brace without an inline command marks a flow line, which has its own replay and adds
        // no text to the page.
        if (hasBrace && !HasInlineCommand(line)) {
            ReplaySilentFlowCommand(line);
            if (!Contains(line, "{ClearVoice}")) black = false;
            continue;
        }
        // On the page a typed line's commands do not run, so its replay leaves them alone too.
        const bool onPage = isExDialogueActive && !IsCommandOnlyLine(line);
        if (hasBrace && !onPage) {
            ReplaySilentInlineCommands(line);
            // A command-only line runs all its tags, a mixed one only those before the cut:
            // "Hi{CCG_a}{ScreenFadeOut_1}" leaves "Hi", so no fade is counted.
            const std::string ran = IsCommandOnlyLine(line) ? line : BeforeCuttingTag(line);
            float seconds = 0;
            auto fade = [&](const engine::Regex& pattern) {
                auto match = pattern.Search(ran);
                // The seconds must parse as well, because in play a fade with unreadable seconds
                // does not start. Their value is not used, as only the end state matters.
                return match && TryParseFadeSeconds(match->str(1), seconds);
            };
            // Both on one line: the fade to clear starts last and takes over.
            if (fade(ScreenFadeInRegex)) {
                black = false;
            } else if (fade(ScreenFadeOutRegex)) {
                black = true;
            }
        }
        if (onPage) {
            // Rebuilds the page as the player had read it: lines "A" and "B" give "A\nB". A line
            // that is empty once its tags are removed adds nothing, not even a break.
            std::string text(StoryLine::Trim(StoryLine::RemoveTags(line)));
            if (text.empty()) continue;
            if (!exPreviousLines.empty()) exPreviousLines += "\n";
            exPreviousLines += text;
        }
    }
    // Done once after the loop, as a later line may have closed the page again or cleared its
    // text.
    if (isExDialogueActive) {
        exCurrentFullText = exPreviousLines;
        ShowOpaque(exDialogueBox);
        SetText(exDialogueText, exCurrentFullText);
        SetActive(textbox, false);
        SetActive(namebox, false);
    }
    // Sets the state in which ScreenFadeRoutine leaves a finished fade to black, but starts no
    // routine, so typing is not held back.
    if (black && screenFadeOverlay) {
        screenFadeOverlay->alpha = 1;
        screenFadeOverlay->blocksRaycasts = true;
        screenFadeOverlay->gameObject()->SetActive(true);
    }
    Log::Info("[DialogueSystem] 靜默回放完成，還原至 line {0}", target);
}

// Applies only the lasting effects of a flow line: music, the full page, its background and the
// result of a swipe. The tests are independent, so one line may carry several.
void dialogue_system::ReplaySilentFlowCommand(const std::string& line) {
    int number = 0;
    if (Contains(line, "{Aubgm_") && audiomag &&
        engine::Parse::TryInt(Content_Result(line, "Aubgm"), number)) {
        // Each track passed on the way is started in turn, so the last one before the saved line
        // remains, unless a later {AuStop_ stopped it.
        audiomag->changeBGM(number);
    }
    if (Contains(line, "{AuStop_") && audiomag && audiomag->bgm_as) audiomag->bgm_as->Stop();
    if (Contains(line, "{ClearVoice}") && audiomag) audiomag->curentvoice = nullptr;
    if (Contains(line, "{exdialogue_")) {
        if (auto match = ExDialogueRegex.Search(line)) {
            // "1" opens a fresh page and takes the portraits away. Another value closes the page
            // but keeps its collected text, which the next opening clears.
            if (match->group(1) == "1") {
                isExDialogueActive = true;
                exPreviousLines.clear();
                exCurrentFullText.clear();
                ShowOpaque(exDialogueBox);
                SetText(exDialogueText, "");
                SetActive(textbox, false);
                SetActive(namebox, false);
                for (engine::SpriteRenderer* slot : {player_0.get(), player_1.get(), player_2.get()}) {
                    if (slot) slot->sprite = nullptr;
                }
            } else {
                isExDialogueActive = false;
                SetActive(exDialogueBox, false);
            }
        }
    }
    if (Contains(line, "{set_exbg_") && exBackground) {
        if (auto match = SetExBgRegex.Search(line))
            exBackground->sprite = LoadSpriteCached("background/" + match->str(1));
    }
    // Only the stored text is emptied here; the label on screen is brought up to date when the
    // replay ends.
    if (Contains(line, "{ex_clear}")) {
        exPreviousLines.clear();
        exCurrentFullText.clear();
    }
    if (Contains(line, "{blank}") && isExDialogueActive)
        exPreviousLines += exPreviousLines.empty() ? " " : "\n ";
    // The swipe is not played again, but the portraits and background it left are part of the view.
    if (Contains(line, "{FUNC")) {
        // "{FUNC:swipe:hero:street:" splits into "{FUNC", "swipe", "hero" and "street", so piece 2
        // names the portrait and piece 3 the background. Fewer than four pieces would leave one of
        // them unreadable, hence the size test.
        const std::vector<std::string> pieces = StoryText::Split(line, ":");
        if (pieces.size() >= 4 && Contains(pieces[1], "swipe")) {
            const std::shared_ptr<const engine::Sprite> portrait = LoadSpriteCached("character/" + pieces[2]);
            // All three slots receive the same portrait.
            for (int slot = 0; slot < 3; ++slot) SetPlayerSprite(slot, portrait);
            if (background_) background_->sprite = LoadSpriteCached("background/" + pieces[3]);
        }
    }
}

// Sets at once what the live commands would reach through fades and routines. Shakes, waits and
// text effects leave nothing behind and are not replayed, nor are round steps and achievements.
void dialogue_system::ReplaySilentInlineCommands(const std::string& line) {
    if (Contains(line, "{Call_")) {
        if (auto match = CallRegex.Search(line)) {
            SetPlayerSprite(match->group(1)[0] - '0', LoadSpriteCached("character/" + match->str(2)));
        }
    }
    if (Contains(line, "{Close_")) {
        // Empties the slot directly instead of calling CloseSlot, whose fade would still be
        // running when the resumed line appears.
        if (auto match = CloseRegex.Search(line))
            SetPlayerSprite(match->group(1)[0] - '0', LoadSpriteCached("character/null"));
    }
    if (Contains(line, "{SetBG_") && background_) {
        if (auto match = SetBgRegex.Search(line))
            background_->sprite = LoadSpriteCached("background/" + match->str(1));
    }
    if (Contains(line, "{CBG_") && background_) {
        if (auto match = CbgRegex.Search(line))
            background_->sprite = LoadSpriteCached("background/" + match->str(1));
    }
    if (Contains(line, "{CCG_") && cg_sprite) {
        if (auto match = CcgRegex.Search(line)) cg_sprite->sprite = LoadSpriteCached("CG/" + match->str(1));
    }
    if (Contains(line, "{LC")) ProcessLightCommand(line);
    const bool commandOnly = IsCommandOnlyLine(line);
    // A mixed line's {RC_} darkens or lights a portrait as {LC} does, and a save keeps no tint:
    // left out of the replay, a portrait that was dark when the game was saved comes back lit.
    // On a command-only line it does nothing in play, so not here either.
    if (!commandOnly && Contains(line, "{RC_")) ProcessLightCommand(line);
    if (Contains(line, "{Tbox_Close}")) SetActive(textbox, false);
    if (Contains(line, "{Tbox_Open}")) SetActive(textbox, true);
    // A loaded save's flags already hold what these lines did (add-flag amounts would count twice).
    const bool savedFlags = SaveManager::instance && SaveManager::instance->resumeWithSavedFlags;
    // When the flags were not loaded with the save, the lines are run again to build them up.
    if (!savedFlags && (Contains(line, "{setflag:") || Contains(line, "{SetFlag:")))
        ProcessSetFlagCommand(line);
    if (!savedFlags && (Contains(line, "{addflag:") || Contains(line, "{AddFlag:")))
        ProcessAddFlagCommand(line);
    // Marking a book as owned a second time changes nothing, so this can run again whatever the
    // save holds.
    if (Contains(line, "{GetBook_")) ProcessGetBookCommand(line);
    if (Contains(line, "{set_equip_skill:")) ProcessSetEquipSkillCommand(line);
    if (!isReaderMode && Contains(line, "{non_reduceevent}")) noRoundIncrement = true;
    // A save does not hold the requests either; the group's return applies them as it would have.
    if (!isReaderMode && Contains(line, "{setup_")) RequestSetup(line);
    // Exits come last, so a line that both calls a portrait and fades it out ends with an empty
    // slot.
    ReplayPortraitExits(commandOnly ? line : BeforeCuttingTag(line));
}

void dialogue_system::ReplayPortraitExits(const std::string& text) {
    // An earlier line's slide or fade out had emptied its slot, or was about to, when the save was made.
    for (const engine::Regex* exit : {&SlideOutRegex, &FadeOutRegex}) {
        // The first slide out and the first fade out on the line each empty their slot.
        if (auto match = exit->Search(text)) SetPlayerSprite(match->group(1)[0] - '0', nullptr);
    }
}

// ======================================================================================
// Chapters
// ======================================================================================

ChapterData* dialogue_system::GetCurrentChapter() const {
    // The pointer belongs to mainChapters, so callers must not delete it or keep it beyond a
    // change of that list. It can be null for an empty entry as well as for an index out of range.
    if (currentChapterIndex < 0 || currentChapterIndex >= static_cast<int>(mainChapters.size()))
        return nullptr;
    return mainChapters[currentChapterIndex].get();
}

int dialogue_system::GetChapterCount() const { return static_cast<int>(mainChapters.size()); }

// With 3 chapters, index 2 is the last: 2 + 1 < 3 is false. An empty list has no next chapter
// either.
bool dialogue_system::HasNextChapter() const { return currentChapterIndex + 1 < GetChapterCount(); }

bool dialogue_system::HasPreviousChapter() const { return currentChapterIndex > 0; }

void dialogue_system::LoadNextChapter() {
    if (HasNextChapter()) {
        LoadChapter(currentChapterIndex + 1);
    } else {
        Log::Info("[DialogueSystem] 已經是最後一章");
    }
}

void dialogue_system::LoadPreviousChapter() {
    if (HasPreviousChapter()) {
        LoadChapter(currentChapterIndex - 1);
    } else {
        Log::Info("[DialogueSystem] 已經是第一章");
    }
}

void dialogue_system::godialogueChapter(int c) {
    // Looks up a group in the dialogue already loaded and does not load a chapter; 2 starts group
    // 14. Numbers outside 0 to 7 are ignored.
    if (c < 0 || c >= static_cast<int>(kChapterStartGroups.size())) return;
    go_dialogue(kChapterStartGroups[c]);
}

// Differs from LoadChapter in that the caller picks the group and the player's story position is
// not written, so reading an old chapter does not move the game.
void dialogue_system::LoadChapterForReader(int chapterIndex, int groupId) {
    if (chapterIndex < 0 || chapterIndex >= static_cast<int>(mainChapters.size())) {
        Log::Error("[StoryReader] 無效的章節索引: {0}", chapterIndex);
        return;
    }
    const std::shared_ptr<ChapterData> chapter = mainChapters[chapterIndex];
    if (!chapter || !chapter->IsValid()) {
        Log::Error("[StoryReader] 章節資料無效: {0}", chapterIndex);
        return;
    }
    // The managers are looked up here if still missing, so this load does not depend on Start
    // having found them.
    if (!audiomag) audiomag = engine::FindObjectOfType<audiomanager>();
    if (!flagManager) FindOrCreateFlagManager();
    currentChapterIndex = chapterIndex;
    currentContentType = LoadedContentType::MainChapter;
    const std::string& lang = SettingPanel::CurrentLanguage();
    ParseScripts(chapter->GetDialogueAsset(lang), chapter->GetSelectionAsset(lang));
    Log::Info("[StoryReader] 載入章節: {0}, Group: {1}", chapter->GetDisplayName(), groupId);
    go_dialogue(groupId);
}

// Gives the first line of a group that still has words once its tags are removed. It reads the
// scripts parsed last, so the chapter must be loaded first. An unknown group, or one made only of
// commands, gives an empty string.
std::string dialogue_system::GetGroupPreview(int group) const {
    if (group < 0 || group >= static_cast<int>(dialogue_list.size())) return "";
    for (const std::string& line : dialogue_list[group].dictionary) {
        std::string text(StoryLine::Trim(StoryLine::RemoveTags(line)));
        if (text.empty()) continue;
        // Length is counted in UTF-16 units. A text of 50 stays whole, while one of 51 keeps its
        // first 47 and gains three dots, which makes 50 again.
        if (engine::Utf16::Length(text) > 50) return engine::Utf16::Substring(text, 0, 47) + "...";
        return text;
    }
    return "";
}
