// Render targets: cleared, drawn into, shown as a sprite, saved as PNG.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include <vector>

#include "engine/FileUtils.h"
#include "engine/RenderTarget.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "tests/render/RenderTest.h"
#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

class RenderTargetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testsupport::tempDir();
        // The writable folder is static state shared by the process. The old value has to be read
        // before it is replaced, so that TearDown can put it back.
        oldWritable_ = FileUtils::writableDir();
        FileUtils::setWritableDir(dir_);
    }
    void TearDown() override {
        FileUtils::setWritableDir(oldWritable_);
        EngineTest::TearDown();
    }
    std::string dir_, oldWritable_;
};

// An empty buffer also counts as all zero, so a caller that expects pixels has to check the size
// separately.
bool allZero(const std::vector<uint8_t>& px) {
    for (uint8_t b : px)
        if (b) return false;
    return true;
}

TEST_F(RenderTargetTest, StartsTransparentAndClearsToAnyColour) {
    // Odd, unequal sides expose a swapped width and height; (32, 16) below is the last pixel.
    RenderTarget* rt = RenderTarget::create(33, 17);
    EXPECT_STREQ(rt->kindName(), "RenderTarget");
    EXPECT_EQ(rt->getContentSize(), Size(33, 17));
    EXPECT_EQ(rt->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->getSprite(), rt);
    ASSERT_EQ(rt->pixels().size(), 33u * 17 * 4);
    EXPECT_TRUE(allZero(rt->pixels()));

    rt->clear(1, 0.5f, 0, 1);
    // Half of 255 is 127.5, which is stored as 128.
    EXPECT_EQ(rt->getPixel(0, 0), (Color4B{255, 128, 0, 255}));
    EXPECT_EQ(rt->getPixel(32, 16), (Color4B{255, 128, 0, 255}));
    rt->clear(1, 1, 1, 0.5f);  // stored premultiplied
    EXPECT_EQ(rt->getPixel(5, 5), (Color4B{128, 128, 128, 128}));
    // Dividing the alpha out again restores white: 128 * 255 / 128 = 255.
    EXPECT_EQ(rt->getStraightPixel(5, 5), (Color4B{255, 255, 255, 128}));

    // Something opaque is drawn first, so that the clear to zero has content to remove.
    rt->begin();
    rt->draw(Sprite::createWithTexture(rendertest::solidTexture(8, 8, {9, 9, 9, 255})));
    rt->end();
    rt->clear(0, 0, 0, 0);
    EXPECT_TRUE(allZero(rt->pixels())) << "a target cleared to (0,0,0,0) is fully transparent";
}

