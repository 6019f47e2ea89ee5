/*
 * Makes a root node the size of the stage's winSize, read once at construction.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Stage.h"

namespace engine {

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(stage().winSize);
}

}  // namespace engine
