#pragma once
// The main chapters of the content pack, in story order, as the dialogue scene plays them and the
// save store checks loaded story positions against them.
#include <memory>
#include <vector>

class ChapterData;

class StoryChapters {
public:
    static std::vector<std::shared_ptr<ChapterData>> Main();
};
