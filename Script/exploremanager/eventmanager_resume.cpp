// The round controller and saves: what a save made in this scene keeps of the view (the round,
// the extra content playing, whether the round's event is over), and bringing that view back
// after loading.
#include <cmath>
#include <utility>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/exploremanager/EventManager.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/exploremanager/eventplace_button.h"
#include "Script/playerdata_.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/math/Mathf.h"

using engine::Log;

int eventmanager_::RoundOnLoad() const {
    const playerdata_* record = pdata ? pdata.get() : playerdata_::instance;
    if (!returning_ || !record) return currentRound;
    return record->eventround > 0 ? engine::Mathf::RoundToInt(std::trunc(record->eventround)) : 0;
}

int eventmanager_::ResumableExtraGroup() const {
    if (returning_ || !dialogue_Canvas || !dialogue_Canvas->activeSelf()) return -1;
    const dialogue_system* story = engine::FindObjectOfType<dialogue_system>();
    if (!story || story->loadedContentType() != dialogue_system::LoadedContentType::Extra) return -1;
    // Every group start writes its group there, extra content included.
    const playerdata_* record = pdata ? pdata.get() : playerdata_::instance;
    return record ? record->story_group : -1;
}

bool eventmanager_::FreeRoundOnLoad() const {
    return checksRunning_ == 0 && (returning_ || IsShownUIActive());
}

engine::Routine eventmanager_::ResumeSavedExtraContent() {
    const int group = std::exchange(resumeExtraGroup_, -1);
    SetShownUIActive(std::exchange(resumeFreeRound_, false));
    placeEventPlaying = std::exchange(resumePlaceEvent_, std::string());
    if (!placeEventPlaying.empty()) ReopenPlaceEventPanel(placeEventPlaying);
    dialogue_system* story = engine::FindObjectOfType<dialogue_system>();
    if (story) SetCanvases(true);
    const bool started = story && story->ResumeExtraContent(group);
    // Whatever happened, the saved line must not reach a later group.
    ClearPendingDialogueLine();
    if (!started) {
        Log::Error("[EventManager] 存檔的額外內容 Group {0} 無法播放，改為檢查回合 {1}", group, currentRound);
        placeEventPlaying.clear();
        SetCanvases(false);
    }
    {
        engine::Routine step = FadeFromBlack();
        co_await step;
    }
    if (!started) {
        engine::Routine step = CheckTimelineEvent();
        co_await step;
    }
}

void eventmanager_::ReopenPlaceEventPanel(const std::string& key) {
    EventManager* places = engine::FindObjectOfType<EventManager>();
    if (!places) return;
    for (const EventContent& event : places->eventLibrary) {
        if (event.key != key) continue;
        for (eventplace_button* place : engine::FindObjectsOfType<eventplace_button>(true)) {
            if (place->placeName != event.displayName) continue;
            place->ShowEventPanel(event);
            return;
        }
    }
    Log::Warning("[EventManager] 存檔的地點事件 {0} 已不存在，事件面板不再打開", key);
}
