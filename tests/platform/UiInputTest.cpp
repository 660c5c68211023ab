// Interface input and layout: raycasts, pointer events, buttons, sliders, scroll views and layout
// groups, driven through the headless game with injected pointer input.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Find.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/IBeginDragHandler.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IEndDragHandler.h"
#include "platform/ui/IHitFilter.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerEnterHandler.h"
#include "platform/ui/IPointerExitHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Shared by every Clicker and Dragger. It outlives a single test, so SetUp clears it and Take()
// empties it between checks. Entries keep the order of the calls across all objects, which lets a
// test compare whole sequences.
std::vector<std::string> events;

const char* ButtonName(PointerButton b) {
    // Anything that is neither left nor right reads as "M".
    return b == PointerButton::Left ? "L" : b == PointerButton::Right ? "R" : "M";
}

// Records the pointer events it gets as "object.event".
struct Clicker : Behaviour,
                 IPointerEnterHandler,
                 IPointerExitHandler,
                 IPointerDownHandler,
                 IPointerUpHandler,
                 IPointerClickHandler {
    void Log(const std::string& what) { events.push_back(name() + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Log("enter"); }
    void OnPointerExit(PointerEventData&) override { Log("exit"); }
    void OnPointerDown(PointerEventData& e) override { Log(std::string("down") + ButtonName(e.button)); }
    void OnPointerUp(PointerEventData& e) override { Log(std::string("up") + ButtonName(e.button)); }
    void OnPointerClick(PointerEventData& e) override { Log(std::string("click") + ButtonName(e.button)); }
};

// A Clicker that can also be dragged.
struct Dragger : Clicker, IBeginDragHandler, IDragHandler, IEndDragHandler {
    // The drag events carry no button letter, unlike down, up and click.
    void OnBeginDrag(PointerEventData&) override { Log("begin"); }
    void OnDrag(PointerEventData&) override { Log("drag"); }
    void OnEndDrag(PointerEventData&) override { Log("end"); }
};

// Takes hits only right of a line.
struct RightOf : Behaviour, IHitFilter {
    float x = 0;
    // The line itself counts as a hit. With x = 340, a point at 310 is refused and one at 350 is
    // taken.
    bool IsRaycastLocationValid(Vector2 p) const override { return p.x >= x; }
};

// Makes a root canvas. The object is created with a RectTransform as its transform, which is what
// makes the static_cast below valid.
RectTransform* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* go = GameObject::CreateWith<RectTransform>(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return static_cast<RectTransform*>(go->transform());
}

// An element placed by its lower-left corner in its parent's rect (screen pixels on a root canvas).
RectTransform* Box(const std::string& name, Transform* parent, float x, float y, float w, float h,
                   bool image = true) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Both anchors sit on the parent's lower-left corner, so the size delta is the element's full
    // size. With the pivot at (0, 0) as well, the anchored position is its lower-left corner: x 50
    // and w 100 cover 50 to 150.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setSizeDelta({w, h});
    rt->setAnchoredPosition({x, y});
    // The Image is what a raycast can hit. Without it the element is still laid out but takes no
    // pointer input.
    if (image) go->AddComponent<Image>();
    return rt;
}

