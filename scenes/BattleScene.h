#pragma once
// The battle scene (build index 3, "battleScene"): the arena behind a shaking camera, the two
// fighters with their labels, bars, buff and talent strips, the command panel (four skill
// buttons, rest, book switch, the tip panel and the confirm button), the dice reveal panel,
// damage and heal numbers, the enemy's speech bubble, the book switch and dice-select panels,
// the tutorial overlay, the opening, win and lose banners, the save/load and settings panels.

class BattleScene {
public:
    static constexpr int kBuildIndex = 3;
    static constexpr const char* kName = "battleScene";
    static void Build();
};
