/*
 * Points a node at a texture and takes its content size from the picture, or 0 without one.
 */
#include "engine/Sprite.h"

#include "engine/Texture.h"

namespace engine {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create(const std::string& file) {
    auto* s = makeNode(new Sprite());
    s->setTexture(file);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* tex) {
    auto* s = makeNode(new Sprite());
    s->setTexture(tex);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    setTexture(TextureCache::get(file));
    // The overload has just put the texture's own name here, or none for null; the requested name
    // is restored.
    file_ = file;
}

void Sprite::setTexture(Texture* tex) {
    texture_ = tex;
    file_ = tex ? tex->name : std::string();
    size_ = tex ? Size(static_cast<float>(tex->width), static_cast<float>(tex->height)) : Size();
}

std::string Sprite::dumpExtra() const { return file_.empty() ? std::string() : " image=" + file_; }

}  // namespace engine
