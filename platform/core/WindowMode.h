#pragma once

namespace engine {

// How the game's window covers the display.
enum class WindowMode { Windowed, FullScreenWindow, ExclusiveFullScreen };

}  // namespace engine
