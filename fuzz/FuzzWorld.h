#pragma once
// An engine on the headless host for a fuzz target: one scene built by the given builder, log lines
// captured (and dropped by the target), everything kept for the whole run.
#include <functional>
#include <utility>

#include "platform/app/LogCapture.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessHost.h"

struct FuzzWorld {
    engine::HeadlessHost host;
    engine::LogCapture logs;
    engine::Engine engine{host};
    explicit FuzzWorld(std::function<void()> build) {
        engine.RegisterScene(0, "Fuzz", std::move(build));
        engine.Boot(0);
    }
};
