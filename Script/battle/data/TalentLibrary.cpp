/*
 * Looks up talents by id through a map built on first use. Its pointers lead into the talents
 * vector, so call RefreshDictionary after changing that vector and before the next lookup.
 */
#include "Script/battle/data/TalentLibrary.h"

void TalentLibrary::BuildIndex() {
    if (talentDictionary) return;
    talentDictionary = std::make_unique<std::map<std::string, const PassiveTalent*>>();
    for (const auto& talent : talents)
        if (talent && !talent->talentId.empty()) talentDictionary->emplace(talent->talentId, &*talent);
}

const PassiveTalent* TalentLibrary::GetTalentById(const std::string& id) {
    BuildIndex();
    auto it = talentDictionary->find(id);
    return it == talentDictionary->end() ? nullptr : it->second;
}

void TalentLibrary::RefreshDictionary() {
    talentDictionary.reset();
    BuildIndex();
}
