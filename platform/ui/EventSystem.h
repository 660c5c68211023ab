#pragma once
// Turns the pointer into interface events, once per frame before any Update: raycasts the
// pointer against the canvases' graphics (topmost first) and sends enter, exit, down, up, click,
// drag and scroll to the nearest handlers on the hit object or its parents. One per scene.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    // The enabled event system (the one enabled last), or null.
    static EventSystem* current();

    // How far (pixels) a pressed pointer moves before a drag begins.
    float pixelDragThreshold = 10;

    // Every element under the point that takes hits, topmost first (the list is cleared first).
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;
    // True when the mouse is over an element that takes hits.
    bool IsPointerOverGameObject() const;

    // The last Selectable pressed; a press anywhere else clears it.
    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object) { selected_ = object; }
    // The elements under the pointer when the primary button (or a touch) went down in this
    // frame's dispatch, topmost first; empty in a frame without such a press. A late step can tell
    // from it that the press went to an element that its own click has hidden since.
    const std::vector<Ref<GameObject>>& primaryPressHits() const;
    // The topmost element under the pointer after this frame's dispatch.
    GameObject* hoveredGameObject() const { return hovered_.empty() ? nullptr : hovered_.front().get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Elements hidden or destroyed during the frame get their exit before they are gone.
    void LateUpdate() override;

private:
    static constexpr int kButtons = 3;

    // The state of one button's press, kept across frames.
    struct Press {
        bool pressed = false;
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
        Vector2 position;
        Ref<GameObject> press;  // gets the up
        Ref<GameObject> click;  // must be under the pointer again at the release
        Ref<GameObject> drag;   // gets the drag events
    };

    // The pointer as this frame reports it: the first touch while one is down, else the mouse.
    struct Sample {
        Vector2 position;
        Vector2 scroll;
        bool down[kButtons] = {};
        bool up[kButtons] = {};
        bool touchEnded = false;
    };

    static void DispatchCurrent();
    void Dispatch();
    Sample TakeSample() const;
    PointerEventData MakeData(PointerButton button, GameObject* hit) const;
    void UpdateHover(GameObject* hit);
    void SendExits(const std::vector<Ref<GameObject>>& leaving);
    void PressButton(int button, GameObject* hit);
    void MoveWhilePressed(GameObject* hit);
    void ReleaseButton(int button, GameObject* hit);
    void Scroll(Vector2 delta, GameObject* hit);
    PointerEventData PressData(int button, GameObject* hit) const;

    std::vector<Ref<GameObject>> hovered_;  // the hit object first, then its parents
    Press presses_[kButtons];
    Ref<GameObject> selected_;
    Vector2 position_;
    Vector2 delta_;
    bool hasPosition_ = false;
    mutable std::vector<RaycastResult> hits_;
    std::vector<Ref<GameObject>> pressHits_;
    int pressFrame_ = -1;
};

}  // namespace engine
