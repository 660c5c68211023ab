// The desktop host on the offscreen video driver and the dummy audio driver: a drawn frame read
// back pixel by pixel (CJK text, a coloured rich-text span, a sprite, a button's hover tint),
// SDL events turned into input and lifecycle calls, and the mixer backend.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/render/AmbientMotion.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/text/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/SceneTable.h"
#include "tests/sdl/SdlTestDriver.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with the object.
struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "jianghu_sdl_XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string path;
};

RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 size, Vector2 position) {
    auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return rt;
}

Label* MakeLabel(Transform* parent, const std::string& text, float size, Vector2 position) {
    auto* label = MakeRect("Label", parent, {1000, 80}, position)->gameObject()->AddComponent<Label>();
    label->setFontSize(size);
    label->setAlignment(TextAlign::MiddleCenter);
    label->setText(text);
    return label;
}

// Screen boxes (pixels, y down) of the characters of a label that `pick` selects.
std::vector<SDL_Rect> CharBoxes(const Label& label, const std::function<bool(const CharQuad&)>& pick) {
    ScreenTransform toScreen = label.MakeContext().toScreen;
    std::vector<SDL_Rect> boxes;
    for (int i = 0; i < label.characterCount(); ++i) {
        CharQuad q = label.CharacterInfo(i);
        if (!q.visible || !pick(q)) continue;
        Vector2 a = toScreen.Apply(q.corners[1]), b = toScreen.Apply(q.corners[3]);  // top-left, bottom-right
        boxes.push_back({static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
                         static_cast<int>(b.y - a.y)});
    }
    return boxes;
}

// Pixels inside the boxes that match.
int CountPixels(const SDL_Surface& frame, const std::vector<SDL_Rect>& boxes,
                const std::function<bool(Color32)>& match) {
    int n = 0;
    for (const SDL_Rect& box : boxes) {
        for (int y = std::max(0, box.y); y < std::min(frame.h, box.y + box.h); ++y) {
            for (int x = std::max(0, box.x); x < std::min(frame.w, box.x + box.w); ++x) {
                n += match(SdlTestDriver::Pixel(frame, x, y));
            }
        }
    }
    return n;
}

bool Red(Color32 c) { return c.r > 200 && c.g < 60 && c.b < 60; }
bool Bright(Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// Writes a 32x32 PNG: green left half, blue right half.
void WriteSwatch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 16, 32}, right{16, 0, 16, 32};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// The same frame through the accelerated renderer (when there is one) and the software one, whose
// blits of plain quads must match the triangles they stand for.
class SdlRenderTest : public testing::TestWithParam<bool> {};

