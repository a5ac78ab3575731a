// The screens' one hit test: a node's bounding box in its parent's space,
// scale and rotation included, edges included, visibility left out; and the
// two nodes with nothing to aim at, a button without its picture (hit
// anywhere) and a piece shrunk away (never hit).
#include <gtest/gtest.h>

#include <functional>

#include "app/Screen.h"
#include "engine/Node.h"
#include "engine/Ref.h"

using namespace engine;
using Rule = playroom::Screen::HitRule;

namespace {

// A 100 x 50 node centred on (200, 300) inside a parent that is moved and
// scaled, so that the parent's space and the world differ.
struct Board {
    RefPtr<Node> parent{Node::create()};
    Node* node = Node::create();
    Board() {
        parent->setPosition(500, 100);
        parent->setScale(2);
        node->setContentSize({100, 50});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(200, 300);
        parent->addChild(node);
    }
    // No frame ends here to empty the release pool: the board frees its nodes itself.
    ~Board() { ReleasePool::drain(); }
};

TEST(HitTest, TheBoxInTheParentsSpace) {
    struct Case {
        const char* what;
        std::function<void(Node*)> shape;
        Vec2 p;
        Rule rule;
        bool hit;
    } cases[] = {
        {"the centre", [](Node*) {}, {200, 300}, Rule::Box, true},
        {"the upper right corner: edges count", [](Node*) {}, {250, 325}, Rule::Box, true},
        {"just right of the box", [](Node*) {}, {250.5f, 300}, Rule::Box, false},
        {"the point in world space is not the parent's", [](Node*) {}, {900, 700}, Rule::Box, false},
        {"grown twice as wide", [](Node* n) { n->setScale(2, 1); }, {290, 300}, Rule::Box, true},
        {"turned upright", [](Node* n) { n->setRotation(90); }, {200, 345}, Rule::Box, true},
        {"turned upright, no longer as wide", [](Node* n) { n->setRotation(90); }, {240, 300}, Rule::Box, false},
        {"hidden: still hit", [](Node* n) { n->setVisible(false); }, {200, 300}, Rule::Box, true},
        {"no size, by its box: only its own point", [](Node* n) { n->setContentSize({0, 0}); }, {200, 300}, Rule::Box,
         true},
        {"no size, by its box: nowhere else", [](Node* n) { n->setContentSize({0, 0}); }, {201, 300}, Rule::Box,
         false},
        {"no picture: hit anywhere", [](Node* n) { n->setContentSize({0, 50}); }, {10, 10}, Rule::SizelessHits, true},
        {"with its picture: only on it", [](Node*) {}, {10, 10}, Rule::SizelessHits, false},
        {"with its picture: on it", [](Node*) {}, {200, 300}, Rule::SizelessHits, true},
        {"shrunk away: not even on its own point", [](Node* n) { n->setScale(0); }, {200, 300}, Rule::ShrunkMisses,
         false},
        {"flattened on one axis", [](Node* n) { n->setScale(1, 0); }, {200, 300}, Rule::ShrunkMisses, false},
        {"at its size: on it", [](Node*) {}, {200, 300}, Rule::ShrunkMisses, true},
        {"at its size: beside it", [](Node*) {}, {260, 300}, Rule::ShrunkMisses, false},
    };
    for (const Case& c : cases) {
        Board b;
        c.shape(b.node);
        EXPECT_EQ(playroom::Screen::hits(b.node, c.p, c.rule), c.hit) << c.what;
    }
}

TEST(HitTest, ANullNodeIsNeverHit) {
    for (Rule rule : {Rule::Box, Rule::SizelessHits, Rule::ShrunkMisses})
        EXPECT_FALSE(playroom::Screen::hits(nullptr, {0, 0}, rule));
}

}  // namespace
