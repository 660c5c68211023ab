#pragma once
// The place events of the exploration scene: reads the place event file when it wakes, answers
// which events a place has in a round, and shows the seven place buttons whose place has one.
// Flags come from the story flag store, or from a small test table when the scene has none.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Script/exploremanager/EventContent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/io/TextAsset.h"

class eventmanager_;
class eventplace_button;

class EventManager : public engine::Behaviour {
public:
    struct FlagKV {
        std::string key;
        int value = 0;
    };
    // The seven places, in the order of the button fields.
    static constexpr std::array<std::string_view, 7> kPlaceNames = {"宅邸大廳", "市區", "鏢行", "比武場",
                                                                    "市集",     "黑市", "郊外"};

    // 資料來源（請拖入 elibrary.json）
    engine::TextAssetRef eventText;
    std::vector<EventContent> eventLibrary;
    bool parseOnAwake = true;
    engine::Ref<eventplace_button> 宅邸大廳_button, 市區_button, 鏢行_button, 比武場_button, 市集_button,
        黑市_button, 郊外_button;
    // (可選) 測試用旗標表
    std::vector<FlagKV> debugFlags;
    engine::Ref<eventmanager_> roundManager;
    int lastCheckedRound = -1;

    void ParseFromTextAsset();
    static std::vector<EventContent> ParseJson(const std::string& raw);
    // Shows the buttons whose place has an event now, each with its marker and press refreshed.
    void RefreshPlaceButtonsVisibility();
    bool HasAnyEventForPlace(const std::string& placeName, int round) const;
    // Every place when displayName is empty; file order.
    std::vector<EventContent> GetAvailableEvents(const std::string& displayName, int round) const;
    int GetFlagValue(const std::string& key) const;
    void SetDebugFlag(const std::string& key, int value);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void RebuildDebugFlagMap();
    // Warns about events whose place is none of the seven.
    void CheckPlaceNames() const;
    // Warns about prerequisite flags that neither the store nor any event knows (typing mistakes).
    void CheckFlagNames() const;
    std::array<eventplace_button*, 7> Buttons() const;

    std::map<std::string, int> _debugFlagMap;
};