// Screen rect of an element from its world corners.
Rect ScreenRect(const RectTransform* rt) {
    Vector3 c[4];
    // Corner 0 is the lower left and corner 2 the upper right, so these two are enough for an
    // unrotated element.
    rt->GetWorldCorners(c);
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

class UiInput : public testing::Test {
protected:
    void SetUp() override {
        // The log is global, so entries from an earlier test could otherwise leak into this one.
        events.clear();
        game.LoadScene([] {});
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
        // Parks the pointer clear of the elements the tests build, so the first move onto one
        // yields a fresh enter event.
        game.MoveTo(kAway);
    }
    // Names of the elements under a point, front to back.
    std::vector<std::string> Hits(Vector2 p) {
        std::vector<RaycastResult> results{RaycastResult{}};  // left over from an earlier query: cleared
        EventSystem::current()->RaycastAll(p, results);
        std::vector<std::string> names;
        for (const RaycastResult& r : results) names.push_back(r.gameObject->name());
        return names;
    }
    // Returns the log and leaves it empty, so each check sees just the events since the previous
    // one. Also called with its result dropped, to discard the events of a set-up move.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    static constexpr Vector2 kAway{1900, 1070};
    HeadlessGame game;
    RectTransform* canvas = nullptr;
};

using Names = std::vector<std::string>;

// ---- raycasts
// ----------------------------------------------------------------------------------------------

TEST_F(UiInput, RaycastOrderFiltersAndGroups) {
    RectTransform* high = MakeCanvas("High", 5);  // made first, still on top by its sorting order
    RectTransform* back = Box("back", canvas, 0, 0, 400, 400);
    // A child is drawn over its parent, so it comes before "back" in the hits.
    Box("backChild", back, 10, 10, 100, 100);
    // A later sibling lies over the whole subtree of an earlier one: at (60, 60) it comes before
    // both "backChild" and "back".
    Box("front", canvas, 50, 50, 100, 100);
    RectTransform* ghost = Box("ghost", canvas, 0, 300, 100, 100);
    ghost->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    // Has a raycastable Image of its own and covers (20, 320). It is missing from the hits there
    // because the group on its parent also rules its children.
    Box("ghostChild", ghost, 0, 0, 50, 50);
    Box("top", high, 300, 300, 200, 200);
    Box("filtered", high, 300, 0, 100, 100)->gameObject()->AddComponent<RightOf>()->x = 340;
    // This box and "noGraphic" both cover (20, 20) on the upper canvas, so either would head the
    // first case's hits if it were wrongly counted.
    Box("untargeted", high, 0, 0, 30, 30)->gameObject()->GetComponent<Image>()->raycastTarget = false;
    Box("noGraphic", high, 0, 0, 30, 30, false);
    game.Step();

    struct Case {
        Vector2 point;
        Names hits;
    };
    const Case cases[] = {
        {{20, 20}, {"backChild", "back"}},
        {{60, 60}, {"front", "backChild", "back"}},
        {{350, 350}, {"top", "back"}},
        {{310, 50}, {"back"}},  // the filter passes the ray on
        {{350, 50}, {"filtered", "back"}},
        {{20, 320}, {"back"}},  // a group that does not block rays: its subtree is see-through
        {{399.5f, 200}, {"back"}},
        {{400, 200}, {}},  // the right edge is outside
        {{600, 600}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Hits(c.point), c.hits) << c.point.x << "," << c.point.y;

    // No frame runs between this and the query: deactivating a canvas takes it out of raycasts at
    // once.
    high->gameObject()->SetActive(false);
    EXPECT_EQ(Hits({350, 350}), (Names{"back"}));
    // (350, 350) now falls on "back" alone, which is enough to count as being over an object.
    // Nothing lies at (600, 600).
    game.MoveTo({350, 350});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    game.MoveTo({600, 600});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

// ---- enter and exit
// ----------------------------------------------------------------------------------------

TEST_F(UiInput, EnterAndExitPairUpWhenTheHoveredElementGoes) {
    // The child covers the parent's lower-left quarter of a side, 0 to 50 of 200, so (100, 100) is
    // over the parent alone and (10, 10) is over both.
    RectTransform* parent = Box("P", canvas, 0, 0, 200, 200);
    parent->gameObject()->AddComponent<Clicker>();
    RectTransform* child = Box("C", parent, 0, 0, 50, 50);
    child->gameObject()->AddComponent<Clicker>();

    game.MoveTo({100, 100});
    EXPECT_EQ(Take(), (Names{"P.enter"}));
    game.MoveTo({10, 10});
    EXPECT_EQ(Take(), (Names{"C.enter"}));  // the parent stays entered
    // Moving within the same element yields no event.
    game.MoveTo({20, 20});
    EXPECT_EQ(Take(), (Names{}));
    // The pointer stays at (20, 20) from here on. Each Step must work out the hover again without
    // any movement, and the exit must reach an object that is already inactive.
    child->gameObject()->SetActive(false);
    game.Step();
    EXPECT_EQ(Take(), (Names{"C.exit"}));
    child->gameObject()->SetActive(true);
    game.Step();
    EXPECT_EQ(Take(), (Names{"C.enter"}));
    // Here the Clicker stays active and just its graphic goes. The ray then lands on P, which logs
    // nothing because it was never left.
    child->gameObject()->GetComponent<Image>()->set_enabled(false);
    game.Step();
    EXPECT_EQ(Take(), (Names{"C.exit"}));
    child->gameObject()->GetComponent<Image>()->set_enabled(true);
    game.Step();
    EXPECT_EQ(Take(), (Names{"C.enter"}));
    // The exit handler reads the object's name, so it has to run while the destroyed object still
    // exists.
    Destroy(child->gameObject());
    game.Step();
    EXPECT_EQ(Take(), (Names{"C.exit"}));
    // The single exit of P matches its single enter at the start, whatever happened to the child
    // in between.
    game.MoveTo(kAway);
    EXPECT_EQ(Take(), (Names{"P.exit"}));
}

// An element that hides itself while hovered, from inside an Update, still gets its exit.
struct HideOnUpdate : Behaviour {
    // Off at first, so the pointer can enter normally before the hiding starts.
    bool hide = false;
    void Update() override {
        if (hide) gameObject()->SetActive(false);
    }
};

TEST_F(UiInput, ExitReachesAnElementHiddenDuringTheFrame) {
    RectTransform* box = Box("B", canvas, 0, 0, 100, 100);
    box->gameObject()->AddComponent<Clicker>();
    // It sits on the canvas, so B goes inactive through its parent rather than by its own flag.
    auto* hider = canvas->gameObject()->AddComponent<HideOnUpdate>();
    game.MoveTo({50, 50});
    EXPECT_EQ(Take(), (Names{"B.enter"}));
    hider->hide = true;  // hides the whole canvas
    // One frame covers both the hiding and the exit: the exit may not wait for a later frame.
    game.Step();
    EXPECT_EQ(Take(), (Names{"B.exit"}));
    // The hovered object must be forgotten too, not just told of the exit.
    EXPECT_EQ(EventSystem::current()->hoveredGameObject(), nullptr);
}

// ---- press, release, click, drag
// ---------------------------------------------------------------------------

TEST_F(UiInput, ClickDragAndRelease) {
    Box("A", canvas, 0, 0, 100, 100)->gameObject()->AddComponent<Dragger>();
    Box("B", canvas, 200, 0, 100, 100)->gameObject()->AddComponent<Clicker>();
    game.MoveTo({50, 50});
    Take();

    struct Case {
        const char* what;
        Vector2 press;
        std::vector<Vector2> moves;
        Names expected;
    };
    // The drag threshold lies between the first two cases: 10 pixels from the press point is still
    // a click, 11 starts a drag. The move that crosses it gives both begin and drag, the next one
    // just drag, and up comes before end. B has no drag handlers, so leaving it starts no drag,
    // and whether it gets a click depends on where the button is released.
    const Case cases[] = {
        {"a small wobble is still a click", {50, 50}, {{55, 50}, {60, 50}}, {"A.downL", "A.upL", "A.clickL"}},
        {"a drag is no click",
         {50, 50},
         {{50, 61}, {50, 70}},
         {"A.downL", "A.begin", "A.drag", "A.drag", "A.upL", "A.end"}},
        {"up goes to the pressed element, no click elsewhere",
         {250, 50},
         {{50, 50}},
         {"B.enter", "B.downL", "B.exit", "B.upL"}},
        {"back over the pressed element: a click",
         {250, 50},
         {{50, 50}, {255, 50}},
         {"B.enter", "B.downL", "B.exit", "B.enter", "B.upL", "B.clickL"}},
    };
    for (const Case& c : cases) {
        game.MoveTo(c.press);
        // Each case starts with the pointer over A and an empty log. That is why the cases that
        // press on B begin with "B.enter".
        game.MoveTo({50, 50});
        Take();
        game.Press(c.press);
        for (Vector2 m : c.moves) game.MoveTo(m);
        game.Release();
        Names got = Take();
        // On the way to and from B the pointer also leaves and enters A. Those events are not what
        // the cases are about, so they are dropped.
        std::erase_if(got, [](const std::string& e) { return e == "A.enter" || e == "A.exit"; });
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(UiInput, OtherButtonsPressAndClickWithoutDragging) {
    Box("A", canvas, 0, 0, 100, 100)->gameObject()->AddComponent<Dragger>();
    game.MoveTo({50, 50});
    Take();
    game.Click({50, 50}, 1);
    game.Press({50, 50}, 2);
    // 30 pixels would be a drag with the left button. With the middle button no begin or drag
    // comes, and the click still does.
    game.MoveTo({50, 80});
    game.Release(2);
    EXPECT_EQ(Take(), (Names{"A.downR", "A.upR", "A.clickR", "A.downM", "A.upM", "A.clickM"}));
}

TEST_F(UiInput, TouchPressesLikeTheMouse) {
    Box("A", canvas, 0, 0, 100, 100)->gameObject()->AddComponent<Clicker>();
    // The mouse stays parked away from A, so everything logged comes from the touch.
    game.engine().input().SetTouches({Touch{0, {40, 40}, {}, TouchPhase::Began}});
    game.Step();
    game.engine().input().SetTouches({Touch{0, {40, 40}, {}, TouchPhase::Ended}});
    game.Step();
    game.Step();
    // A finger lands without hovering first, so the enter is sent with the press. Once it is
    // lifted nothing is over A any more, which gives the closing exit.
    EXPECT_EQ(Take(), (Names{"A.enter", "A.downL", "A.upL", "A.clickL", "A.exit"}));
}

// ---- buttons
// -------------------------------------------------------------------------------------------------

TEST_F(UiInput, ButtonClicksOnlyWhenItMay) {
    RectTransform* rt = Box("Button", canvas, 0, 0, 100, 100);
    auto* button = rt->gameObject()->AddComponent<Button>();
    int first = 0, second = 0;
    // Declared before the first listener because that one captures it by reference. It gets its
    // real value below, before any click can run the listener.
    ListenerId secondId = 0;
    button->onClick.AddListener([&] {
        ++first;
        button->onClick.RemoveListener(secondId);  // removed during the click: not called by it
    });
    secondId = button->onClick.AddListener([&] { ++second; });

    game.Click({50, 50});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // The listener now removes an id that is already gone, which must do no harm.
    game.Click({50, 50});
    EXPECT_EQ(first, 2);

    button->setInteractable(false);
    game.Click({50, 50});
    EXPECT_EQ(first, 2);
    button->setInteractable(true);
    // The group is on the button's own object and blocks clicks just as the button's own flag did.
    // Both are switched back on to show that neither block sticks.
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    game.Click({50, 50});
    EXPECT_EQ(first, 2);
    group->interactable = true;
    game.Click({50, 50});
    EXPECT_EQ(first, 3);
}

TEST_F(UiInput, ButtonTintsItsGraphicAndKeepsItsColour) {
    RectTransform* rt = Box("Button", canvas, 0, 0, 100, 100);
    auto* image = rt->gameObject()->GetComponent<Image>();
    image->color = Color(1, 0.5f, 0, 1);
    auto* button = rt->gameObject()->AddComponent<Button>();
    // With no fade the tint is complete in the frame that changes the state, so the exact colours
    // can be compared.
    button->colors.fadeDuration = 0;
    button->colors.highlightedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.pressedColor = Color(0.25f, 0.25f, 0.25f, 1);
    button->colors.selectedColor = Color(1, 1, 1, 0.5f);
    button->colors.disabledColor = Color(1, 1, 1, 0.1f);
    game.Step();
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 1));
    game.MoveTo({50, 50});
    // The tint multiplies the image's own colour: (1, 0.5, 0) times 0.5 gives (0.5, 0.25, 0).
    EXPECT_EQ(image->color, Color(0.5f, 0.25f, 0, 1));
    game.Press({50, 50});
    EXPECT_EQ(image->color, Color(0.25f, 0.125f, 0, 1));
    game.Release();
    // The press also selected the button, but hovering outranks selection. The selected state
    // shows once the pointer has left.
    EXPECT_EQ(button->currentState(), Selectable::State::Highlighted);
    game.MoveTo(kAway);
    EXPECT_EQ(button->currentState(), Selectable::State::Selected);
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 0.5f));
    game.Click({1000, 1000});  // a press elsewhere takes the selection away
    EXPECT_EQ(image->color, Color(1, 0.5f, 0, 1));
    image->color = Color(0, 0, 1, 1);  // the game recolours it: the new colour is the base
    button->setInteractable(false);
    // The new blue times the disabled alpha of 0.1. If the old base had been kept, this would come
    // out orange. No frame is needed, since setInteractable applies the tint itself.
    EXPECT_EQ(image->color, Color(0, 0, 1, 0.1f));
    button->setInteractable(true);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));
}

