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
    return AmbientDue(now);
}

bool FramePacer::AmbientDue(float now) const {
    // Half a millisecond early is on time: frame lengths add up with rounding.
    return InputRecent(now) || now - lastAmbient_ >= kAmbientInterval - 0.0005f;
}

}  // namespace engine
