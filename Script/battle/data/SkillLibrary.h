#pragma once
// Every skill book, by book id, and every skill, by skill id over all books. The list names each
// book's data asset by path; an entry whose asset is missing stays as none.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/battle/data/SkillBookData.h"
#include "platform/io/DataAsset.h"

class SkillLibrary {
public:
    std::vector<engine::AssetRef<SkillBookData>> skillBooks;

    // Null with a warning when no book has the id.
    const SkillBookData* GetBookById(const std::string& bookId);
    // Null with a warning when no skill has the id.
    const SkillEntry* GetSkillById(const std::string& skillId);
    // A fresh copy of the book's skills; nothing (with the not-found warning) without the book.
    std::optional<std::vector<skill>> GetSkillsAsLegacyList(const std::string& bookId);
    std::vector<std::string> GetAllBookIds() const;
    bool HasBook(const std::string& bookId);
    int GetBookCount() const { return static_cast<int>(skillBooks.size()); }
    void RefreshDictionary();

private:
    void BuildIndex();
    std::unique_ptr<std::map<std::string, const SkillBookData*>> bookDictionary;
    std::unique_ptr<std::map<std::string, const SkillEntry*>> skillDictionary;
};
JSON_RECORD(SkillLibrary, skillBooks)
