// The round controller's timeline: reading the table, scene start, the round check, the round
// step and rest, the two canvases and the black fades.
#include "Script/exploremanager/eventmanager_.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SaveSystem/SaveManager.h"
#include "Script/SettingPanel.h"
#include "Script/exploremanager/TimelineTable.h"
#include "Script/exploremanager/exploremanager.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/app/Time.h"
#include "platform/core/Find.h"
#include "platform/io/ContentCheck.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Mathf.h"
#include "platform/text/Label.h"
#include "platform/ui/CanvasGroup.h"

using engine::Log;

namespace {
// Drives the exploration scene round by round from a table of event ids. Awake loads the table,
// Start restores the round and any pending load state, and one frame later the scene resumes a
// dialogue, opens a free round or runs the round check. The check reads the id at currentRound: an
// empty one shows the free-round interface, a main-story one loads the dialogue scene, others play
// extra content on this scene's dialogue canvas. MoveToNextTime advances currentRound, copies it
// to the player record and checks again; a return from dialogue takes the round back from that
// record.
constexpr const char* kDialogueSceneName = "dialogueScene";

// Empty pieces are kept, so positions stay fixed: "main_3_12" gives "main", "3", "12", and "a__4"
// gives "a", "", "4". Text without the separator comes back as one piece, so the result has at
// least one entry.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

// Piece `i` of an event id as a whole number; false when missing or not a number.
bool NumberPiece(const std::vector<std::string>& pieces, std::size_t i, int& out) {
    return i < pieces.size() && engine::Parse::TryInt(pieces[i], out);
}
}  // namespace

eventmanager_::eventmanager_() {
    // These strings are the names the two methods are registered under, so renaming a method must
    // leave them unchanged for callers that go by name.
    RegisterMethod("Rest", [this] { Rest(); });
    RegisterMethod("SwitchToDialogueCanvas", [this] { SwitchToDialogueCanvas(); });
}

// The fraction is dropped, not rounded: 7.9 gives round 7. The comparison is also false for NaN,
// which therefore gives 0 like a negative value.
int eventmanager_::RoundFrom(float eventround) {
    return eventround > 0 ? engine::Mathf::RoundToInt(std::trunc(eventround)) : 0;
}

// Looks the record up again while the cached reference is empty, so a record that appears after
// Awake is still found. The result can be null, and callers test it.
playerdata_* eventmanager_::Record() {
    if (!pdata) pdata = engine::FindObjectOfType<playerdata_>();
    return pdata.get();
}

// In C++ the remainder takes the sign of the dividend, so a negative round needs the shift: -1 % 5
// is -1 and becomes 4. Round 7 gives slot 2.
int eventmanager_::TimeSlot() const {
    const int slot = currentRound % 5;
    return slot < 0 ? slot + 5 : slot;
}

// ---------------------------------------------------------------------------------------------
// Timeline table
// ---------------------------------------------------------------------------------------------

void eventmanager_::Awake() {
    pdata = engine::FindObjectOfType<playerdata_>();
    ReadTimeline();
}

// Ends with either a full table or the one-round fallback, so later code finds at least one round
// in both cases. RoundInTable measures timeline_name but also guards timeline_eventid, so the two
// lists must keep the same length.
void eventmanager_::ReadTimeline() {
    if (!timelineCsvAsset) {
        Log::Error("[EventManager] timelineCsvAsset 未指定！");
        return UseFallbackTimeline();
    }
    engine::ContentCheck::Text("EventManager", timelineCsvAsset->name, timelineCsvAsset->text);
    std::optional<TimelineTable> table = TimelineTable::Parse(timelineCsvAsset->text);
    if (!table) {
        Log::Error("[EventManager] CSV 沒有資料行！");
        return UseFallbackTimeline();
    }
    // Both languages are kept, and timeline_name is a copy of the one in use now. The moves empty
    // the parsed table, so nothing may read it afterwards.
    timeline_name_tc = std::move(table->name_tc);
    timeline_name_cn = std::move(table->name_cn);
    timeline_eventid = std::move(table->eventid);
    missionObjective_tc = std::move(table->objective_tc);
    missionObjective_cn = std::move(table->objective_cn);
    timeline_bgm = std::move(table->bgm);
    hasBgmCues = true;
    timeline_name = SettingPanel::IsTraditional() ? timeline_name_tc : timeline_name_cn;
    Log::Info("[EventManager] CSV 載入完成，共 {0} 個回合", timeline_eventid.size());
}

