/*
 * Writes the running game to numbered slot files, restores it from them, and keeps an index with a
 * short summary of each slot. The slot files are the authority: at wake the index is compared with
 * them and corrected. Save collects values from the player record, the scene and the flag store,
 * then writes the slot file before the index. Load checks everything first, then sets the player
 * record at once and leaves scene-dependent values in pending fields for the scene that starts
 * next. Flags go straight to a live store or wait in pendingFlags for HandPendingFlagsTo.
 */
#include "Script/SaveSystem/SaveManager.h"

#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "Script/DialogueSystem/ChapterData.h"
#include "Script/DialogueSystem/StoryLine.h"
#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/FlagManager.h"
#include "Script/SaveSystem/SaveFileReader.h"
#include "Script/SettingPanel.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/playerdata_.h"
#include "platform/app/DateTime.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/math/Mathf.h"
#include "platform/text/Label.h"
#include "platform/text/Regex.h"
#include "platform/text/Utf16.h"

using namespace engine;

SaveManager* SaveManager::instance = nullptr;
// Optional, because an empty map is still a load: a save without flags must replace whatever the
// next store holds, while no value means there is nothing to hand over.
std::optional<FlagMap> SaveManager::pendingFlags;
std::function<void(SaveData&)> SaveManager::sceneSaveHook;

