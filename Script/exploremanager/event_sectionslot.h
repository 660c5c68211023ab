#pragma once
// A place holder for a section slot of the exploration screen: a component with nothing to do,
// kept so scenes built for it still load.
#include "platform/core/Behaviour.h"

class event_sectionslot : public engine::Behaviour {};
