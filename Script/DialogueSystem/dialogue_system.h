#pragma once
// The story engine: one per scene that plays story, found by type. It parses the story and
// selection scripts into groups, plays a group line by line (typing, commands, choices), gates
// click-to-advance against panels and the pointer, resumes saved lines and runs the reader mode.
// Its implementation is split by topic over several .cpp files of this class:
//   dialogue_system.cpp              parsing, line runner, click gate, controls
//   dialogue_system_start.cpp        start and resume, chapters, reader mode
//   dialogue_system_flow*.cpp        flow commands (callAction) and choices
//   dialogue_system_inline*.cpp      inline commands of typed lines
//   dialogue_system_presentation*.cpp, dialogue_system_ex*.cpp   effects, ExDialogue box, log
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Script/DialogueSystem/DialogueAnimator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/io/TextAsset.h"
#include "platform/math/Color.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/text/Regex.h"
#include "platform/ui/RaycastResult.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Label;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class ChapterData;
class ExtraData;
class FlagManager;
class audiomanager;
class playerdata_;
class SavePanelUI;
class TMPTextAnimator;

class dialogue_system : public engine::Behaviour {
public:
    // One group of the story script: its lines in file order, untrimmed.
    struct dialogue {
        std::vector<std::string> dictionary;
    };
    // One selection set: its Buttonset lines in file order, trimmed.
    struct button_state {
        std::vector<std::string> state;
    };
    // What the last loader put into the tables.
    enum class LoadedContentType { None = 0, MainChapter = 1, Extra = 2, Legacy = 3 };

    dialogue_system();
    ~dialogue_system() override;

    // ---- core state (other components flip these flags directly) ----
    bool isReaderMode = false;
    // The pointer is over an element carrying mouseonUIdetector.
    bool mouseonUI = false;
    // A click may advance the story.
    bool cantype = false;
    // The dialogue log is open.
    bool onUI = false;
    // A delay or screen fade holds the story.
    bool delaying = false;
    std::vector<std::shared_ptr<ChapterData>> mainChapters;
    std::shared_ptr<ExtraData> extraData;
    // Index of the loaded chapter in mainChapters; part of the read-line key.
    int currentChapterIndex = 0;
    engine::TextAssetRef textAsset;
    engine::TextAssetRef section_textAsset;
    // The flag seed file.
    engine::TextAssetRef flag_textAsset;
    // Script lines kept by parse pass 1.
    std::vector<std::string> content;
    std::vector<std::string> section_content;
    engine::Ref<engine::GameObject> textbox;
    engine::Ref<engine::GameObject> namebox;
    engine::Ref<engine::Label> textComponent;
    engine::Ref<engine::Label> name_textComponent;
    engine::Ref<engine::GameObject> tips_textbox;
    engine::Ref<engine::Label> tips_textComponent;
    // Portrait tints; normalcolor is also the reset tint.
    engine::Color normalcolor = engine::Color::white();
    engine::Color darkcolor{0.5f, 0.5f, 0.5f, 1};
    // The lines of the current group (a copy).
    std::vector<std::string> lines;
    // Seconds per typed character.
    float textSpeed = 0.04f;
    // Typing budget: once this many seconds have been spent, the rest of the line shows at once.
    float endTypeTime = 30;
    // The current line in `lines`.
    int index = 0;
    // The choice rows, in display order.
    std::vector<engine::Ref<engine::GameObject>> Selection;
    // A choice row is on screen.
    bool AnyChoiceShown() const;
    std::vector<button_state> button_state_list;
    std::vector<dialogue> dialogue_list;
    engine::Ref<engine::GameObject> soundicon;
    engine::Ref<engine::Image> player_0_I;  // unused
    engine::Ref<engine::SpriteRenderer> player_0;
    engine::Ref<engine::SpriteRenderer> player_1;
    engine::Ref<engine::SpriteRenderer> player_2;
    engine::Ref<engine::SpriteRenderer> background_;
    engine::Ref<engine::SpriteRenderer> cg_sprite;
    engine::Ref<engine::GameObject> swipeAnimation;
    engine::Ref<engine::GameObject> chapterAnimation_panel;
    engine::Ref<engine::Label> chapterAnimation_Title;
    engine::Ref<engine::Label> chapterAnimation_Content;
    engine::Ref<engine::GameObject> adicon;
    engine::Ref<engine::GameObject> ad_page;
    // Shown while a line waits for a click.
    engine::Ref<engine::GameObject> arrow_;
    engine::Ref<engine::GameObject> closead_button;
    // The story starts when the scene starts.
    bool canCall = false;
    // Auto-skip (fast-forward over read lines) is on.
    bool autoskipread = false;
    engine::Ref<engine::Button> autoskipButton;
    // Recoloured to show the auto-skip state; unset: the button's image.
    engine::Ref<engine::Image> autoskipButtonImage;
    // Colour of that image while auto-skip is on (its alpha is forced to 1).
    engine::Color autoskipOnColor{1, 0.55f, 0.2f, 1};

private:
    bool _lastAutoskipState = false;

public:
    engine::Ref<engine::GameObject> gameoverPanel;
    engine::Ref<engine::GameObject> gameclearPanel;
    engine::Ref<engine::GameObject> rightClickMenuPanel;
    engine::Ref<SavePanelUI> savePanelUI;
    engine::Ref<DialogueAnimator> dialogueAnimator;
    engine::Ref<TMPTextAnimator> textAnimator;
    engine::Ref<engine::GameObject> exDialogueBox;
    engine::Ref<engine::Image> exBackground;
    engine::Ref<engine::Label> exDialogueText;
    // Full-screen black overlay of the screen fades.
    engine::Ref<engine::CanvasGroup> screenFadeOverlay;
    engine::Ref<engine::GameObject> dialogueLogPanel;
    engine::Ref<engine::Label> dialogueLogText;
    // Most log entries kept (0 or less means 200).
    int dialogueLogMaxEntries = 200;
    std::vector<std::string> dialogueLogEntries;

