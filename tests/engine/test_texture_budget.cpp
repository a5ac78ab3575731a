// Pictures larger than the pixel budget are refused from their header, and
// the decoded pictures as a whole stay within the cache's budget: the ones
// not drawn lately are dropped and decoded again, at the same size, when
// they are next drawn.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "tests/reliability/ReliabilityTest.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

void appendTo(void* ctx, void* data, int size) {
    auto* out = static_cast<std::string*>(ctx);
    out->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// A real PNG of w x h whose pixels depend on `seed`.
std::string pngOf(int w, int h, int seed) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 7 + static_cast<size_t>(seed) * 31) & 0xff);
    std::string out;
    stbi_write_png_to_func(appendTo, &out, w, h, 4, px.data(), w * 4);
    return out;
}

// Only the start of a PNG: signature and a header declaring w x h (what the size is read from).
std::string headerOnly(uint32_t w, uint32_t h) {
    std::string full = pngOf(1, 1, 0);
    std::string head = full.substr(0, 33);  // signature + IHDR chunk
    for (int i = 0; i < 4; ++i) {
        head[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
        head[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
    }
    return head + full.substr(33);  // the 1 x 1 picture's data: decoding must never get that far
}

class TextureBudget : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testsupport::tempDir();
        FileUtils::setAssetDir(dir_);
        // Pictures earlier tests of the process decoded are older than this test's: they go first.
        TextureCache::endFrame(0);
        TextureCache::endFrame(0);
        setTextureReleaseHook([this](Texture& t) { released_.push_back(t.name); });
    }
    void TearDown() override {
        setTextureReleaseHook(nullptr);
        FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
        testsupport::removeTree(dir_);
        EngineTest::TearDown();
    }
    // A picture file of its own name for this test (the cache keeps names for the process).
    std::string add(const std::string& stem, const std::string& bytes) {
        std::string name = stem + "-" + std::to_string(++serial_) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
        return name;
    }
    size_t logLinesNaming(const std::string& name) const {
        return static_cast<size_t>(std::count_if(traceLines.begin(), traceLines.end(), [&](const std::string& l) {
            return l.rfind("log ", 0) == 0 && l.find(name) != std::string::npos;
        }));
    }
    std::string dir_;
    std::vector<std::string> released_;
    int serial_ = 0;
};

