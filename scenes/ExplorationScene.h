#pragma once
// The exploration scene (build index 2, "exploreScene"): the round controller with its timeline,
// time-slot pictures, objective, action points and attributes; the free-round interface (seven
// places, five training slots, rest, the older card row) with its confirm buttons; the event
// panel, the dialogue canvas where extra content plays, the black fade overlay, the training
// animation panel, and the save/load and settings panels.

class ExplorationScene {
public:
    static constexpr int kBuildIndex = 2;
    static constexpr const char* kName = "exploreScene";
    static void Build();
};