    // The read colour of lines already read.
    static constexpr std::string_view READ_COLOR_HEX = "#FFC78E";

    // ======================================================================================
    // Parsing (story and selection scripts)
    // ======================================================================================
    void resetdata_();
    // Pass 1: keeps the script lines and sizes the tables.
    void getdataLength();
    // Pass 2: fills the tables.
    void getdictionarydata();
    // Names in the log the loaded story or selection script when it is empty, no UTF-8 or holds
    // no group; every chapter and extra-content load asks.
    void WarnAboutDamagedScripts() const;
    // Null, empty, white-space-only and "//" lines.
    static bool ShouldSkipLine(std::string_view line);
    // Lines of group `group` in the story script as the parser reads it; -1 when the script has
    // no such group. Lets a saved story position be checked before it is loaded.
    static int GroupLineCount(const engine::TextAssetRef& story, int group);
    int GetLoadedGroupCount() const;
    void LoadLegacyContent();

    // ======================================================================================
    // Line runner, click gate and controls
    // ======================================================================================
    void go_dialogue(int n);
    void autoskip();
    void StopAutoSkip();
    void BlockDialogueAdvance();
    void AllowDialogueAdvance();
    void OpenRightClickMenu();
    void nextsection();
    void setcantype(bool b);
    void setgiftvoice(int n);
    void playgiftsound();
    void callbuttonshowup();
    // What the last loader put into the tables (read-only view for other components).
    LoadedContentType loadedContentType() const { return currentContentType; }
    // {non_reduceevent} has run in this group: the next return command keeps the round.
    bool roundKeptAtReturn() const { return noRoundIncrement; }

    // ======================================================================================
    // Flow commands (callAction) and choices
    // ======================================================================================
    void callAction(std::string action_);
    void delaycall_dialogue();
    void swipe_ChangeScene(std::string action_);
    void showTips_(std::string content);
    void closeShowTips_c();
    void replaySound();
    void StartSideDialogue(int groupid);

    // ======================================================================================
    // Inline commands of typed lines
    // ======================================================================================
    void ClearSpriteCache();
    // The digits of the first match of type + "_(\d+)" in input, or "".
    static std::string Content_Result(const std::string& input, const std::string& type);

    // ======================================================================================
    // Start and resume, chapters, reader mode
    // ======================================================================================
    void LoadChapter(int chapterIndex, int startFromGroupId = -1);
    // Chooses the start line (a pending saved line replays silently up to it) and starts the runner.
    void StartDialogue();
    void LoadExtraContent(int group);
    // Plays the group as a loaded save's resume: the pending saved line replays silently up to
    // it and its own commands do not run again. False when the group could not start.
    bool ResumeExtraContent(int group);
    void ReturnToMainChapter(int groupId = -1);
    ChapterData* GetCurrentChapter() const;
    int GetChapterCount() const;
    bool HasNextChapter() const;
    bool HasPreviousChapter() const;
    void LoadNextChapter();
    void LoadPreviousChapter();
    void godialogueChapter(int c);
    void LoadChapterForReader(int chapterIndex, int groupId);
    std::string GetGroupPreview(int group) const;

    // ======================================================================================
    // Presentation effects and timed commands
    // ======================================================================================