TEST_F(TextureBudget, APictureOverThePixelBudgetIsRefusedFromItsHeaderWithOneLogLine) {
    struct Case {
        uint32_t w, h;
        bool fits;
    } cases[] = {
        {16000, 16000, false}, {4097, 1, false}, {1, 4097, false}, {4097, 4096, false}, {1000000, 2, false},
        {4096, 4096, true},    {4096, 1, true},  {1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(TextureCache::pictureFits(static_cast<int>(c.w), static_cast<int>(c.h)), c.fits);
        std::string name = add("declared", headerOnly(c.w, c.h));
        Texture* t = TextureCache::get(name);
        EXPECT_EQ(t->valid, c.fits);
        EXPECT_EQ(t->width, c.fits ? static_cast<int>(c.w) : 0);
        EXPECT_EQ(t->height, c.fits ? static_cast<int>(c.h) : 0);
        if (!c.fits) {
            ASSERT_EQ(logLinesNaming(name), 1u);
            EXPECT_TRUE(std::any_of(traceLines.begin(), traceLines.end(),
                                    [&](const std::string& l) { return l.find(name + ": picture too large") != std::string::npos; }));
            // Drawing it tries nothing more.
            EXPECT_TRUE(t->pixels().empty());
            EXPECT_EQ(logLinesNaming(name), 1u);
        }
        // The decoder itself refuses the same header before stb_image allocates a byte for it.
        if (!c.fits) {
            std::string bytes = headerOnly(c.w, c.h);
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            EXPECT_FALSE(TextureCache::decode(std::vector<unsigned char>(bytes.begin(), bytes.end()), w, h, rgba));
            EXPECT_TRUE(rgba.empty());
        }
    }
}

TEST_F(TextureBudget, PicturesNotDrawnLatelyAreDroppedAndComeBackTheSame) {
    const int side = 128;
    const size_t each = static_cast<size_t>(side) * side * 4;
    std::vector<Texture*> pics;
    std::vector<std::vector<uint8_t>> first;
    for (int i = 0; i < 5; ++i) {
        pics.push_back(TextureCache::get(add("pic", pngOf(side, side, i))));
        ASSERT_TRUE(pics.back()->valid);
    }
    const size_t before = TextureCache::stats().decodedBytes;
    // One picture drawn per frame, with room for three.
    for (Texture* t : pics) {
        first.push_back(t->pixels());
        TextureCache::endFrame(before + 3 * each);
    }
    EXPECT_FALSE(pics[0]->decoded());
    EXPECT_FALSE(pics[1]->decoded());
    EXPECT_TRUE(pics[2]->decoded() && pics[3]->decoded() && pics[4]->decoded());
    EXPECT_LE(TextureCache::stats().decodedBytes, before + 3 * each);
    EXPECT_EQ(released_, (std::vector<std::string>{pics[0]->name, pics[1]->name})) << "the renderer lets its copies go too";
    for (Texture* t : pics) {
        EXPECT_TRUE(t->valid);
        EXPECT_EQ(t->width, side) << "sizes (layout, hit tests) do not change";
        EXPECT_EQ(t->height, side);
    }
    // The next draw of a dropped picture decodes it again: the same pixels.
    auto decodes = TextureCache::stats().decodes;
    EXPECT_EQ(pics[0]->pixels(), first[0]);
    EXPECT_EQ(TextureCache::stats().decodes, decodes + 1);
    EXPECT_EQ(pics[4]->pixels(), first[4]);
    EXPECT_EQ(TextureCache::stats().decodes, decodes + 1) << "a picture still held is not decoded again";
}

TEST_F(TextureBudget, PicturesDrawnInTheFrameAreKeptEvenOverTheBudget) {
    std::vector<Texture*> pics;
    for (int i = 0; i < 4; ++i) pics.push_back(TextureCache::get(add("frame", pngOf(64, 64, i))));
    for (Texture* t : pics) t->pixels();
    TextureCache::endFrame(0);
    for (Texture* t : pics) EXPECT_TRUE(t->decoded()) << "all drawn in the frame that ends";
    TextureCache::endFrame(0);
    for (Texture* t : pics) EXPECT_FALSE(t->decoded()) << "none drawn since";
}

TEST_F(TextureBudget, PicturesOfAScreenLeftBehindGoAfterAWhileOldestFirstWithinTheIdleBudget) {
    const int side = 96;
    const size_t each = static_cast<size_t>(side) * side * 4;
    Texture* oldest = TextureCache::get(add("left", pngOf(side, side, 1)));
    Texture* older = TextureCache::get(add("left", pngOf(side, side, 2)));
    Texture* shown = TextureCache::get(add("shown", pngOf(side, side, 3)));
    const std::vector<uint8_t> oldestPixels = oldest->pixels();
    const size_t before = TextureCache::stats().decodedBytes - each;
    TextureCache::endFrame();
    older->pixels();
    // Room for the picture on screen and one idle one.
    const size_t idleBudget = before + 2 * each;
    auto frames = [&](uint64_t n) {
        for (uint64_t f = 0; f < n; ++f) {
            shown->pixels();
            TextureCache::endFrame(TextureCache::kDecodedBudget, idleBudget);
        }
    };
    frames(TextureCache::kIdleFrames / 2);
    EXPECT_TRUE(oldest->decoded() && older->decoded() && shown->decoded()) << "not idle for long yet";
    frames(TextureCache::kIdleFrames / 2 + 2);
    EXPECT_FALSE(oldest->decoded()) << "idle longest: it goes first";
    EXPECT_TRUE(older->decoded()) << "within the idle budget, the screen left last stays";
    EXPECT_TRUE(shown->decoded());
    EXPECT_EQ(released_, std::vector<std::string>{oldest->name}) << "the renderer lets its copy go too";
    EXPECT_LE(TextureCache::stats().decodedBytes, idleBudget);
    // With no room for idle pictures, every one goes; the one on screen never does.
    for (uint64_t f = 0; f < 2; ++f) {
        shown->pixels();
        TextureCache::endFrame(TextureCache::kDecodedBudget, 0);
    }
    EXPECT_FALSE(older->decoded());
    EXPECT_TRUE(shown->decoded());
    // Back on its screen, a picture decodes again as it was.
    EXPECT_EQ(oldest->pixels(), oldestPixels);
    EXPECT_EQ(oldest->width, side);
}

TEST_F(TextureBudget, EveryScreensPicturesFitWellWithinTheBudgetAt1xAnd2x) {
    // During a fade two screens are drawn at once: each must fit in half, with
    // the pixels of the files actually drawn (the 2x set on a 2048 x 1536 window).
    FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
    GLView* view = Director::getInstance()->getOpenGLView();
    for (int scale : {1, 2}) {
        view->setFrameSize({1024.f * static_cast<float>(scale), 768.f * static_cast<float>(scale)});
        view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
        ASSERT_EQ(TextureCache::pictureScale(), scale);
        size_t largest = 0;
        std::string largestScreen;
        for (const std::string& name : playroom::allScreenClasses()) {
            for (int sub : {1, 10}) {
                for (auto [var, value] : std::vector<std::pair<const char*, int>>{
                         {"sublevel", sub}, {"Memory_Count", 16}, {"Computer_Level", 1}, {"isPlayArea", 0}})
                    playroom::setGameStateVariable(var, value, false);
                Director::getInstance()->replaceScene(playroom::createScreenScene(name));
                wait(1.5);
                std::set<const Texture*> seen;
                size_t bytes = 0;
                std::function<void(const Node*)> walk = [&](const Node* n) {
                    if (const Texture* t = n->drawTexture(); t && t->valid && !t->isRenderTarget && seen.insert(t).second)
                        bytes += static_cast<size_t>(t->texelWidth()) * static_cast<size_t>(t->texelHeight()) * 4;
                    for (const Node* c : n->getChildren()) walk(c);
                };
                walk(Director::getInstance()->getRunningScene());
                if (bytes > largest) {
                    largest = bytes;
                    largestScreen = name;
                }
            }
        }
        EXPECT_GT(largest, 0u);
        EXPECT_LE(largest, TextureCache::kDecodedBudget / 2) << largestScreen << " at " << scale << "x";
        const std::string at = std::to_string(scale) + "x";
        RecordProperty("largest_screen_" + at, largestScreen);
        RecordProperty("largest_screen_bytes_" + at, std::to_string(largest));
        std::printf("largest screen's pictures at %s: %s, %.1f MB of %.0f MB\n", at.c_str(), largestScreen.c_str(),
                    static_cast<double>(largest) / (1024.0 * 1024.0),
                    static_cast<double>(TextureCache::kDecodedBudget) / (1024.0 * 1024.0));
    }
    view->setFrameSize({1024, 768});
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
}

}  // namespace
