#pragma once
// Where the screenshot tests click: the on-screen centre of an element, in engine pixels (y up).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace engine {

inline Vector2 CentreOf(const Transform* t) {
    Vector3 c[4];
    RectTransform::Of(t)->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The centre of the n-th active button of that name; a test failure when there is none.
inline Vector2 CentreOfNth(const std::string& name, size_t n) {
    std::vector<Button*> found;
    for (Button* b : FindObjectsOfType<Button>()) {
        if (b->gameObject()->name() == name) found.push_back(b);
    }
    if (n >= found.size()) {
        ADD_FAILURE() << "no button " << name << " #" << n;
        return {};
    }
    return CentreOf(found[n]->transform());
}

inline Vector2 CentreOf(const std::string& name) { return CentreOfNth(name, 0); }

}  // namespace engine
