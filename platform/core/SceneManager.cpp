/*
 * Turns static calls from game code into requests on the current Engine and keeps no state itself.
 * The load calls share one template, which looks the scene up and passes a match on with the
 * background flag. Queries read the engine's scene records as well.
 */
#include "platform/core/SceneManager.h"

#include "platform/app/Log.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {
// Key is int or std::string_view here, so one body serves both kinds of lookup.
template <class Key>
void Load(Key key, bool background) {
    Engine& engine = Engine::current();
    if (const SceneInfo* scene = engine.FindScene(key)) {
        engine.RequestLoad(*scene, background);
    } else {
        Log::Error("[SceneManager] no scene {0} in the build", key);
    }
}
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, std::function<void()> build) {
    Engine::current().RegisterScene(buildIndex, std::move(name), std::move(build));
}

void SceneManager::LoadScene(int buildIndex) { Load(buildIndex, false); }
void SceneManager::LoadScene(std::string_view name) { Load(name, false); }
void SceneManager::LoadSceneAsync(int buildIndex) { Load(buildIndex, true); }
void SceneManager::LoadSceneAsync(std::string_view name) { Load(name, true); }

// Returns a copy, empty when no scene is active.
std::string SceneManager::activeSceneName() {
    const SceneInfo* s = Engine::current().activeScene();
    return s ? s->name : std::string();
}

int SceneManager::activeSceneIndex() {
    const SceneInfo* s = Engine::current().activeScene();
    // -1 stands for no active scene, so test for it before using the result as an index.
    return s ? s->buildIndex : -1;
}

bool SceneManager::HasScene(int buildIndex) { return Engine::current().FindScene(buildIndex) != nullptr; }
bool SceneManager::HasScene(std::string_view name) { return Engine::current().FindScene(name) != nullptr; }
int SceneManager::sceneCountInBuildSettings() { return Engine::current().sceneCount(); }

}  // namespace engine
