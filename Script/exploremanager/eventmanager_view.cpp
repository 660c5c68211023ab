// The round controller's view: round name, time-slot pictures, objective, action points,
// attributes, the music cue, the free-round interface, setup call actions and the debug trace.
#include <fmt/format.h>

#include "Script/SettingPanel.h"
#include "Script/audiomanager.h"
#include "Script/exploremanager/EventManager.h"
#include "Script/exploremanager/TimelineTable.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/exploremanager/exploremanager.h"
#include "Script/exploremanager/traningSlot.h"
#include "Script/mobile/PlaceConfirmController.h"
#include "Script/mobile/TrainingConfirmController.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Find.h"
#include "platform/math/Mathf.h"
#include "platform/render/Sprite.h"
#include "platform/text/Label.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

using engine::Log;

namespace {
// The comma goes before a value that is not the first, so {3, 5} becomes "3,5", {3} becomes "3"
// and an empty list becomes an empty string.
std::string Joined(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// The trace prints "null" for a missing label, which keeps it apart from a label that exists but
// holds empty text.
std::string LabelText(const engine::Ref<engine::Label>& label) { return label ? label->text() : "null"; }

std::string SpriteName(const engine::Ref<engine::Image>& image) {
    return image && image->sprite ? image->sprite->name : "null";
}
}  // namespace

// Compares the language setting with the one the texts were last drawn in, so the search through
// the place buttons runs once after a switch and not in each frame. UpdateTimelineUI() records the
// new setting, which is what ends the repetition.
void eventmanager_::LateUpdate() {
    if (SettingPanel::IsTraditional() == shownTraditional_) return;
    UpdateTimelineUI();
    for (eventplace_button* place : engine::FindObjectsOfType<eventplace_button>(true)) place->ShowLanguage();
}

void eventmanager_::UpdateTimelineUI() {
    // Recorded before any check: if it were set only when the label or the round is usable,
    // LateUpdate() would find a mismatch and redo this work in each frame.
    shownTraditional_ = SettingPanel::IsTraditional();
    const bool shows = timelineUGUI && RoundInTable();
    Log::Info(
        "[EM_DEBUG][UpdateTimelineUI] timelineUGUI={0} | currentRound={1} | TotalRounds={2} | condition={3}",
        timelineUGUI ? "OK" : "NULL", currentRound, TotalRounds(), shows ? "True" : "False");
    if (shows) {
        // The name list of the language in use has a size check of its own, besides
        // RoundInTable(). With 10 names and currentRound 12 the label is emptied instead of the
        // read going past the end.
        const auto& names = SettingPanel::IsTraditional() ? timeline_name_tc : timeline_name_cn;
        timeline_name[currentRound] =
            currentRound < static_cast<int>(names.size()) ? names[currentRound] : std::string();
        timelineUGUI->setText(timeline_name[currentRound]);
        Log::Info("[EM_DEBUG][UpdateTimelineUI] SET text=\"{0}\"", timeline_name[currentRound]);
        UpdateTimelineImage();
    }
    // The objective is tested against its own list, apart from `shows`, so a missing timeline
    // label does not hold it back. A round outside that list leaves the previous objective on
    // screen.
    const bool inObjectives =
        currentRound >= 0 && currentRound < static_cast<int>(missionObjective_tc.size());
    if (missionObjectiveUGUI && inObjectives) missionObjectiveUGUI->setText(GetMissionObjective());
}

void eventmanager_::UpdateTimelineImage() {
    // Indexed by time slot: slots 0 and 1 share the day picture, 2 is evening, 3 night and 4 deep
    // night. The entries are pointers to members, so the tables can be constant while the sprites
    // are read from this object at the call.
    static constexpr auto kHome =
        std::array{&eventmanager_::home_day, &eventmanager_::home_day, &eventmanager_::home_evening,
                   &eventmanager_::home_night, &eventmanager_::home_deepnight};
    static constexpr auto kCity =
        std::array{&eventmanager_::city_day, &eventmanager_::city_day, &eventmanager_::city_evening,
                   &eventmanager_::city_night, &eventmanager_::city_deep_night};
    // Has to lie between 0 and 4, because both tables hold five entries and are indexed without a
    // further check. A new slot needs a new entry in both.
    const int slot = TimeSlot();
    if (home_image) home_image->sprite = this->*kHome[slot];
    if (city_image) city_image->sprite = this->*kCity[slot];
}

void eventmanager_::UpdateStaminaUI() {
    // Icon i is lit while i is below actionPoints: 3 points light icons 0, 1 and 2. The cast to
    // int keeps the comparison signed, so a negative count darkens the whole row; unsigned, it
    // would turn into a huge number and light it.
    for (std::size_t i = 0; i < actionPointIcons.size(); ++i)
        if (actionPointIcons[i]) actionPointIcons[i]->SetActive(static_cast<int>(i) < actionPoints);
    if (staminaUGUI) staminaUGUI->setText(fmt::format("行動點: {0}/{1}", actionPoints, maxActionPoints));
}

void eventmanager_::UpdateAttributeUI() {
    // Without a record the rows keep what they last showed.
    playerdata_* record = Record();
    if (!record) return;
    // Pairs a record value with its label and slider, either of which may be null. The names
    // differ in one row: 勁道 in the record feeds the 勁力 widgets.
    const std::pair<float, std::pair<engine::Label*, engine::Slider*>> rows[] = {
        {record->體魄, {體魄TMP.get(), 體魄Slider.get()}}, {record->神識, {神識TMP.get(), 神識Slider.get()}},
        {record->勁道, {勁力TMP.get(), 勁力Slider.get()}}, {record->氣脈, {氣脈TMP.get(), 氣脈Slider.get()}},
        {record->悟性, {悟性TMP.get(), 悟性Slider.get()}},
    };
    for (const auto& [value, widgets] : rows) {
        const auto [label, slider] = widgets;
        // The label gets the raw value, while the bar gets a share of attributeMaxValue. With a
        // maximum of 100, a value of 150 reads as 150 beside a bar that is just full.
        if (label) label->setText(engine::Parse::FloatText(value));
        if (!slider) continue;
        // A maximum of 0 or less (or a value that is not a number) gives an empty bar, never NaN.
        float v = attributeMaxValue > 0 ? value / attributeMaxValue : 0.0f;
        v = v >= 0 ? engine::Mathf::Clamp01(v) : 0.0f;
        slider->setValue(v);
        if (slider->fillRect) {
            // The share also picks the hue: 0 gives red, 0.5 gives 0.165, which is yellow, and 1
            // gives 0.33, which is green.
            if (auto* fill = slider->fillRect->gameObject()->GetComponent<engine::Image>())
                fill->color = engine::Color::HSVToRGB(v * 0.33f, 0.8f, 1);
        }
    }
}

// Looks at the cue of the current round alone, which is enough when rounds follow one another and
// the earlier music is still playing. PlayEntryBGM() covers a scene entered in the middle.
void eventmanager_::CheckAndPlayBGM() {
    if (!hasBgmCues || currentRound < 0 || currentRound >= static_cast<int>(timeline_bgm.size())) return;
    ApplyBgmCue(timeline_bgm[currentRound]);
}

void eventmanager_::PlayEntryBGM() {
    if (!hasBgmCues || currentRound < 0 || currentRound >= static_cast<int>(timeline_bgm.size())) return;
    // A round without a cue keeps what plays, and in a scene just built nothing plays yet: the
    // round entered sounds as it does when play reaches it round by round.
    for (int round = currentRound; round >= 0; --round) {
        // Only the keep-music cue is passed over. A cue of -1 counts as found and stops the music,
        // so an older track from before a silence is not brought back. If the walk reaches round 0
        // without a cue, nothing changes.
        if (timeline_bgm[round] == TimelineTable::kKeepMusic) continue;
        ApplyBgmCue(timeline_bgm[round]);
        return;
    }
}

// currentBgmId remembers the last cue carried out, so asking for the same track again does not
// restart it. It is written after the hub has been found and the cue accepted; a call that fails
// on either leaves it alone, and a later call can try again.
void eventmanager_::ApplyBgmCue(int cue) {
    if (cue == TimelineTable::kKeepMusic || cue == currentBgmId) return;
    audiomanager* hub = engine::FindObjectOfType<audiomanager>();
    if (!hub) return;
    if (cue == -1) {
        if (hub->bgm_as) hub->bgm_as->Stop();
        currentBgmId = -1;
        Log::Info("[EventManager] 停止 BGM");
        return;
    }
    // A cue below -1 or past the end of the hub's list is dropped, and the current track plays on.
    if (cue >= 0 && cue < static_cast<int>(hub->bgm.size())) {
        hub->changeBGM(cue);
        currentBgmId = cue;
        Log::Info("[EventManager] 切換 BGM → bgm[{0}]", cue);
    }
}

// ---------------------------------------------------------------------------------------------
// Free-round interface and setup call actions
// ---------------------------------------------------------------------------------------------

void eventmanager_::SetShownUIActive(bool active) {
    // Stands before the early return, so the training slots are bound again on hiding as well as
    // on showing, even when shownUI is empty.
    for (const auto& slot : traningslot)
        if (slot) slot->BindTrainingData();
    if (shownUI.empty()) return;
    for (const auto& object : shownUI)
        if (object) object->SetActive(active);
    if (active) {
        // The order matters. Setup actions open and close single objects, so they come after the
        // loop that switches the whole of shownUI, which could otherwise undo them.
        // RefreshOutTips() comes last because it reads which place buttons ended up active.
        if (EventManager* places = engine::FindObjectOfType<EventManager>())
            places->RefreshPlaceButtonsVisibility();
        ReapplyAllSetups();
        RefreshOutTips();
    } else {
        // Hiding also drops pending choices, so no selection, hint or open panel from this round
        // is still there when the interface returns.
        ClearRoundSelections();
        if (outTips) outTips->SetActive(false);
    }
}

void eventmanager_::ClearRoundSelections() {
    if (PlaceConfirmController* places = PlaceConfirmController::instance) places->Cancel();
    if (TrainingConfirmController* training = TrainingConfirmController::instance) training->Cancel();
    if (placeHintTMP) placeHintTMP->gameObject()->SetActive(false);
    for (const auto& slot : traningslot)
        if (slot && slot->panel && slot->panel->activeSelf()) slot->HideDetails();
    ClosePlaceEventPanel();
}

// Besides closing the panels, this forgets the key of the event being played, from which a save
// would reopen the panel.
void eventmanager_::ClosePlaceEventPanel() {
    placeEventPlaying.clear();
    for (eventplace_button* place : engine::FindObjectsOfType<eventplace_button>(true)) place->CancelEvent();
}

// The first live object answers for the whole list, since SetShownUIActive() gives them the same
// state. An empty list counts as not shown.
bool eventmanager_::IsShownUIActive() const {
    for (const auto& object : shownUI)
        if (object) return object->activeSelf();
    return false;
}

// One active place button is enough to show the tips. The answer depends on the buttons' state at
// this moment, so call it after their visibility has been refreshed.
void eventmanager_::RefreshOutTips() {
    if (!outTips) return;
    bool anyPlace = false;
    for (eventplace_button* place : engine::FindObjectsOfType<eventplace_button>(true))
        anyPlace = anyPlace || place->gameObject()->activeSelf();
    outTips->SetActive(anyPlace);
}

// Runs in the same order as showing the interface: place visibility, then the buttons' events,
// then the setup actions on top, and the tips last, from the final state.
void eventmanager_::RefreshAllPlaceEvents() {
    if (EventManager* places = engine::FindObjectOfType<EventManager>())
        places->RefreshPlaceButtonsVisibility();
    if (exploremanager* legacy = engine::FindObjectOfType<exploremanager>()) legacy->RefreshAllPlaceButtons();
    ReapplyAllSetups();
    RefreshOutTips();
    Log::Info("[eventmanager_] RefreshAllPlaceEvents — round={0}", currentRound);
}

// Registers the action without touching a scene object; it takes effect at the next
// ReapplyAllSetups(). A repeated index keeps its first position: with [2,0] registered, asking for
// 2 again leaves [2,0]. The index is not range-checked until it is applied.
void eventmanager_::RequestSetupCallAction(int index) {
    if (std::find(appliedSetups.begin(), appliedSetups.end(), index) == appliedSetups.end())
        appliedSetups.push_back(index);
    // The whole list is copied, so the record holds the same actions in the same order as
    // appliedSetups.
    if (playerdata_* record = Record()) record->setupRequests = appliedSetups;
    hasPendingSetupCall = false;
    Log::Info("[EventManager] 登記 setup_callaction index={0}，累積: [{1}]", index, Joined(appliedSetups));
}

void eventmanager_::ReapplyAllSetups() {
    if (setup_callaction.empty()) return;
    // Replays the actions in the order they were registered, so a later one wins where two touch
    // the same object. An index outside the table is logged and skipped, and the rest still apply.
    for (int index : appliedSetups) {
        if (index < 0 || index >= static_cast<int>(setup_callaction.size())) {
            Log::Warning("[EventManager] setup_callaction index {0} 超出範圍", index);
            continue;
        }
        const Setup_UI& action = setup_callaction[index];
        // Closing comes before opening, so an object named in both lists of one action ends up
        // open.
        for (const auto& object : action.closebutton)
            if (object) object->SetActive(false);
        for (const auto& object : action.openbutton)
            if (object) object->SetActive(true);
    }
    if (!appliedSetups.empty())
        Log::Info("[EventManager] 已重新套用所有 setup_callaction: [{0}]", Joined(appliedSetups));
}

// ---------------------------------------------------------------------------------------------
// Debug trace
// ---------------------------------------------------------------------------------------------

void eventmanager_::DebugDumpState(const std::string& caller) const {
    // -1 stands for a missing record. The value is printed beside currentRound so that a
    // difference between the saved and the live round shows up.
    const float round = pdata ? pdata->eventround : -1.0f;
    std::string places;
    for (eventplace_button* place : engine::FindObjectsOfType<eventplace_button>(true)) {
        if (!places.empty()) places += ", ";
        places += place->placeName + "(" + (place->gameObject()->activeSelf() ? "ON" : "off") + ")";
    }
    // Taken from the traditional list whatever the interface language, so it can differ from the
    // date label printed above it. "OOB" marks a round outside the table or past the end of that
    // list.
    const std::string name = RoundInTable() && currentRound < static_cast<int>(timeline_name_tc.size())
                                 ? "\"" + timeline_name_tc[currentRound] + "\""
                                 : std::string("OOB");
    // Placeholder {1} appears twice, so a new argument has to be numbered by its position in the
    // argument list, not by counting placeholders.
    Log::Info(
        "[EM_DEBUG][{0}] currentRound={1} | pdata.eventround={2} | timeSlot={3} | TotalRounds={4}\n"
        "  date=\"{5}\" | objective=\"{6}\"\n"
        "  home_sprite={7} | city_sprite={8}\n"
        "  timeline_name_tc[{1}]={9}\n"
        "  eventplace_buttons: [{10}]",
        caller, currentRound, engine::Parse::FloatText(round), TimeSlot(), TotalRounds(),
        LabelText(timelineUGUI), LabelText(missionObjectiveUGUI), SpriteName(home_image),
        SpriteName(city_image), name, places);
}
