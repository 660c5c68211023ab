#pragma once
// An empty component: it does nothing at start and nothing per frame. Scene content may carry it.
#include "platform/core/Behaviour.h"

class NewBehaviourScript : public engine::Behaviour {};