TEST_P(SdlRenderTest, DrawsTextSpritesAndButtonHover) {
    const bool software = GetParam();
    const std::string shot = software ? "sdl_software_" : "sdl_host_";
    SdlTestDriver driver(1280, 720, software ? RendererKind::Software : RendererKind::Accelerated);
    ASSERT_TRUE(driver.host().ok());
    if (software) {
        EXPECT_TRUE(driver.host().softwareRenderer());
    }
    ASSERT_NE(driver.host().glyphSource(), nullptr) << "the CJK font (fonts-wqy-microhei) is missing";
    TempFolder resources;
    WriteSwatch(resources.path + "/ui/swatch.png");
    Resources::SetRoot(resources.path);

    Label *traditional = nullptr, *simplified = nullptr, *rich = nullptr;
    Image* button = nullptr;
    driver.Run([&] {
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        Transform* root = GameObject::CreateWith<RectTransform>("Canvas")->transform();
        root->gameObject()->AddComponent<Canvas>()->referenceResolution = {1280, 720};
        auto* bg = MakeRect("Background", root, {1280, 720}, {0, 0})->gameObject()->AddComponent<Image>();
        bg->color = Color(0.15f, 0.15f, 0.2f, 1);
        bg->raycastTarget = false;
        traditional = MakeLabel(root, "江湖風雲錄・繁體中文", 48, {0, 260});
        simplified = MakeLabel(root, "江湖风云录・简体中文", 48, {0, 170});
        rich = MakeLabel(root, "白字<color=#FF0000>紅色文字</color>白字", 56, {0, 80});
        auto* image = MakeRect("Swatch", root, {128, 128}, {-300, -120})->gameObject()->AddComponent<Image>();
        image->sprite = Resources::LoadSprite("ui/swatch");
        button = MakeRect("Button", root, {240, 100}, {300, -120})->gameObject()->AddComponent<Image>();
        auto* b = button->gameObject()->AddComponent<Button>();
        b->colors.highlightedColor = Color(1, 0.5f, 0, 1);
        b->colors.fadeDuration = 0;
        MakeLabel(button->transform(), "按鈕", 40, {0, 0})->color = Color::black();
    });
    driver.Step(2);
    ASSERT_FALSE(driver.Shot(shot + "text").empty());
    auto frame = driver.Capture();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->w, 1280);

    auto span = CharBoxes(*rich, [](const CharQuad& q) { return q.color == Color::red(); });
    ASSERT_EQ(span.size(), 4u);
    EXPECT_GT(CountPixels(*frame, span, Red), 4 * 150) << "the span's glyphs are drawn in its colour";
    EXPECT_EQ(CountPixels(*frame, span, Bright), 0);
    auto white = CharBoxes(*rich, [](const CharQuad& q) { return q.color == Color::white(); });
    ASSERT_EQ(white.size(), 4u);
    EXPECT_EQ(CountPixels(*frame, white, Red), 0);
    EXPECT_GT(CountPixels(*frame, white, Bright), 4 * 150);
    auto all = [](const CharQuad&) { return true; };
    EXPECT_GT(CountPixels(*frame, CharBoxes(*traditional, all), Bright), 10 * 100);
    EXPECT_GT(CountPixels(*frame, CharBoxes(*simplified, all), Bright), 10 * 100);

    // The sprite: green on the left quarter, blue on the right (image centre at 340, 480 y down).
    Color32 green = SdlTestDriver::Pixel(*frame, 340 - 32, 480),
            blue = SdlTestDriver::Pixel(*frame, 340 + 32, 480);
    EXPECT_TRUE(green.g > 240 && green.r < 10 && green.b < 10);
    EXPECT_TRUE(blue.b > 240 && blue.r < 10 && blue.g < 10);

    // The button: white until the pointer comes over it, then the highlight tint.
    const int bx = 940 - 110, by = 480;  // inside its left edge, clear of its label
    EXPECT_EQ(SdlTestDriver::Pixel(*frame, bx, by), Color32(255, 255, 255, 255));
    driver.MoveMouse({940, 240});
    driver.Step(2);
    ASSERT_FALSE(driver.Shot(shot + "hover").empty());
    frame = driver.Capture();
    Color32 hover = SdlTestDriver::Pixel(*frame, bx, by);
    EXPECT_EQ(hover.r, 255);
    EXPECT_NEAR(hover.g, 128, 2);
    EXPECT_EQ(hover.b, 0);

    Resources::SetRoot(std::string(JIANGHU_ASSETS) + "/resources");
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlRenderTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Software" : "Default";
                         });

// The game's first scene as the executable boots it: it draws something and offers a button.
TEST(SdlHost, TitleSceneBootsAndDraws) {
    SdlTestDriver driver;
    RegisterScenes(driver.engine());
    ASSERT_NE(driver.engine().FindScene("TitleScene"), nullptr);
    driver.engine().Boot(0);
    driver.Step(2);
    ASSERT_FALSE(driver.Shot("title_scene").empty());
    EXPECT_NE(driver.engine().FindObjectOfType<Button>(), nullptr);
    auto frame = driver.Capture();
    Color32 corner = SdlTestDriver::Pixel(*frame, 0, 0);
    int differing =
        CountPixels(*frame, {{0, 0, frame->w, frame->h}}, [corner](Color32 c) { return !(c == corner); });
    EXPECT_GT(differing, 1000);
    EXPECT_EQ(driver.logs().Count(LogLevel::Error), 0u);
}

void Push(SDL_Event e) { SDL_PushEvent(&e); }

