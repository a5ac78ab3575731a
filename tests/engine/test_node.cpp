/*
 * Hand-computed cases for a node's box and point conversions, the order of its children, and the
 * seeded random source. The geometry tests set a few properties and compare the results with
 * worked numbers, so they also pin conventions: y grows upwards and positive rotation is
 * clockwise. The last test needs no node; it drives the global generator, whose state carries over
 * between calls.
 */
#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

class NodeTest : public EngineTest {};

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    n->setScale(2.f, 1.f);
    Rect b = n->getBoundingBox();
    // Scaled size is 200 x 50, and the middle anchor sits at (200, 100): x runs 200 ± 100 and y
    // runs 100 ± 25.
    EXPECT_FLOAT_EQ(b.minX(), 100);
    EXPECT_FLOAT_EQ(b.maxX(), 300);
    EXPECT_FLOAT_EQ(b.minY(), 75);
    EXPECT_FLOAT_EQ(b.maxY(), 125);
    n->setRotation(90);  // clockwise: the wide box stands up
    b = n->getBoundingBox();
    EXPECT_NEAR(b.size.width, 50, 1e-3);
    EXPECT_NEAR(b.size.height, 200, 1e-3);
    EXPECT_NEAR(b.midX(), 200, 1e-3);
    // A point to the node's local right ends up below its centre after a clockwise quarter turn.
    Vec2 w = n->convertToWorldSpace({100, 25});
    // The point is 50 right of the centre, 100 after the x scale; the turn makes that 100
    // downwards, from y = 100 to 0.
    EXPECT_NEAR(w.x, 200, 1e-3);
    EXPECT_NEAR(w.y, 0, 1e-3);
}

TEST_F(NodeTest, SqueezedLayerScalesAboutTheWindowCentre) {
    Scene* s = Scene::create();
    Layer* l = Layer::create();
    s->addChild(l);
    l->setScale(0.75f, 1.f);
    // A picture at design x = -107 in the layer lands near the left edge.
    Vec2 world = l->convertToWorldSpace({-107, 710});
    // That is 512 - 619 * 0.75 = 47.75; y is unscaled and stays put.
    EXPECT_NEAR(world.x, 512 + (-107 - 512) * 0.75f, 1e-3);
    EXPECT_NEAR(world.y, 710, 1e-3);
    Vec2 back = l->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, -107, 1e-3);
}

TEST_F(NodeTest, DrawingOrderIsZThenOrderOfAdding) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    std::vector<Node*> order(parent->getChildren().begin(), parent->getChildren().end());
    EXPECT_EQ(order, (std::vector<Node*>{b, a, c}));
    b->setLocalZOrder(2);
    order.assign(parent->getChildren().begin(), parent->getChildren().end());
    EXPECT_EQ(order, (std::vector<Node*>{a, c, b}));
}

TEST_F(NodeTest, RandomSourceIsSeedableAndShufflesRepeatably) {
    Random::seed(42);
    uint32_t first = Random::next();
    std::vector<int> v1{1, 2, 3, 4, 5, 6, 7, 8};
    std::shuffle(v1.begin(), v1.end(), RandomURBG{});
    Random::seed(42);
    // This check also draws a number, so both shuffles start at the same place in the sequence.
    EXPECT_EQ(Random::next(), first);
    std::vector<int> v2{1, 2, 3, 4, 5, 6, 7, 8};
    std::shuffle(v2.begin(), v2.end(), RandomURBG{});
    EXPECT_EQ(v1, v2);
    // Values spread over the whole 32-bit range.
    uint32_t hi = 0;
    for (int i = 0; i < 1000; ++i) hi = std::max(hi, Random::next());
    EXPECT_GT(hi, 0xF0000000u);
}

}  // namespace
