#pragma once
// The host tests run on: no window, a fixed screen size, fixed font metrics, fake textures,
// recorded audio, and a record of what the game asked of the display.
#include "platform/core/Host.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessTextureLoader.h"
#include "platform/text/FixedFontMetrics.h"

namespace engine {

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(Vector2Int screen = {1920, 1080}) : screen_(screen) {}
    // Resources cached for this host's textures and clips are dropped with it.
    ~HeadlessHost() override;

    Vector2Int ScreenSize() const override { return screen_; }
    void SetResolution(int width, int height, WindowMode mode) override;
    WindowMode windowMode() const override { return mode_; }
    std::vector<Vector2Int> resolutions() const override;
    Vector2Int displaySize() const override { return display_; }
    void SetDisplaySize(Vector2Int size) { display_ = size; }
    void Quit() override { quitRequested_ = true; }
    const FontMetrics& fontMetrics() const override { return metrics_; }
    TextureLoader* textureLoader() override { return &textures_; }
    AudioBackend& audio() override { return audio_; }

    bool quitRequested() const { return quitRequested_; }
    int resolutionCalls() const { return resolutionCalls_; }
    HeadlessAudio& headlessAudio() { return audio_; }

private:
    Vector2Int screen_;
    Vector2Int display_{0, 0};  // unknown unless a test sets it
    WindowMode mode_ = WindowMode::Windowed;
    bool quitRequested_ = false;
    int resolutionCalls_ = 0;
    FixedFontMetrics metrics_;
    HeadlessTextureLoader textures_;
    HeadlessAudio audio_;
};

}  // namespace engine