// An idle screen costs no drawing: a frame that shows the picture already in the window is not
// drawn again, and anything that changes a pixel, or a window that lost its picture, is.
TEST(SdlHost, UnchangedFramesAreNotDrawnAgain) {
    SdlTestDriver driver(640, 480);
    Image* swatch = nullptr;
    driver.Run([&] {
        Transform* root = GameObject::CreateWith<RectTransform>("Canvas")->transform();
        root->gameObject()->AddComponent<Canvas>()->referenceResolution = {640, 480};
        swatch = MakeRect("Swatch", root, {100, 100}, {0, 0})->gameObject()->AddComponent<Image>();
        MakeLabel(root, "靜", 40, {0, 150});
    });
    driver.Step(2);  // glyphs rasterised on the first frame reach their page on the next
    const long drawn = driver.host().framesDrawn();
    driver.Step(5);
    EXPECT_EQ(driver.host().framesDrawn(), drawn);
    EXPECT_GE(driver.host().framesSkipped(), 5);

    swatch->color = Color(1, 0, 0, 1);
    driver.Step();
    EXPECT_EQ(driver.host().framesDrawn(), drawn + 1);
    EXPECT_EQ(SdlTestDriver::Pixel(*driver.Capture(), 320, 240), Color32(255, 0, 0, 255));

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(driver.host().window());
    Push(exposed);
    driver.Step(3);
    EXPECT_EQ(driver.host().framesDrawn(), drawn + 2);
}

namespace {
// A swatch that drifts by a fixed step a frame, as idle motion does.
struct DriftingSwatch : AmbientMotion {
    Vector2 step{0, 0};
    void Update() override {
        auto* rt = RectTransform::Of(transform());
        rt->setAnchoredPosition(rt->anchoredPosition() + step);
    }
};
}  // namespace

// A frame that moves a picture by less than a pixel is not drawn; idle motion alone is drawn at
// its own low rate; while the pointer moves, every changed frame is drawn at once.
TEST(SdlHost, SubPixelFramesAreNotDrawnAndIdleMotionHasItsOwnRate) {
    SdlTestDriver driver(640, 480);
    DriftingSwatch* drift = nullptr;
    driver.Run([&] {
        Transform* root = GameObject::CreateWith<RectTransform>("Canvas")->transform();
        root->gameObject()->AddComponent<Canvas>()->referenceResolution = {640, 480};
        RectTransform* swatch = MakeRect("Swatch", root, {100, 100}, {0, 0});
        swatch->gameObject()->AddComponent<Image>()->color = Color(0, 0, 1, 1);
        drift = swatch->gameObject()->AddComponent<DriftingSwatch>();
    });
    driver.Step(3);
    long drawn = driver.host().framesDrawn();
    drift->step = {0.01f, 0};  // a sixth of a pixel a second
    driver.Step(15);
    EXPECT_EQ(driver.host().framesDrawn(), drawn) << "sub-pixel motion drew frames";

    drift->step = {1, 0};  // a pixel a frame: every frame differs, 60 a second
    drawn = driver.host().framesDrawn();
    driver.Step(60);
    const long idle = driver.host().framesDrawn() - drawn;
    EXPECT_GE(idle, 10);
    EXPECT_LE(idle, 13) << "idle motion drawn at more than its own rate";

    // Input keeps full rate: the pointer moving every frame draws every frame.
    drawn = driver.host().framesDrawn();
    for (int f = 0; f < 20; ++f) {
        driver.MoveMouse({100.0f + static_cast<float>(f), 100});
        driver.Step();
    }
    EXPECT_EQ(driver.host().framesDrawn() - drawn, 20);
    // The picture on screen follows the swatch once drawn.
    drift->step = {0, 0};
    driver.Step(10);
    auto frame = driver.Capture();
    const int centre = 320 + static_cast<int>(RectTransform::Of(drift->transform())->anchoredPosition().x);
    EXPECT_EQ(SdlTestDriver::Pixel(*frame, centre, 240), Color32(0, 0, 255, 255));
}

// The renderer chosen for the machine: a GPU's OpenGL is kept, a software rasteriser's is not.
TEST(SdlHost, SoftwareOpenGlIsToldApartFromAGpu) {
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer"})
        EXPECT_TRUE(RendererChoice::IsSoftwareGl(name)) << name;
    for (const char* name : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                             "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"})
        EXPECT_FALSE(RendererChoice::IsSoftwareGl(name)) << name;
    setenv("JIANGHU_RENDERER", "software", 1);
    EXPECT_EQ(RendererChoice::Decide(RendererKind::Accelerated).kind, RendererKind::Software);
    setenv("JIANGHU_RENDERER", "accelerated", 1);
    EXPECT_EQ(RendererChoice::Decide(RendererKind::Software).kind, RendererKind::Accelerated);
    EXPECT_TRUE(RendererChoice::Decide(RendererKind::Auto).forced) << "a forced one is kept even when slow";
    unsetenv("JIANGHU_RENDERER");
    EXPECT_EQ(RendererChoice::Decide(RendererKind::Software).kind, RendererKind::Software);
    SdlTestDriver driver(320, 240);
    EXPECT_TRUE(driver.logs().Contains("[Host] renderer "));
}

