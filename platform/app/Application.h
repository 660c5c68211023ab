#pragma once
// The running application: quitting and the persistent data folder.
#include <string>

namespace engine {

class Application {
public:
    static void Quit();
    static std::string persistentDataPath();
};

}  // namespace engine
