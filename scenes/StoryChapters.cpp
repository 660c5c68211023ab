/*
 * Calls ChapterData::Load for the three paths in turn, so a chapter's index in the result is its
 * place in the story.
 */
#include "scenes/StoryChapters.h"

#include "Script/DialogueSystem/ChapterData.h"

std::vector<std::shared_ptr<ChapterData>> StoryChapters::Main() {
    std::vector<std::shared_ptr<ChapterData>> chapters;
    for (const char* path : {"data/chapter_0.json", "data/chapter_1.json", "data/chapter_2.json"})
        chapters.push_back(ChapterData::Load(path));
    return chapters;
}