// A window larger than the display, frame included, is shown smaller, of the same shape, and the
// picture scales with it (the offscreen display is 1024 × 768).
TEST(SdlHost, AWindowLargerThanTheDisplayIsShownScaledToFit) {
    SdlTestDriver driver(640, 480, RendererKind::Auto, true);
    const Vector2Int display = driver.host().displaySize();
    ASSERT_GT(display.x, 0);
    driver.host().SetResolution(1920, 1080, WindowMode::Windowed);
    int w = 0, h = 0;
    SDL_GetWindowSize(driver.host().window(), &w, &h);
    EXPECT_LE(w, display.x);
    EXPECT_LE(h, display.y);
    EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.01);
    EXPECT_TRUE(driver.logs().Contains("does not fit the display"));
    driver.host().SetResolution(800, 450, WindowMode::Windowed);  // fits: as asked
    SDL_GetWindowSize(driver.host().window(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);

    // A window as large as the display leaves room for its frame, which this display never tells
    // (as a window manager does not, before the window maps or just after full screen): the
    // guessed frame is kept free, so the title bar pushes nothing off the display.
    struct Case {
        WindowMode before;
        Vector2Int asked, shown;
    };
    for (const Case& c : {Case{WindowMode::Windowed, {1024, 768}, {960, 720}},
                          Case{WindowMode::FullScreenWindow, {1024, 768}, {960, 720}},
                          Case{WindowMode::FullScreenWindow, {1024, 576}, {1008, 567}}}) {
        driver.host().SetResolution(c.asked.x, c.asked.y, c.before);
        driver.Step();
        driver.host().SetResolution(c.asked.x, c.asked.y, WindowMode::Windowed);
        driver.Step(130);  // the wait for the window manager runs out: the size stays
        SDL_GetWindowSize(driver.host().window(), &w, &h);
        EXPECT_EQ(Vector2Int(w, h), c.shown) << c.asked.x << "x" << c.asked.y << " after mode " << int(c.before);
    }
}

// The window maps at the first frame's events, after the stored mode and size are applied to it
// (changing a mapped window waits on the window manager).
TEST(SdlHost, TheWindowShowsAtTheFirstFrameInTheModeAskedFor) {
    SdlTestDriver driver(640, 480);
    SDL_Window* window = driver.host().window();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
    driver.host().SetResolution(800, 450, WindowMode::Windowed);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) << "still hidden while the mode is set";
    driver.Run([] { GameObject::CreateWith<RectTransform>("Canvas")->AddComponent<Canvas>(); });
    driver.Step();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 450);
    EXPECT_EQ(driver.host().framesDrawn(), 1);
}

// Two pictures that share an edge at a fraction of a pixel leave no seam between them on the
// software path (the pieces of every nine-sliced panel meet like this).
TEST(SdlHost, SoftwareBlitsOfAdjacentPiecesLeaveNoSeam) {
    SdlTestDriver driver(640, 480, RendererKind::Software);
    driver.Run([&] {
        Transform* root = GameObject::CreateWith<RectTransform>("Canvas")->transform();
        root->gameObject()->AddComponent<Canvas>()->referenceResolution = {640, 480};
        // Screen x from 269.9 to 320.1 and from 320.1 to 370.3.
        MakeRect("Left", root, {50.2f, 100}, {-25.0f, 0})->gameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);
        MakeRect("Right", root, {50.2f, 100}, {25.2f, 0})->gameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    });
    driver.Step(2);
    auto frame = driver.Capture();
    for (int x = 271; x < 370; ++x)
        ASSERT_EQ(SdlTestDriver::Pixel(*frame, x, 240), Color32(255, 0, 0, 255)) << "seam at x " << x;
}

// Records the application callbacks.
struct AppProbe : Behaviour {
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
};

