// A picture from an image file.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

struct Texture;

class Sprite : public Node {
public:
    // Never null: a missing picture gives an empty sprite of size 0 (one log line).
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* tex);
    void setTexture(const std::string& file);
    void setTexture(Texture* tex);
    Texture* getTexture() const { return texture_; }
    const std::string& getFileName() const { return file_; }
    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedY() const { return flippedY_; }

    const char* kindName() const override { return "Sprite"; }
    std::string dumpExtra() const override;
    Texture* drawTexture() const override { return texture_; }

protected:
    Sprite();
    Texture* texture_ = nullptr;
    std::string file_;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine
