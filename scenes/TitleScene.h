#pragma once
// The title scene (build index 0): the kept player record, the title menu (new game, settings,
// quit), the settings panel and the title music.

class TitleScene {
public:
    static constexpr int kBuildIndex = 0;
    static constexpr const char* kName = "TitleScene";
    static void Build();
};
