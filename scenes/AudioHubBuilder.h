#pragma once
// Builds a scene's audio hub: its own source (typing sound, fallback effects), the music,
// effect and voice sources, and the clip tables the story and the menus address by index.
#include "platform/core/Transform.h"

class audiomanager;

class AudioHubBuilder {
public:
    // Music 0 title, 1 story, 2 sect; effects 0 hover, 1 press, 2 thunder, 3 clash, 4 gong.
    static audiomanager* Build(engine::Transform* parent = nullptr, int playOnStartBgm = -1);
};