TEST_F(UiInput, ButtonFadesOnRealTime) {
    RectTransform* rt = Box("Button", canvas, 0, 0, 100, 100);
    auto* image = rt->gameObject()->GetComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->colors.highlightedColor = Color(0, 0, 0, 1);
    // Stops game time. A fade that ran on it would never reach the highlight colour.
    Time::setTimeScale(0);
    game.MoveTo({50, 50});
    // The default fade takes a while, so after the frame of the move the image is still nearer its
    // old colour than black.
    EXPECT_GT(image->color.r, 0.5f);
    game.StepSeconds(0.2f);
    EXPECT_EQ(image->color, Color(0, 0, 0, 1));
}

// ---- layout
// --------------------------------------------------------------------------------------------------

TEST_F(UiInput, VerticalLayoutPlacesChildren) {
    struct Case {
        const char* what;
        TextAnchor alignment;
        bool controlWidth;
        std::vector<Rect> expected;
    };
    // The group is 300 by 500 with y pointing up. The first child's y is 500 - 20 - 50 = 430, the
    // second's 430 - 5 - 30 = 395. Centred, the first child's x is 10 + (260 - 100) / 2 = 90. For
    // lower right the stack rests on the bottom padding: b at 30, a at 30 + 30 + 5 = 65, with a's
    // x at 300 - 30 - 100 = 170.
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, {{10, 430, 100, 50}, {10, 395, 80, 30}}},
        {"upper centre", TextAnchor::UpperCenter, false, {{90, 430, 100, 50}, {100, 395, 80, 30}}},
        {"lower right", TextAnchor::LowerRight, false, {{170, 65, 100, 50}, {190, 30, 80, 30}}},
        {"widths controlled", TextAnchor::UpperLeft, true, {{10, 430, 260, 50}, {10, 395, 260, 30}}},
    };
    for (const Case& c : cases) {
        RectTransform* groupRt = Box("Group", canvas, 0, 0, 300, 500, false);
        auto* group = groupRt->gameObject()->AddComponent<VerticalLayoutGroup>();
        // The order is left, right, top, bottom, which leaves 300 - 10 - 30 = 260 for controlled
        // widths.
        group->padding = RectOffset{10, 30, 20, 30};
        group->spacing = 5;
        group->childAlignment = c.alignment;
        group->childControlWidth = c.controlWidth;
        // Otherwise the spare height would be shared out among the children and the expected
        // positions would shift.
        group->childForceExpandHeight = false;
        RectTransform* a = Box("a", groupRt, 0, 0, 100, 50);
        RectTransform* b = Box("b", groupRt, 0, 0, 80, 30);
        Box("ignored", groupRt, 7, 7, 10, 10)->gameObject()->AddComponent<LayoutElement>()->ignoreLayout =
            true;
        game.Step();
        EXPECT_EQ(ScreenRect(a), c.expected[0]) << c.what;
        EXPECT_EQ(ScreenRect(b), c.expected[1]) << c.what;
        // Axis 1 is the vertical one. Two children have one gap between them. The ignored child
        // would have added 10 and another 5.
        EXPECT_EQ(group->preferredSize(1), 20 + 50 + 5 + 30 + 30) << c.what;
        Destroy(groupRt->gameObject());
        game.Step();
    }
}

