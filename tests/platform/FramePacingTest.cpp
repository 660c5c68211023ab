// Frames only when the picture changes: what counts as a change a player can see, which quads
// idle motion marks, and how often the host may show idle motion while input keeps full rate.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/AmbientMotion.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePacer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

DrawList TwoRects(float dx, Color32 second = {10, 20, 30, 255}, bool secondAmbient = false, float dx2 = 0) {
    DrawList list;
    list.AddRect(100 + dx, 100, 50, 50, {255, 0, 0, 255}, 1, std::nullopt);
    list.ambient = secondAmbient;
    list.AddRect(300 + dx2, 100, 50, 50, second, 2, std::nullopt);
    return list;
}

// Moves its object by a fixed step each frame, as a drift does; marked ambient by its base.
struct Drift : AmbientMotion {
    Vector2 step{0, 0};
    void Update() override {
        auto* rt = RectTransform::Of(transform());
        rt->setAnchoredPosition(rt->anchoredPosition() + step);
    }
};

}  // namespace

TEST(FramePacing, ChangeIsJudgedOnThePixelGridAndByWhoMoved) {
    const DrawList shown = TwoRects(0, {10, 20, 30, 255}, true);
    struct Case {
        const char* what;
        DrawList now;
        FrameChange expected;
    };
    DrawList extra = TwoRects(0, {10, 20, 30, 255}, true);
    extra.AddRect(0, 0, 5, 5, {1, 1, 1, 255}, 3, std::nullopt);
    const Case cases[] = {
        {"identical", TwoRects(0, {10, 20, 30, 255}, true), FrameChange::None},
        {"a third of a pixel", TwoRects(0.3f, {10, 20, 30, 255}, true), FrameChange::None},
        {"past the pixel's middle", TwoRects(0.6f, {10, 20, 30, 255}, true), FrameChange::Visible},
        {"one colour step", TwoRects(0, {11, 20, 30, 255}, true), FrameChange::Ambient},
        {"ambient quad two pixels", TwoRects(0, {10, 20, 30, 255}, true, 2), FrameChange::Ambient},
        {"ambient sub-pixel", TwoRects(0, {10, 20, 30, 255}, true, 0.2f), FrameChange::None},
        {"a quad more", extra, FrameChange::Visible},
    };
    for (const Case& c : cases) EXPECT_EQ(c.now.ChangeFrom(shown), c.expected) << c.what;
    // Ambient only when both pictures mark the quad: motion that was just switched off is not.
    EXPECT_EQ(TwoRects(0, {10, 20, 30, 255}, false, 2).ChangeFrom(shown), FrameChange::Visible);
}

TEST(FramePacing, IdleMotionHasItsOwnRateAndInputKeepsFullRate) {
    FramePacer pacer;
    int drawn = 0;
    auto frame = [&](float now, FrameChange change) {
        if (!pacer.ShouldDraw(change, now, false)) return;
        pacer.Drawn(now);
        ++drawn;
    };
    for (int f = 0; f < 120; ++f) frame(static_cast<float>(f) / 60, FrameChange::Ambient);
    EXPECT_GE(drawn, 22);  // two seconds at 12 a second
    EXPECT_LE(drawn, 25);
    drawn = 0;
    for (int f = 120; f < 180; ++f) frame(static_cast<float>(f) / 60, FrameChange::Visible);
    EXPECT_EQ(drawn, 60);
    drawn = 0;
    for (int f = 180; f < 240; ++f) frame(static_cast<float>(f) / 60, FrameChange::None);
    EXPECT_EQ(drawn, 0);
    // Input: idle motion at full rate for a while after it, then back to its own rate.
    pacer.NoteInput(4.0f);
    drawn = 0;
    for (int f = 240; f < 270; ++f) frame(static_cast<float>(f) / 60, FrameChange::Ambient);
    EXPECT_EQ(drawn, 30);
    drawn = 0;
    for (int f = 300; f < 360; ++f) frame(static_cast<float>(f) / 60, FrameChange::Ambient);
    EXPECT_LE(drawn, 13);
    EXPECT_TRUE(pacer.ShouldDraw(FrameChange::None, 7.0f, true)) << "a lost picture is drawn";
}

TEST(FramePacing, IdleMotionMarksItsObjectAndChildrenWhileEnabled) {
    HeadlessGame game;
    Drift* drift = nullptr;
    int rowId = 0, childId = 0, otherId = 0;
    game.LoadScene([&] {
        Transform* root = GameObject::CreateWith<RectTransform>("Canvas")->transform();
        root->gameObject()->AddComponent<Canvas>();
        GameObject* row = GameObject::CreateWith<RectTransform>("Row", root);
        row->AddComponent<Image>();
        drift = row->AddComponent<Drift>();
        GameObject* child = GameObject::CreateWith<RectTransform>("Mark", row->transform());
        child->AddComponent<Image>();
        GameObject* other = GameObject::CreateWith<RectTransform>("Still", root);
        other->AddComponent<Image>();
        rowId = row->GetInstanceID(), childId = child->GetInstanceID(), otherId = other->GetInstanceID();
    });
    auto marked = [&](int id) {
        const DrawList& list = game.engine().drawList();
        for (size_t q = 0; q < list.quadSources.size(); ++q)
            if (list.quadSources[q] == id) return static_cast<bool>(list.quadAmbient[q]);
        ADD_FAILURE() << "no quad of " << id;
        return false;
    };
    game.Step(2);
    EXPECT_TRUE(marked(rowId));
    EXPECT_TRUE(marked(childId));
    EXPECT_FALSE(marked(otherId));
    drift->set_enabled(false);
    game.Step();
    EXPECT_FALSE(marked(rowId));
    EXPECT_FALSE(marked(childId));
}