void eventmanager_::UseFallbackTimeline() {
    timeline_name = timeline_name_tc = timeline_name_cn = {"???"};
    timeline_eventid = {""};
    missionObjective_tc = missionObjective_cn = {""};
    timeline_bgm.clear();
    hasBgmCues = false;
}

// ---------------------------------------------------------------------------------------------
// Scene start
// ---------------------------------------------------------------------------------------------

void eventmanager_::Start() {
    playerdata_* record = Record();
    // The items the story set up earlier (in an earlier visit, or in the loaded save) are back
    // whenever the free-round interface shows.
    if (record) appliedSetups = record->setupRequests;
    SetShownUIActive(false);
    // The round must be known before the labels and the entry music are worked out from it, and
    // the pending load state must be taken before the action points are drawn and before
    // resumeExtraGroup_ decides whether the overlay starts black.
    currentRound = record ? RoundFrom(record->eventround) : 0;
    TakePendingLoadState();
    UpdateStaminaUI();
    UpdateTimelineUI();
    PlayEntryBGM();
    UpdateAttributeUI();
    if (fadeOverlay) {
        // A resumed dialogue fades in once its screen is rebuilt, as a round's event does.
        const bool resumes = resumeExtraGroup_ >= 0;
        fadeOverlay->alpha = resumes ? 1.0f : 0.0f;
        fadeOverlay->gameObject()->SetActive(resumes);
    }
    DebugDumpState("Start");
    StartRoutine(StartAfterOneFrame());
}

// Without a pending value the scene starts with full action points. Pending values are reset as
// they are read, so a later entry to the scene does not apply the same save again. A negative
// number means nothing is pending.
void eventmanager_::TakePendingLoadState() {
    actionPoints = maxActionPoints;
    SaveManager* saves = SaveManager::instance;
    if (!saves) return;
    if (saves->pendingActionPoints >= 0) {
        // A hand-edited save cannot give more points than there are icons for.
        actionPoints = std::min(saves->pendingActionPoints, maxActionPoints);
        saves->pendingActionPoints = -1;
    }
    resumeExtraGroup_ = std::exchange(saves->pendingExtraGroup, -1);
    resumePlaceEvent_ = std::exchange(saves->pendingPlaceEventKey, std::string());
    resumeFreeRound_ = std::exchange(saves->pendingFreeRound, false);
    // Without a dialogue to resume this scene starts at its round, not at a story line: a saved
    // line left pending would make the next extra-content group (a place visited after loading)
    // start in its middle.
    if (resumeExtraGroup_ < 0) ClearPendingDialogueLine();
}

void eventmanager_::ClearPendingDialogueLine() {
    SaveManager* saves = SaveManager::instance;
    if (!saves) return;
    saves->pendingDialogueIndex = -1;
    saves->pendingChapterIdx = -1;
    saves->pendingDialogueGroup = -1;
}

engine::Routine eventmanager_::StartAfterOneFrame() {
    co_await engine::NextFrame{};
    // The group is tested before the free-round flag because ResumeSavedExtraContent reads that
    // flag itself, to restore the interface beneath the dialogue. Taking the flag first would
    // clear it before it is used.
    if (resumeExtraGroup_ >= 0) {
        engine::Routine step = ResumeSavedExtraContent();
        co_await step;
        co_return;
    }
    if (std::exchange(resumeFreeRound_, false)) {
        // The save was made after the round's event: it is not played again.
        SetShownUIActive(true);
        DebugDumpState("StartAfterOneFrame_SavedFreeRound");
        co_return;
    }
    {
        engine::Routine step = CheckTimelineEvent();
        co_await step;
    }
}

// ---------------------------------------------------------------------------------------------
// Round check
// ---------------------------------------------------------------------------------------------

engine::Routine eventmanager_::CheckTimelineEvent() {
    // A counter and not a flag, because two checks can overlap and the first to end must not
    // report that none is running. RunRoundCheck has several early exits; counting out here covers
    // them all. FreeRoundOnLoad relies on the count.
    ++checksRunning_;
    {
        engine::Routine steps = RunRoundCheck();
        co_await steps;
    }
    --checksRunning_;
}

