// A JSON picture of the scene tree for tests and QA: each node's type, game class, tag, name,
// image, text, file, animation, position, world box, scale, rotation, anchor, z, visibility, opacity.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace host {

nlohmann::json dumpNode(engine::Node* node);

}  // namespace host
