#pragma once
// Scene loading for game code: by build index or by name, at once (end of this frame) or in
// the background (end of the next frame). An unknown scene logs an error and changes nothing.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SceneManager {
public:
    static void Register(int buildIndex, std::string name, std::function<void()> build);
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static void LoadSceneAsync(int buildIndex);
    static void LoadSceneAsync(std::string_view name);
    static std::string activeSceneName();
    static int activeSceneIndex();
    static bool HasScene(int buildIndex);
    static bool HasScene(std::string_view name);
    static int sceneCountInBuildSettings();
};

}  // namespace engine
