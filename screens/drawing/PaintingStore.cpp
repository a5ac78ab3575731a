#include "screens/drawing/PaintingStore.h"

#include <algorithm>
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

struct Held {
    Pixels pixels;
    int width = 0, height = 0;
};

// Paintings whose file is being written or removed (an empty one: cleared),
// and paintings that could not be written at all: this run still has them.
std::map<int, Held>& held() {
    static std::map<int, Held> m;
    return m;
}

// A painting made on a window of the other picture density (its surface has
// twice or half the pixels) is carried over: each target pixel averages the
// source pixels it covers, or repeats the one it lies in. Premultiplied
// pixels average correctly. Another shape does not fit: empty.
std::vector<uint8_t> fitTo(const std::vector<uint8_t>& src, int w, int h, int width, int height) {
    if (w == width && h == height) return src;
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * height != static_cast<long long>(h) * width) return {};
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        int y0 = y * h / height, y1 = std::max(y0 + 1, (y + 1) * h / height);
        for (int x = 0; x < width; ++x) {
            int x0 = x * w / width, x1 = std::max(x0 + 1, (x + 1) * w / width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src[(static_cast<size_t>(sy) * w + sx) * 4 + c];
            unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * width + x) * 4 + c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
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
    held()[picture] = {pixels, width, height};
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
            if (it != held().end() && it->second.pixels == pixels) held().erase(it);
        };
    });
}

}  // namespace

std::string PaintingStore::fileName(int picture) { return format("Painting_%d.png", picture); }

std::vector<uint8_t> PaintingStore::load(int picture, int width, int height) {
    if (auto it = held().find(picture); it != held().end()) {
        const Held& k = it->second;
        return k.pixels->empty() ? std::vector<uint8_t>() : fitTo(*k.pixels, k.width, k.height, width, height);
    }
    auto bytes = FileUtils::readFile(pathOf(picture), FileKind::Picture);
    if (!bytes) return {};
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (TextureCache::decode(*bytes, w, h, rgba, true)) rgba = fitTo(rgba, w, h, width, height);
    else rgba.clear();
    if (rgba.empty()) log("the kept painting %s does not fit the page; it starts blank", fileName(picture).c_str());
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
