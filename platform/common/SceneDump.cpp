/*
 * Describes a scene tree as JSON. dumpNode works down from one node through its children, and
 * Session::dumpJson starts it at the running scene; sceneClassName names a scene by what it holds.
 * Nothing is kept between calls.
 */
#include "platform/common/SceneDump.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "App.h"

namespace host {

namespace {
// Three decimals keep dumps readable and stable.
double r3(float v) { return std::round(double(v) * 1000.0) / 1000.0; }
}  // namespace

// The first direct child with a class name decides. The scene's own class name is not asked; its
// type name is the fallback.
std::string sceneClassName(engine::Scene* scene) {
    if (!scene) return "";
    for (engine::Node* c : scene->getChildren()) {
        std::string cls = c->className();
        if (!cls.empty()) return cls;
    }
    return scene->typeName();
}

nlohmann::json dumpNode(engine::Node* n) {
    nlohmann::json j;
    // No node gives JSON null, as when no scene is running.
    if (!n) return j;
    j["type"] = n->typeName();
    if (auto cls = n->className(); !cls.empty()) j["class"] = cls;
    if (n->getTag() != engine::kInvalidTag) j["tag"] = n->getTag();
    if (!n->getName().empty()) j["name"] = n->getName();
    engine::NodeInfo info;
    n->describe(info);
    if (!info.image.empty()) j["image"] = info.image;
    if (info.text) j["text"] = *info.text;
    if (!info.file.empty()) j["file"] = info.file;
    if (!info.anim.empty()) j["anim"] = info.anim;
    j["x"] = r3(n->getPositionX());
    j["y"] = r3(n->getPositionY());
    engine::Rect b = n->getWorldBoundingBox();
    j["box"] = {r3(b.origin.x), r3(b.origin.y), r3(b.size.width), r3(b.size.height)};
    j["sx"] = r3(n->getScaleX());
    j["sy"] = r3(n->getScaleY());
    j["rot"] = r3(n->getRotation());
    j["ax"] = r3(n->getAnchorPoint().x);
    j["ay"] = r3(n->getAnchorPoint().y);
    j["z"] = n->getLocalZOrder();
    j["visible"] = n->isVisible();
    j["opacity"] = n->getOpacity();
    // A negative value leaves the field out; 0 gives false and 1 gives true.
    if (info.enabled >= 0) j["enabled"] = info.enabled == 1;
    if (n == engine::Director::instance().getFocus().focused()) j["focus"] = true;
    nlohmann::json kids = nlohmann::json::array();
    // Children follow the node's sorted order, and a leaf gets no list at all.
    for (engine::Node* c : n->sortedChildren()) kids.push_back(dumpNode(c));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

}  // namespace host
