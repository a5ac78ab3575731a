// An array of engine objects that holds a reference to each of them.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace engine {

class Array : public Ref {
public:
    static Array* createWithCapacity(size_t capacity);
    ~Array() override;
    void addObject(Node* n);
    size_t count() const { return items_.size(); }
    Node* objectAtIndex(size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    const std::vector<Node*>& items() const { return items_; }

private:
    Array() = default;
    std::vector<Node*> items_;
};

}  // namespace engine
