// Pictures decoded ahead on a worker: handed over once, the same pixels a
// decode on the spot gives, and anything not prefetched or not decodable
// left to the caller.
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "engine/Prefetch.h"
#include "engine/Texture.h"
#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

// Each test may leave the worker with pictures nobody took, so prefetching is stopped before the
// base fixture tears down the rest.
class PrefetchTest : public EngineTest {
protected:
    void TearDown() override {
        stopPrefetching();
        EngineTest::TearDown();
    }
};

TEST_F(PrefetchTest, APrefetchedPictureIsTheSameAsOneDecodedOnTheSpotAndHandedOverOnce) {
    prefetchPictures({"rays.png", "Title.png"});
    prefetchPictures({"rays.png"});  // asked twice: decoded once
    // Taken in the opposite order to the asking: a picture is found by its name, not by its place
    // in a queue.
    for (const char* name : {"Title.png", "rays.png"}) {
        SCOPED_TRACE(name);
        int w = 0, h = 0, w2 = 0, h2 = 0;
        std::vector<uint8_t> ahead, here;
        ASSERT_TRUE(takePrefetchedPicture(name, w, h, ahead));
        auto bytes = FileUtils::readAsset(name, FileKind::Picture);
        ASSERT_TRUE(bytes && TextureCache::decode(*bytes, w2, h2, here));
        EXPECT_EQ(w, w2);
        EXPECT_EQ(h, h2);
        EXPECT_TRUE(ahead == here);
        // Having been asked for twice, rays.png would show a second copy here if the repeated
        // request had been decoded as well.
        EXPECT_FALSE(takePrefetchedPicture(name, w, h, ahead)) << "handed over once";
    }
}

TEST_F(PrefetchTest, WhatWasNotPrefetchedOrDoesNotDecodeIsLeftToTheCaller) {
    prefetchPictures({"No_Such_Picture.png", "Button_Clik.mp3"});
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    EXPECT_FALSE(takePrefetchedPicture("No_Such_Picture.png", w, h, px));
    EXPECT_FALSE(takePrefetchedPicture("Button_Clik.mp3", w, h, px));
    // This name was never asked for, unlike the two above, which were asked for but yield no
    // picture.
    EXPECT_FALSE(takePrefetchedPicture("cloud.png", w, h, px));
}

TEST_F(PrefetchTest, APictureOverThePixelBudgetIsRefusedOnTheWorkerToo) {
    // A whole picture stb_image would gladly decode into a gigabyte.
    testsupport::BrokenAssets assets({{"Huge.png", testsupport::Breakage::Kind::Replace, 0, -1,
                                       testsupport::blankPng(16000, 16000)}});
    FileUtils::setAssetDir(assets.dir());
    prefetchPictures({"Huge.png"});
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    EXPECT_FALSE(takePrefetchedPicture("Huge.png", w, h, px));
    EXPECT_TRUE(px.empty());
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
}

TEST_F(PrefetchTest, ATextureTakesItsPrefetchedPixels) {
    prefetchPictures({"Play_Butn.png"});
    Texture* t = TextureCache::get("Play_Butn.png");
    ASSERT_TRUE(t->valid);
    const auto& px = t->pixels();
    EXPECT_EQ(px.size(), static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4);
    int w = 0, h = 0;
    std::vector<uint8_t> left;
    // Since a picture is handed over once, a failed take is the evidence: had the texture decoded
    // the file by itself, the prefetched copy would still be waiting here.
    EXPECT_FALSE(takePrefetchedPicture("Play_Butn.png", w, h, left)) << "the texture took them";
}

}  // namespace
