// Scene graph: drawing order by z-order then arrival, bounding boxes under scale, rotation and
// anchor, world/node conversion, removal during callbacks.
#include <gtest/gtest.h>

#include <cmath>

#include "core_fixture.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

class SceneGraphTest : public enginetest::CoreFixture {};

TEST_F(SceneGraphTest, DrawingOrderIsZOrderThenArrival) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, 0);
    scene->addChild(c, 1);
    scene->addChild(d, -1);
    Director::instance().drawScene();
    EXPECT_LT(d->getDrawOrder(), scene->getDrawOrder());  // negative z draws before the parent
    EXPECT_LT(scene->getDrawOrder(), b->getDrawOrder());
    EXPECT_LT(b->getDrawOrder(), a->getDrawOrder());
    EXPECT_LT(a->getDrawOrder(), c->getDrawOrder());  // equal z: insertion order
    // Reordering to the same z counts as a new arrival: a now draws after c.
    a->setLocalZOrder(1);
    Director::instance().drawScene();
    EXPECT_LT(c->getDrawOrder(), a->getDrawOrder());
}

struct BoxCase {
    Vec2 anchor;
    float sx, sy, rot;
    Rect expected;
};

TEST_F(SceneGraphTest, BoundingBoxesUnderScaleRotationAndAnchor) {
    const BoxCase cases[] = {
        {{0, 0}, 1, 1, 0, {100, 100, 40, 20}},
        {{0.5f, 0.5f}, 1, 1, 0, {80, 90, 40, 20}},
        {{0.5f, 0.5f}, 2, 3, 0, {60, 70, 80, 60}},
        {{0.5f, 0.5f}, -1, 1, 0, {80, 90, 40, 20}},    // mirrored: same box
        {{0.5f, 0.5f}, 1, 1, 90, {90, 80, 20, 40}},    // quarter turn swaps the sides
        {{0, 0}, 1, 1, 90, {100, 60, 20, 40}},         // clockwise about the bottom-left corner
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        n->setContentSize({40, 20});
        n->setAnchorPoint(c.anchor);
        n->setPosition(100, 100);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        Rect r = n->getBoundingBox();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-3) << c.rot;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-3) << c.rot;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3) << c.rot;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3) << c.rot;
    }
}

TEST_F(SceneGraphTest, WorldAndNodeSpaceRoundTripThroughAScaledParent) {
    Node* parent = Node::create();
    parent->setPosition(200, 100);
    parent->setScale(2);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setPosition(10, 5);
    scene->addChild(parent);
    parent->addChild(child);
    Vec2 w = child->convertToWorldSpace({3, 4});
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 3, 1e-3);
    EXPECT_NEAR(back.y, 4, 1e-3);
    // The child's origin sits at parent (10,5): distance from the parent's origin doubles.
    Vec2 o = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR((o - Vec2(200, 100)).length(), 2 * std::sqrt(125.0f), 1e-3);
}

TEST_F(SceneGraphTest, LayerScalesAboutItsAnchorWithPositionAtTheCorner) {
    Layer* l = Layer::create();
    scene->addChild(l);
    l->setAnchorPoint({0.5f, 1.0f});
    l->setScaleY(0.5f);
    // Top edge stays, bottom edge moves halfway up.
    Vec2 top = l->convertToWorldSpace({512, 768});
    Vec2 bottom = l->convertToWorldSpace({512, 0});
    EXPECT_NEAR(top.y, 768, 1e-3);
    EXPECT_NEAR(bottom.y, 384, 1e-3);
}

TEST_F(SceneGraphTest, RemovingANodeFromItsOwnTimerIsSafe) {
    Node* n = Node::create();
    scene->addChild(n);
    bool ran = false;
    n->scheduleOnce([n, &ran](float) {
        n->removeFromParent();
        ran = n->getParent() == nullptr;  // still alive until the end of the frame
    }, 0, "bye");
    frames(3);
    EXPECT_TRUE(ran);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SceneGraphTest, WeakHandlesReadNoneOnceTheNodeIsGone) {
    WeakRef<Node> weak;
    {
        Node* n = Node::create();
        scene->addChild(n);
        weak = n;
        EXPECT_TRUE(weak);
        n->removeFromParent();
    }
    frames(1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
}

}  // namespace
