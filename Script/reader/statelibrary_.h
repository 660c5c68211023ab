#pragma once
// The buff description table of the battle scene, read when the component starts; the buff
// icons look their name and description up here by code.
#include <vector>

#include "Script/battle/data/buffstate.h"
#include "platform/core/Behaviour.h"
#include "platform/io/TextAsset.h"

class statelibrary_ : public engine::Behaviour {
public:
    engine::TextAssetRef csvFile;
    std::vector<buffstate> allbuff;

    void LoadBuffsFromCSV();

protected:
    void Start() override { LoadBuffsFromCSV(); }
};
