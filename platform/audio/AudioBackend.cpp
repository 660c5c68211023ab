/*
 * Anchors the audio interface's virtual destructor in one source file.
 */
#include "platform/audio/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

}  // namespace engine
