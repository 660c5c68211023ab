/*
 * Holds the story's integer flags, seeds them from a text asset, takes them over from a load and
 * evaluates conditions on them. A single write goes through SetFlag, which stores the value and
 * then updates the matching debug line, while LoadFlags and ClearAllFlags change the whole map and
 * rebuild the list. A load or a seeding sets `initialized`, which makes later seeding skip;
 * clearing resets it. Awake settles which instance is kept, and Start takes over flags parked in
 * SaveManager::pendingFlags.
 */
#include "Script/FlagManager.h"

#include <array>
#include <limits>
#include <string_view>

#include "Script/DialogueSystem/StoryLine.h"
#include "Script/SaveSystem/SaveManager.h"
#include "platform/app/CallerName.h"
#include "platform/app/Log.h"
#include "platform/app/Parse.h"
#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/io/ContentCheck.h"

using namespace engine;

FlagManager* FlagManager::instance = nullptr;

namespace {

// Content is written by hand in Chinese editors, so full-width and no-break spaces count too:
// white space is read as every reader of the game's tables reads it.
std::string_view Trim(std::string_view text) { return StoryLine::Trim(text); }

// A decimal integer with optional sign; anything else, or a value outside 32 bits, is 0.
std::int32_t IntOrZero(std::string_view text) {
    int value = 0;
    return Parse::TryInt(text, value) ? value : 0;
}

// The first and second pieces of `text` split at every `separator` (the second is empty when
// the separator occurs only at the end).
std::pair<std::string_view, std::string_view> FirstTwoPieces(std::string_view text,
                                                             std::string_view separator) {
    // `text` must contain the separator, which both callers check first. Anything after a second
    // separator is dropped: "gold: 5: 9" split at ":" gives "gold" and " 5".
    size_t first = text.find(separator);
    std::string_view rest = text.substr(first + separator.size());
    return {text.substr(0, first), rest.substr(0, rest.find(separator))};
}

bool Compare(std::string_view op, std::int32_t value, std::int32_t target) {
    if (op == ">=") return value >= target;
    if (op == "<=") return value <= target;
    if (op == "!=") return value != target;
    if (op == ">") return value > target;
    if (op == "<") return value < target;
    return value == target;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

std::string CallerOrUnknown(const char* caller) {
    std::string name = caller ? CallerName(caller) : std::string();
    return name.empty() ? "unknown" : name;
}

// Zero means either nothing parked or an empty map parked, so the traces print has_value() beside
// it.
size_t PendingCount() { return SaveManager::pendingFlags ? SaveManager::pendingFlags->size() : 0; }

}  // namespace

std::int32_t FlagManager::GetFlag(const std::string& name) const {
    const std::int32_t* value = flags.Find(name);
    return value ? *value : 0;
}

void FlagManager::SetFlag(const std::string& name, std::int32_t value) {
    UpdateDebugEntry(flags.Set(name, value));
    Log::Info("[FlagManager] 設置旗標: {0} = {1}", name, value);
}

void FlagManager::AddFlag(const std::string& name, std::int32_t amount) {
    // The sum of two 32-bit values fits in 64 bits, so the range test sees the true result:
    // 2147483647 plus 1 gives 2147483648 and is held at 2147483647. An absent flag counts from 0.
    std::int64_t sum = static_cast<std::int64_t>(GetFlag(name)) + amount;
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    if (sum < kMin || sum > kMax) {
        std::int64_t held = sum < kMin ? kMin : kMax;
        Log::Warning("[FlagManager] 旗標 {0} 加 {1} 超出範圍 ({2})，保持在 {3}", name, amount, sum, held);
        sum = held;
    }
    SetFlag(name, static_cast<std::int32_t>(sum));
}

bool FlagManager::HasFlag(const std::string& name) const { return flags.Contains(name); }

void FlagManager::LoadFlags(const FlagMap& loaded, const char* caller) {
    Log::Info("[FLAG_DEBUG] LoadFlags 被呼叫: 傳入 {0} 筆, 呼叫者={1}", loaded.size(),
              CallerOrUnknown(caller));
    flags = loaded;
    // Set even when `loaded` is empty, so a loaded game without flags is not seeded afterwards.
    initialized = true;
    RebuildDebugList();
    Log::Info("[FLAG_DEBUG] LoadFlags 完成: flags={0}, debugFlagList={1}, initialized={2}", flags.size(),
              debugFlagList.size(), TrueFalse(initialized));
}

void FlagManager::ClearAllFlags(const char* caller) {
    Log::Info("[FLAG_DEBUG] ClearAllFlags 被呼叫! 呼叫者={0}", CallerOrUnknown(caller));
    flags.Clear();
    initialized = false;
    RebuildDebugList();
}

void FlagManager::InitializeFromTextAsset(const TextAssetRef& asset) {
    if (!asset) return;
    if (initialized) {
        Log::Info("[FLAG_DEBUG] InitializeFromTextAsset: 已初始化 (flags={0})，跳過", flags.size());
        return;
    }
    Log::Info("[FLAG_DEBUG] InitializeFromTextAsset: 開始載入, 目前 flags={0}", flags.size());
    std::string_view text = asset->text;
    const bool readable = ContentCheck::Text("FlagManager", asset->name, text);
    int lineNumber = 0;
    int seeded = 0;
    // The inclusive bound lets a last line without a newline through: seven characters with a
    // newline at 3 give lines at 0 and 4, then `start` becomes 8 and the loop ends. A closing
    // newline yields one more, empty line, which is skipped.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.starts_with("//") || line.find(':') == std::string_view::npos) continue;
        auto [name, value] = FirstTwoPieces(line, ":");
        int number = 0;
        if (!Parse::TryInt(Trim(value), number))
            Log::Warning("[FlagManager] {0} 第 {1} 行的值 \"{2}\" 不是整數，旗標設為 0", asset->name,
                         lineNumber, Trim(value));
        // Flags already in the store stay unless the text names them, and a name listed twice ends
        // with its later value.
        SetFlag(std::string(Trim(name)), IntOrZero(Trim(value)));
        ++seeded;
    }
    if (readable && seeded == 0) ContentCheck::NoRecords("FlagManager", asset->name);
    initialized = true;
}