TEST_F(UiInput, FlexibleSpaceIsShared) {
    RectTransform* groupRt = Box("Group", canvas, 0, 0, 100, 300, false);
    auto* group = groupRt->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The group sets the heights from the layout elements, so the 10 given to each Box plays no
    // part.
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    RectTransform* fixed = Box("fixed", groupRt, 0, 0, 100, 10);
    fixed->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
    RectTransform* flex = Box("flex", groupRt, 0, 0, 100, 10);
    auto* element = flex->gameObject()->AddComponent<LayoutElement>();
    element->preferredHeight = 50;
    element->flexibleHeight = 1;
    game.Step();
    // The preferred heights take 100 + 50 of the 300. The remaining 150 goes to the one flexible
    // child, making it 200 high, and the fixed child keeps its 100 at the top.
    EXPECT_EQ(ScreenRect(fixed), Rect(0, 200, 100, 100));
    EXPECT_EQ(ScreenRect(flex), Rect(0, 0, 100, 200));
}

TEST_F(UiInput, GridFillsRowsByColumnCount) {
    RectTransform* groupRt = Box("Grid", canvas, 0, 0, 300, 500, false);
    auto* grid = groupRt->gameObject()->AddComponent<GridLayoutGroup>();
    grid->padding = RectOffset{5, 0, 5, 0};
    grid->cellSize = {50, 40};
    grid->spacing = {10, 5};
    // At 300 wide all three cells would fit in one row. The fixed count of 2 is what pushes the
    // third to a second row.
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(Box("cell", groupRt, 0, 0, 10, 10));
    game.Step();
    // Second column: 5 + 50 + 10 = 65. First row: 500 - 5 - 40 = 455. Second row: 455 - 5 - 40 =
    // 410. The cell size replaces the 10 by 10 of each Box.
    const Rect expected[] = {{5, 455, 50, 40}, {65, 455, 50, 40}, {5, 410, 50, 40}};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ScreenRect(cells[i]), expected[i]) << i;
    EXPECT_EQ(grid->preferredSize(0), 5 + 50 + 10 + 50);
    // Three cells in two columns make two rows, the half-filled one counted in full.
    EXPECT_EQ(grid->preferredSize(1), 5 + 40 + 5 + 40);
}

