#pragma once
// An engine on the headless host for a fuzz target: one scene, log lines captured (and dropped by
// the target), everything kept for the whole run.
#include <functional>
#include <utility>

#include "platform/app/LogCapture.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessHost.h"

struct FuzzWorld {
    engine::HeadlessHost host;
    engine::LogCapture logs;
    engine::Engine engine{host};
    // Builds the scene. Called from the derived world's constructor body, once its own members
    // exist, so that the builder's results are not overwritten by their initialisers.
    void Boot(std::function<void()> build) {
        engine.RegisterScene(0, "Fuzz", std::move(build));
        engine.Boot(0);
    }
};
