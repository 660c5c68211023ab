#pragma once
// The exploration scene's round controller: reads the timeline table when it wakes, owns the
// current round and the action points, shows the round name, time-slot pictures, objective,
// action points and attributes, applies each round's music cue, runs the round check (a jump
// into the main story, extra content on the scene's dialogue canvas, or a free round), steps
// rounds, fades through a black overlay, applies setup call actions, and hosts slot training and
// event-card training. Its implementation is split by topic:
//   eventmanager_.cpp           timeline table, scene start, round check and step, canvases, fades
//   eventmanager_view.cpp       labels, pictures, icons, sliders, music cue, setups, debug trace
//   eventmanager_training.cpp   slot training, the training animation, event-card training
//   eventmanager_resume.cpp     what a save made here keeps, and its resume after loading
#include <memory>
#include <string>
#include <vector>

#include "Script/exploremanager/EventCardData.h"
#include "Script/exploremanager/Setup_UI.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/io/TextAsset.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
class Slider;
class Sprite;
}  // namespace engine

class EventLibrary;
class card_;
class playerdata_;
class traningSlot;

class eventmanager_ : public engine::Behaviour {
public:
    using SpriteList = std::vector<std::shared_ptr<const engine::Sprite>>;

    eventmanager_();

    std::vector<Setup_UI> setup_callaction;
    // Indexes requested by {setup_<n>}, in order of first request; never cleared. The player
    // record keeps them too, so a later entry and a save bring the items back.
    std::vector<int> appliedSetups;
    bool hasPendingSetupCall = false;
    int pendingSetupIndex = 0;
    std::shared_ptr<EventLibrary> eventLibrary;
    // 當前回合 (0-29)
    int currentRound = 0;
    // Raised with the new round after each round step.
    engine::Event<int> OnRoundChanged;
    int actionPoints = 5;
    int maxActionPoints = 5;
    // 行動點圖示（依序拖入，數量 = 最大行動點）
    std::vector<engine::Ref<engine::GameObject>> actionPointIcons;
    engine::Ref<engine::GameObject> dialogue_Canvas;
    engine::Ref<engine::GameObject> eventCanvas;
    engine::Ref<engine::Label> timelineUGUI;
    engine::Ref<engine::Label> staminaUGUI;
    engine::Ref<engine::Label> missionObjectiveUGUI;
    // 拖入 timeline_data.csv
    engine::TextAssetRef timelineCsvAsset;
    std::vector<std::string> timeline_name;
    std::vector<std::string> timeline_eventid;
    std::vector<std::string> timeline_name_tc;
    std::vector<std::string> timeline_name_cn;
    std::vector<std::string> missionObjective_tc;
    std::vector<std::string> missionObjective_cn;
    // Absent (empty and hasBgmCues false) when the table is missing or has no data record.
    std::vector<int> timeline_bgm;
    bool hasBgmCues = false;
    // The last cue this controller applied in this scene (-1 also after a stop).
    int currentBgmId = -1;
    // 訓練事件 Slot 陣列（固定 5 個，對應五維）
    std::vector<engine::Ref<traningSlot>> traningslot;
    engine::Ref<engine::GameObject> traninganimationPanel;
    engine::Ref<engine::Label> traninganimationUGUI;
    engine::Ref<engine::Image> traninganimationimage;
    SpriteList 體魄sprite, 神識sprite, 勁道sprite, 氣脈sprite, 悟性sprite;
    std::vector<engine::Ref<card_>> allcard;
    engine::Ref<engine::Label> 體魄TMP, 神識TMP, 勁力TMP, 氣脈TMP, 悟性TMP;
    engine::Ref<engine::Slider> 體魄Slider, 神識Slider, 勁力Slider, 氣脈Slider, 悟性Slider;
    engine::Ref<playerdata_> pdata;
    engine::Ref<engine::Image> home_image, city_image;
    std::shared_ptr<const engine::Sprite> home_day, home_evening, home_night, home_deepnight;
    std::shared_ptr<const engine::Sprite> city_day, city_evening, city_night, city_deep_night;
    // 休息、擊打木人樁等按鈕，時間軸無事件時才顯示
    std::vector<engine::Ref<engine::GameObject>> shownUI;
    engine::Ref<engine::GameObject> outTips;
    engine::Ref<engine::Label> placeHintTMP;
    engine::Ref<engine::CanvasGroup> fadeOverlay;
    float fadeDuration = 0.5f;
    engine::Ref<engine::GameObject> swipeAnim;
    bool isTrainingAnimPlaying = false;
    float attributeMaxValue = 100;

    int TotalRounds() const { return static_cast<int>(timeline_name.size()); }
    // Round slot 0..4 of the day: 0 and 1 day, 2 evening, 3 night, 4 deep night.
    int TimeSlot() const;