TEST_F(UiInput, LayoutLeavesAnUnchangedChildAlone) {
    RectTransform* groupRt = Box("Group", canvas, 0, 0, 300, 500, false);
    auto* group = groupRt->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    RectTransform* a = Box("a", groupRt, 0, 0, 100, 50);
    RectTransform* b = Box("b", groupRt, 0, 0, 100, 50);
    game.Step();
    EXPECT_EQ(ScreenRect(b).y, 400);
    a->setAnchoredPosition(a->anchoredPosition() + Vector2{30, 0});  // its own animation
    // Several frames, so a group that placed its children anew each frame would pull the offset
    // back to 0.
    game.Step(3);
    EXPECT_EQ(ScreenRect(a).x, 30);
    RectTransform* c = Box("c", groupRt, 0, 0, 100, 50);
    // Takes the top slot and moves the others down by its height of 50: a from 450 to 400, b from
    // 400 to 350.
    c->SetAsFirstSibling();
    game.Step();
    EXPECT_EQ(ScreenRect(c), Rect(0, 450, 100, 50));
    EXPECT_EQ(ScreenRect(a).y, 400);  // its slot moved down: placed again on that axis only
    EXPECT_EQ(ScreenRect(a).x, 30);
    EXPECT_EQ(ScreenRect(b).y, 350);
    b->gameObject()->SetActive(false);
    RectTransform* d = Box("d", groupRt, 0, 0, 100, 20);
    game.Step();
    // The inactive child gives up its slot, so d sits directly under a: 400 - 20 = 380.
    EXPECT_EQ(ScreenRect(d), Rect(0, 380, 100, 20));
}