bool FlagManager::CheckCondition(const std::string& condition) const {
    // Two-character operators come first because the test is a plain search: "gold>=5" also
    // contains "=", and trying that first would split it into "gold>" and "5". A number that does
    // not parse compares as 0.
    static constexpr std::array<std::string_view, 6> kOperators{">=", "<=", "!=", "=", ">", "<"};
    for (std::string_view op : kOperators) {
        if (condition.find(op) == std::string::npos) continue;
        auto [name, number] = FirstTwoPieces(condition, op);
        return Compare(op, GetFlag(std::string(Trim(name))), IntOrZero(Trim(number)));
    }
    Log::Warning("[FlagManager] 無法解析條件: {0}", condition);
    return false;
}

void FlagManager::RebuildDebugList() {
    debugFlagList.clear();
    for (const auto& [name, value] : flags) debugFlagList.push_back(Log::Format("{0} = {1}", name, value));
}

void FlagManager::UpdateDebugEntry(std::size_t position) {
    // Expects the write to be done already: a fourth flag has position 3 with the list at 3 and
    // the map at 4, so it is appended. If other code emptied the list, rewriting position 0 of 3
    // flags fits neither quick case and rebuilds.
    const auto& [name, value] = flags.entries()[position];
    std::string line = Log::Format("{0} = {1}", name, value);
    // The list is public: when anything else changed its length, start over from the flags.
    if (position < debugFlagList.size() && debugFlagList.size() == flags.size()) {
        debugFlagList[position] = std::move(line);
    } else if (position == debugFlagList.size() && position + 1 == flags.size()) {
        debugFlagList.push_back(std::move(line));
    } else {
        RebuildDebugList();
    }
}

void FlagManager::Awake() {
    Log::Info("[FLAG_DEBUG] FlagManager.Awake: instance={0}, this={1}, pendingFlags={2} ({3} 筆)",
              instance ? std::to_string(instance->GetInstanceID()) : "null", GetInstanceID(),
              TrueFalse(SaveManager::pendingFlags.has_value()), PendingCount());
    if (instance) {
        Log::Info("[FLAG_DEBUG] FlagManager.Awake: 已有 instance，銷毀重複的 {0}", GetInstanceID());
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    Log::Info("[FLAG_DEBUG] FlagManager.Awake: 設為 instance 並保留跨場景 ({0})", GetInstanceID());
}

void FlagManager::Start() {
    Log::Info("[FLAG_DEBUG] FlagManager.Start: id={0}, flags={1}, initialized={2}, pendingFlags={3} ({4} 筆)",
              GetInstanceID(), flags.size(), TrueFalse(initialized),
              TrueFalse(SaveManager::pendingFlags.has_value()), PendingCount());
    if (!SaveManager::pendingFlags) {
        Log::Info("[FLAG_DEBUG] FlagManager.Start: 沒有 pendingFlags 需要還原");
        return;
    }
    LoadFlags(*SaveManager::pendingFlags);
    Log::Info("[FLAG_DEBUG] FlagManager.Start: 已還原 pendingFlags, flags={0}, debugFlagList={1}",
              flags.size(), debugFlagList.size());
    // Emptied only after LoadFlags has copied the map, which it reads by reference; a store
    // started later then finds nothing to restore.
    SaveManager::pendingFlags.reset();
}

void FlagManager::OnDestroy() {
    // The comparison keeps a destroyed duplicate from clearing the pointer to the kept store.
    if (instance == this) instance = nullptr;
}
