#include "platform/render/FramePacer.h"

namespace engine {

bool FramePacer::ShouldDraw(FrameChange change, float now, bool forced) const {
    if (forced) return true;
    switch (change) {
        case FrameChange::None:
            return false;
        case FrameChange::Visible:
            return true;
        case FrameChange::Ambient:
            break;
    }
    // Half a millisecond early is on time: frame lengths add up with rounding.
    return now - lastInput_ < kInputHold || now - lastDrawn_ >= kAmbientInterval - 0.0005f;
}

}  // namespace engine
