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
    auto one = FileUtils::readAsset("Memory_Top.png");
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

TEST_F(PictureScaleTest, A2xPictureBeyondTheRenderersLimitIsDrawnFromIts1xFile) {
    TextureCache::setMaxPictureSize(2048);
    window(2048, 1536);
    Texture* bg = TextureCache::get("Velmira_Bg.png");  // 2752 x 2048 at 2x
    ASSERT_TRUE(bg->valid);
    EXPECT_EQ(bg->file, "Velmira_Bg.png");
    EXPECT_EQ(bg->texelWidth(), bg->width);
    EXPECT_EQ(TextureCache::get("Home.png")->file, "2x/Home.png") << "the others still from the 2x set";
}

void writePng(const std::string& path, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 200);
    ASSERT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
}

TEST_F(PictureScaleTest, AMissingOrOdd2xFileFallsBackTo1x) {
    std::string dir = testsupport::tempDir();
    std::filesystem::create_directories(dir + "/2x");
    writePng(dir + "/ScaleTest_Only1x.png", 10, 6);
    writePng(dir + "/ScaleTest_Odd.png", 10, 6);
    writePng(dir + "/2x/ScaleTest_Odd.png", 21, 12);
    writePng(dir + "/ScaleTest_Both.png", 10, 6);
    writePng(dir + "/2x/ScaleTest_Both.png", 20, 12);
    FileUtils::setAssetDir(dir);
    window(2048, 1536);
    for (const char* name : {"ScaleTest_Only1x.png", "ScaleTest_Odd.png", "ScaleTest_Both.png"}) {
        SCOPED_TRACE(name);
        Texture* t = TextureCache::get(name);
        ASSERT_TRUE(t->valid);
        EXPECT_EQ(t->width, 10);
        EXPECT_EQ(t->height, 6);
        const bool both = std::string(name) == "ScaleTest_Both.png";
        EXPECT_EQ(t->texelWidth(), both ? 20 : 10);
        EXPECT_EQ(t->pixels().size(), static_cast<size_t>(t->texelWidth() * t->texelHeight() * 4));
    }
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
