// Every screen on the window shapes families own (4:3, 16:9, 16:10, phones up
// to about 2.2:1, a tablet held upright): the pictures that fill the window
// reach each of its edges, and on 4:3 every screen is still the picture it
// was before those pictures grew (compared with a stored sixteenth-size copy).
//
// After a deliberate change of the 4:3 pictures, write new references with
//   PLAYROOM_WRITE_SHAPE_REFERENCES=1 build/bin/playroom_tests --gtest_filter='*ScreenShapes*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/Texture.h"
#include "tests/support/Playroom.h"

namespace {

const char* const kScreens[] = {
    "Splash_Screen", "Start_Screen", "Level_Screen", "Music_Level", "Jigsaw_Screen", "Hexa_Level",  "Color_Level",
    "Magic_Level",   "Computer",     "Spelling_View", "Drum_Play",  "Make_Piano",    "Xylophone",   "Xophone",
    "Violin",        "Flute",        "Puzzle",        "hexa_Puzzle", "Memory_View",  "Draw_Page",   "Magic_Draw",
};

struct WindowShape {
    int width, height;
};
void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.width << "x" << s.height; }
const WindowShape kShapes[] = {{1024, 768}, {1280, 720}, {1280, 800}, {1920, 1080},
                               {2340, 1080}, {1366, 768}, {768, 1024}};

// The renderer clears every frame to opaque black; a pixel that dark shows
// that nothing was drawn there (the art's darkest ink is navy, 43,45,66).
constexpr int kClearLevel = 16;
// References are the 4:3 screenshot averaged over 16 x 16 blocks.
constexpr int kBlock = 16;
// A block's mean may move this much (rounding of the rasteriser); any real
// change of the picture moves some block far more.
constexpr int kTolerance = 2;

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
    bool clear(int x, int y) const {
        const uint8_t* p = at(x, y);
        return p[0] <= kClearLevel && p[1] <= kClearLevel && p[2] <= kClearLevel;
    }
};

std::vector<unsigned char> slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

Shot decode(const std::string& path) {
    Shot s;
    if (!engine::TextureCache::decode(slurp(path), s.width, s.height, s.rgba)) s = {};
    return s;
}

Shot screenshot(const std::string& screen, WindowShape shape) {
    std::string dir = testsupport::tempDir(), file = dir + "/shot.png";
    std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    auto r = testsupport::runScreen(screen, "wait 1\nscreenshot " + file + "\n",
                                    {"--size", size, "--seed", "1", "--set", "sublevel=1", "--data-dir", dir});
    EXPECT_EQ(r.status, 0) << screen << " at " << size << ": " << r.err;
    Shot s = decode(file);
    std::remove(file.c_str());
    return s;
}

// The first row (or column) that is the clear colour from end to end, or -1.
int firstClearLine(const Shot& s, bool rows) {
    const int lines = rows ? s.height : s.width, length = rows ? s.width : s.height;
    for (int i = 0; i < lines; ++i) {
        bool clear = true;
        for (int j = 0; j < length && clear; ++j) clear = rows ? s.clear(j, i) : s.clear(i, j);
        if (clear) return i;
    }
    return -1;
}

// The screenshot averaged over blocks, RGB.
Shot reduce(const Shot& s) {
    Shot r;
    r.width = s.width / kBlock;
    r.height = s.height / kBlock;
    r.rgba.assign(static_cast<size_t>(r.width * r.height) * 4, 255);
    for (int by = 0; by < r.height; ++by)
        for (int bx = 0; bx < r.width; ++bx)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int y = 0; y < kBlock; ++y)
                    for (int x = 0; x < kBlock; ++x) sum += s.at(bx * kBlock + x, by * kBlock + y)[c];
                r.rgba[(static_cast<size_t>(by * r.width + bx)) * 4 + static_cast<size_t>(c)] =
                    static_cast<uint8_t>((sum + kBlock * kBlock / 2) / (kBlock * kBlock));
            }
    return r;
}

std::string referencePath(const std::string& screen) {
    return std::string(PLAYROOM_SOURCE_DIR) + "/tests/render/data/screen_shapes/" + screen + ".png";
}

// Where the reduced shot and the reference differ by more than the
// tolerance: the count of such blocks, and the first one.
struct Difference {
    int blocks = 0, x = -1, y = -1, by = 0;
};
Difference compare(const Shot& shot, const Shot& ref) {
    Difference d;
    for (int y = 0; y < ref.height; ++y)
        for (int x = 0; x < ref.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int delta = std::abs(int(shot.at(x, y)[c]) - int(ref.at(x, y)[c]));
                if (delta <= kTolerance) continue;
                if (d.blocks++ == 0) {
                    d.x = x;
                    d.y = y;
                    d.by = delta;
                }
                break;
            }
    return d;
}

class ScreenShapes : public ::testing::TestWithParam<WindowShape> {};

TEST_P(ScreenShapes, EveryScreenReachesEveryEdge) {
    const WindowShape shape = GetParam();
    const bool fourThree = shape.width == 1024 && shape.height == 768;
    const bool write = std::getenv("PLAYROOM_WRITE_SHAPE_REFERENCES") != nullptr;
    for (const char* screen : kScreens) {
        SCOPED_TRACE(screen);
        Shot s = screenshot(screen, shape);
        ASSERT_EQ(s.width, shape.width);
        ASSERT_EQ(s.height, shape.height);
        EXPECT_EQ(firstClearLine(s, false), -1) << "a column of the window shows nothing";
        EXPECT_EQ(firstClearLine(s, true), -1) << "a row of the window shows nothing";
        if (!fourThree) continue;
        Shot small = reduce(s);
        if (write) {
            std::vector<uint8_t> rgb;
            for (size_t i = 0; i < small.rgba.size(); ++i)
                if (i % 4 != 3) rgb.push_back(small.rgba[i]);
            ASSERT_TRUE(stbi_write_png(referencePath(screen).c_str(), small.width, small.height, 3, rgb.data(),
                                       small.width * 3));
            continue;
        }
        Shot ref = decode(referencePath(screen));
        ASSERT_EQ(ref.width, small.width) << referencePath(screen);
        ASSERT_EQ(ref.height, small.height) << referencePath(screen);
        Difference d = compare(small, ref);
        EXPECT_EQ(d.blocks, 0) << "the 4:3 picture changed: " << d.blocks << " blocks of " << kBlock << " x " << kBlock
                               << ", first at (" << d.x * kBlock << "," << d.y * kBlock << ") from the top left, by "
                               << d.by;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<WindowShape>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
