#pragma once
// The player screens' interface texts (text/ui/player_screens.csv): each label that shows a
// fixed text is listed under its id in the screen's text table.
#include <string>

#include "Script/ui_translation.h"
#include "platform/text/Label.h"

struct ScreenTexts {
    // Ids of text/ui/player_screens.csv.
    enum Id {
        kStatusButton = 0,
        kStatsButton = 1,
        kBackpackButton = 2,
        kBooksTitle = 3,
        kEquip = 4,
        kEquipped = 5,
        kClose = 6,
        kStatsTitle = 7,
        kFirstAttribute = 8,  // 體魄 神識 勁道 氣脈 悟性: 8 to 12
        kMaxHP = 13,
        kMaxMP = 14,
        kAttack = 15,
        kCrit = 16,
        kRestHP = 17,
        kRestMP = 18,
        kBackpackTitle = 19,
        kFirstTab = 20,  // 20, 21
        kBackpackHint = 22,
        kCreationTitle = 23,
        kReroll = 24,
        kStartJourney = 25,
        kTalents = 26,
        kFirstRollName = 27,  // 27 to 31, the five rolled values' names
        kTalentHint = 32,
        kBack = 33,
        kStatsNote = 34,
        kClosePanel = 35,  // a second close caption, one label per id
        kCloseBackpack = 36,
        kPaletteTitle = 37,
        kFirstItemName = 38,  // 38 to 43 the item names of the first bag, 44 to 49 of the second
    };
    static constexpr const char* kTable = "ui/player_screens.csv";

    ui_translation* table;

    // Adds a translation table for the player screens to `object`.
    static ScreenTexts On(engine::GameObject* object);
    engine::Label* Set(int id, engine::Label* label);
};
