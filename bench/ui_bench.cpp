// A frame of interface drawing after the first: a screen of 200 labels of 40 CJK characters, and a
// 3,000-line scroll view whose content is clipped by its viewport (most lines skipped). Both should
// stay well under a millisecond: layout is cached, only the draw list is rebuilt.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/headless/HeadlessGame.h"
#include "platform/render/DrawList.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size,
                        Vector2 position) {
    auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setPivot({0, 1});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

std::string CjkLine(int characters, int seed) {
    std::string out;
    const char* pool[] = {"江", "湖", "剑", "客", "风", "云", "山", "水", "侠", "义"};
    for (int i = 0; i < characters; ++i) out += pool[(i + seed) % 10];
    return out;
}

// 200 labels of 40 characters, in a 10 x 20 grid filling a 1920 x 1080 canvas.
void BuildLabelScreen() {
    auto* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        Vector2 at{static_cast<float>(i % 10) * 192, -static_cast<float>(i / 10) * 54};
        RectTransform* rt = MakeRect("Label", canvas->transform(), {0, 1}, {190, 54}, at);
        Label* label = rt->gameObject()->AddComponent<Label>();
        label->setFontSize(18);
        label->setText(CjkLine(40, i));
    }
}

// A 1200 x 800 viewport over 3,000 lines of 30 units each; the content scrolls a little each frame.
RectTransform* BuildScrollView() {
    auto* canvas = GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>();
    RectTransform* viewport = MakeRect("Viewport", canvas->transform(), {0, 1}, {1200, 800}, {100, -100});
    viewport->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    viewport->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = MakeRect("Content", viewport, {0, 1}, {1200, 3000 * 30}, {0, 0});
    for (int i = 0; i < 3000; ++i) {
        RectTransform* rt =
            MakeRect("Line", content, {0, 1}, {1200, 30}, {0, -30.0f * static_cast<float>(i)});
        Label* label = rt->gameObject()->AddComponent<Label>();
        label->setFontSize(24);
        label->setText(std::to_string(i) + " " + CjkLine(20, i));
    }
    return content;
}

void BM_LabelScreenFrame(benchmark::State& state) {
    HeadlessGame game;
    game.LoadScene(BuildLabelScreen);
    game.Step();  // the first frame lays everything out
    for (auto _ : state) game.Step();
    state.counters["quads"] = static_cast<double>(game.engine().drawList().quadCount());
}
BENCHMARK(BM_LabelScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_ScrollViewFrame(benchmark::State& state) {
    HeadlessGame game;
    RectTransform* content = nullptr;
    game.LoadScene([&] { content = BuildScrollView(); });
    game.Step();
    float offset = 0;
    for (auto _ : state) {
        offset = offset > 60000 ? 0 : offset + 7;
        content->setAnchoredPosition({0, offset});
        game.Step();
    }
    state.counters["quads"] = static_cast<double>(game.engine().drawList().quadCount());
}
BENCHMARK(BM_ScrollViewFrame)->Unit(benchmark::kMicrosecond);

// The builder alone on the label screen, without the rest of the frame.
void BM_LabelScreenDrawList(benchmark::State& state) {
    HeadlessGame game;
    game.LoadScene(BuildLabelScreen);
    game.Step();
    DrawList list;
    for (auto _ : state) {
        DrawListBuilder::Build(game.engine(), list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_LabelScreenDrawList)->Unit(benchmark::kMicrosecond);

// What the desktop host pays on an unchanged frame instead of drawing it: comparing the label
// screen's list with the one shown (a drawn frame also keeps a copy of its list).
void BM_LabelScreenUnchangedCheck(benchmark::State& state) {
    HeadlessGame game;
    game.LoadScene(BuildLabelScreen);
    game.Step();
    const DrawList& list = game.engine().drawList();
    const DrawList shown = list;
    for (auto _ : state) benchmark::DoNotOptimize(list.DrawsSameAs(shown));
    state.counters["quads"] = static_cast<double>(list.quadCount());
}
BENCHMARK(BM_LabelScreenUnchangedCheck)->Unit(benchmark::kMicrosecond);

// The builder alone on the scroll view, content still.
void BM_ScrollViewDrawList(benchmark::State& state) {
    HeadlessGame game;
    game.LoadScene([] { BuildScrollView(); });
    game.Step();
    DrawList list;
    for (auto _ : state) {
        DrawListBuilder::Build(game.engine(), list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(BM_ScrollViewDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