    // ---- rounds ----
    void MoveToNextTime();
    void Rest();
    void SwitchToEventCanvas();
    void SwitchToDialogueCanvas();
    void playswipeanimation();
    void RequestSetupCallAction(int index);
    void ReapplyAllSetups();
    void ApplyPendingSetupCallAction() { ReapplyAllSetups(); }
    std::string GetMissionObjective() const;
    int GetCurrentRound() const { return currentRound; }
    int GetActionPoints() const { return actionPoints; }
    std::string GetCurrentTimelineName() const;
    bool CanAffordAction() const { return true; }
    // Shows or hides the free-round interface (places, training, rest); slots rebind either way.
    void SetShownUIActive(bool active);
    // The free-round interface is up (its first object is active).
    bool IsShownUIActive() const;
    // The dialogue canvas off and the event canvas on, with the story's click gate closed.
    void ShowEventCanvas() { SetCanvases(false); }
    // Every place button, marker and press as the round and the flags stand now. The return at a
    // group's end runs it: the event just played may have used up places or opened others.
    void RefreshAllPlaceEvents();
    void RefreshOutTips();
    // What a player picked or opened in a round belongs to it: both confirm selections, the
    // place hint, the slots' details and the place event panel go when the round moves on or
    // the free-round interface hides.
    void ClearRoundSelections();
    // The place event panel closes once its event's dialogue is over.
    void ClosePlaceEventPanel();

    // ---- saves made in this scene ----
    // The place event whose dialogue plays on the dialogue canvas ("" for a timeline event).
    std::string placeEventPlaying;
    // The round a save made now resumes: during a return the record's, which the return takes.
    int RoundOnLoad() const;
    // The extra-content group a save made now resumes at its line; -1 when none plays, or when
    // its return has begun (the save then resumes the round).
    int ResumableExtraGroup() const;
    // Whether a save made now loads into the free round: the round's event is over (the
    // free-round interface is up or a return brings it back) and no round check runs.
    bool FreeRoundOnLoad() const;

    // ---- view ----
    void UpdateTimelineUI();
    void UpdateStaminaUI();
    void UpdateTimelineImage();
    void UpdateAttributeUI();
    void CheckAndPlayBGM();
    // At scene start: the music of the last cue at or before the round entered.
    void PlayEntryBGM();
    void DebugDumpState(const std::string& caller) const;

    // ---- fades (step routines) ----
    engine::Routine FadeToBlack();
    engine::Routine FadeFromBlack();

    // ---- training ----
    void ExecuteTrainingCard(traningSlot* clickedSlot);
    void Training(const std::string& trainingEventId);
    void ExecuteTraining(const EventCardData& eventData, traningSlot* clickedSlot = nullptr);
    bool CanAffordTraining(const EventCardData* eventData) const { return eventData && actionPoints > 0; }
    float GetAttributeValue(AttributeType type) const;
    void ApplyTrainingValue(AttributeType type, int value);
    static std::string GetAttributeName(AttributeType type);
    const SpriteList& GetAttributeSprites(AttributeType type) const;
    engine::Routine PlayTrainingAnimation(SpriteList sprites, std::string attrName, int oldVal, int newVal,
                                          int addVal);
    // One attribute's change as the training animation tells it.
    struct TrainingGain {
        std::string name;
        int oldVal = 0;
        int newVal = 0;
        int addVal = 0;
    };
    // The animation of an event card's gains; once dismissed, the card's dialogue group (1 or
    // more) plays. The round goes on.
    engine::Routine ShowEventCardGains(SpriteList sprites, std::vector<TrainingGain> gains,
                                       int dialogueGroup);
    engine::Routine AnimateSpriteLoop(SpriteList sprites);
    void ApplyEventEffects(const EventCardData& eventData);
    void ApplyAttributeEffect(const AttributeEffect& effect);
    void SetFlag(const std::string& flagName, int flagValue);
    void TriggerDialogue(int groupId);
    void UpdateAllSlotsInteractable();
    void OnStaminaDepleted();
    void ShowInsufficientStaminaMessage();

protected:
    void Awake() override;
    void Start() override;
    // A language change shows at once in the round name, the objective and the place texts.
    void LateUpdate() override;

private:
    void ApplyBgmCue(int cue);
    // The training animation up to its dismissal: the build-up on the first gain, then every
    // gain on its own line.
    engine::Routine AnimateGains(SpriteList sprites, std::vector<TrainingGain> gains);
    void ReadTimeline();
    void UseFallbackTimeline();
    // The pending load state of the save store: the action points, and a dropped dialogue line.
    void TakePendingLoadState();
    engine::Routine StartAfterOneFrame();
    // The round check, counted in checksRunning_ while it runs.
    engine::Routine CheckTimelineEvent();
    engine::Routine RunRoundCheck();
    void ClearPendingDialogueLine();
    engine::Routine SwitchToEventCanvasWithFade();
    // Back to a free round after an event id that cannot be played.
    engine::Routine RecoverFromBadEvent(std::string eventId);
    // A loaded save made while extra content played: that group at the saved line, the
    // interface beneath as it was; falls back to the round check when the group is gone.
    engine::Routine ResumeSavedExtraContent();
    // The event panel a place event left open, as it stood when the save was made.
    void ReopenPlaceEventPanel(const std::string& key);
    bool RoundInTable() const { return currentRound >= 0 && currentRound < TotalRounds(); }
    playerdata_* Record();
    void SetCanvases(bool dialogue);
    void CloseStoryClickGate();
    // A round read from the record's eventround: truncated, 0 when not above 0.
    static int RoundFrom(float eventround);

    engine::RoutineHandle frameLoop_;
    // The interface language last shown.
    bool shownTraditional_ = true;
    // Taken from the pending load state at scene start (see the save fields above).
    int resumeExtraGroup_ = -1;
    std::string resumePlaceEvent_;
    bool resumeFreeRound_ = false;
    // A return to the event canvas with fades is under way.
    bool returning_ = false;
    // Round checks under way (a return's round step may start one while another fades).
    int checksRunning_ = 0;
};
