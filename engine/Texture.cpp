#include "engine/Texture.h"

#include <atomic>
#include <map>
#include <memory>

#include <stb/stb_image.h>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Prefetch.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<Texture>>& cache() {
    static std::map<std::string, std::unique_ptr<Texture>> c;
    return c;
}

// Read by the prefetch thread too.
std::atomic<int> pictureScale_{1};
std::atomic<int> maxPictureSize_{0};

const char kDoubleSet[] = "2x";

bool pictureHeader(const std::vector<unsigned char>& bytes, int& w, int& h) {
    int comp = 0;
    return bytes.size() <= static_cast<size_t>(INT32_MAX) &&
           stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp) && w > 0 && h > 0;
}

std::optional<std::vector<unsigned char>> readPictureFile(const std::string& file) {
    const std::string prefix = std::string(kDoubleSet) + "/";
    if (file.compare(0, prefix.size(), prefix) == 0)
        return FileUtils::readFile(FileUtils::assetPathIn(kDoubleSet, file.substr(prefix.size())));
    return FileUtils::readAsset(file);
}
}  // namespace

TextureCache::PictureFile TextureCache::choosePictureFile(const std::string& name) {
    PictureFile f;
    if (pictureScale_.load() == 2) {
        if (auto bytes = FileUtils::readFile(FileUtils::assetPathIn(kDoubleSet, name))) {
            int w = 0, h = 0, max = maxPictureSize_.load();
            // An odd side has no exact 1x size; a side beyond the renderer's limit cannot be drawn.
            if (pictureHeader(*bytes, w, h) && w % 2 == 0 && h % 2 == 0 && (max <= 0 || (w <= max && h <= max))) {
                f.file = std::string(kDoubleSet) + "/" + name;
                f.width = w;
                f.height = h;
                f.scale = 2;
                f.bytes = std::move(bytes);
                return f;
            }
        }
    }
    f.file = name;
    f.bytes = FileUtils::readAsset(name);
    if (f.bytes && !pictureHeader(*f.bytes, f.width, f.height)) f.width = f.height = 0;
    return f;
}

void TextureCache::setMaxPictureSize(int pixels) { maxPictureSize_ = pixels; }
int TextureCache::pictureScale() { return pictureScale_.load(); }

void TextureCache::setPictureScale(int scale) {
    scale = scale >= 2 ? 2 : 1;
    if (pictureScale_.exchange(scale) == scale) return;
    for (auto& [name, t] : cache()) {
        if (!t->valid || t->isRenderTarget) continue;
        PictureFile f = choosePictureFile(name);
        // Only to a file of the same picture at the size already laid out.
        if (!f.bytes || f.file == t->file || f.width != t->width * f.scale || f.height != t->height * f.scale) continue;
        notifyTextureReleased(*t);
        t->file = f.file;
        t->pixelWidth = f.width;
        t->pixelHeight = f.height;
        t->pixels_.clear();
        t->pixelsLoaded_ = false;
        t->opaque = false;
        t->serial = newTextureSerial();
        ++t->generation;
    }
    Director::getInstance()->markDirty();
}

uint64_t newTextureSerial() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

bool TextureCache::decode(const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    int comp = 0;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!data) return false;
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    rgba.assign(data, data + n);
    stbi_image_free(data);
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = rgba[i + 3];
        rgba[i] = static_cast<uint8_t>((rgba[i] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
    return true;
}

const std::vector<uint8_t>& Texture::pixels() {
    if (!pixelsLoaded_) {
        pixelsLoaded_ = true;
        if (valid && !isRenderTarget) {
            int w = 0, h = 0;
            bool decoded = takePrefetchedPicture(name, w, h, pixels_);
            // Decoded ahead from the other set (the scale changed meanwhile): read our own.
            if (decoded && (w != texelWidth() || h != texelHeight())) decoded = false;
            if (!decoded) {
                auto bytes = readPictureFile(file);
                decoded = bytes && TextureCache::decode(*bytes, w, h, pixels_);
            }
            if (!decoded || w != texelWidth() || h != texelHeight()) {
                pixels_.clear();
                valid = false;
                FileUtils::reportBrokenAsset(name, "picture cannot be decoded");
            } else {
                // Once, here: an opaque picture is drawn without blending and hides what lies under it.
                bool all = true;
                for (size_t i = 3; i < pixels_.size() && all; i += 4) all = pixels_[i] == 255;
                opaque = all;
            }
        }
    }
    return pixels_;
}

Texture* TextureCache::get(const std::string& name) {
    auto& c = cache();
    auto it = c.find(name);
    if (it != c.end()) return it->second.get();
    auto t = std::make_unique<Texture>();
    t->name = name;
    PictureFile f = choosePictureFile(name);
    t->file = f.file;
    if (!f.bytes) {
        FileUtils::reportBrokenAsset(name, "missing");
    } else if (f.width > 0) {
        t->width = f.width / f.scale;
        t->height = f.height / f.scale;
        t->pixelWidth = f.width;
        t->pixelHeight = f.height;
        t->valid = true;
    } else {
        FileUtils::reportBrokenAsset(name, "not a picture");
    }
    Texture* raw = t.get();
    c.emplace(name, std::move(t));
    return raw;
}

std::optional<std::vector<unsigned char>> TextureCache::readPicture(const Texture& t) { return readPictureFile(t.file); }

void TextureCache::forEach(void (*fn)(Texture&, void*), void* user) {
    for (auto& [k, v] : cache()) fn(*v, user);
}

}  // namespace engine