TEST(SdlHost, EventsBecomeInputPauseAndQuit) {
    SdlTestDriver driver(640, 480);
    AppProbe* probe = nullptr;
    driver.Run([&] { probe = GameObject::Create("Probe")->AddComponent<AppProbe>(); });
    InputState& input = driver.engine().input();

    driver.MoveMouse({100, 50});
    driver.PressMouse({100, 50});
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    Push(key);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 3;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    finger.type = SDL_FINGERMOTION;  // in the same frame: still a new touch
    finger.tfinger.x = 0.5f;
    Push(finger);
    driver.Step();
    EXPECT_EQ(input.mousePosition(), Vector2(100, 50));
    EXPECT_TRUE(input.buttonDown(0));
    EXPECT_EQ(input.scrollDelta(), Vector2(0, 1));
    EXPECT_TRUE(input.anyKeyDown());
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touches()[0].position, Vector2(320, 360));
    driver.ReleaseMouse({100, 50});
    finger.type = SDL_FINGERUP;
    Push(finger);
    driver.Step();
    EXPECT_TRUE(input.buttonUp(0));
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    driver.Step();
    EXPECT_TRUE(input.touches().empty());

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.windowID = SDL_GetWindowID(driver.host().window());
    window.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(window);
    Push(window);  // told twice, paused once
    window.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(window);
    driver.Step();

    driver.host().SetResolution(800, 600, WindowMode::Windowed);
    driver.Step();
    EXPECT_EQ(driver.host().ScreenSize(), Vector2Int(800, 600));
    EXPECT_EQ(driver.host().windowMode(), WindowMode::Windowed);
    EXPECT_FALSE(driver.host().resolutions().empty());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    driver.host().Run(driver.engine());  // returns once it sees the quit
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"pause", "resume", "quit"}));
}

