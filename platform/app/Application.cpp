/*
 * Hands quit requests to the current engine's host and data path queries to Files.
 */
#include "platform/app/Application.h"

#include "platform/app/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Host.h"
#include "platform/io/Files.h"

namespace engine {

// Logs before calling the host, so the request is noted before the host acts.
void Application::Quit() {
    Log::Info("[Application] quit requested");
    Engine::current().host().Quit();
}

std::string Application::persistentDataPath() { return Files::DataFolder(); }

}  // namespace engine