TEST_F(UiInput, LabelsAreMeasuredAtTheWidthTheyGet) {
    RectTransform* groupRt = Box("Group", canvas, 0, 0, 120, 500, false);
    auto* group = groupRt->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The label gets the group's width of 120 in place of its own 1000. Its height depends on
    // where the text wraps, so the width has to be settled before the height is measured.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandHeight = false;
    groupRt->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    auto* label = Box("Text", groupRt, 0, 0, 1000, 10, false)->gameObject()->AddComponent<Label>();
    label->setText("a line long enough to wrap more than once at this width");
    game.Step();
    float height = label->GetPreferredValues(120).y;
    // A width of 0 acts as no limit, so the text is lower there than when wrapped at 120.
    EXPECT_GT(height, label->GetPreferredValues(0).y);
    EXPECT_EQ(ScreenRect(label->rectTransform()), Rect(0, 0, 120, height));  // the group hugs its text
    label->setText("short");
    game.Step();
    // The group must shrink again too, from a text change alone.
    EXPECT_FLOAT_EQ(groupRt->rect().height, label->GetPreferredValues(120).y);
}

// ---- slider
// --------------------------------------------------------------------------------------------------

TEST_F(UiInput, SliderFollowsThePointer) {
    RectTransform* root = Box("Slider", canvas, 100, 100, 200, 20);
    // Makes an element that fills its parent: anchors on opposite corners and nothing added to the
    // size between them.
    auto stretch = [](const std::string& name, Transform* parent) {
        auto* rt =
            static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1});
        rt->setSizeDelta({0, 0});
        return rt;
    };
    RectTransform* fill = stretch("Fill", stretch("Fill Area", root));
    fill->gameObject()->AddComponent<Image>();
    RectTransform* handle = stretch("Handle", stretch("Handle Area", root));
    // Adds 20 to the width between its anchors. The slider brings the horizontal anchors together
    // at the value, so the handle ends up 20 wide and centred on it.
    handle->setSizeDelta({20, 0});
    handle->gameObject()->AddComponent<Image>();
    auto* slider = root->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->setMaxValue(100);
    slider->setWholeNumbers(true);
    std::vector<float> changes;
    // Added after the range is set, so the list holds just the changes made below.
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    game.Press({150, 110});
    // The track runs from x 100 to 300, so one unit is 2 pixels: (150 - 100) / 2 = 25. The fill
    // ends at 150 and the handle is centred there, from 140 to 160.
    EXPECT_EQ(slider->value(), 25);
    EXPECT_EQ(ScreenRect(fill), Rect(100, 100, 50, 20));
    EXPECT_EQ(ScreenRect(handle), Rect(140, 100, 20, 20));
    game.MoveTo({154, 110});  // sliders follow at once, under the drag threshold
    EXPECT_EQ(slider->value(), 27);
    // y 150 is above the slider. Once pressed it keeps following, by x alone: (250 - 100) / 2 =
    // 75. The next move, to 500, is beyond the end and is held at 100.
    game.MoveTo({250, 150});
    game.MoveTo({500, 150});
    game.Release();
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(changes, (std::vector<float>{25, 27, 75, 100}));

    slider->SetValueWithoutNotify(10);
    EXPECT_EQ(slider->value(), 10);
    EXPECT_EQ(ScreenRect(handle), Rect(110, 100, 20, 20));
    slider->setValue(-5);
    EXPECT_EQ(slider->value(), 0);
    // Four changes from the pointer and one from setValue, which notifies with the clamped 0. The
    // silent set to 10 adds none.
    EXPECT_EQ(changes.size(), 5u);

    slider->setInteractable(false);
    game.Click({250, 110});
    EXPECT_EQ(slider->value(), 0);
}

