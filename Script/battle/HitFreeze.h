#pragma once
// The hit-freeze's hold on game time: while one lives, the time scale is 0; when the last one
// goes, it is 1 again. A freeze routine keeps one as a local, so the scale comes back however
// the routine ends: at its end, when it is stopped, or when its object is destroyed by a scene
// change (the routine's frame, and the hold in it, go with it).
class HitFreeze {
public:
    HitFreeze();
    ~HitFreeze();
    HitFreeze(const HitFreeze&) = delete;
    HitFreeze& operator=(const HitFreeze&) = delete;
    // Holds still alive (0 when time runs).
    static int active();
};
