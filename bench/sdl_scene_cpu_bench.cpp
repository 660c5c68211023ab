// CPU of the game on the real desktop host, scene by scene, with the frames paced as the game
// paces them: waiting on the title, a shown line, a choice, a free round, each player screen and
// a battle waiting for a command (its background drifting), and while typing, training and the
// dice reveal run. Each case reports "core_pct" (process CPU over wall time, all threads), the
// frames drawn, the screens' worth of pixels drawn and the frames drawn under the kept layer.
// Choose the renderer with JIANGHU_RENDERER=software or accelerated, the window with
// SDL_VIDEODRIVER (offscreen by default; x11 with DISPLAY for a real window).
#include <benchmark/benchmark.h>
#include <utf8.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Script/DialogueSystem/dialogue_system.h"
#include "Script/SettingPanel.h"
#include "Script/battle/battlemag.h"
#include "Script/exploremanager/eventmanager_.h"
#include "Script/playerdata_.h"
#include "platform/app/LogCapture.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/Find.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Files.h"
#include "platform/sdl/SdlHost.h"
#include "platform/ui/Button.h"
#include "platform/text/Label.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BattleScene.h"
#include "scenes/DialogueScene.h"
#include "scenes/ExplorationScene.h"
#include "scenes/SceneTable.h"

using namespace engine;

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The game on a 1920×1080 window, driven by SDL events as a player's mouse would send them.
struct Game {
    LogCapture quiet{false};
    std::unique_ptr<SdlHost> host;
    std::unique_ptr<Engine> engine;

