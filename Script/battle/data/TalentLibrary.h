#pragma once
// Every talent, by id; a null entry in the list is a missing talent. The first of a repeated id wins.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/battle/data/PassiveTalent.h"
#include "platform/io/Json.h"

class TalentLibrary {
public:
    std::vector<std::optional<PassiveTalent>> talents;

    // Null, without a message, when no talent has the id.
    const PassiveTalent* GetTalentById(const std::string& id);
    void RefreshDictionary();

private:
    void BuildIndex();
    std::unique_ptr<std::map<std::string, const PassiveTalent*>> talentDictionary;
};
JSON_RECORD(TalentLibrary, talents)
