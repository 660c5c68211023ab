#pragma once
// Told when the wheel turns over the object (the nearest handler above the hit).
#include "platform/ui/PointerEventData.h"

namespace engine {

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