    // ======================================================================================
    // ExDialogue box and dialogue log
    // ======================================================================================
    void OpenDialogueLog();
    void CloseDialogueLog();
    void ClearDialogueLog();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    // ---- private state ----
    LoadedContentType currentContentType = LoadedContentType::None;
    engine::Ref<FlagManager> flagManager;
    engine::Ref<audiomanager> audiomag;
    engine::Ref<playerdata_> pdata;
    int gift_voiceid = 0;
    bool showingtips = false;
    // Command text run when the chapter card's wait ends.
    std::string goSection_content;
    // Set by {non_reduceevent}: the next return keeps the round.
    bool noRoundIncrement = false;
    // The running line runner, delay (or auto-advance wait) and screen fade.
    engine::RoutineHandle typingCoroutine;
    engine::RoutineHandle delayCoroutine;
    engine::RoutineHandle screenFadeCoroutine;
    std::map<std::string, std::shared_ptr<const engine::Sprite>> spriteCache;
    bool isExDialogueActive = false;
    std::string exPreviousLines;
    std::string exCurrentFullText;
    engine::RoutineHandle exCursorCoroutine;
    engine::RoutineHandle exFadeCoroutine;

    // Patterns, compiled once.
    static const engine::Regex CcgRegex;
    static const engine::Regex SetBgRegex;
    static const engine::Regex CbgRegex;
    static const engine::Regex CallRegex;
    static const engine::Regex CloseRegex;
    static const engine::Regex DelayRegex;
    static const engine::Regex SetFlagRegex;
    static const engine::Regex AddFlagRegex;
    static const engine::Regex FlagConditionRegex;
    static const engine::Regex ConditionalBranchRegex;
    static const engine::Regex CommandTagRegex;
    static const engine::Regex JumpRegex;
    static const engine::Regex VoiceRegex;
    static const engine::Regex LcRegex;
    static const engine::Regex RcRegex;
    static const engine::Regex ShakeRegex;
    static const engine::Regex SlideInRegex;
    static const engine::Regex SlideOutRegex;
    static const engine::Regex FadeInRegex;
    static const engine::Regex FadeOutRegex;
    static const engine::Regex ScreenFadeOutRegex;
    static const engine::Regex ScreenFadeInRegex;
    static const engine::Regex GetBookRegex;
    static const engine::Regex SetEquipSkillRegex;
    static const engine::Regex AchievementRegex;
    // A complete colour span of the script, line breaks included.
    static const engine::Regex ExistingColorRegex;
    static const engine::Regex ExDialogueRegex;
    static const engine::Regex SetExBgRegex;
    static const engine::Regex SetupCallRegex;

    // Advance block: clicks advance only while it is 0.
    int _externalBlockCount = 0;
    // Reused by the pointer test.
    static std::vector<engine::RaycastResult> _uiRaycastResults;

    // ======================================================================================
    // Parsing: private helpers
    // ======================================================================================
    // The integer between the line's first "_" and the next "】"; false when there is none.
    static bool ParseHeaderNumber(std::string_view line, int& number);

    // ======================================================================================
    // Line runner: private
    // ======================================================================================
    void ResetDialogueView();
    // Starts the runner on lines[index]; a deep chain of flow lines in one frame defers a frame.
    void StartTypeLine();
    engine::Routine TypeLine(bool deferOneFrame);
    void Dialogue_ing();
    void NextLine();
    engine::Routine AutoAdvanceAfterDelay(float seconds);
    bool HasInlineCommand(std::string_view line) const;
    bool IsCommandOnlyLine(std::string_view line) const;
    bool IsAutoAdvanceLine(std::string_view line) const;
    void MarkCurrentLineRead();
    bool IsCurrentLineRead() const;
    std::string ApplyReadColor(const std::string& text) const;
    void StopTyping();
    void StopDelay();
    void StopScreenFade();
    void StopDialogueCoroutines();
    void UpdateAutoskipButtonColor();
    bool IsPointerOverAnyUI() const;
    void close_selection();
    void OnExtraDialogueEnd();
    // The click gate of the late step.
    void PollClickGate();
    // Waits before an auto-advance line, in the runner or in the delay routine; clicks are
    // ignored while one runs, so they cannot start a second runner.
    enum class AutoAdvanceWait { None, InRunner, InDelay };
    AutoAdvanceWait autoAdvanceWait_ = AutoAdvanceWait::None;
    // The speaker split of a line's text: speaker before the first "：", body up to the second.
    static bool SplitSpeaker(const std::string& text, std::string& speaker, std::string& body);
    // The text a click completes line i to (speaker shown by the caller): the body before its first
    // tag, in the read colour when the line is read.
    std::string CompletedText(int i, std::string* speaker) const;
    // Whether a line may change what a save holds (flags, books, the equipped book, achievements,
    // the round): not in reader mode, and not on the line a loaded save resumes, whose commands
    // had already run when it was saved.
    bool ChangesSavedState() const;
    // Group starts so far; with the line index it names the resumed line of one group start.
    unsigned groupStarts_ = 0;
    int resumedLine_ = -1;
    unsigned resumedGroupStart_ = 0;
    // Set while the scene's own story start resumes a loaded save.
    bool resumingSave_ = false;
    int ReadKeyGroup() const;
    // How many runners are starting inside each other in this call chain, and how many runners
    // were started so far (a runner started inside another keeps the handle).
    int runnerNesting_ = 0;
    unsigned runnerStarts_ = 0;
    static constexpr int kMaxRunnerNesting = 32;

