/*
 * Turns pointer input into enter, exit, down, up, click, drag and scroll calls on handler
 * components. Each Dispatch takes one sample, raycasts, then handles hover, presses, dragging,
 * releases and scrolling in that order. hovered_ holds the hit object and its ancestors between
 * dispatches, and presses_ holds a record per button from press to release. Handlers can hide or
 * destroy objects and switch this system off, so objects are held by Ref and the system's own
 * state is tested again between steps. Dispatch reaches the current system alone, through a hook
 * that OnEnable installs.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "platform/app/Input.h"
#include "platform/app/Time.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/IScrollHandler.h"

namespace engine {

namespace {

// The system enabled last; null when none is left.
EventSystem* currentSystem = nullptr;
// True while the engine's pointer hook runs: replacing the hook then would free the function
// being called, so it stays installed (and does nothing without a current system).
bool inDispatch = false;

// A component that takes events now: a disabled or inactive behaviour does not.
bool Listening(const Component* c) {
    if (c->IsDestroying()) return false;
    auto* b = dynamic_cast<const Behaviour*>(c);
    // A component that is not a Behaviour has no enabled state to test, so it counts as listening.
    return !b || b->isActiveAndEnabled();
}

// Calls `call` on every handler H on the object; `paired` events (exit, up, end drag) also
// reach an object hidden since its opening event, so the two always come in pairs.
template <class H, class F>
bool Send(GameObject* target, bool paired, F call) {
    if (!target) return false;
    // Handlers are gathered before the first call, because a call may add or remove components and
    // upset the loop over components(). For the same reason IsDestroying is tested again before
    // each call.
    std::vector<std::pair<Component*, H*>> found;
    for (const auto& c : target->components()) {
        if (auto* h = dynamic_cast<H*>(c.get()); h && (paired ? !c->IsDestroying() : Listening(c.get()))) {
            found.emplace_back(c.get(), h);
        }
    }
    for (auto& [component, handler] : found) {
        if (!component->IsDestroying()) call(*handler);
    }
    return !found.empty();
}

// The nearest object at or above `from` with a listening H.
template <class H>
GameObject* FindHandler(GameObject* from) {
    // An object whose H is disabled is passed over, so the event goes to a listening one further
    // up.
    for (GameObject* go = from; go; go = go->parent()) {
        for (const auto& c : go->components()) {
            if (dynamic_cast<H*>(c.get()) && Listening(c.get())) return go;
        }
    }
    return nullptr;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
}

}  // namespace

EventSystem* EventSystem::current() { return currentSystem; }

void EventSystem::OnEnable() {
    currentSystem = this;
    Engine::current().SetPointerDispatch(&EventSystem::DispatchCurrent);
}

void EventSystem::OnDisable() {
    // Exits for what is still around; during an unload everything is going and hears nothing.
    std::vector<Ref<GameObject>> leaving = std::move(hovered_);
    // Emptied before the exit handlers run, so they find this system hovering nothing.
    hovered_.clear();
    std::erase_if(leaving, [](const Ref<GameObject>& r) { return !r || r->IsDestroying(); });
    SendExits(leaving);
    // With the records reset, a later button-up returns early in ReleaseButton; with hasPosition_
    // off, the first delta after enabling again is zero.
    for (Press& p : presses_) p = Press{};
    hasPosition_ = false;
    if (currentSystem != this) return;
    currentSystem = nullptr;
    // Hands the pointer to another active system if there is one; among several, the last one
    // listed wins.
    for (EventSystem* other : Engine::current().FindObjectsOfType<EventSystem>()) {
        if (other != this && other->isActiveAndEnabled()) currentSystem = other;
    }
    if (!currentSystem && !inDispatch) Engine::current().SetPointerDispatch(nullptr);
}

void EventSystem::DispatchCurrent() {
    if (!currentSystem) return;
    inDispatch = true;
    currentSystem->Dispatch();
    inDispatch = false;
}

void EventSystem::LateUpdate() {
    std::vector<Ref<GameObject>> leaving;
    // Objects hidden since the last dispatch get their exit here; those already gone are dropped
    // silently. The exits wait until the erase is finished, so a handler cannot change hovered_ in
    // the middle of it.
    std::erase_if(hovered_, [&](const Ref<GameObject>& r) {
        GameObject* go = r.get();
        if (go && go->activeInHierarchy() && !go->IsDestroying()) return false;
        if (go) leaving.push_back(r);
        return true;
    });
    SendExits(leaving);
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    std::vector<Canvas*> canvases = Canvas::AllActive();
    std::vector<Graphic*> graphics;
    // Both loops run against the draw order, so out.front() is the topmost hit.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        graphics.clear();
        (*c)->CollectGraphics(graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            // A graphic skipped here lets the pointer through to whatever lies beneath it.
            if (!graphic->raycastTarget || !CanvasGroup::BlocksRaycasts(graphic->gameObject())) continue;
            if (!graphic->Raycast(screenPoint)) continue;
            out.push_back(RaycastResult{graphic->gameObject(), graphic, *c, (*c)->sortingOrder, screenPoint});
        }
    }
}

bool EventSystem::IsPointerOverGameObject() const {
    // Casts afresh and uses hits_ as its buffer, overwriting the results of the last dispatch.
    RaycastAll(Input::mousePosition(), hits_);
    return !hits_.empty();
}

EventSystem::Sample EventSystem::TakeSample() const {
    const InputState& input = Engine::current().input();
    Sample s;
    s.scroll = input.scrollDelta();
    // While there are touches the mouse is ignored: the first touch plays button 0, and the other
    // buttons stay idle.
    if (!input.touches().empty()) {
        const Touch& t = input.touches().front();
        s.position = t.position;
        s.down[0] = t.phase == TouchPhase::Began;
        s.touchEnded = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        s.up[0] = s.touchEnded;
        return s;
    }
    s.position = input.mousePosition();
    for (int b = 0; b < kButtons; ++b) {
        s.down[b] = input.buttonDown(b);
        s.up[b] = input.buttonUp(b);
    }
    return s;
}

void EventSystem::Dispatch() {
    Sample s = TakeSample();
    // Without an earlier position there is no movement to report, and a jump from a stale one
    // could start a drag.
    delta_ = hasPosition_ ? s.position - position_ : Vector2::zero();
    position_ = s.position;
    hasPosition_ = true;

    RaycastAll(s.position, hits_);
    // Handlers may change the scene; hold the hit by reference and re-read it at each step.
    Ref<GameObject> hit = hits_.empty() ? nullptr : hits_.front().gameObject;
    UpdateHover(hit.get());
    if (s.down[0]) {
        // Keeps the whole stack under a left press, not just the top hit, and takes it before the
        // press handlers run. The frame number marks how long primaryPressHits may return it.
        pressHits_.clear();
        for (const RaycastResult& r : hits_) pressHits_.emplace_back(r.gameObject);
        pressFrame_ = Time::frameCount();
    }
    // Presses come before releases, so a tap that goes down and up within one sample still clicks.
    // The loop condition stops at once if a handler disables this system.
    for (int b = 0; b < kButtons && isActiveAndEnabled(); ++b) {
        if (s.down[b]) PressButton(b, hit.get());
    }
    if (isActiveAndEnabled()) MoveWhilePressed(hit.get());
    for (int b = 0; b < kButtons && isActiveAndEnabled(); ++b) {
        if (s.up[b]) ReleaseButton(b, hit.get());
    }
    if (isActiveAndEnabled() && (s.scroll.x != 0 || s.scroll.y != 0)) Scroll(s.scroll, hit.get());
    // A lifted finger hovers nothing.
    if (isActiveAndEnabled() && s.touchEnded) UpdateHover(nullptr);
}

const std::vector<Ref<GameObject>>& EventSystem::primaryPressHits() const {
    // Gives the function an empty list to return by reference outside the frame of the press.
    static const std::vector<Ref<GameObject>> none;
    return pressFrame_ == Time::frameCount() ? pressHits_ : none;
}

PointerEventData EventSystem::MakeData(PointerButton button, GameObject* hit) const {
    PointerEventData data;
    data.position = position_;
    data.delta = delta_;
    data.button = button;
    data.raycastHit = hit;
    data.pointerEnter = hoveredGameObject();
    data.scrollDelta = Engine::current().input().scrollDelta();
    return data;
}

PointerEventData EventSystem::PressData(int button, GameObject* hit) const {
    PointerEventData data = MakeData(static_cast<PointerButton>(button), hit);
    const Press& p = presses_[button];
    data.pressPosition = p.position;
    data.pointerPress = p.press.get();
    data.pointerDrag = p.drag.get();
    data.dragging = p.dragging;
    data.eligibleForClick = p.eligibleForClick;
    data.useDragThreshold = p.useDragThreshold;
    return data;
}

void EventSystem::SendExits(const std::vector<Ref<GameObject>>& leaving) {
    PointerEventData data = MakeData(PointerButton::Left, nullptr);
    for (const Ref<GameObject>& r : leaving) {
        Send<IPointerExitHandler>(r.get(), true, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
}

void EventSystem::UpdateHover(GameObject* hit) {
    GameObject* old = hoveredGameObject();
    // With no hit, an empty hovered_ is required as well: objects still listed there have exits to
    // come.
    if (old == hit && (hit || hovered_.empty())) return;
    std::vector<Ref<GameObject>> chain;
    // The chain runs from the hit up to the root. Moving between two sibling buttons on a panel
    // sends an exit to one and an enter to the other; the panel is in both chains and hears
    // nothing.
    for (GameObject* go = hit; go; go = go->parent()) chain.emplace_back(go);
    std::vector<Ref<GameObject>> leaving, entering;
    for (const Ref<GameObject>& r : hovered_) {
        if (r && !Contains(chain, r.get())) leaving.push_back(r);
    }
    for (const Ref<GameObject>& r : chain) {
        if (!Contains(hovered_, r.get())) entering.push_back(r);
    }
    // Replaced before any event goes out, so MakeData and the handlers see the new hover.
    hovered_ = std::move(chain);
    SendExits(leaving);
    PointerEventData data = MakeData(PointerButton::Left, hit);
    for (const Ref<GameObject>& r : entering) {
        GameObject* go = r.get();
        // An earlier handler may have hidden this object or changed the hover. An object no longer
        // in hovered_ would get an enter with no exit to follow, so it is skipped.
        if (!go || !go->activeInHierarchy() || !Contains(hovered_, go)) continue;
        Send<IPointerEnterHandler>(go, false, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void EventSystem::PressButton(int button, GameObject* hit) {
    Press& p = presses_[button];
    p = Press{};
    p.pressed = true;
    p.eligibleForClick = true;
    p.position = position_;
    // A press with any button outside the selected object's subtree, on empty space too, clears
    // the selection.
    if (selected_ && !(hit && hit->transform()->IsChildOf(selected_->transform()))) selected_ = nullptr;
    if (!hit) return;
    GameObject* down = FindHandler<IPointerDownHandler>(hit);
    p.click = FindHandler<IPointerClickHandler>(hit);
    // With no down handler, the click handler's object takes the role of the pressed one, and the
    // up event goes there.
    p.press = down ? down : p.click.get();
    // Dragging belongs to the left button: MoveWhilePressed reads slot 0 alone.
    if (button == 0) p.drag = FindHandler<IDragHandler>(hit);
    PointerEventData data = PressData(button, hit);
    Send<IPointerDownHandler>(down, false, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // The handler was given a separate event object, so its choice about the threshold has to be
    // copied back to reach MoveWhilePressed.
    presses_[button].useDragThreshold = data.useDragThreshold;
}

void EventSystem::MoveWhilePressed(GameObject* hit) {
    Press& p = presses_[0];
    if (!p.pressed || !p.drag || (delta_.x == 0 && delta_.y == 0)) return;
    if (!p.dragging) {
        float threshold = p.useDragThreshold ? pixelDragThreshold : 0;
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) gives 100 against
        // 100 and does not start a drag yet; with a threshold of 0, leaving the press point is
        // enough.
        if ((position_ - p.position).sqrMagnitude() <= threshold * threshold) return;
        p.dragging = true;
        // Lasts until release, so bringing the pointer back to where it started does not restore
        // the click.
        p.eligibleForClick = false;
        PointerEventData data = PressData(0, hit);
        Send<IBeginDragHandler>(p.drag.get(), false, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // The element pressed is let go when something else (a scroll view above it) drags.
        Press& q = presses_[0];
        // Read again from the slot, since a begin-drag handler may have disabled the system and
        // reset it. Clearing press before the call means ReleaseButton has no object left to send
        // a second up to.
        if (q.press && q.press != q.drag) {
            Ref<GameObject> released = std::move(q.press);
            q.press = nullptr;
            data = PressData(0, hit);
            Send<IPointerUpHandler>(released.get(), true, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        }
    }
    // The handlers above may have reset the record. Otherwise the frame that begins a drag goes on
    // to send its first OnDrag as well.
    if (!presses_[0].dragging) return;
    PointerEventData data = PressData(0, hit);
    Send<IDragHandler>(presses_[0].drag.get(), true, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ReleaseButton(int button, GameObject* hit) {
    // Moved out and reset before any handler runs, so what handlers do to presses_ cannot alter
    // this release.
    Press p = std::move(presses_[button]);
    presses_[button] = Press{};
    if (!p.pressed) return;
    // Filled from the local copy, because PressData would read the slot that was just reset.
    PointerEventData data = MakeData(static_cast<PointerButton>(button), hit);
    data.pressPosition = p.position;
    data.pointerPress = p.press.get();
    data.pointerDrag = p.drag.get();
    data.dragging = p.dragging;
    data.eligibleForClick = p.eligibleForClick;
    Send<IPointerUpHandler>(p.press.get(), true, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Compares the handling objects, not the graphics hit: pressing a button's label and releasing
    // on its icon still clicks, while releasing over another button does not.
    if (p.eligibleForClick && p.click && FindHandler<IPointerClickHandler>(hit) == p.click.get()) {
        // Sent unpaired, so an element that its own up handler disabled gets no click.
        Send<IPointerClickHandler>(p.click.get(), false,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (p.dragging) {
        Send<IEndDragHandler>(p.drag.get(), true, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

void EventSystem::Scroll(Vector2 delta, GameObject* hit) {
    PointerEventData data = MakeData(PointerButton::Left, hit);
    data.scrollDelta = delta;
    // The nearest listening handler at or above the hit takes the scroll, so a list can scroll
    // while the pointer is over one of its items.
    Send<IScrollHandler>(FindHandler<IScrollHandler>(hit), false,
                         [&](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace engine
