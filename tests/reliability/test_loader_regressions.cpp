// Inputs the fuzz targets found that broke a loader, kept as regressions:
// each must now be refused (or read) cleanly, also under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/Font.h"
#include "engine/Particles.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "tests/reliability/ReliabilityTest.h"
#ifdef PLAYROOM_HAVE_DESKTOP
#include "platform/desktop/Sound.h"
#endif

namespace {

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

std::string dataFile(const char* name) { return std::string(PLAYROOM_SOURCE_DIR) + "/tests/reliability/data/" + name; }

TEST(LoaderRegression, PictureWithAnEmptyFirstDataChunk) {
    // stb_image copied zero bytes to a null buffer; the sanitizer build stopped on it.
    auto bytes = readBytes(dataFile("png-empty-idat.png"));
    ASSERT_GT(bytes.size(), 8u);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (engine::TextureCache::decode(bytes, w, h, rgba)) {
        EXPECT_EQ(rgba.size(), static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    }
}

TEST(LoaderRegression, ParticleNumbersNoIntCanHold) {
    // Converting 3e9 to int is undefined: such a number now counts as absent.
    std::string plist =
        "<?xml version=\"1.0\"?><plist><dict><key>maxParticles</key><real>20</real>"
        "<key>emitterType</key><real>3e9</real><key>blendFuncSource</key><real>-1e20</real>"
        "<key>blendFuncDestination</key><real>1e30</real><key>particleLifespan</key><real>1</real></dict></plist>";
    auto* p = engine::ParticleSystem::create("none.plist");
    p->retain();
    ASSERT_TRUE(p->loadDescription(std::vector<unsigned char>(plist.begin(), plist.end())));
    p->resetSystem();
    for (int i = 0; i < 30; ++i) p->update(1.f / 60);
    EXPECT_GT(p->particles().size(), 0u);  // the gravity emitter, as if the type were not given
    EXPECT_LE(p->particles().size(), 20u);
    p->release();
    engine::ReleasePool::drain();
}

// The packaged font with one thing broken, as the font fuzz target found them.
class BrokenFont : public ::testing::Test {
protected:
    void SetUp() override {
        font = readBytes(testsupport::assetDir() + "/MyFont_1.TTF");
        ASSERT_GT(font.size(), 1000u);
        uint32_t tables = u16(4);
        for (uint32_t i = 0; i < tables; ++i) {
            size_t rec = 12 + 16 * i;
            std::string tag(reinterpret_cast<const char*>(&font[rec]), 4);
            offsets[tag] = u32(rec + 8);
        }
        ASSERT_TRUE(offsets.count("glyf") && offsets.count("loca") && offsets.count("hhea"));
        // The first composite glyph (an accented letter: outlines of other glyphs).
        int locaFormat = static_cast<int16_t>(u16(offsets["head"] + 50));
        uint32_t glyphs = u16(offsets["maxp"] + 4);
        for (uint32_t g = 0; g < glyphs && !composite; ++g) {
            size_t a = locaFormat ? u32(offsets["loca"] + 4 * g) : size_t(u16(offsets["loca"] + 2 * g)) * 2;
            size_t b = locaFormat ? u32(offsets["loca"] + 4 * g + 4) : size_t(u16(offsets["loca"] + 2 * g + 2)) * 2;
            if (b > a && static_cast<int16_t>(u16(offsets["glyf"] + a)) < 0) {
                composite = offsets["glyf"] + a;
                compositeGlyph = g;
            }
        }
        ASSERT_NE(composite, 0u);
        // The first simple glyph of two contours or more.
        for (uint32_t g = 0; g < glyphs && !simple; ++g) {
            size_t a = locaFormat ? u32(offsets["loca"] + 4 * g) : size_t(u16(offsets["loca"] + 2 * g)) * 2;
            size_t b = locaFormat ? u32(offsets["loca"] + 4 * g + 4) : size_t(u16(offsets["loca"] + 2 * g + 2)) * 2;
            if (b > a && static_cast<int16_t>(u16(offsets["glyf"] + a)) >= 2) simple = offsets["glyf"] + a;
        }
        ASSERT_NE(simple, 0u);
        ASSERT_NE(engine::Font::fromBytes(font), nullptr) << "the packaged font itself must load";
    }
    uint32_t u16(size_t o) const { return (uint32_t(font[o]) << 8) | font[o + 1]; }
    uint32_t u32(size_t o) const { return (u16(o) << 16) | u16(o + 2); }
    void put16(size_t o, uint32_t v) {
        font[o] = static_cast<unsigned char>(v >> 8);
        font[o + 1] = static_cast<unsigned char>(v);
    }
    std::vector<unsigned char> font;
    std::map<std::string, size_t> offsets;
    size_t composite = 0;  // offset of its outline in the file
    size_t simple = 0;
    uint32_t compositeGlyph = 0;
};

TEST_F(BrokenFont, ComponentPlacedByPointNumbersIsRefused) {
    // stb_truetype stopped on an assertion while drawing it.
    put16(composite + 10, u16(composite + 10) & ~2u);
    EXPECT_EQ(engine::Font::fromBytes(font), nullptr);
}

TEST_F(BrokenFont, ComponentThatIsTheGlyphItselfIsRefused) {
    // Drawing it recursed until the stack ran out.
    put16(composite + 12, compositeGlyph);
    EXPECT_EQ(engine::Font::fromBytes(font), nullptr);
}

TEST_F(BrokenFont, ComponentPastTheLastGlyphIsRefused) {
    put16(composite + 12, 0xFFFF);  // read as -1: before the glyph table
    EXPECT_EQ(engine::Font::fromBytes(font), nullptr);
}

TEST_F(BrokenFont, LastContourOfOneOffCurvePointIsRefused) {
    // Starting a contour off the curve, stb_truetype reads the point after it:
    // past the end of its points when it is the last one.
    uint32_t contours = u16(simple);
    size_t ends = simple + 10;
    uint32_t points = u16(ends + 2 * (contours - 1)) + 1;
    put16(ends + 2 * (contours - 2), points - 2);
    size_t flags = ends + 2 * contours + 2 + u16(ends + 2 * contours), last = flags;
    for (uint32_t i = 0; i < points; ++flags) {
        last = flags;
        uint32_t times = 1;
        if (font[flags] & 8) times += font[++flags];
        i += times;
    }
    font[last] &= ~1u;
    EXPECT_EQ(engine::Font::fromBytes(font), nullptr);
}

TEST_F(BrokenFont, OutlineOutsideItsGlyphBoxIsRefused) {
    // The box sizes the bitmap a glyph is drawn into; points far outside it
    // stopped stb_truetype's rasteriser on an assertion.
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"a simple glyph's box one unit narrower", [this] { put16(simple + 6, u16(simple + 6) - 1); }},
        {"a composite's component moved far right",
         [this] {
             if (u16(composite + 10) & 1)
                 put16(composite + 14, 30000);
             else
                 font[composite + 14] = 127;
         }},
        {"a component moved past what 16 bits hold, in a box that claims it",
         [this] {
             put16(composite + 10, u16(composite + 10) | 1u | 8u);  // offsets as words, and a scale
             put16(composite + 14, 32000);
             put16(composite + 16, 0);
             put16(composite + 18, 0x7FFF);  // almost 2: the component's own points double
             put16(composite + 6, 0x7FFF);   // the box reaches as far as 16 bits do
         }},
    };
    std::vector<unsigned char> packaged = font;
    for (const Case& c : cases) {
        font = packaged;
        c.breakIt();
        EXPECT_EQ(engine::Font::fromBytes(font), nullptr) << c.what;
    }
}

