// Which picture set a window draws from, and a picture drawn from the 2x set
// keeping its 1x size: chosen by the window's pixels per design unit, fallen
// back to 1x per picture where the 2x file is missing, odd or too large, and
// re-pointed when the window crosses the threshold. Painting surfaces follow
// the same scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

class PictureScaleTest : public EngineTest {
protected:
    void TearDown() override {
        TextureCache::setMaxPictureSize(0);
        window(1024, 768);  // the 1x set for whatever runs next
        EngineTest::TearDown();
    }
    void window(float w, float h) {
        GLView* v = Director::getInstance()->getOpenGLView();
        v->setFrameSize({w, h});
        v->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    }
};

struct WindowCase {
    float width, height;
    int scale;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

TEST_F(PictureScaleTest, TheWindowsPixelsPerDesignUnitChooseTheSet) {
    const WindowCase cases[] = {
        {1024, 768, 1},  {1280, 800, 1},  {1366, 768, 1},  {768, 1024, 1},  {1440, 1080, 2},
        {1920, 1080, 2}, {2048, 1536, 2}, {2560, 1600, 2}, {1536, 2048, 2}, {2732, 2048, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        window(c.width, c.height);
        EXPECT_EQ(Director::getInstance()->getOpenGLView()->pictureScale(), c.scale);
        EXPECT_EQ(TextureCache::pictureScale(), c.scale);
    }
}

TEST_F(PictureScaleTest, APictureKeepsItsSizeAndGetsTwiceThePixelsOnA2xWindow) {
    Texture* t = TextureCache::get("Play_Butn.png");
    ASSERT_TRUE(t->valid);
    const int w = t->width, h = t->height;
    EXPECT_EQ(t->texelWidth(), w);
    EXPECT_EQ(t->pixels().size(), static_cast<size_t>(w * h * 4));
    const uint64_t serial = t->serial;

    window(2048, 1536);
    EXPECT_EQ(TextureCache::get("Play_Butn.png"), t) << "the same picture, re-pointed";
    EXPECT_EQ(t->width, w);
    EXPECT_EQ(t->height, h);
    EXPECT_EQ(t->file, "2x/Play_Butn.png");
    EXPECT_EQ(t->texelWidth(), 2 * w);
    EXPECT_EQ(t->texelHeight(), 2 * h);
    EXPECT_EQ(t->pixels().size(), static_cast<size_t>(4 * w * h * 4));
    EXPECT_NE(t->serial, serial) << "a frame showing it must be drawn again";
    // named first on the 2x window: the same 1x size
    Texture* fresh = TextureCache::get("Memory_Top.png");
    auto one = FileUtils::readAsset("Memory_Top.png", FileKind::Picture);
    int w1 = 0, h1 = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(one && TextureCache::decode(*one, w1, h1, px));
    EXPECT_EQ(fresh->width, w1);
    EXPECT_EQ(fresh->height, h1);
    EXPECT_EQ(fresh->texelWidth(), 2 * w1);

    window(1024, 768);
    EXPECT_EQ(t->file, "Play_Butn.png");
    EXPECT_EQ(t->texelWidth(), w);
    EXPECT_EQ(t->pixels().size(), static_cast<size_t>(w * h * 4));
}

void writePng(const std::string& path, int w, int h, uint8_t value = 200) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, value);
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
}