TEST_F(RenderTargetTest, DrawsNodesRelativeToItsLowerLeftCornerWhateverTheirParent) {
    RenderTarget* rt = RenderTarget::create(40, 30);
    rt->setPosition(500, 400);  // where the target itself stands does not matter
    Node* far = Node::create();
    far->setPosition(300, 300);
    Sprite* dab = Sprite::createWithTexture(rendertest::solidTexture(4, 4, {255, 0, 0, 255}));
    // A 4 x 4 sprite centred here covers x 4..8 and y 2..6, so (4, 2) and (7, 5) are its corner
    // pixels. Its parent's 300 must not be added, or it would miss the target altogether.
    dab->setPosition(6, 4);
    far->addChild(dab);
    rt->begin();
    rt->draw(dab);
    rt->end();
    EXPECT_EQ(rt->getPixel(4, 2), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(rt->getPixel(7, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(rt->getPixel(8, 6), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(rt->getPixel(3, 2), (Color4B{0, 0, 0, 0}));
}

TEST_F(RenderTargetTest, ASavedPngReloadsWithTheSamePixels) {
    RenderTarget* rt = RenderTarget::create(24, 12);
    // Colours at every alpha, so premultiplication must round-trip.
    Texture* ramp = rendertest::makeTexture(24, 12, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(200 - y * 9), 77,
                       static_cast<uint8_t>(x * 11 + y)};
    });
    Sprite* s = Sprite::createWithTexture(ramp);
    s->setAnchorPoint({0, 0});
    rt->draw(s);
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    std::string path = dir_ + "/Image_Save.png";
    auto bytes = FileUtils::readFile(path, FileKind::Picture);
    ASSERT_TRUE(bytes.has_value());
    // The temporary file a save writes first is a hidden one: all names count.
    EXPECT_EQ(testsupport::listDir(dir_), std::vector<std::string>{"Image_Save.png"}) << "no temporary file is left behind";

    int w = 0, h = 0, comp = 0;
    unsigned char* straight = stbi_load_from_memory(bytes->data(), static_cast<int>(bytes->size()), &w, &h, &comp, 0);
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(comp, 4) << "the PNG has an alpha channel";
    ASSERT_EQ(w, 24);
    ASSERT_EQ(h, 12);
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = straight + (y * w + x) * 4;
            Color4B want = rt->getStraightPixel(x, h - 1 - y);
            EXPECT_EQ(p[3], want.a);
            if (want.a >= 16) worst = std::max(worst, rendertest::distance({p[0], p[1], p[2], p[3]}, want));
        }
    stbi_image_free(straight);
    EXPECT_LE(worst, 1);

    // Decoded the way the game loads pictures, it gives back the target's own pixels.
    int dw = 0, dh = 0;
    std::vector<uint8_t> again;
    ASSERT_TRUE(TextureCache::decode(*bytes, dw, dh, again));
    ASSERT_EQ(again.size(), rt->pixels().size());
    int diff = 0;
    for (size_t i = 0; i < again.size(); ++i) diff = std::max(diff, std::abs(again[i] - rt->pixels()[i]));
    EXPECT_LE(diff, 1);

    // Saving again replaces the file whole.
    rt->clear(0, 0, 0, 0);
    ASSERT_TRUE(rt->saveToFile("Image_Save.png"));
    auto cleared = FileUtils::readFile(path, FileKind::Picture);
    ASSERT_TRUE(cleared.has_value());
    ASSERT_TRUE(TextureCache::decode(*cleared, dw, dh, again));
    EXPECT_TRUE(allZero(again));
    std::remove(path.c_str());
}

TEST_F(RenderTargetTest, RefusesNamesThatLeaveTheWritableDirectoryAndReportsFailure) {
    RenderTarget* rt = RenderTarget::create(4, 4);
    // Only a plain file name is accepted. Empty and dot names, parent steps, subfolders, absolute
    // paths and backslashes are each refused.
    for (const char* bad : {"", ".", "..", "../escape.png", "sub/dir.png", "/tmp/abs.png", "a\\b.png"})
        EXPECT_FALSE(rt->saveToFile(bad)) << bad;
    // The name is good this time, but the folder was never made, so the write itself has to fail.
    FileUtils::setWritableDir(dir_ + "/missing-folder");
    EXPECT_FALSE(rt->saveToFile("Image_Save.png")) << "a write that cannot happen is not reported as done";
}

TEST_F(RenderTargetTest, EmptyOrHugeSizesGiveAnInertTarget) {
    // A zero side, a negative side and one a single pixel over the limit. create() still returns
    // an object, so callers get no null, and the calls below must cope with a target that has no
    // pixels.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{RenderTarget::kMaxSide + 1, 4}}) {
        RenderTarget* rt = RenderTarget::create(w, h);
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->getContentSize(), Size());
        rt->begin();
        rt->draw(Sprite::createWithTexture(rendertest::solidTexture(2, 2, {1, 2, 3, 255})));
        rt->end();
        rt->clear(1, 1, 1, 1);
        EXPECT_TRUE(rt->pixels().empty());
        EXPECT_FALSE(rt->saveToFile("x.png"));
    }
}

TEST_F(RenderTargetTest, ATargetShowsAsASpriteAndMayDrawItsOwnPicture) {
    RenderTarget* rt = RenderTarget::create(16, 16);
    Sprite* s = Sprite::createWithTexture(rendertest::solidTexture(8, 8, {0, 255, 0, 255}));
    // The green square fills 0..8 on both axes, the lower left quarter of the target.
    s->setPosition(4, 4);
    rt->draw(s);
    unsigned before = rt->getTexture()->generation;
    // Drawn into itself shifted by 8: it reads what it held before.
    rt->setPosition(16, 16);
    // Centred at (16, 16) the target spans 8..24, so its green quarter lands on 8..16 and (10, 10)
    // shows what (2, 2) held. (10, 2) lies outside that span and stays clear.
    rt->draw(rt);
    EXPECT_GT(rt->getTexture()->generation, before) << "the renderer sees the change";
    EXPECT_EQ(rt->getPixel(2, 2), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(rt->getPixel(10, 10), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(rt->getPixel(10, 2), (Color4B{0, 0, 0, 0}));

    // As a sprite in another tree, on either backend.
    for (auto b : {rendertest::Backend::Software, rendertest::Backend::Gl}) {
        SCOPED_TRACE(rendertest::backendName(b));
        // Centred in a 16 x 16 picture the target fills it exactly, so its pixels keep their
        // coordinates.
        rt->setPosition(8, 8);
        rendertest::Picture p = rendertest::render(b, rt, 16, 16);
        EXPECT_EQ(p.at(2, 2), (Color4B{0, 255, 0, 255}));
        EXPECT_EQ(p.at(12, 12), (Color4B{0, 255, 0, 255}));
        EXPECT_EQ(p.at(12, 2), (Color4B{0, 0, 0, 0}));
    }
}

}  // namespace
