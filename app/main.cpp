// The game: the desktop host, the engine, the scene table, and frames until the window closes.
#include <csignal>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlHost.h"
#include "scenes/SceneTable.h"

namespace {
void OnTerminate(int) { engine::SdlHost::QuitFromSignal(); }
}  // namespace

int main(int /*argc*/, char** /*argv*/) {
    engine::SdlHost host;
    if (!host.ok()) return 1;
    // After the host starts, so these replace the handlers SDL may have installed.
    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    engine::Engine engine(host);
    RegisterScenes(engine);
    engine.Boot(0);
    host.Run(engine);
    return 0;
}