TEST_F(BrokenFont, NoHorizontalMetricsIsRefused) {
    put16(offsets["hhea"] + 34, 0);  // every advance was read before the table
    EXPECT_EQ(engine::Font::fromBytes(font), nullptr);
}

TEST_F(BrokenFont, GlyphTableCutShortIsRefused) {
    font.resize(offsets["glyf"] + 64);  // outlines past the end of the file
    EXPECT_EQ(engine::Font::fromBytes(font), nullptr);
}

#ifdef PLAYROOM_HAVE_DESKTOP
std::string writeTemp(const std::vector<unsigned char>& bytes) {
    std::string dir = testsupport::tempDir(), path = dir + "/sound.mp3";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(LoaderRegression, SoundWhoseHeaderClaimsHoursOfAudio) {
    // The decoder reserved what the header claimed: 300 GB.
    std::string path = writeTemp(readBytes(dataFile("mp3-huge-length.mp3")));
    std::string error;
    auto pcm = playroom::desktop::decodeMp3(path, error);
    if (!pcm) {
        EXPECT_FALSE(error.empty());
    }
    testsupport::removeTree(path.substr(0, path.rfind('/')));
}

TEST(LoaderRegression, SoundCutShortIsSilenceWithAReason) {
    auto whole = readBytes(testsupport::assetDir() + "/Velmira_Game.mp3");
    std::string error;
    std::string path = writeTemp(whole);
    auto full = playroom::desktop::decodeMp3(path, error);
    ASSERT_NE(full, nullptr) << error;
    for (double keep : {0.9, 0.5, 0.1}) {
        std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(static_cast<double>(whole.size()) * keep));
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
        error.clear();
        EXPECT_EQ(playroom::desktop::decodeMp3(path, error), nullptr) << keep;
        EXPECT_NE(error.find("cut short"), std::string::npos) << error;
    }
    testsupport::removeTree(path.substr(0, path.rfind('/')));
}
#endif

}  // namespace
