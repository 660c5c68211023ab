#pragma once
// The training cards data file ("data/training_cards.json": {"cards": [...]}), one record a level
// of an attribute. A damaged file is named in the log: empty, not JSON, no usable card, a card of
// an attribute the slots do not train or a gain range that cannot be.
#include <string_view>
#include <vector>

#include "Script/TrainingSystem/traningcard.h"

class TrainingCardFile {
public:
    // Every card the text holds, in file order; warnings name the file and the card.
    static std::vector<traningcard> Parse(std::string_view text, std::string_view fileName);
};
