/*
 * Keeps the set of unlocked endings in step with a JSON file and announces each new unlock. Awake
 * elects a single instance, fills the id lookup and sets the file path before it loads, since
 * loading needs the path. Unlock then tests an id against the set and the table, inserts it,
 * saves, and raises the event. Loading and unlocking both add ids through Insert, which keeps the
 * ordered list and its hash lookup matched.
 */
#include "Script/Achievement/AchievementManager.h"

#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"

using namespace engine;

// Display order. The digits of 誠服１/２ and 毒發身亡１/２ are full-width, as are the commas and the
// question mark of the descriptions.
const std::array<AchievementDef, 18> AchievementManager::allAchievements{{
    {"ending_zhaosi", "找死", "不是所有人都有找死的勇氣。", "ACH_ENDING_ZHAOSI"},
    {"ending_xingfu", "幸福每一天", "逍遙自在，幸福每一天。", "ACH_ENDING_XINGFU"},
    {"ending_budong", "不懂不要亂碰", "刀劍無眼，不懂不要亂碰，危險。", "ACH_ENDING_BUDONG"},
    {"ending_jile", "急了", "急了，哈哈。", "ACH_ENDING_JILE"},
    {"ending_wuli", "無力回天", "有時候努力不一定有用。", "ACH_ENDING_WULI"},
    {"ending_chongdong", "衝動是魔鬼", "學會克制永遠是一道難題。", "ACH_ENDING_CHONGDONG"},
    {"ending_bujwude", "不講武德", "我大意了，沒有閃。", "ACH_ENDING_BUJWUDE"},
    {"ending_chengfu1", "誠服１", "聽話的其中一個下場。", "ACH_ENDING_CHENGFU1"},
    {"ending_chengfu2", "誠服２", "聽話的其中一個下場。", "ACH_ENDING_CHENGFU2"},
    {"ending_yinjing", "引頸就戮", "誰會傻到在劊子手面前伸長脖子？", "ACH_ENDING_YINJING"},
    {"ending_dufa1", "毒發身亡１", "有毒要解，有病要治。", "ACH_ENDING_DUFA1"},
    {"ending_dufa2", "毒發身亡２", "有毒要解，有病要治。", "ACH_ENDING_DUFA2"},
    {"ending_xuzhang", "序章開篇", "做了這麼多，最終還是來到了序章。", "ACH_ENDING_XUZHANG"},
    {"ending_qiangong", "前功盡棄", "做了這麼多，結果事情還是發展成這樣。", "ACH_ENDING_QIANGONG"},
    {"ending_wuliao", "無聊的一天", "無事可做，但除了下一餐之外，也無事煩惱，真好。", "ACH_ENDING_WULIAO"},
    {"ending_huozhe", "活著的一天", "活著真好，或許有遺憾，但人總要走下去。", "ACH_ENDING_HUOZHE"},
    {"ending_shizhe", "試著完成", "卡關再卡關，但作品總要完成，總會完成。", "ACH_ENDING_SHIZHE"},
    {"ending_weinixie", "為你寫的", "這一切都是為了你。", "ACH_ENDING_WEINIXIE"},
}};

void AchievementManager::Awake() {
    if (instance) {
        // A later copy leaves before it sets a path or reads the file, so only the first instance
        // works on the save.
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    savePath = Files::DataPath("achievements.json");
    for (std::size_t i = 0; i < allAchievements.size(); ++i) defLookup.emplace(allAchievements[i].id, i);
    Load();
}

void AchievementManager::OnDestroy() {
    // The test matters for a destroyed duplicate: without it, its end would clear the pointer to
    // the registry that is still alive.
    if (instance == this) instance = nullptr;
}

bool AchievementManager::Unlock(const std::string& id) {
    if (IsUnlocked(id)) {
        Log::Info("[Achievement] 已解鎖過: " + id);
        return false;
    }
    // An id from the file that the table lacks counts as unlocked, so it has already returned
    // above and does not reach this warning.
    const AchievementDef* def = GetDef(id);
    if (!def) {
        Log::Warning("[Achievement] 找不到成就定義: " + id);
        return false;
    }
    // The set and the file are updated before the event, so a listener that asks IsUnlocked gets
    // true. A failed write only logs a warning; the unlock still holds for this run.
    Insert(id);
    Save();
    OnAchievementUnlocked.Invoke(*def);
    Log::Info("[Achievement] 成就解鎖！ " + def->displayName + " (" + def->id + ")");
    return true;
}

const AchievementDef* AchievementManager::GetDef(const std::string& id) const {
    auto it = defLookup.find(id);
    // The pointer leads into the static table, so it outlives this object.
    return it == defLookup.end() ? nullptr : &allAchievements[it->second];
}

void AchievementManager::ResetAll() {
    unlockedSet.clear();
    unlockedLookup.clear();
    Save();
    Log::Info("[Achievement] 已重設所有成就");
}

void AchievementManager::Insert(const std::string& id) {
    // A repeated id is dropped: "a", "b", "a" in the file leaves the list "a", "b".
    if (unlockedLookup.insert(id).second) unlockedSet.push_back(id);
}

bool AchievementManager::ReadSaveText(std::string_view text, AchievementSaveData& out, std::string& error) {
    // The record reader keeps the ids that are texts and warns about the others.
    return Json::Read(text, out, &error);
}

void AchievementManager::Load() {
    Files::RemoveLeftoverTemporaries(savePath);
    if (!Files::Exists(savePath)) return;
    std::string text;
    // The reason logged when the file itself cannot be read, as ReadSaveText is then not called to
    // set one.
    std::string error = "cannot read";
    AchievementSaveData data;
    if (!Files::ReadAllText(savePath, text) || !ReadSaveText(text, data, error)) {
        Log::Warning("[Achievement] 載入失敗: achievements.json: {0}", error);
        return;
    }
    for (const std::string& id : data.unlockedIds) Insert(id);
    Log::Info("[Achievement] 載入完成，已解鎖 {0}/{1}", UnlockedCount(), TotalCount());
}

void AchievementManager::Save() {
    AchievementSaveData data;
    data.unlockedIds = unlockedSet;
    if (!Json::WriteFile(savePath, data, true))
        Log::Warning("[Achievement] 儲存失敗: cannot write " + savePath);
}
