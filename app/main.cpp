// The game: the desktop host, the engine, the scene table, and frames until the window closes.
#include "platform/core/Engine.h"
#include "platform/sdl/SdlHost.h"
#include "scenes/SceneTable.h"

int main(int /*argc*/, char** /*argv*/) {
  engine::SdlHost host;
  if (!host.ok()) return 1;
  engine::Engine engine(host);
  RegisterScenes(engine);
  engine.Boot(0);
  host.Run(engine);
  return 0;
}
