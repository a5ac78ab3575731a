/*
 * Nodes are retained once for each insertion and released once for each slot at destruction, so
 * duplicates stay balanced.
 */
#include "engine/Array.h"

namespace engine {

Array* Array::createWithCapacity(size_t capacity) {
    auto* a = new Array();
    a->items_.reserve(capacity);
    a->autorelease();
    return a;
}

Array::~Array() {
    for (Node* n : items_) n->release();
}

void Array::addObject(Node* n) {
    if (!n) return;
    n->retain();
    items_.push_back(n);
}

}  // namespace engine