// ---- scroll view
// ---------------------------------------------------------------------------------------------

class ScrollView : public UiInput {
protected:
    // Builds a 200 by 200 view over ten items of 100 each, which leaves 1000 - 200 = 800 pixels to
    // scroll. The base set-up has to run first because it makes the canvas.
    void SetUp() override {
        UiInput::SetUp();
        RectTransform* view = Box("View", canvas, 0, 0, 200, 200);
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        auto* contentGo = GameObject::CreateWith<RectTransform>("Content", view);
        content = static_cast<RectTransform*>(contentGo->transform());
        // Hung from the view's top edge, with the pivot there too. The anchored y is then the
        // distance scrolled: 0 at the top, 800 at the bottom.
        content->setAnchorMin({0, 1});
        content->setAnchorMax({1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 0});
        auto* list = contentGo->AddComponent<VerticalLayoutGroup>();
        // Widens the items to the view's 200, so the tests can press at x 100 although each Box is
        // just 50 wide.
        list->childControlWidth = true;
        list->childForceExpandHeight = false;
        contentGo->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) Box("Item", content, 0, 0, 50, 100);
        first = content->GetChild(0)->gameObject()->AddComponent<Button>();
        first->onClick.AddListener([this] { ++clicks; });
        scroll->content = content;
        scroll->horizontal = false;
        scroll->scrollSensitivity = 50;
        // The content gets its height from the layout, so a frame must run before a test can
        // scroll.
        game.Step();
    }
    void Wheel(float y) {
        game.engine().input().Scroll({0, y});
        // The move puts the pointer over the view and runs the frame that uses up the wheel input.
        game.MoveTo({100, 100});
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* first = nullptr;
    int clicks = 0;
};

