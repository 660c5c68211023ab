// Frame time of a text-heavy screen on the desktop host's software renderer (offscreen video):
// 200 labels of 40 CJK characters each, measured once their glyphs are in the atlas.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <utf8.h>

#include "platform/app/LogCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/io/Files.h"
#include "platform/sdl/SdlHost.h"
#include "platform/text/Label.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace engine;

constexpr int kLabels = 200;
constexpr int kChars = 40;
// Three columns of 640 units fill the 1920-pixel width, and 200 labels make 67 rows of 16, or 1072
// of the 1080 pixels of height, so every label stays on screen.
constexpr int kColumns = 3;

// 40 different ideographs per label, from a run of about 3000 common ones.
std::string LabelText(int label) {
    std::u32string text;
    // Characters are numbered across all labels and spread 7 code points apart. Since 7 and 3000
    // share no factor, none repeats within 3000 characters: label 1 starts at 0x4E00 + 280, and
    // label 75 is the first to start at 0x4E00 again.
    for (int i = 0; i < kChars; ++i) text += static_cast<char32_t>(0x4E00 + (label * kChars + i) * 7 % 3000);
    return utf8::utf32to8(text);
}

void BuildScreen() {
    Transform* root = GameObject::CreateWith<RectTransform>("Canvas")->transform();
    root->gameObject()->AddComponent<Canvas>();
    for (int i = 0; i < kLabels; ++i) {
        auto* rt =
            static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Label", root)->transform());
        // Anchors and pivot sit at the top left, so positions count right and down from that
        // corner: label 4 is in column 1, row 1, at (640, -16).
        rt->setAnchorMin({0, 1});
        rt->setAnchorMax({0, 1});
        rt->setPivot({0, 1});
        rt->setSizeDelta({640, 16});
        rt->setAnchoredPosition(
            {static_cast<float>(i % kColumns) * 640, -static_cast<float>(i / kColumns) * 16});
        auto* label = rt->gameObject()->AddComponent<Label>();
        label->setFontSize(16);
        // Forty full-width characters at size 16 take the whole 640 units, so with wrapping on a
        // rounding difference could break a line.
        label->setWrap(false);
        label->setText(LabelText(i));
    }
}

void BM_SoftwareFrame200Labels(benchmark::State& state) {
    // The final 0 keeps a value already set in the environment; both variables must be in place
    // before the host starts SDL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    LogCapture quiet;
    std::string folder = (std::filesystem::temp_directory_path() / "jianghu-bench").string();
    std::filesystem::create_directories(folder);
    Files::SetDataFolder(folder);
    SdlHostOptions options;
    options.width = 1920;
    options.height = 1080;
    options.vsync = false;
    options.renderer = RendererKind::Software;
    options.persistentData = false;
    {
        // The inner block destroys the engine, then the host it refers to, before the data folder
        // is deleted.
        SdlHost host(options);
        if (!host.ok() || !host.glyphSource()) {
            state.SkipWithError("no software renderer or no CJK font");
            return;
        }
        Engine engine(host);
        engine.RegisterScene(0, "Bench", BuildScreen);
        engine.Boot(0);
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);  // lay out and rasterise every glyph
        for (auto _ : state) {
            host.PumpEvents(engine);
            engine.Frame(1.0f / 60.0f);
        }
        // Both counters describe the last frame's draw list, not a sum over the iterations.
        state.counters["quads"] = static_cast<double>(engine.drawList().quadCount());
        state.counters["draw_calls"] = static_cast<double>(engine.drawList().commands.size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoftwareFrame200Labels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
