/*
 * Gives each test its own data folder and engine, and drives the engine frame by frame. The data
 * folder setting is shared by the whole process, so the constructor saves the old value and the
 * destructor puts it back; games that overlap must therefore end in reverse order. Pointer helpers
 * queue input first and then step, so the frame they run sees it.
 */
#include "platform/headless/HeadlessGame.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "platform/io/Files.h"

namespace engine {

namespace {
std::string MakeDataFolder() {
    // The process id separates test programs running at once, the counter separates games within
    // one program.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("jianghu-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir.string();
}
}  // namespace

HeadlessGame::HeadlessGame()
    : dataFolder_(MakeDataFolder()),
      oldDataFolder_(Files::DataFolder()),
      engine_(std::make_unique<Engine>(host_)) {
    Files::SetDataFolder(dataFolder_);
}

HeadlessGame::~HeadlessGame() {
    engine_.reset();  // objects say goodbye while the data folder still exists
    Files::SetDataFolder(oldDataFolder_);
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder_, ignored);
}

void HeadlessGame::LoadScene(std::function<void()> build, int buildIndex, std::string name) {
    engine_->RegisterScene(buildIndex, std::move(name), std::move(build));
    engine_->Boot(buildIndex);
}

void HeadlessGame::Step(int frames, float delta) {
    for (int i = 0; i < frames; ++i) engine_->Frame(delta);
}

void HeadlessGame::StepSeconds(float seconds, float delta) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under 60 still gives 60. Zero
    // seconds still steps one frame.
    int frames = static_cast<int>(seconds / delta + 0.5f);
    Step(frames < 1 ? 1 : frames, delta);
}

Vector2 HeadlessGame::OnScreen(Vector2 viewPoint) const { return engine_->ViewToScreen(viewPoint); }

void HeadlessGame::MoveTo(Vector2 position) {
    engine_->input().MoveMouse(OnScreen(position));
    Step();
}

void HeadlessGame::Press(Vector2 position, int button) {
    engine_->input().MoveMouse(OnScreen(position));
    engine_->input().PressMouse(button);
    Step();
}

void HeadlessGame::Release(int button) {
    engine_->input().ReleaseMouse(button);
    Step();
}

// Press and release fall in separate frames, so a click takes two.
void HeadlessGame::Click(Vector2 position, int button) {
    Press(position, button);
    Release(button);
}

}  // namespace engine