TEST_F(PictureScaleTest, A2xFileMissingOddOrTooLargeFallsBackTo1x) {
    struct Case {
        const char* name;
        int w1, h1;  // the 1x file
        int w2, h2;  // the 2x file (0: none)
        int rendererMax;  // the largest side the renderer takes (0: any)
        bool twice;
    } cases[] = {
        {"ScaleTest_Only1x.png", 10, 6, 0, 0, 0, false},
        {"ScaleTest_Odd.png", 10, 6, 21, 12, 0, false},
        {"ScaleTest_Both.png", 10, 6, 20, 12, 0, true},
        {"ScaleTest_AtRenderer.png", 12, 6, 24, 12, 24, true},
        {"ScaleTest_PastRenderer.png", 13, 6, 26, 12, 24, false},
        // past the pixel budget on a side: refused from its header like any picture that large
        {"ScaleTest_AtBudget.png", 2048, 1, 4096, 2, 0, true},
        {"ScaleTest_PastBudget.png", 2049, 1, 4098, 2, 0, false},
    };
    std::string dir = testsupport::tempDir();
    std::filesystem::create_directories(dir + "/2x");
    for (const Case& c : cases) {
        writePng(dir + "/" + c.name, c.w1, c.h1);
        if (c.w2 > 0) writePng(dir + "/2x/" + c.name, c.w2, c.h2);
    }
    FileUtils::setAssetDir(dir);
    window(2048, 1536);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureCache::setMaxPictureSize(c.rendererMax);
        Texture* t = TextureCache::get(c.name);
        ASSERT_TRUE(t->valid);
        EXPECT_EQ(t->width, c.w1);
        EXPECT_EQ(t->height, c.h1);
        EXPECT_EQ(t->file, c.twice ? std::string("2x/") + c.name : std::string(c.name));
        EXPECT_EQ(t->texelWidth(), c.twice ? 2 * c.w1 : c.w1);
        EXPECT_EQ(t->pixels().size(), static_cast<size_t>(t->texelWidth() * t->texelHeight() * 4));
    }
    std::filesystem::remove_all(dir);
}

TEST_F(PictureScaleTest, A2xPictureCountsItsOwnPixelsAndComesBackAt2xWhenDropped) {
    std::string dir = testsupport::tempDir();
    std::filesystem::create_directories(dir + "/2x");
    writePng(dir + "/ScaleTest_Dropped.png", 10, 6, 90);
    writePng(dir + "/2x/ScaleTest_Dropped.png", 20, 12, 170);
    FileUtils::setAssetDir(dir);
    window(2048, 1536);
    // Pictures of earlier tests are dropped first, so only this one is counted.
    TextureCache::endFrame(0);
    TextureCache::endFrame(0);
    Texture* t = TextureCache::get("ScaleTest_Dropped.png");
    const size_t before = TextureCache::stats().decodedBytes;
    const std::vector<uint8_t> first = t->pixels();
    EXPECT_EQ(TextureCache::stats().decodedBytes - before, static_cast<size_t>(20 * 12 * 4)) << "the 2x pixels count";
    EXPECT_EQ(first[0], (170 * 170 + 127) / 255) << "drawn from the 2x file (premultiplied)";
    TextureCache::endFrame(0);  // drawn in this frame: kept
    TextureCache::endFrame(0);  // not since: dropped
    ASSERT_FALSE(t->decoded());
    EXPECT_EQ(TextureCache::stats().decodedBytes, before);
    EXPECT_EQ(t->pixels(), first) << "decoded again from the 2x file";
    EXPECT_EQ(t->width, 10);
    EXPECT_EQ(t->height, 6);
    EXPECT_EQ(t->texelWidth(), 20);
    std::filesystem::remove_all(dir);
}

TEST_F(PictureScaleTest, APaintingSurfaceOnA2xWindowHasTwiceThePixelsAtItsSize) {
    window(2048, 1536);
    RenderTarget* rt = RenderTarget::create(40, 30);
    EXPECT_EQ(rt->getContentSize().width, 40);
    EXPECT_EQ(rt->getContentSize().height, 30);
    ASSERT_EQ(rt->getPixelScale(), 2);
    EXPECT_EQ(rt->getPixelWidth(), 80);
    EXPECT_EQ(rt->pixels().size(), static_cast<size_t>(80 * 60 * 4));
    // A 2 x 2 unit dab centred at (10, 10) covers pixels 18..21 each way.
    Sprite* dab = Sprite::createWithTexture(whiteTexture());
    dab->setPosition(10, 10);
    rt->draw(dab);
    for (int p : {18, 21}) EXPECT_EQ(rt->getPixel(p, p).a, 255) << p;
    for (int p : {17, 22}) EXPECT_EQ(rt->getPixel(p, p).a, 0) << p;
    // a picture of a fixed pixel size asks for one pixel a unit
    RenderTarget* fixed = RenderTarget::create(40, 30, 1);
    EXPECT_EQ(fixed->getPixelWidth(), 40);
    EXPECT_EQ(fixed->getPixelHeight(), 30);
}

}  // namespace
