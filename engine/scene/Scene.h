// The root of what the director shows. Its content size is the design size.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
