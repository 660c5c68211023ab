/*
 * Finds books and skills by id through two maps that are built on the first lookup and then
 * reused. The maps hold plain pointers into the loaded books, so they own nothing. After
 * skillBooks or a book's skills vector changes, RefreshDictionary must run before the next lookup,
 * or the maps miss new entries and may point at freed ones.
 */
#include "Script/battle/data/SkillLibrary.h"

#include "platform/app/Log.h"

void SkillLibrary::BuildIndex() {
    if (bookDictionary) return;
    bookDictionary = std::make_unique<std::map<std::string, const SkillBookData*>>();
    skillDictionary = std::make_unique<std::map<std::string, const SkillEntry*>>();
    for (const auto& book : skillBooks) {
        // A book without an id is skipped whole, so its skills cannot be found by id either.
        if (!book || book->bookId.empty()) continue;
        if (!bookDictionary->emplace(book->bookId, book.get()).second)
            engine::Log::Warning("[SkillLibrary] 重複的秘笈 ID: {0}", book->bookId);
        // A repeated book still has its skills indexed.
        for (const SkillEntry& entry : book->skills) {
            if (entry.skillId.empty()) continue;
            // emplace does not overwrite, so the first entry with an id wins and later ones are
            // just logged.
            if (!skillDictionary->emplace(entry.skillId, &entry).second)
                engine::Log::Warning("[SkillLibrary] 重複的招式 ID: {0}", entry.skillId);
        }
    }
}

const SkillBookData* SkillLibrary::GetBookById(const std::string& bookId) {
    BuildIndex();
    auto it = bookDictionary->find(bookId);
    if (it != bookDictionary->end()) return it->second;
    engine::Log::Warning("[SkillLibrary] 找不到秘笈 ID: {0}", bookId);
    return nullptr;
}

const SkillEntry* SkillLibrary::GetSkillById(const std::string& skillId) {
    BuildIndex();
    auto it = skillDictionary->find(skillId);
    if (it != skillDictionary->end()) return it->second;
    engine::Log::Warning("[SkillLibrary] 找不到招式 ID: {0}", skillId);
    return nullptr;
}

std::optional<std::vector<skill>> SkillLibrary::GetSkillsAsLegacyList(const std::string& bookId) {
    const SkillBookData* book = GetBookById(bookId);
    if (!book) return std::nullopt;
    return book->ToLegacySkillList();
}

// Reads the list rather than the index, so a repeated id appears here once per book.
std::vector<std::string> SkillLibrary::GetAllBookIds() const {
    std::vector<std::string> ids;
    for (const auto& book : skillBooks)
        if (book && !book->bookId.empty()) ids.push_back(book->bookId);
    return ids;
}

// Unlike GetBookById, a miss here logs nothing.
bool SkillLibrary::HasBook(const std::string& bookId) {
    BuildIndex();
    return bookDictionary->count(bookId) > 0;
}

void SkillLibrary::RefreshDictionary() {
    bookDictionary.reset();
    skillDictionary.reset();
    BuildIndex();
}
