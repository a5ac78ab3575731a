#include "screens/drawing/PaintingStore.h"

#include <map>
#include <memory>

#include "engine/BackgroundWork.h"
#include "engine/DurableFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"

using namespace engine;

namespace playroom::drawing {

namespace {

using Pixels = std::shared_ptr<const std::vector<uint8_t>>;

// Paintings whose file is being written or removed (an empty one: cleared),
// and paintings that could not be written at all: this run still has them.
std::map<int, Pixels>& held() {
    static std::map<int, Pixels> m;
    return m;
}

std::string pathOf(int picture) { return FileUtils::writableDir() + "/" + PaintingStore::fileName(picture); }

// Said once: a data directory that cannot be written would say it on every visit.
void reportOnce(const std::string& what) {
    static bool said = false;
    if (said) return;
    said = true;
    logText(what);
}

// Runs on the worker; its completion lets go of the held copy once the disk has it.
void writeLater(int picture, Pixels pixels, int width, int height) {
    held()[picture] = pixels;
    std::string path = pathOf(picture);
    BackgroundWork::post([picture, pixels, width, height, path]() -> BackgroundWork::Completion {
        std::string error;
        bool ok;
        if (pixels->empty()) {
            ok = removeFileDurably(path, error);
        } else {
            std::vector<uint8_t> png = encodePng(pixels->data(), width, height, true);
            ok = !png.empty() && writeFileReplacing(path, png.data(), png.size(), error);
            if (png.empty()) error = "cannot encode it";
        }
        return [picture, pixels, ok, error] {
            if (!ok) {
                reportOnce(format("the painting is kept only while the game runs: %s", error.c_str()));
                return;
            }
            auto it = held().find(picture);
            if (it != held().end() && it->second == pixels) held().erase(it);
        };
    });
}

}  // namespace

std::string PaintingStore::fileName(int picture) { return format("Painting_%d.png", picture); }

std::vector<uint8_t> PaintingStore::load(int picture, int width, int height) {
    if (auto it = held().find(picture); it != held().end()) return *it->second;
    auto bytes = FileUtils::readFile(pathOf(picture), FileKind::Picture);
    if (!bytes) return {};
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!TextureCache::decode(*bytes, w, h, rgba, true) || w != width || h != height) {
        log("the kept painting %s does not fit the page; it starts blank", fileName(picture).c_str());
        return {};
    }
    return rgba;
}

void PaintingStore::keep(int picture, std::vector<uint8_t> pixels, int width, int height) {
    bool painted = false;
    for (size_t i = 3; i < pixels.size() && !painted; i += 4) painted = pixels[i] != 0;
    if (!painted) {
        forget(picture);
        return;
    }
    writeLater(picture, std::make_shared<const std::vector<uint8_t>>(std::move(pixels)), width, height);
}

void PaintingStore::forget(int picture) {
    writeLater(picture, std::make_shared<const std::vector<uint8_t>>(), 0, 0);
}

void PaintingStore::dropMemoryForTests() { held().clear(); }

}  // namespace playroom::drawing
