// Every node of a tree in the order drawing visits it (children below zero, the node, the rest):
// what input takes as back to front.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

inline void drawingOrder(Node* n, std::vector<Node*>& out) {
    const auto& kids = n->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawingOrder(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) drawingOrder(kids[i], out);
}

}  // namespace engine
