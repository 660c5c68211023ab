#pragma once
// The player record: story position, the battle to fight, the timeline round, the five
// attributes, the owned and the equipped skill books, the volumes and a few older lists. The
// first record is kept across scene loads; a later copy destroys its own object.
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Script/flagdata.h"
#include "platform/core/Behaviour.h"

class playerdata_ : public engine::Behaviour {
public:
    // The kept record; null until one wakes, and again once it is destroyed.
    static playerdata_* instance;

    // dialogue讀取用
    int story_chapter = 0;
    int story_group = 0;
    // 戰鬥讀取用
    std::string battle_id;
    // 存檔讀檔資料: volumes 0..1, copied from the settings when the record wakes.
    float bgm_ = 0;
    float voice_ = 0;
    float currentbattle = 0;
    // 1 once the battle tutorial has been stepped through.
    int battletutorial = 0;
    // 探索事件輪次
    float eventround = 0;
    // event劇情
    int event_group = 0;
    // 五維數值
    float 體魄 = 10;
    float 神識 = 8;
    float 勁道 = 4;
    float 氣脈 = 3;
    float 悟性 = 2;
    // 玩家裝備的秘籍: "" stands for the default book "i0000".
    std::string player秘籍;
    // 玩家持有的秘籍狀況: one field per book id; exactly "1" means owned.
    std::string i0101, i0102, i0103, i0104;
    std::string i0201, i0202, i0203, i0204;
    std::string i0301, i0302, i0303, i0304;
    // 玩家的被動天賦
    std::vector<std::string> playerTalentIds;
    // 玩家持有的秘籍（舊）
    std::vector<std::string> player_bag_秘籍;
    // 玩家的flag狀態
    std::vector<flagdata> worldflag;
    // The set-up requests ({setup_<n>}) of the exploration scene, in order of first request:
    // kept here so the items they show come back when the scene is entered again and in saves.
    // Not among the fields reached by name.
    std::vector<int> setupRequests;

    // Named field access: saves, the new-game reset and story commands reach fields by their
    // exact (case-sensitive) name through this table.
    enum class FieldKind { Float, Int, String, StringList, FlagList };
    using Member =
        std::variant<float playerdata_::*, int playerdata_::*, std::string playerdata_::*,
                     std::vector<std::string> playerdata_::*, std::vector<flagdata> playerdata_::*>;
    struct Field {
        std::string_view name;
        Member member;
        FieldKind kind() const { return static_cast<FieldKind>(member.index()); }
    };
    // Every public field reached by name, in declaration order.
    static std::span<const Field> Fields();
    // Null when no field has that name.
    static const Field* FindField(std::string_view name);
    // False (out untouched, nothing written) when the name is no field of that kind.
    bool TryGetFloat(std::string_view name, float& out) const;
    bool TrySetFloat(std::string_view name, float value);
    bool TryGetString(std::string_view name, std::string& out) const;
    bool TrySetString(std::string_view name, std::string value);
    bool TryClearList(std::string_view name);

    // The twelve book ownership field names, i0101 to i0304.
    static std::span<const std::string_view> BookFieldNames();
    // Names of the book fields holding exactly "1", in field order.
    std::vector<std::string> GetOwnedBookIds() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};