engine::Routine eventmanager_::RunRoundCheck() {
    SetShownUIActive(false);
    DebugDumpState("CheckTimelineEvent_Begin");
    // A round outside the table is treated like one with an empty id: the interface opens without
    // any fade.
    const std::string eventId = RoundInTable() ? timeline_eventid[currentRound] : std::string();
    if (eventId.empty()) {
        SetShownUIActive(true);
        DebugDumpState("CheckTimelineEvent_NoEvent_ShowUI");
        co_return;
    }
    Log::Info("current round and event id is {0}", eventId);
    {
        engine::Routine step = FadeToBlack();
        co_await step;
    }
    const std::vector<std::string> pieces = SplitAt(eventId, '_');
    // "main_3_12" means chapter 3, group 12. Both numbers must parse and be 0 or more; otherwise
    // the round turns into a free one instead of loading the dialogue scene.
    if (eventId.find("main_") != std::string::npos) {
        int chapter = 0;
        int group = 0;
        if (!NumberPiece(pieces, 1, chapter) || !NumberPiece(pieces, 2, group) || chapter < 0 || group < 0) {
            {
                engine::Routine step = RecoverFromBadEvent(eventId);
                co_await step;
            }
            co_return;
        }
        // Chapter and group are written to the record before the scene change. The overlay is left
        // black, as this controller's scene is being replaced.
        if (playerdata_* record = Record()) {
            record->story_chapter = chapter;
            record->story_group = group;
        }
        engine::SceneManager::LoadScene(kDialogueSceneName);
        co_return;
    }
    int group = 0;
    dialogue_system* story = engine::FindObjectOfType<dialogue_system>();
    // Other ids carry their group in the second piece, so "extra_4" plays group 4. The dialogue
    // system must be present in this scene, as no other scene is loaded here.
    if (!NumberPiece(pieces, 1, group) || group < 0 || !story) {
        if (!story) Log::Error("[EventManager] 場景中找不到 dialogue_system");
        {
            engine::Routine step = RecoverFromBadEvent(eventId);
            co_await step;
        }
        co_return;
    }
    // The canvases are swapped while the screen is black. placeEventPlaying is emptied because a
    // timeline event belongs to no place, and a save made during it must not name one.
    SetCanvases(true);
    placeEventPlaying.clear();
    story->LoadExtraContent(group);
    // Whether the group can play is read from the loaded list: group 4 needs at least five entries
    // and a non-empty dictionary in its own. Without this test the player would face a dialogue
    // canvas with no lines.
    const bool started = group < static_cast<int>(story->dialogue_list.size()) &&
                         !story->dialogue_list[group].dictionary.empty();
    if (!started) {
        {
            engine::Routine step = RecoverFromBadEvent(eventId);
            co_await step;
        }
        co_return;
    }
    {
        engine::Routine step = FadeFromBlack();
        co_await step;
    }
}

// Called while the overlay is black, so the swap back to the event canvas is not seen. The round
// number stays as it is, and the player can go on by resting or training. The id is taken by value
// so that the routine owns its text across waits.
engine::Routine eventmanager_::RecoverFromBadEvent(std::string eventId) {
    Log::Error("[EventManager] 時間軸事件無法執行: {0}（回合 {1}），改為自由回合", eventId, currentRound);
    SetCanvases(false);
    SetShownUIActive(true);
    {
        engine::Routine step = FadeFromBlack();
        co_await step;
    }
}

// ---------------------------------------------------------------------------------------------
// Round step and rest
// ---------------------------------------------------------------------------------------------

void eventmanager_::MoveToNextTime() {
    // With 30 rounds the last index is 29: a step from 28 reaches it, and a step from 29 changes
    // nothing and starts no check.
    if (currentRound >= TotalRounds() - 1) {
        Log::Info("[EventManager] 已達到最後回合");
        Log::Info("[EventManager] 遊戲結束，30 回合完成");
        return;
    }
    // The round and its copy in the record change together before anything reads them. A later
    // return from dialogue takes the round from the record, so a stale copy would undo this step.
    ++currentRound;
    if (playerdata_* record = Record()) record->eventround = static_cast<float>(currentRound);
    ClearRoundSelections();
    Log::Info("[EventManager] 進入回合 {0}: {1}", currentRound, GetCurrentTimelineName());
    UpdateTimelineUI();
    CheckAndPlayBGM();
    DebugDumpState("MoveToNextTime");
    StartRoutine(CheckTimelineEvent());
    if (OnRoundChanged.listenerCount() > 0) OnRoundChanged.Invoke(currentRound);
    if (exploremanager* legacy = engine::FindObjectOfType<exploremanager>()) legacy->RefreshAllPlaceButtons();
}

// The points are refilled before the step, so resting in the last round still restores them
// although the round stays.
void eventmanager_::Rest() {
    actionPoints = maxActionPoints;
    Log::Info("[EventManager] 休息，行動點恢復至: {0}/{1}", actionPoints, maxActionPoints);
    UpdateStaminaUI();
    MoveToNextTime();
}

std::string eventmanager_::GetCurrentTimelineName() const {
    return RoundInTable() ? timeline_name[currentRound] : std::string();
}