namespace {

constexpr int kSummaryUnits = 20;
// Action points of a save made where no round controller runs.
constexpr int kDefaultActionPoints = 5;

// The book ownership fields, saved and restored as they stand.
using BookField = std::pair<std::string SaveData::*, std::string playerdata_::*>;
// Save copies each pair from right to left and Load from left to right, so a mismatched pair would
// move a book to another field. Change the 12 together with the list: a slot without a pair would
// hold null member pointers, which both loops would use.
const std::array<BookField, 12> kBookFields{{
    {&SaveData::i0101, &playerdata_::i0101},
    {&SaveData::i0102, &playerdata_::i0102},
    {&SaveData::i0103, &playerdata_::i0103},
    {&SaveData::i0104, &playerdata_::i0104},
    {&SaveData::i0201, &playerdata_::i0201},
    {&SaveData::i0202, &playerdata_::i0202},
    {&SaveData::i0203, &playerdata_::i0203},
    {&SaveData::i0204, &playerdata_::i0204},
    {&SaveData::i0301, &playerdata_::i0301},
    {&SaveData::i0302, &playerdata_::i0302},
    {&SaveData::i0303, &playerdata_::i0303},
    {&SaveData::i0304, &playerdata_::i0304},
}};

// The five attributes: the save's field and the player record's field name.
using AttributeField = std::pair<float SaveData::*, std::string_view>;
// The texts are the keys GetFloat and SetFloat look up in the player record, so they must match
// its field names exactly; a name that isn't found only logs a warning.
const std::array<AttributeField, 5> kAttributes{{
    {&SaveData::tiPo, "體魄"},
    {&SaveData::shenShi, "神識"},
    {&SaveData::jinDao, "勁道"},
    {&SaveData::qiMai, "氣脈"},
    {&SaveData::wuXing, "悟性"},
}};

// What a save takes from the exploration scene's round controller.
struct RoundState {
    int round = 0;
    int actionPoints = 0;
    std::string objective;
    // The round's entry of the controller's timeline names ("" when it has none).
    std::string roundName;
    int extraGroup = -1;
    std::string placeEventKey;
    bool freeRound = false;
};

// Satisfied only when all of the members ReadRoundState uses are there. A type lacking one of them
// supplies no round state at all, not a partial one.
template <class Controller>
concept HasRoundState = requires(Controller& c) {
    c.RoundOnLoad();
    c.actionPoints;
    c.timeline_name;
    c.GetMissionObjective();
    c.ResumableExtraGroup();
    c.placeEventPlaying;
    c.FreeRoundOnLoad();
};

// The round state of the scene's controller. A controller type that does not yet carry the round
// state counts as no controller, so such a save takes the record's round and 5 action points.
template <class Controller>
std::optional<RoundState> ReadRoundState(Controller* controller) {
    // Decided at compile time: for a type without the round state the first branch is discarded,
    // so its missing members don't break the build.
    if constexpr (HasRoundState<Controller>) {
        if (!controller) return std::nullopt;
        RoundState state;
        state.round = controller->RoundOnLoad();
        state.actionPoints = controller->actionPoints;
        state.objective = controller->GetMissionObjective();
        const auto& names = controller->timeline_name;
        // A round below 0 or past the end of the names leaves roundName empty, and FillFromScene
        // then keeps the chapter's label. With 8 names, rounds 0 to 7 have one.
        if (state.round >= 0 && static_cast<std::size_t>(state.round) < std::size(names)) {
            state.roundName = names[state.round];
        }
        state.extraGroup = controller->ResumableExtraGroup();
        // The place event matters only as the starter of the extra group, so without a group the
        // key stays empty.
        if (state.extraGroup >= 0) state.placeEventKey = controller->placeEventPlaying;
        state.freeRound = controller->FreeRoundOnLoad();
        return state;
    } else {
        // Stops the build when a controller tracks rounds but lacks part of the rest; otherwise
        // its saves would quietly fall back to the player record's round and the default action
        // points.
        static_assert(
            !requires(Controller & c) { c.currentRound; },
            "the round controller has currentRound: give it RoundOnLoad(), actionPoints, timeline_name, "
            "GetMissionObjective(), ResumableExtraGroup(), placeEventPlaying and FreeRoundOnLoad() "
            "too, so saves take its round state");
        return std::nullopt;
    }
}

const Regex& TagPattern() {
    // Built once, on the first call. It matches from "<" to the next ">", so "<b>Hi</b>" becomes
    // "Hi", while a "<" that is not closed stays in the text.
    static const Regex pattern("<[^>]*>");
    return pattern;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wake and the index
// ---------------------------------------------------------------------------------------------

void SaveManager::Awake() {
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    // The folder has to exist before LoadMeta, which may write the index file there on its own.
    EnsureSaveDir();
    LoadMeta();
}

void SaveManager::OnDestroy() {
    // A later copy destroyed from Awake passes here too; the test keeps it from clearing the
    // pointer to the kept manager.
    if (instance == this) instance = nullptr;
}

std::string SaveManager::SaveDir() { return Files::DataPath("saves"); }

std::string SaveManager::MetaPath() { return SaveDir() + "/save_meta.json"; }

std::string SaveManager::SlotPath(int slot) {
    return SaveDir() + "/" + Log::Format("save_slot_{0}.json", slot);
}

void SaveManager::EnsureSaveDir() {
    const std::string dir = SaveDir();
    if (!Files::CreateFolder(dir)) Log::Warning("[SaveManager] 無法建立存檔資料夾: {0}", dir);
    // A write cut short by a crash or a kill leaves its temporary file; the real files are whole.
    // One that a game still running is writing (a second window) is left to it.
    Files::RemoveLeftoverTemporaries(MetaPath());
    for (int slot = 0; slot < SLOT_COUNT; ++slot) Files::RemoveLeftoverTemporaries(SlotPath(slot));
}

void SaveManager::LoadMeta() {
    const std::string path = MetaPath();
    const bool exists = Files::Exists(path);
    std::string text;
    // The reason logged when the file exists but its text can't be read; ReadMeta puts its own
    // reason here when the content is refused.
    std::string why = "cannot read";
    if (exists && Files::ReadAllText(path, text) && SaveFileReader::ReadMeta(text, metaList, &why)) {
        // A save cut short between its slot file and the index leaves the index behind its files.
        if (const int changed = SyncWithSlotFiles(); changed > 0) {
            Log::Info("[SaveManager] 存檔索引已依存檔更新 {0} 個槽位", changed);
            FlushMeta();
        }
        return;
    }
    if (exists) Log::Warning("[SaveManager] 存檔索引無法使用 (save_meta.json: {0})，依存檔重建", why);
    // Reached on a first start as well, where no index exists: there is no warning then, and a new
    // index is written.
    RebuildMeta();
}

void SaveManager::RebuildMeta() {
    metaList = SaveMetaList();
    for (int i = 0; i < SLOT_COUNT; ++i) metaList.slots[i].slotIndex = i;
    // The entries start out empty, so each readable slot file counts as one change and the number
    // of changes is the number of saves found.
    if (const int found = SyncWithSlotFiles(); found > 0)
        Log::Info("[SaveManager] 存檔索引已重建，找回 {0} 個存檔", found);
    FlushMeta();
}

bool SaveManager::ReadSlotFile(int slot, SaveData& data, std::string& why) {
    std::string text;
    if (!Files::ReadAllText(SlotPath(slot), text)) {
        why = "無法讀取檔案";
        return false;
    }
    std::string detail;
    if (!SaveFileReader::ReadSlot(text, data, &detail)) {
        why = "內容無法解析: " + detail;
        return false;
    }
    return true;
}

// Makes the index agree with the slot files and returns how many entries changed. A readable file
// fills its entry, while a missing or damaged one empties it. damaged_ is set anew for each slot
// on the way.
int SaveManager::SyncWithSlotFiles() {
    int changed = 0;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        SlotMeta& meta = metaList.slots[i];
        SaveData data;
        std::string why;
        const bool exists = Files::Exists(SlotPath(i));
        damaged_[i] = exists && !ReadSlotFile(i, data, why);
        // The file stays on disk: only a save the player confirms replaces it.
        if (damaged_[i])
            Log::Warning("[SaveManager] Slot {0} (save_slot_{0}.json) 已損壞（{1}），列為損壞", i, why);
        if (exists && !damaged_[i]) {
            // Only the texts the index shows are compared. If the index says 10:00 and the file
            // 10:05, as after a save stopped before its index write, the entry is taken from the
            // file and counted.
            if (!meta.isEmpty && meta.saveTime == data.saveTime && meta.chapterLabel == data.chapterLabel &&
                meta.contentText == data.contentText) {
                continue;
            }
            meta = SlotMeta{i, false, data.saveTime, data.chapterLabel, data.contentText};
            ++changed;
        } else if (!meta.isEmpty) {
            // HasSave is false from here on for a missing and a damaged file alike; IsDamaged is
            // what tells them apart.
            meta = SlotMeta{i, true, "", "", ""};
            ++changed;
        }
    }
    return changed;
}

bool SaveManager::FlushMeta() { return Json::WriteFile(MetaPath(), metaList, true); }

// The range test must come first, as it guards the array access.
bool SaveManager::IsDamaged(int slot) const { return InRange(slot) && damaged_[slot]; }

// Answers whether the starting scene should continue at the loaded line, and can say yes only once
// per load. The request is dropped whatever the answer: after a load for scene A, a call from B
// returns false, and so does a later one from A. An empty saved scene name accepts any scene.
bool SaveManager::TakeSavedLine(std::string_view sceneName) {
    const bool resumes = savedLinePending_ && (savedLineScene_.empty() || savedLineScene_ == sceneName);
    savedLinePending_ = false;
    savedLineScene_.clear();
    return resumes;
}

bool SaveManager::HasSave(int slot) const {
    const SlotMeta* meta = GetSlotMeta(slot);
    return meta && !meta->isEmpty;
}

// The pointer leads into the index itself. Save and DeleteSlot change the entry in place, but
// RebuildMeta replaces the whole list, so don't keep the pointer for later.
const SlotMeta* SaveManager::GetSlotMeta(int slot) const {
    if (!InRange(slot) || slot >= static_cast<int>(metaList.slots.size())) return nullptr;
    return &metaList.slots[slot];
}

void SaveManager::DeleteSlot(int slot) {
    if (!InRange(slot)) return;
    // The file goes before the index entry. A stop in between leaves an entry without a file,
    // which the next start empties; in the other order the next start would find the file and list
    // the save again.
    const std::string path = SlotPath(slot);
    if (Files::Exists(path)) Files::Delete(path);
    damaged_[slot] = false;
    SlotMeta empty;
    empty.slotIndex = slot;
    metaList.slots[slot] = empty;
    FlushMeta();
    Log::Info("[SaveManager] 已刪除 Slot {0}", slot);
}

// ---------------------------------------------------------------------------------------------
// Save
// ---------------------------------------------------------------------------------------------

std::string SaveManager::Summary(std::string_view text) {
    // Tags go first, so that markup doesn't use up the length and the cut can't fall inside a tag.
    const std::string untagged = TagPattern().ReplaceAll(text, "");
    const std::string trimmed(StoryLine::Trim(untagged));
    // Counted in UTF-16 units after trimming: 20 units are returned whole, 21 become the first 20
    // plus "..", so a result can be 22 units long.
    if (Utf16::Length(trimmed) <= kSummaryUnits) return trimmed;
    return Utf16::Substring(trimmed, 0, kSummaryUnits) + "..";
}

void SaveManager::FillFromScene(SaveData& data, const std::string& chapterLabel, const playerdata_& record) {
    // Empty when the scene has no round controller, which selects the fallback branch below.
    const std::optional<RoundState> rounds = ReadRoundState(FindObjectOfType<eventmanager_>());
    dialogue_system* story = FindObjectOfType<dialogue_system>();
    // The label is chosen in this order: the caller's text, the round's name (set further down),
    // then the chapter's own label.
    data.chapterLabel =
        chapterLabel.empty() ? ChapterData::GetChapterLabel(record.story_chapter) : chapterLabel;
    if (story) {
        data.dialogueIndex = story->index;
        data.currentChapterIdx = story->currentChapterIndex;
        data.dialogueGroup = record.story_group;
    }
    if (rounds) {
        // With a controller running, an empty objective leaves the summary empty; the story text
        // on screen is used only when there is no controller.
        if (!rounds->objective.empty()) data.contentText = Summary(rounds->objective);
        if (chapterLabel.empty() && !rounds->roundName.empty()) data.chapterLabel = rounds->roundName;
        data.eventRound = rounds->round;
        data.actionPoints = rounds->actionPoints;
        data.extraGroup = rounds->extraGroup;
        data.placeEventKey = rounds->placeEventKey;
        data.freeRound = rounds->freeRound;
    } else {
        if (story && story->textComponent && !story->textComponent->text().empty()) {
            data.contentText = Summary(story->textComponent->text());
        }
        // The fraction is cut off before the conversion, so a round of 2.7 is saved as 2 and not
        // rounded up to 3.
        data.eventRound = Mathf::RoundToInt(std::trunc(record.eventround));
        data.actionPoints = kDefaultActionPoints;
    }
}

bool SaveManager::Save(int slot, const std::string& chapterLabel) {
    // Both checks come before anything is collected or written, so a refused save leaves the
    // slot's old file and index entry as they were.
    if (!InRange(slot)) {
        Log::Error("[SaveManager] Save: 槽位 {0} 超出範圍", slot);
        return false;
    }
    playerdata_* record = playerdata_::instance;
    if (!record) {
        Log::Error("[SaveManager] Save: playerdata_.instance 為 null");
        return false;
    }
    SaveData data;
    data.slotIndex = slot;
    data.saveTime = DateTime::Now().Format("yyyy/MM/dd HH:mm");
    data.saveSceneName = SceneManager::activeSceneName();
    data.storyChapter = record->story_chapter;
    data.storyGroup = record->story_group;
    FillFromScene(data, chapterLabel, *record);
    // Placed after the scene's values so the hook can replace them. The attributes, books,
    // equipped book, tutorial value and set-up requests are assigned afterwards and overwrite what
    // it puts there, while flags are appended to its own.
    if (sceneSaveHook) sceneSaveHook(data);
    for (const auto& [saved, name] : kAttributes) data.*saved = GetFloat(*record, name);
    for (const auto& [saved, field] : kBookFields) data.*saved = record->*field;
    data.playerWeapon = GetString(*record, "player秘籍");
    data.battletutorial = record->battletutorial;
    data.setups = record->setupRequests;
    if (FlagManager* flags = FlagManager::instance) {
        // GetAllFlags returns a copy, which the loop keeps alive to its end. The flags are listed
        // in order of first write, and Load rebuilds the map in that same order.
        for (const auto& [key, value] : flags->GetAllFlags()) data.flags.push_back(FlagEntry{key, value});
        Log::Info("[SaveManager] 存檔旗標數量: {0}", data.flags.size());
    } else {
        Log::Warning("[SaveManager] Save: FlagManager.instance 為 null，旗標未儲存！");
    }

    if (!Json::WriteFile(SlotPath(slot), data, true)) {
        Log::Error("[SaveManager] Save: Slot {0} 存檔檔案寫入失敗", slot);
        return false;
    }
    // Only a completed write clears the damage mark; after a failed one the method has already
    // returned, with the mark and the index entry unchanged.
    damaged_[slot] = false;
    SlotMeta& meta = metaList.slots[slot];
    meta = SlotMeta{slot, false, data.saveTime, data.chapterLabel, data.contentText};
    // The save is kept: the slot file holds it whole and loads from it, and the index is only its
    // summary, which the next flush or the next start (it is checked against the slot files)
    // brings up to date. Reporting failure would tell the player a kept save was lost.
    if (!FlushMeta()) {
        Log::Warning("[SaveManager] Save: 存檔索引寫入失敗 (Slot {0})，存檔已保留，索引將於下次寫入時更新",
                     slot);
    }
    Log::Info("[SaveManager] 已儲存至 Slot {0} ({1})", slot, data.chapterLabel);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Load
// ---------------------------------------------------------------------------------------------

bool SaveManager::Load(int slot) {
    // Every check that can refuse the load stands before the first assignment to the player
    // record, the flags or the pending fields, so a false return leaves the running game as it
    // was.
    if (!InRange(slot)) {
        Log::Error("[SaveManager] Load: 槽位 {0} 超出範圍", slot);
        return false;
    }
    const std::string path = SlotPath(slot);
    if (!Files::Exists(path)) {
        Log::Warning("[SaveManager] Load: Slot {0} 不存在", slot);
        return false;
    }
    SaveData data;
    std::string why;
    if (!ReadSlotFile(slot, data, why)) {
        Log::Error("[SaveManager] Load: Slot {0} 解析失敗", slot);
        return false;
    }
    playerdata_* record = playerdata_::instance;
    if (!record) {
        Log::Error("[SaveManager] Load: playerdata_.instance 為 null");
        return false;
    }
    std::string scene = data.saveSceneName;
    if (!scene.empty() && !SceneManager::HasScene(scene)) {
        Log::Warning("[SaveManager] Load: 場景 {0} 不在建置清單中，改用讀檔面板的預設場景", scene);
        // From here an empty name means "scene unknown": the extra group, place event and free
        // round are dropped, StoryPositionFault still checks the story group, and TakeSavedLine
        // accepts whichever scene asks first.
        scene.clear();
    }
    if (std::optional<std::string> fault = StoryPositionFault(data, scene)) {
        Log::Error("[SaveManager] Load: Slot {0} 的故事位置無效: {1}", slot, *fault);
        return false;
    }

    pendingSceneName = scene;
    record->story_chapter = data.storyChapter;
    record->story_group = data.storyGroup;
    record->eventround = static_cast<float>(data.eventRound);
    // The pending values are only stored here; the scene that starts next has to pick them up.
    pendingActionPoints = data.actionPoints;
    pendingDialogueIndex = data.dialogueIndex;
    pendingChapterIdx = data.currentChapterIdx;
    pendingDialogueGroup = data.dialogueGroup;
    // Only the scene the save was made in knows what these mean.
    const bool sameScene = !scene.empty() && scene == data.saveSceneName;
    // When the scene differs, these three get the same "nothing pending" values that
    // ClearPendingLoadState sets.
    pendingExtraGroup = sameScene ? data.extraGroup : -1;
    pendingPlaceEventKey = sameScene ? data.placeEventKey : std::string();
    pendingFreeRound = sameScene && data.freeRound;
    for (const auto& [saved, name] : kAttributes) SetFloat(*record, name, data.*saved);
    for (const auto& [saved, field] : kBookFields) record->*field = data.*saved;
    SetString(*record, "player秘籍", data.playerWeapon);
    record->battletutorial = data.battletutorial;
    record->setupRequests = data.setups;

    FlagMap flags;
    // A name listed twice keeps its first position and its last value: a=1, b=2, a=3 gives a=3,
    // b=2, and the count logged below is 2.
    for (const FlagEntry& entry : data.flags) flags.Set(entry.key, entry.value);
    FlagManager* store = FlagManager::instance;
    Log::Info("[FLAG_DEBUG] SaveManager.Load: FlagManager.instance={0} | 存檔旗標數={1}",
              store ? std::to_string(store->GetInstanceID()) : std::string("null"), flags.size());
    if (store) {
        store->LoadFlags(flags);
        // Flags parked by an earlier load would otherwise still be waiting, and the next store to
        // start would replace its flags with that older set.
        pendingFlags.reset();
        Log::Info("[FLAG_DEBUG] SaveManager.Load: 直接 LoadFlags 完成");
    } else {
        Log::Info("[FLAG_DEBUG] SaveManager.Load: FlagManager 不存在，暫存 {0} 筆至 pendingFlags",
                  flags.size());
        // Moved only after the log line above has read the size, since the map's content is gone
        // from here afterwards.
        pendingFlags = std::move(flags);
    }
    resumeWithSavedFlags = true;
    // Arms TakeSavedLine for one answer; a second load before that simply replaces the scene name.
    savedLinePending_ = true;
    savedLineScene_ = scene;
    Log::Info("[SaveManager] 已從 Slot {0} 讀取 ({1})", slot, data.chapterLabel);
    return true;
}

std::optional<std::string> SaveManager::StoryPositionFault(const SaveData& data,
                                                           const std::string& scene) const {
    // The chapter list is loaded on first need, and tried again on later calls while it is still
    // empty. Without chapters the position can't be judged, so the load is allowed.
    if (mainChapters.empty() && loadMainChapters) mainChapters = loadMainChapters();
    if (mainChapters.empty()) return std::nullopt;
    const int chapter = data.storyChapter;
    const int chapters = static_cast<int>(mainChapters.size());
    // Chapters count from 0: with 12 of them, 0 to 11 pass and 12 is refused. This applies to
    // every scene, unlike the group check below.
    if (chapter < 0 || chapter >= chapters)
        return Log::Format("章節 {0} 不存在（共 {1} 章）", chapter, chapters);
    // The group is looked up only when the story scene, or an unknown scene, will open; other
    // scenes pass with a valid chapter alone.
    if (!scene.empty() && scene != storySceneName) return std::nullopt;
    const std::shared_ptr<ChapterData>& entry = mainChapters[chapter];
    if (!entry || !entry->IsValid()) return Log::Format("章節 {0} 的資料無效", chapter);
    // The group must have lines in the story text of the language set now, which need not be the
    // one in use when the save was made.
    const TextAssetRef story = entry->GetDialogueAsset(SettingPanel::CurrentLanguage());
    if (dialogue_system::GroupLineCount(story, data.storyGroup) <= 0)
        return Log::Format("章節 {0} 沒有 Group {1}", chapter, data.storyGroup);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Pending load state
// ---------------------------------------------------------------------------------------------

void SaveManager::ClearPendingLoadState() {
    // The numbers go to -1 because 0 is a valid saved line, chapter or group. pendingFlags is not
    // touched here: it lasts until a store takes it or a later Load replaces or drops it.
    pendingSceneName.clear();
    pendingActionPoints = -1;
    pendingDialogueIndex = -1;
    pendingChapterIdx = -1;
    pendingDialogueGroup = -1;
    pendingExtraGroup = -1;
    pendingPlaceEventKey.clear();
    pendingFreeRound = false;
    resumeWithSavedFlags = false;
    savedLinePending_ = false;
    savedLineScene_.clear();
}

void SaveManager::HandPendingFlagsTo(FlagManager& store) {
    if (!pendingFlags) return;
    Log::Info("[FLAG_DEBUG] SaveManager.HandPendingFlagsTo: {0} 筆交給 FlagManager {1}", pendingFlags->size(),
              store.GetInstanceID());
    // LoadFlags replaces all of the store's flags and marks it initialised, so it won't seed
    // itself over them. The reset that follows makes this a single handover: a store that starts
    // later gets nothing from this load.
    store.LoadFlags(*pendingFlags);
    pendingFlags.reset();
}

// ---------------------------------------------------------------------------------------------
// Player record fields by name
// ---------------------------------------------------------------------------------------------

float SaveManager::GetFloat(const playerdata_& record, std::string_view field) {
    float value = 0;
    // A name the record doesn't know is logged but doesn't stop the caller, so a save still goes
    // through.
    if (!record.TryGetFloat(field, value)) Log::Warning("[SaveManager] 找不到欄位: {0}", field);
    return value;
}

void SaveManager::SetFloat(playerdata_& record, std::string_view field, float value) {
    // When the name isn't found the loaded value is dropped with a warning and the load carries
    // on.
    if (!record.TrySetFloat(field, value)) Log::Warning("[SaveManager] 找不到欄位: {0}", field);
}

std::string SaveManager::GetString(const playerdata_& record, std::string_view field) {
    // Starts as "", which for the equipped book means the default one; unlike GetFloat, no warning
    // is logged for a name that isn't found.
    std::string value;
    record.TryGetString(field, value);
    return value;
}

void SaveManager::SetString(playerdata_& record, std::string_view field, const std::string& value) {
    if (!record.TrySetString(field, value)) Log::Warning("[SaveManager] 找不到欄位: {0}", field);
}
