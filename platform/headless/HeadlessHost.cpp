/*
 * Applies display requests to plain fields, so a new resolution shows in the screen size at once
 * and repeated requests still count.
 */
#include "platform/headless/HeadlessHost.h"

#include "platform/io/Resources.h"

namespace engine {

HeadlessHost::~HeadlessHost() { Resources::ClearCache(); }

void HeadlessHost::SetResolution(int width, int height, WindowMode mode) {
    screen_ = {width, height};
    mode_ = mode;
    ++resolutionCalls_;
}

std::vector<Vector2Int> HeadlessHost::resolutions() const {
    return {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}};
}

}  // namespace engine