// Chooses the language at each call and checks the bounds against the chosen list itself, so a
// round without an objective gives an empty text.
std::string eventmanager_::GetMissionObjective() const {
    const std::vector<std::string>& objectives =
        SettingPanel::IsTraditional() ? missionObjective_tc : missionObjective_cn;
    if (currentRound < 0 || currentRound >= static_cast<int>(objectives.size())) return "";
    return objectives[currentRound];
}

// ---------------------------------------------------------------------------------------------
// Canvases
// ---------------------------------------------------------------------------------------------

void eventmanager_::SetCanvases(bool dialogue) {
    // The old canvas is hidden before the new one is shown, so the two are not up together. The
    // click gate is closed on the way back to the event canvas alone; the dialogue side leaves it
    // to the story engine.
    if (dialogue) {
        if (eventCanvas) eventCanvas->SetActive(false);
        if (dialogue_Canvas) dialogue_Canvas->SetActive(true);
    } else {
        if (dialogue_Canvas) dialogue_Canvas->SetActive(false);
        if (eventCanvas) eventCanvas->SetActive(true);
        CloseStoryClickGate();
    }
}

void eventmanager_::CloseStoryClickGate() {
    // The story engine stays on the group's last line; a press on the free-round interface must
    // not advance it behind the hidden dialogue canvas.
    if (dialogue_system* story = engine::FindObjectOfType<dialogue_system>()) story->cantype = false;
}

void eventmanager_::SwitchToEventCanvas() {
    // Set before the fade starts, so a save made during it already counts as a return: it keeps
    // the record's round and names no extra group to resume.
    returning_ = true;
    StartRoutine(SwitchToEventCanvasWithFade());
}

engine::Routine eventmanager_::SwitchToEventCanvasWithFade() {
    {
        engine::Routine step = FadeToBlack();
        co_await step;
    }
    // The record is read once the screen is black, so a round changed during the dialogue takes
    // effect unseen. returning_ is cleared after currentRound has caught up, because RoundOnLoad
    // uses currentRound from then on.
    if (playerdata_* record = Record())
        currentRound = engine::Mathf::RoundToInt(std::trunc(record->eventround));
    UpdateTimelineUI();
    SetCanvases(false);
    ClosePlaceEventPanel();
    returning_ = false;
    SetShownUIActive(true);
    DebugDumpState("SwitchToEventCanvasWithFade");
    {
        engine::Routine step = FadeFromBlack();
        co_await step;
    }
    // Setups are applied again one frame after the fade has ended, when the interface is already
    // showing.
    co_await engine::NextFrame{};
    ReapplyAllSetups();
}

void eventmanager_::SwitchToDialogueCanvas() {
    playswipeanimation();
    SetCanvases(true);
}

void eventmanager_::playswipeanimation() {
    if (swipeAnim) swipeAnim->SetActive(true);
}

// ---------------------------------------------------------------------------------------------
// Fades
// ---------------------------------------------------------------------------------------------

engine::Routine eventmanager_::FadeToBlack() {
    if (!fadeOverlay) {
        Log::Warning("[EventManager] fadeOverlay 未指定，跳過黑幕");
        co_return;
    }
    Log::Info("[EventManager] FadeToBlack 開始");
    fadeOverlay->gameObject()->SetActive(true);
    float elapsed = 0;
    // With 0.5 seconds and frames of 0.1, alpha goes 0.2, 0.4 and on to 1. A duration of 0 skips
    // the loop, so there is no division by zero and the last line still sets full black. The
    // reference is tested again after each wait because the overlay may be gone by then.
    while (elapsed < fadeDuration) {
        elapsed += engine::Time::deltaTime();
        if (!fadeOverlay) co_return;
        fadeOverlay->alpha = engine::Mathf::Clamp01(elapsed / fadeDuration);
        co_await engine::NextFrame{};
    }
    if (fadeOverlay) fadeOverlay->alpha = 1;
}

// Expects the overlay to be active already, from FadeToBlack or from Start when a dialogue
// resumes. It is switched off at the end, so it no longer lies over the screen.
engine::Routine eventmanager_::FadeFromBlack() {
    if (!fadeOverlay) co_return;
    float elapsed = 0;
    while (elapsed < fadeDuration) {
        elapsed += engine::Time::deltaTime();
        if (!fadeOverlay) co_return;
        fadeOverlay->alpha = 1 - engine::Mathf::Clamp01(elapsed / fadeDuration);
        co_await engine::NextFrame{};
    }
    if (!fadeOverlay) co_return;
    fadeOverlay->alpha = 0;
    fadeOverlay->gameObject()->SetActive(false);
}
