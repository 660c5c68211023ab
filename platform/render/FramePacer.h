#pragma once
// Decides, frame by frame, whether the host draws: never when no pixel would change; at once
// when anything the player may be waiting for changed (a typed character, an animation, a
// transition) or when input arrived lately; and idle motion alone at a low rate of its own,
// which keeps a slow drift smooth while costing a fraction of the frames.
#include "platform/render/DrawList.h"

namespace engine {

class FramePacer {
public:
    // Idle motion moves a few pixels a second at most: 12 pictures a second look smooth there.
    static constexpr float kAmbientInterval = 1.0f / 12.0f;
    // After input everything runs at full rate this long (a hover fade, a press that moves a row).
    static constexpr float kInputHold = 0.5f;

    // `now` is the unscaled clock in seconds.
    void NoteInput(float now) { lastInput_ = now; }
    // `forced`: the window lost its picture, or the textures behind the list changed.
    bool ShouldDraw(FrameChange change, float now, bool forced) const;
    // Idle motion may be drawn now: its own interval has passed, or input came lately. A frame
    // drawn for another reason in between may leave the idle motion where it was.
    bool AmbientDue(float now) const;
    bool InputRecent(float now) const { return now - lastInput_ < kInputHold; }
    // `withAmbient`: the picture drawn shows idle motion where it is now.
    void Drawn(float now, bool withAmbient = true) {
        if (withAmbient) lastAmbient_ = now;
    }

private:
    float lastInput_ = -1e9f;
    float lastAmbient_ = -1e9f;
};

}  // namespace engine
