/*
 * Loads the place events once on waking, then shows or hides seven place buttons by asking which
 * events are available in the current round. The round comes from the round controller, polled
 * each frame; flag values come from the story flag store when there is one, otherwise from a map
 * built out of the test table. Both queries scan the whole event list and leave the round and
 * prerequisite test to the event itself.
 */
#include "Script/exploremanager/EventManager.h"

#include <algorithm>
#include <set>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/FlagManager.h"
#include "Script/exploremanager/ExploreEventFile.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"

using engine::Log;

namespace {
// White space as every reader of the game's tables reads it (full-width spaces included).
std::string Trimmed(const std::string& text) { return std::string(StoryLine::Trim(text)); }
bool IsBlank(const std::string& text) { return StoryLine::Trim(text).empty(); }
}  // namespace

void EventManager::Awake() {
    RebuildDebugFlagMap();
    if (parseOnAwake) ParseFromTextAsset();
}

void EventManager::Start() {
    if (!roundManager) roundManager = engine::FindObjectOfType<eventmanager_>();
    CheckFlagNames();
    RefreshPlaceButtonsVisibility();
}

// An empty store is skipped, since it could confirm no name. A flag that some event sets counts as
// known even before the store holds it. A flag warned about joins the known names, so it is
// reported once however many events require it.
void EventManager::CheckFlagNames() const {
    FlagManager* flags = FlagManager::instance;
    if (!flags || flags->GetAllFlags().size() == 0) return;
    std::set<std::string> known;
    for (const EventContent& event : eventLibrary)
        if (!event.setFlagKey.empty()) known.insert(event.setFlagKey);
    for (const EventContent& event : eventLibrary) {
        for (const EventContent::PrereqCondition& prereq : event.prereqs) {
            if (prereq.flag.empty() || flags->HasFlag(prereq.flag) || known.contains(prereq.flag)) continue;
            Log::Warning("[EventManager] 事件 {0} 的條件旗標 {1} 不存在，視為 0", event.key, prereq.flag);
            known.insert(prereq.flag);
        }
    }
}

// lastCheckedRound starts at -1, so the first frame with a controller in round 0 or later
// refreshes too. Only a round change is noticed here; after a flag change within a round,
// RefreshPlaceButtonsVisibility must be called.
void EventManager::Update() {
    if (!roundManager || roundManager->currentRound == lastCheckedRound) return;
    lastCheckedRound = roundManager->currentRound;
    RefreshPlaceButtonsVisibility();
}

void EventManager::ParseFromTextAsset() {
    if (!eventText) {
        // With no events left, the next refresh hides all the place buttons.
        eventLibrary.clear();
        return;
    }
    eventLibrary = ParseJson(eventText->text);
    Log::Info("[EventManager] 載入 {0} 個事件", eventLibrary.size());
    CheckPlaceNames();
}

std::vector<EventContent> EventManager::ParseJson(const std::string& raw) {
    return ExploreEventFile::Parse(raw);
}

void EventManager::CheckPlaceNames() const {
    for (const EventContent& event : eventLibrary) {
        const bool known =
            std::find(kPlaceNames.begin(), kPlaceNames.end(), event.displayName) != kPlaceNames.end();
        if (!known)
            Log::Warning("[EventManager] 事件 {0} 的地點「{1}」不存在，事件不會出現", event.key,
                         event.displayName);
    }
}

// The order must match kPlaceNames, because the refresh pairs button and name by index: entry 2 is
// 鏢行 in both.
std::array<eventplace_button*, 7> EventManager::Buttons() const {
    return {宅邸大廳_button.get(), 市區_button.get(), 鏢行_button.get(), 比武場_button.get(),
            市集_button.get(),     黑市_button.get(), 郊外_button.get()};
}

void EventManager::RefreshPlaceButtonsVisibility() {
    // Without a controller the buttons show what round 0 offers.
    const int round = roundManager ? roundManager->currentRound : 0;
    const std::array<eventplace_button*, 7> buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        eventplace_button* button = buttons[i];
        if (!button) continue;
        const std::string place(kPlaceNames[i]);
        if (button->placeName.empty()) button->placeName = place;
        button->gameObject()->SetActive(HasAnyEventForPlace(place, round));
        // Otherwise a button would keep the "!" and the press of its own last refresh, which may
        // be rounds and flags old: a mark promising an event that is no longer there.
        button->CheckAvailableEvents();
    }
}

bool EventManager::HasAnyEventForPlace(const std::string& placeName, int round) const {
    const auto getFlag = [this](const std::string& key) { return GetFlagValue(key); };
    return std::any_of(eventLibrary.begin(), eventLibrary.end(), [&](const EventContent& event) {
        return event.displayName == placeName && event.IsAvailable(round, getFlag);
    });
}

// Returns copies, so the result stays valid if the library is parsed again.
std::vector<EventContent> EventManager::GetAvailableEvents(const std::string& displayName, int round) const {
    const auto getFlag = [this](const std::string& key) { return GetFlagValue(key); };
    std::vector<EventContent> available;
    for (const EventContent& event : eventLibrary) {
        if (!displayName.empty() && event.displayName != displayName) continue;
        if (event.IsAvailable(round, getFlag)) available.push_back(event);
    }
    return available;
}

int EventManager::GetFlagValue(const std::string& key) const {
    if (IsBlank(key)) return 0;
    if (FlagManager* flags = FlagManager::instance) return flags->GetFlag(key);
    auto it = _debugFlagMap.find(key);
    return it == _debugFlagMap.end() ? 0 : it->second;
}

// Writes the store and the test table alike, though GetFlagValue reads the table only while no
// store exists.
void EventManager::SetDebugFlag(const std::string& key, int value) {
    if (IsBlank(key)) return;
    if (FlagManager* flags = FlagManager::instance) flags->SetFlag(key, value);
    auto entry =
        std::find_if(debugFlags.begin(), debugFlags.end(), [&](const FlagKV& kv) { return kv.key == key; });
    if (entry != debugFlags.end())
        *entry = FlagKV{key, value};
    else
        debugFlags.push_back(FlagKV{key, value});
    RebuildDebugFlagMap();
}

// Keys are trimmed and a later entry overwrites an earlier one: " a" = 1 followed by "a" = 2
// leaves a = 2.
void EventManager::RebuildDebugFlagMap() {
    _debugFlagMap.clear();
    for (const FlagKV& kv : debugFlags)
        if (!IsBlank(kv.key)) _debugFlagMap[Trimmed(kv.key)] = kv.value;
}
