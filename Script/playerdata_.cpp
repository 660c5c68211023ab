/*
 * Holds the one player record and gives access to its fields by name. A constant table pairs each
 * name with a typed member pointer; the get, set and clear calls look the name up there and
 * succeed only if the field has the requested kind. Awake claims the static instance for the first
 * record and OnDestroy releases it. The book list is read through the same named access.
 */
#include "Script/playerdata_.h"

#include <array>

#include "Script/SettingPanel.h"
#include "platform/core/Find.h"

using namespace engine;

playerdata_* playerdata_::instance = nullptr;

namespace {

using P = playerdata_;

// The strings are the lookup keys, so changing one breaks callers that use the old name, even if
// the member stays. The array size must equal the number of entries: a larger size would leave
// entries with an empty name and a null member.
const std::array<P::Field, 30> kFields{{
    {"story_chapter", &P::story_chapter},
    {"story_group", &P::story_group},
    {"battle_id", &P::battle_id},
    {"bgm_", &P::bgm_},
    {"voice_", &P::voice_},
    {"currentbattle", &P::currentbattle},
    {"battletutorial", &P::battletutorial},
    {"eventround", &P::eventround},
    {"event_group", &P::event_group},
    {"體魄", &P::體魄},
    {"神識", &P::神識},
    {"勁道", &P::勁道},
    {"氣脈", &P::氣脈},
    {"悟性", &P::悟性},
    {"player秘籍", &P::player秘籍},
    {"i0101", &P::i0101},
    {"i0102", &P::i0102},
    {"i0103", &P::i0103},
    {"i0104", &P::i0104},
    {"i0201", &P::i0201},
    {"i0202", &P::i0202},
    {"i0203", &P::i0203},
    {"i0204", &P::i0204},
    {"i0301", &P::i0301},
    {"i0302", &P::i0302},
    {"i0303", &P::i0303},
    {"i0304", &P::i0304},
    {"playerTalentIds", &P::playerTalentIds},
    {"player_bag_秘籍", &P::player_bag_秘籍},
    {"worldflag", &P::worldflag},
}};

const std::array<std::string_view, 12> kBookFields{"i0101", "i0102", "i0103", "i0104", "i0201", "i0202",
                                                   "i0203", "i0204", "i0301", "i0302", "i0303", "i0304"};

// The member pointer of a named field of kind M, or null.
template <class M>
M MemberOf(std::string_view name) {
    const P::Field* field = P::FindField(name);
    if (!field) return nullptr;
    // The kind must match exactly, with no conversion: story_chapter is an int, so asking for it
    // as a float gives null, while bgm_ is found.
    const M* member = std::get_if<M>(&field->member);
    return member ? *member : nullptr;
}

}  // namespace

std::span<const playerdata_::Field> playerdata_::Fields() { return kFields; }

const playerdata_::Field* playerdata_::FindField(std::string_view name) {
    for (const Field& field : kFields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

bool playerdata_::TryGetFloat(std::string_view name, float& out) const {
    auto member = MemberOf<float playerdata_::*>(name);
    if (!member) return false;
    out = this->*member;
    return true;
}

bool playerdata_::TrySetFloat(std::string_view name, float value) {
    auto member = MemberOf<float playerdata_::*>(name);
    if (!member) return false;
    this->*member = value;
    return true;
}

bool playerdata_::TryGetString(std::string_view name, std::string& out) const {
    auto member = MemberOf<std::string playerdata_::*>(name);
    if (!member) return false;
    out = this->*member;
    return true;
}

bool playerdata_::TrySetString(std::string_view name, std::string value) {
    auto member = MemberOf<std::string playerdata_::*>(name);
    if (!member) return false;
    this->*member = std::move(value);
    return true;
}

bool playerdata_::TryClearList(std::string_view name) {
    // The two list kinds are tried in turn: playerTalentIds is cleared here, worldflag by the
    // second test, and bgm_ matches neither and gives false.
    if (auto strings = MemberOf<std::vector<std::string> playerdata_::*>(name)) {
        (this->*strings).clear();
        return true;
    }
    if (auto flags = MemberOf<std::vector<flagdata> playerdata_::*>(name)) {
        (this->*flags).clear();
        return true;
    }
    return false;
}

std::span<const std::string_view> playerdata_::BookFieldNames() { return kBookFields; }

std::vector<std::string> playerdata_::GetOwnedBookIds() const {
    std::vector<std::string> owned;
    for (std::string_view book : kBookFields) {
        std::string value;
        // The field name doubles as the book id, so the result can go straight to a library
        // lookup.
        if (TryGetString(book, value) && value == "1") owned.emplace_back(book);
    }
    return owned;
}

void playerdata_::Awake() {
    // A later copy must leave before the lines below, or it would take over the instance while its
    // own object is being destroyed.
    if (instance) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
    bgm_ = SettingPanel::BGMVolume();
    voice_ = SettingPanel::SFXVolume();
    currentbattle = 0;
}

void playerdata_::OnDestroy() {
    // A rejected copy is destroyed too; without this test it would clear the pointer to the kept
    // record.
    if (instance == this) instance = nullptr;
}
