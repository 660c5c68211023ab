#pragma once
// The build-index table: every scene of the game registered with the engine under its index and
// name. The game and the tests call it before Engine::Boot.
namespace engine {
class Engine;
}

void RegisterScenes(engine::Engine& engine);