// 16-bit mono PCM at 8000 Hz, `samples` long, a square wave.
void WriteWav(const std::string& path, uint32_t samples) {
    auto le = [](std::ofstream& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    le(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    for (uint32_t v : {16u, 1u | (1u << 16), 8000u, 16000u, 2u | (16u << 16)}) le(out, v, 4);
    out << "data";
    le(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) le(out, (i / 20) % 2 ? 0x2000 : 0xE000, 2);
}

TEST(SdlHost, MixerPlaysStopsAndCutsOneShotsPerSource) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    {
        TempFolder folder;
        WriteWav(folder.path + "/beep.wav", 8000);
        LogCapture logs;
        SdlAudio audio;
        ASSERT_FALSE(audio.silent());
        auto clip = audio.LoadClip(folder.path + "/beep.wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), "beep");
        EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
        EXPECT_EQ(audio.LoadClip(folder.path + "/missing.wav"), nullptr);
        EXPECT_TRUE(logs.Contains(LogLevel::Warning, "missing.wav"));

        // Building a scene loads its clips without decoding them: a broken file shows only when
        // it is first played, and warns once.
        std::ofstream(folder.path + "/broken.wav") << "not a sound";
        auto broken = audio.LoadClip(folder.path + "/broken.wav");
        ASSERT_NE(broken, nullptr);
        EXPECT_FALSE(logs.Contains(LogLevel::Warning, "broken.wav"));
        audio.Play(6, *broken, AudioVoice{});
        audio.PlayOneShot(6, *broken, AudioVoice{}, 1.0f);
        EXPECT_FALSE(audio.IsPlaying(6));
        EXPECT_EQ(logs.Count(LogLevel::Warning), 2u) << "missing.wav, then broken.wav once";
        EXPECT_EQ(broken->length(), 0.0f);

        audio.Play(7, *clip, AudioVoice{0.5f, 2.0f, true});  // pitched: a resampled copy
        audio.PlayOneShot(7, *clip, AudioVoice{0.5f, 1.0f, false}, 0.5f);
        audio.PlayOneShot(8, *clip, AudioVoice{1.0f, 0.5f, false}, 1.0f);
        EXPECT_TRUE(audio.IsPlaying(7));
        audio.SetVolume(7, 0.2f);
        audio.Stop(7);
        EXPECT_FALSE(audio.IsPlaying(7)) << "Stop cuts the main sound and the one-shots";
        EXPECT_TRUE(audio.IsPlaying(8)) << "another source plays on";
        for (int i = 0; i < 40; ++i)
            audio.PlayOneShot(9, *clip, AudioVoice{}, 1.0f);  // more than the first channels
        EXPECT_TRUE(audio.IsPlaying(9));
        EXPECT_FALSE(logs.Contains(LogLevel::Warning, "busy"));

        // Compressed music not yet decoded decodes aside and starts at the next update;
        // meanwhile it counts as playing, a stop drops it, and a volume change reaches it. A WAV
        // main sound (the typing loop) starts at once.
        audio.Play(11, *clip, AudioVoice{});
        EXPECT_EQ(Mix_GroupCount(11), 1) << "a WAV: on a channel at once";
        auto music = audio.LoadClip(std::string(JIANGHU_ASSETS) + "/resources/audio/bgm/title.ogg");
        ASSERT_NE(music, nullptr);
        audio.Play(10, *music, AudioVoice{0.5f, 1.0f, true});
        EXPECT_TRUE(audio.IsPlaying(10));
        EXPECT_EQ(Mix_GroupCount(10), 0) << "not on a channel before its samples are there";
        audio.Stop(10);
        EXPECT_FALSE(audio.IsPlaying(10));
        audio.Play(10, *music, AudioVoice{0.5f, 1.0f, true});
        audio.SetVolume(10, 0.25f);
        EXPECT_GT(music->length(), 1.0f);  // waits for the decode
        audio.Update();
        ASSERT_EQ(Mix_GroupCount(10), 1);
        EXPECT_EQ(Mix_Volume(Mix_GroupOldest(10), -1), 32) << "a quarter of the mixer's 128";
        audio.Update();
        EXPECT_EQ(Mix_GroupCount(10), 1) << "started once";
        audio.Play(10, *music, AudioVoice{});  // decoded now: at once
        EXPECT_EQ(Mix_GroupCount(10), 1);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(SdlHost, FontMetricsAndGlyphPages) {
    SdlTestDriver driver(320, 240);
    ASSERT_NE(driver.host().glyphSource(), nullptr);
    const FontMetrics& m = driver.host().fontMetrics();
    GlyphMetrics zhong = m.Glyph(U'中', 32, false), bold = m.Glyph(U'中', 32, true);
    EXPECT_NEAR(zhong.advance, 32, 4);
    EXPECT_GT(bold.advance, zhong.advance);
    EXPECT_GT(bold.box.width, zhong.box.width);
    EXPECT_LT(zhong.box.y, 0);  // above the baseline, y down
    EXPECT_LT(m.Glyph(U'i', 32, false).advance, zhong.advance);
    EXPECT_NEAR(m.Ascent(32) + m.Descent(32), m.LineHeight(32), 8);

    GlyphSource& glyphs = *driver.host().glyphSource();
    GlyphImage a = glyphs.Glyph(U'體', 40, false), b = glyphs.Glyph(U'体', 40, false);
    EXPECT_NE(a.texture, 0u);
    EXPECT_EQ(a.texture, b.texture);  // one page holds both
    EXPECT_FALSE(a.uv.Overlaps(b.uv));
    EXPECT_GT(a.box.width, 20);
    EXPECT_EQ(glyphs.Glyph(U' ', 40, false).texture, 0u);  // nothing to draw
    EXPECT_EQ(glyphs.Glyph(U'體', 40, false).uv, a.uv);    // cached
    // A glyph larger than a page (a heading on a 4K window) gets a page of its own size, and
    // the glyphs after it still find room.
    GlyphImage huge = glyphs.Glyph(U'江', 700, false);
    EXPECT_NE(huge.texture, 0u);
    EXPECT_NE(huge.texture, a.texture);
    EXPECT_GT(huge.box.width, SdlFont::kPageSize);
    EXPECT_LE(huge.uv.x + huge.uv.width, 1.0f);
    EXPECT_NEAR(huge.uv.width * 1024, huge.box.width, 0.5f) << "on a page of 1024";
    EXPECT_NE(glyphs.Glyph(U'湖', 40, false).texture, 0u);
    EXPECT_EQ(glyphs.Glyph(U'湖', 3000, false).texture, 0u) << "beyond the largest page: not drawn";

    EXPECT_FALSE(driver.host().SetFontPath("/nonexistent/font.ttc"));
    EXPECT_TRUE(driver.logs().Contains(LogLevel::Error, "fonts-wqy-microhei"));
    EXPECT_EQ(driver.host().glyphSource(), nullptr);  // labels fall back to plain boxes
    EXPECT_FLOAT_EQ(driver.host().fontMetrics().Glyph(U'中', 32, false).advance, 32);
}

}  // namespace
}  // namespace engine
