#pragma once
// The level cards of the five attributes' training, one list per attribute. A holder kept for
// the authors; the scene gives each training slot its cards directly.
#include <vector>

#include "Script/TrainingSystem/traningcard.h"
#include "platform/core/Behaviour.h"

class traningmanager : public engine::Behaviour {
public:
    std::vector<traningcard> traning_JING;
    std::vector<traningcard> traning_TI;
    std::vector<traningcard> traning_SHEN;
    std::vector<traningcard> traning_QI;
    std::vector<traningcard> traning_WU;
};
