#pragma once
// The legacy skill table: a comma-separated text of skills grouped by book id, read when the
// component is created. Kept for books the skill library does not hold; its skills cost dice
// of any face and carry no scaling or special effect.
#include <map>
#include <string>
#include <vector>

#include "Script/battle/LegacySkillSource.h"
#include "Script/battle/data/BattleEnums.h"
#include "Script/battle/data/skillbuff.h"
#include "platform/io/TextAsset.h"

class skilllibrary_ : public LegacySkillSource {
public:
    engine::TextAssetRef csvFile;
    std::vector<skill> allSkills;
    std::map<std::string, std::vector<skill>> skillsByBookID;

    void LoadSkillsFromCSV();
    void BuildSkillBookDictionary();
    // Entries whose code names no buff (warned) or whose rounds do not read are dropped.
    static std::vector<skillbuff> ParseBuffList(const std::string& raw, bool isSelf);
    // 0 (none) with a warning when the code names no buff of that receiver.
    static allskillbuff MapBuffCodeToEnum(const std::string& code, bool isSelf);
    static std::string GetBuffChineseNameFromCode(const std::string& code);
    static skillState ParseSkillState(const std::string& cell);
    static int ParseInt(const std::string& cell);
    // R(v × 100) of a decimal cell, 0 when it is not a number.
    static int ParseFloatToInt(const std::string& cell);
    void findID(const std::string& id) const;

    const std::vector<skill>* FindBookSkills(const std::string& bookId) const override;

protected:
    void Awake() override;

private:
    // One row as a skill; a number that does not read is 0 (warned with its line and column).
    static skill ReadRow(const std::map<std::string, size_t>& column, const std::vector<std::string>& cells,
                         int lineNo);
};