    // ======================================================================================
    // Flow commands: private
    // ======================================================================================
    void ExecuteAndAdvance();
    void ProcessConditionalBranch(std::string action);
    void HandleSelection(std::string aa);
    bool CheckButtonFlagCondition(const std::string& buttonText) const;
    std::string RemoveButtonFlagConditions(const std::string& buttonText) const;
    void ProcessChapterCommand(std::string command);
    engine::Routine showTips_c(std::string content);
    // The dispatcher's steps that need more than a line or two.
    void RunGameEnd(bool clear);
    void StartSwipe(const std::string& action_);
    void ShowChapterCard(const std::string& command);
    // The choice-row component of Selection[r], or null.
    class selection_button* RowButton(std::size_t r) const;
    // Makes closeShowTips_c callable by name (once, before its first Invoke).
    void RegisterFlowMethods();
    bool flowMethodsRegistered_ = false;

    // ======================================================================================
    // Inline commands: private
    // ======================================================================================
    void ProcessInlineCommands(std::string content);
    std::string ProcessMixedLineCommands(std::string content);
    void ProcessLightCommand(const std::string& content);
    void SetPlayerLight(int index, bool isDark);
    void SetPlayerSprite(int index, std::shared_ptr<const engine::Sprite> sprite);
    engine::SpriteRenderer* GetPlayer(int index) const;
    std::shared_ptr<const engine::Sprite> LoadSpriteCached(const std::string& path);
    void ProcessSetFlagCommand(const std::string& content);
    void ProcessAddFlagCommand(const std::string& content);
    std::string RemoveFlagCommands(const std::string& content) const;
    void ProcessGetBookCommand(const std::string& content);
    void ProcessSetEquipSkillCommand(const std::string& content);
    void ProcessAchievementCommand(const std::string& content);
    // Steps shared by both line processors.
    void CloseSlot(int slot);
    void RequestSetup(const std::string& content);
    void AddCurrentRound();
    // The first screen-fade tag of the text, when its seconds parse.
    void StartScreenFadeFrom(const std::string& text, bool toBlack);

    // ======================================================================================
    // Start and resume: private
    // ======================================================================================
    void readplayerdata();
    void ReplayCommandsUpTo(int target);
    void ReplaySilentFlowCommand(const std::string& line);
    void ReplaySilentInlineCommands(const std::string& line);
    // A resumed choice line shows the question (the line before it) under its rows, as it did.
    void ShowQuestionLine(int target);
    // Empties the slots that the first slide-out and fade-out tags of the text name.
    void ReplayPortraitExits(const std::string& text);
    // The three parse steps on the given scripts.
    void ParseScripts(engine::TextAssetRef story, engine::TextAssetRef selection);
    // Finds the flag store, creating the kept "FlagManager" object when the scene has none.
    // Returns true when it had to be created.
    bool FindOrCreateFlagManager();

    // ======================================================================================
    // Presentation effects and timed commands: private
    // ======================================================================================
    static DialogueAnimator::SlideDirection ParseSlideDirection(const std::string& dirStr);
    void ProcessAnimationCommands(const std::string& content);
    std::string RemoveAnimationCommands(const std::string& content) const;
    engine::Routine DelayRoutine(int seconds);
    static bool TryParseFadeSeconds(const std::string& raw, float& seconds);
    engine::Routine ScreenFadeRoutine(float duration, bool fadeToBlack);
    // At the end of a delay or screen fade begun on `line` of group start `groupStart`.
    void ContinueAutoSkipAfterHold(int line, unsigned groupStart);
    void StartScreenFade(engine::Routine routine);

    // ======================================================================================
    // ExDialogue box and dialogue log: private
    // ======================================================================================
    void OpenExDialogue();
    void CloseExDialogue();
    engine::Routine ExDialogueTypeLine();
    void ExDialogue_ing();
    void StartExCursor();
    void StopExCursor();
    engine::Routine ExCursorBlink();
    engine::Routine ExDialogueCloseSequence();
    engine::Routine ExDialogueFadeOut();
    void AppendDialogueLog(const std::string& speaker, const std::string& body);
    engine::Routine ScrollLogToBottom();
};
