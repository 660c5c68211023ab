#pragma once
// A whole game on the headless host for tests: an engine with a manual clock, a temporary data
// folder, captured log lines, and helpers that step frames and press the pointer at a point.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/LogCapture.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessHost.h"

namespace engine {

class HeadlessGame {
public:
    // A fresh data folder under the system's temporary folder, removed again at the end.
    HeadlessGame();
    ~HeadlessGame();

    Engine& engine() { return *engine_; }
    HeadlessHost& host() { return host_; }
    LogCapture& logs() { return logs_; }
    const std::string& dataFolder() const { return dataFolder_; }

    // Registers `build` as scene 0 (or the given index and name) and loads it now.
    void LoadScene(std::function<void()> build, int buildIndex = 0, std::string name = "TestScene");
    void Step(int frames = 1, float delta = 1.0f / 60.0f);
    // Steps 60 fps frames until `seconds` of real time have passed.
    void StepSeconds(float seconds, float delta = 1.0f / 60.0f);
    // Pointer input, in the game's view pixels (origin bottom left; the view lies within the
    // screen when the screen's shape differs from the game's). Each call steps one frame.
    void MoveTo(Vector2 position);
    void Press(Vector2 position, int button = 0);
    void Release(int button = 0);
    void Click(Vector2 position, int button = 0);

    // A point of the game's view on the host's screen.
    Vector2 OnScreen(Vector2 viewPoint) const;

private:
    HeadlessHost host_;
    LogCapture logs_;
    std::string dataFolder_;
    std::string oldDataFolder_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