TEST_F(ScrollView, WheelScrollsWithinTheContent) {
    EXPECT_EQ(content->rect().height, 1000);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    struct Step {
        float wheel;
        float position;
    };
    // One wheel unit is 50 of the 800 pixels, or 0.0625: -1 goes from 1 to 0.9375 and -2 on to
    // 0.8125. Scrolling past either end is held at 1 or 0 with nothing carried over, so 3 up from
    // the bottom gives exactly 0.1875.
    const Step steps[] = {{1, 1}, {-1, 0.9375f}, {-2, 0.8125f}, {-100, 0}, {-1, 0}, {3, 0.1875f}};
    for (const Step& s : steps) {
        Wheel(s.wheel);
        EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), s.position) << s.wheel;
    }
    scroll->setVerticalNormalizedPosition(1);
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0));
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 400));
}

TEST_F(ScrollView, DragScrollsAndTakesTheClick) {
    game.Click({100, 150});
    EXPECT_EQ(clicks, 1);
    game.Press({100, 150});
    // 20 pixels is past the drag threshold. The button has no use for a drag, so the scroll view
    // above it takes over.
    game.MoveTo({100, 170});
    EXPECT_FALSE(first->isPointerDown());  // the drag let the button go
    game.MoveTo({100, 210});
    game.Release();
    EXPECT_EQ(clicks, 1);
    // 210 - 170 = 40. Counted from the press at 150 it would have been 60.
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 40));  // from where the drag began
    game.Press({100, 100});
    game.MoveTo({100, 50});
    game.MoveTo({100, -100});  // past the top: held there
    game.Release();
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 0));
}

TEST_F(ScrollView, ContentThatShrinksIsPulledBack) {
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 800));
    // Counts down so the remaining indices stay right however soon a child leaves the list. Four
    // items are left.
    for (int i = 9; i >= 4; --i) Destroy(content->GetChild(i)->gameObject());
    game.Step(2);
    EXPECT_EQ(content->rect().height, 400);
    // The end of the content is now at 400 - 200 = 200. Left at 800, the content would have been
    // wholly above the view.
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 200));
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

}  // namespace