    // `settle`: run half a second on the title before the measurement starts.
    explicit Game(bool settle = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string folder = (std::filesystem::temp_directory_path() / "jianghu-cpu-bench").string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Files::SetDataFolder(folder);
        SdlHostOptions options;
        options.width = 1920;
        options.height = 1080;
        options.persistentData = false;
        options.fitToDisplay = false;  // the offscreen display is smaller than the window measured
        host = std::make_unique<SdlHost>(options);
        engine = std::make_unique<Engine>(*host);
        SettingPanel::ResetForTest();
        Random::InitState(5);
        RegisterScenes(*engine);
        engine->Boot(0);
        host->SetResolution(1920, 1080, WindowMode::Windowed);
        if (settle) Run(0.5);
    }
    ~Game() {
        engine.reset();
        host.reset();
        SettingPanel::ResetForTest();
    }
    // Frames on the real clock, held to 60 a second as the game's own loop holds them.
    void Run(double seconds) {
        const double f = static_cast<double>(SDL_GetPerformanceFrequency());
        const Uint64 frame = SDL_GetPerformanceFrequency() / 60;
        const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * f);
        while (SDL_GetPerformanceCounter() < end && host->PumpEvents(*engine)) {
            const Uint64 start = SDL_GetPerformanceCounter();
            engine->Frame(1.0f / 60.0f);
            const Uint64 spent = SDL_GetPerformanceCounter() - start;
            if (spent < frame) SDL_Delay(static_cast<Uint32>(static_cast<double>(frame - spent) * 1000 / f));
        }
    }
    void Push(Uint32 type, Vector2 p) {
        int winW = 0, winH = 0;
        SDL_GetWindowSize(host->window(), &winW, &winH);
        Vector2Int draw = host->ScreenSize();
        SDL_Event e{};
        e.type = type;
        const int x = static_cast<int>(p.x * static_cast<float>(winW) / static_cast<float>(draw.x));
        const int y = static_cast<int>((static_cast<float>(draw.y) - p.y) * static_cast<float>(winH) /
                                       static_cast<float>(draw.y));
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(host->window());
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(host->window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    void Click(Vector2 p) {
        for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            Push(type, p);
            Run(0.05);
        }
        Run(0.1);
    }
    bool ClickButton(const std::string& name, size_t n = 0) {
        size_t seen = 0;
        for (Button* b : FindObjectsOfType<Button>()) {
            if (b->gameObject()->name() != name || seen++ != n) continue;
            Vector3 c[4];
            RectTransform::Of(b->transform())->GetWorldCorners(c);
            Click({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
            return true;
        }
        return false;
    }
    void RunUntil(const std::function<bool()>& done, double seconds = 15) {
        for (double t = 0; t < seconds && !done(); t += 0.05) Run(0.05);
    }
};

// `until`, when given, ends the measurement early (checked each frame).
void Measure(benchmark::State& state, Game& game, double seconds, const std::function<bool()>& until = {}) {
    const long drawn = game.host->framesDrawn();
    const long long pixels = game.host->pixelsDrawn();
    const long layered = game.host->layerFrames();
    const double cpu = CpuSeconds();
    const Uint64 start = SDL_GetPerformanceCounter();
    if (until) {
        for (double t = 0; t < seconds && !until(); t += 1.0 / 60) game.Run(1.0 / 60);
    } else {
        game.Run(seconds);
    }
    const double wall =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    state.counters["core_pct"] = 100.0 * (CpuSeconds() - cpu) / wall;
    state.counters["drawn_per_s"] = static_cast<double>(game.host->framesDrawn() - drawn) / wall;
    // Whole screens' worth of pixels drawn a second (partial frames count their part), and
    // frames drawn as idle motion under the kept layer.
    const Vector2Int size = game.host->ScreenSize();
    state.counters["screens_per_s"] =
        static_cast<double>(game.host->pixelsDrawn() - pixels) / (static_cast<double>(size.x) * size.y) / wall;
    state.counters["layer_per_s"] = static_cast<double>(game.host->layerFrames() - layered) / wall;
    state.SetLabel(game.host->softwareRenderer() ? "software" : "accelerated");
}

// One case: reach the screen with `setup`, then measure `seconds` of frames.
// JIANGHU_MEASURE_SECONDS lengthens the waits (watching one in `top`).
void Case(benchmark::State& state, const std::function<void(Game&)>& setup, double seconds = 5) {
    if (const char* longer = std::getenv("JIANGHU_MEASURE_SECONDS")) seconds = std::max(seconds, std::atof(longer));
    for (auto _ : state) {
        Game game;
        setup(game);
        Measure(state, game, seconds);
    }
}

void ToShownLine(Game& g) {
    SceneManager::LoadScene(DialogueScene::kBuildIndex);
    g.Run(2.5);
    auto* story = FindObjectOfType<dialogue_system>();
    for (int i = 0; i < 40 && story->exDialogueBox && story->exDialogueBox->activeSelf(); ++i) {
        g.Click({500, 800});
        g.Run(1.5);
    }
}

void ToExploration(Game& g) {
    FindObjectOfType<playerdata_>()->eventround = 0;
    SceneManager::LoadSceneAsync(ExplorationScene::kBuildIndex);
    g.Run(2);
}

void ToBattle(Game& g) {
    playerdata_* record = FindObjectOfType<playerdata_>();
    record->battle_id = "tournament";
    record->battletutorial = 1;
    SceneManager::LoadSceneAsync(BattleScene::kBuildIndex);
    g.RunUntil([] { return FindObjectOfType<battlemag>() && FindObjectOfType<battlemag>()->dicepanel &&
                           FindObjectOfType<battlemag>()->dicepanel->activeSelf(); });
}

void Title(benchmark::State& s) {
    Case(s, [](Game& g) { g.Run(1); });
}
void ShownLine(benchmark::State& s) {
    Case(s, [](Game& g) {
        ToShownLine(g);
        g.Run(3);
    });
}
void Typing(benchmark::State& s) {
    Case(
        s,
        [](Game& g) {
            ToShownLine(g);
            g.Run(3);
            g.Click({500, 800});
        },
        1.0);
}
// Typing alone: from a fifth of a second after the click that starts a line (its portrait is in
// by then) until the line is typed, on the first line of the prologue with a dozen characters or
// more still to type then.
void TypingLine(benchmark::State& s) {
    for (auto _ : s) {
        Game g;
        ToShownLine(g);
        auto* story = FindObjectOfType<dialogue_system>();
        auto length = [](const std::string& t) { return static_cast<long>(utf8::distance(t.begin(), t.end())); };
        auto shown = [&] { return story->textComponent ? story->textComponent->text() : std::string(); };
        auto left = [&] {  // the line's body (after the speaker's "：") less what is typed of it
            if (story->index < 0 || story->index >= static_cast<int>(story->lines.size())) return 0L;
            const std::string& line = story->lines[static_cast<size_t>(story->index)];
            const size_t colon = line.find("：");
            return length(colon == std::string::npos ? line : line.substr(colon + 3)) - length(shown());
        };
        for (int i = 0; i < 60; ++i) {
            g.Click({500, 800});
            g.Run(0.2);
            if (left() >= 12) break;
            g.Run(2);  // the line done, so that the next click starts another
        }
        s.counters["chars"] = static_cast<double>(left());
        std::string last;
        int still = 0;
        Measure(s, g, 5, [&] {
            still = shown() == last ? still + 1 : 0;
            last = shown();
            return still >= 3;  // typed: unchanged for three frames (more than a typing step)
        });
    }
}
void Choice(benchmark::State& s) {
    Case(s, [](Game& g) {
        ToShownLine(g);
        auto* story = FindObjectOfType<dialogue_system>();
        for (int i = 0; i < 60 && !story->AnyChoiceShown(); ++i) {
            g.Click({500, 800});
            g.Run(1.2);
        }
        g.Run(2);
    });
}
void FreeRound(benchmark::State& s) {
    Case(s, [](Game& g) { ToExploration(g); });
}
void PlayerScreen(benchmark::State& s) {
    const auto screen = static_cast<size_t>(s.range(0));
    Case(s, [screen](Game& g) {
        ToExploration(g);
        g.ClickButton("PlayerScreenButton", screen);
        g.Run(1);
    });
}
void Training(benchmark::State& s) {
    Case(
        s,
        [](Game& g) {
            ToExploration(g);
            g.ClickButton("Button15");
            g.ClickButton("TrainingSlot2");
            g.ClickButton("Button2");
        },
        2.0);
}
void DiceReveal(benchmark::State& s) {
    Case(s, [](Game& g) { ToBattle(g); }, 1.0);
}
void BattleWaiting(benchmark::State& s) {
    Case(s, [](Game& g) {
        ToBattle(g);
        g.Run(3);
    });
}

// From creating the host to the title's first frame, and on to the prologue's first typed
// character with New game and then 踏入江湖 clicked on the first frame that shows each. Run it
// alone (--benchmark_filter=StartUp) for "peak_mb" to be that of the start.
void StartUp(benchmark::State& state) {
    for (auto _ : state) {
        const Uint64 t0 = SDL_GetPerformanceCounter();
        auto ms = [t0] {
            return 1000.0 * static_cast<double>(SDL_GetPerformanceCounter() - t0) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
        };
        Game g(false);
        auto frame = [&g] { g.Run(1.0 / 60); };
        while (g.host->framesDrawn() == 0) frame();
        state.counters["title_ms"] = ms();
        auto press = [&](const char* name) {
            for (int tries = 0; tries < 600; ++tries) {
                for (Button* b : FindObjectsOfType<Button>()) {
                    if (b->gameObject()->name() != name) continue;
                    Vector3 c[4];
                    RectTransform::Of(b->transform())->GetWorldCorners(c);
                    const Vector2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
                    // As a mouse does: over the button, down, up, a frame each.
                    for (Uint32 type : {Uint32(SDL_MOUSEMOTION), Uint32(SDL_MOUSEBUTTONDOWN),
                                        Uint32(SDL_MOUSEBUTTONUP)}) {
                        g.Push(type, at);
                        frame();
                    }
                    return;
                }
                frame();
            }
        };
        press("MenuButton");  // 新的旅程: the first menu button
        state.counters["creation_ms"] = ms();
        press("Button25");  // 踏入江湖
        state.counters["enter_ms"] = ms();
        for (int i = 0; i < 600; ++i) {
            // The prologue opens on a page of its own; other chapters on the line box.
            auto* story = FindObjectOfType<dialogue_system>();
            auto shows = [](const Label* l) {
                return l && l->isActiveAndEnabled() && !l->text().empty() && l->maxVisibleCharacters != 0;
            };
            const bool typed = story && (shows(story->textComponent.get()) || shows(story->exDialogueText.get()));
            const long drawn = g.host->framesDrawn();
            frame();
            if (typed && g.host->framesDrawn() > drawn) break;
        }
        state.counters["first_char_ms"] = ms();
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        state.counters["peak_mb"] = static_cast<double>(u.ru_maxrss) / 1024.0;
        state.SetLabel(g.host->softwareRenderer() ? "software" : "accelerated");
    }
}

}  // namespace

BENCHMARK(StartUp)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Title)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(ShownLine)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(Typing)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(TypingLine)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(Choice)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(FreeRound)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(PlayerScreen)->DenseRange(0, 2)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(Training)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(DiceReveal)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BattleWaiting)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
