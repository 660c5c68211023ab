/*
 * Forwards to the running engine: width and height are those of the game's view, which can be
 * smaller than the window, while resolution, window mode and display size go through the host.
 */
#include "platform/app/Screen.h"

#include "platform/core/Engine.h"
#include "platform/core/Host.h"

namespace engine {

int Screen::width() { return Engine::current().viewSize().x; }
int Screen::height() { return Engine::current().viewSize().y; }
void Screen::SetResolution(int w, int h, WindowMode mode) {
    Engine::current().host().SetResolution(w, h, mode);
}
WindowMode Screen::fullScreenMode() { return Engine::current().host().windowMode(); }
std::vector<Vector2Int> Screen::resolutions() { return Engine::current().host().resolutions(); }
Vector2Int Screen::displaySize() { return Engine::current().host().displaySize(); }

}  // namespace engine
