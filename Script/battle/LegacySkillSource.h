#pragma once
// A source of skills for books the skill library lacks: the legacy skill table reader derives
// from this, and the battle finds it by type.
#include <string>
#include <vector>

#include "Script/battle/data/skill.h"
#include "platform/core/Behaviour.h"

class LegacySkillSource : public engine::Behaviour {
public:
    // The skills of the book, or null when the table has no such book.
    virtual const std::vector<skill>* FindBookSkills(const std::string& bookId) const = 0;
};
