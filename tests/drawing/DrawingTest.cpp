#include "tests/drawing/DrawingTest.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb/stb_image.h>

#include "app/GameState.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "screens/drawing/Draw_Page.h"

namespace drawtest {

RunResult runScreen(const std::string& screen, const std::string& script, const std::string& dataDir, int picture,
                    const std::vector<std::string>& extra) {
    std::vector<std::string> args{"--set", "sublevel=" + std::to_string(picture), "--data-dir",
                                  dataDir.empty() ? testsupport::tempDir() : dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::runScreen(screen, script, args);
}

std::vector<double> dumpTimes(const RunResult& r) {
    std::vector<double> ts;
    for (auto& l : r.lines)
        if (l.kind == "node" && (ts.empty() || ts.back() != l.t)) ts.push_back(l.t);
    return ts;
}

std::vector<size_t> childrenOf(const std::vector<NodeLine>& dump, size_t parent) {
    std::vector<size_t> out;
    if (parent >= dump.size()) return out;
    int depth = dump[parent].depth;
    for (size_t i = parent + 1; i < dump.size() && dump[i].depth > depth; ++i)
        if (dump[i].depth == depth + 1) out.push_back(i);
    return out;
}

size_t findNode(const std::vector<NodeLine>& dump, const std::string& kind, const std::string& image, int depth) {
    for (size_t i = 0; i < dump.size(); ++i)
        if (dump[i].kind == kind && (image.empty() || dump[i].get("image") == image) &&
            (depth < 0 || dump[i].depth == depth))
            return i;
    return std::string::npos;
}

size_t countNodes(const std::vector<NodeLine>& dump, const std::string& kind, const std::string& image) {
    size_t n = 0;
    for (const NodeLine& l : dump) n += l.kind == kind && (image.empty() || l.get("image") == image);
    return n;
}

size_t findTagged(const std::vector<NodeLine>& dump, const std::string& kind, int tag) {
    for (size_t i = 0; i < dump.size(); ++i)
        if (dump[i].kind == kind && dump[i].tag() == tag) return i;
    return std::string::npos;
}

Image::Px Image::at(int x, int y) const {
    int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height) return {-1, -1, -1, -1};
    size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Image readPng(const std::string& path) {
    Image img;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return img;
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!px) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return img;
}

int colourDistance(Image::Px a, Image::Px b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

std::string tap(float x, float y) { return engine::format("tap %.2f %.2f\n", static_cast<double>(x), static_cast<double>(y)); }

std::string line(float x1, float y1, float x2, float y2, int steps) {
    return engine::format("drag %.2f %.2f %.2f %.2f %d\n", static_cast<double>(x1), static_cast<double>(y1),
                          static_cast<double>(x2), static_cast<double>(y2), steps);
}

std::string choosePencil(int n) {
    // Pencil n's centre on screen while the list shows its top; the list starts at x 935.
    return tap(935 + 44, 120.f + (1400.f - 65.f * static_cast<float>(n - 1)) - (1440.f - 550.f));
}

std::string pressSide(int k) { return tap(60, 610.f - 110.f * static_cast<float>(k - 1)); }

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ColouringPage::SetUp() {
    EngineTest::SetUp();
    sublevel = 2;
    engine::Director::getInstance()->runWithScene(playroom::Draw_Page::createScene());
    frames(1);
    page = engine::Director::getInstance()->getRunningScene()->getChildren().at(0);
    for (engine::Node* c : page->getChildren())
        if (auto* rt = dynamic_cast<engine::RenderTarget*>(c)) surface = rt;
    ASSERT_NE(surface, nullptr);
}

void ColouringPage::TearDown() {
    EngineTest::TearDown();
    sublevel = 0;
}

void ColouringPage::touch(engine::EventDispatcher::TouchPhase phase, float x, float y) {
    engine::EventDispatcher::get().dispatchTouch(phase, 0, {x, 768 - y});
}

void ColouringPage::choosePencil(int n) {
    float y = 120.f + (1400.f - 65.f * static_cast<float>(n - 1)) - 890.f;
    touch(engine::EventDispatcher::TouchPhase::Began, 979, y);
    touch(engine::EventDispatcher::TouchPhase::Ended, 979, y);
}

}  // namespace drawtest
