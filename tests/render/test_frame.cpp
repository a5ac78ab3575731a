// The frame as a whole: batching into draw calls, texture uploads, the fade
// through white, and the headless runner's screenshots.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/Node.h"
#include "engine/RenderTarget.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "platform/gl/Offscreen.h"
#include "tests/render/RenderTest.h"
#include "tests/support/Playroom.h"

using namespace engine;
using rendertest::Backend;

namespace {

class FrameTest : public EngineTest {};

// A 64 x 64 GL ES frame that node trees are drawn into.
struct GlFrame {
    std::string why;
    std::unique_ptr<playroom::gl::Offscreen> ctx = playroom::gl::Offscreen::create(64, 64, why);
    std::unique_ptr<playroom::gl::GlRenderer> r = ctx ? std::make_unique<playroom::gl::GlRenderer>(64, 64) : nullptr;
    bool ok() {
        if (r && !r->ok()) why = r->error();
        return r && r->ok();
    }
    playroom::gl::FrameStats draw(Node* root) {
        DrawList list;
        collectNode(root, Affine{}, list);
        r->drawList(list, 64, 64);
        return r->lastFrame();
    }
};

Node* grid(int n, const std::function<Texture*(int)>& tex, const std::function<BlendFunc(int)>& blend = nullptr) {
    Node* root = Node::create();
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::createWithTexture(tex(i));
        s->setPosition(static_cast<float>(4 + (i % 25) * 10), static_cast<float>(4 + (i / 25) * 10));
        if (blend) s->setBlendFunc(blend(i));
        root->addChild(s);
    }
    return root;
}

TEST_F(FrameTest, ConsecutiveQuadsOfOneTextureAndBlendAreOneDrawCall) {
    Texture* a = rendertest::solidTexture(8, 8, {255, 0, 0, 255});
    Texture* b = rendertest::solidTexture(8, 8, {0, 0, 255, 255});
    struct Case {
        const char* what;
        Node* root;
        unsigned drawCalls;
    } cases[] = {
        {"500 sprites of one texture", grid(500, [&](int) { return a; }), 1},
        {"textures alternating", grid(500, [&](int i) { return i % 2 ? a : b; }), 500},
        {"two runs of textures", grid(500, [&](int i) { return i < 250 ? a : b; }), 2},
        {"a blend change in the middle", grid(500, [&](int) { return a; },
                                              [](int i) { return i == 250 ? BlendFunc::erase() : BlendFunc::alphaPremultiplied(); }),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        playroom::gl::FrameStats stats;
        rendertest::Picture p = rendertest::render(Backend::Gl, c.root, 256, 256, {0, 0, 0, 0}, &stats);
        EXPECT_EQ(stats.quads, 500u);
        EXPECT_EQ(stats.drawCalls, c.drawCalls);
        // Batching changes nothing on screen: the same as the software canvas.
        rendertest::Picture q = rendertest::render(Backend::Software, c.root, 256, 256);
        ASSERT_EQ(p.rgba.size(), q.rgba.size());
        int worst = 0;
        for (size_t i = 0; i < p.rgba.size(); ++i) worst = std::max(worst, std::abs(p.rgba[i] - q.rgba[i]));
        EXPECT_LE(worst, 2);
    }
}

TEST_F(FrameTest, PicturesUploadOnceAndRenderTargetsAgainOnlyWhenChanged) {
    GlFrame gl;
    ASSERT_TRUE(gl.ok()) << gl.why;
    Node* root = Node::create();
    Sprite* shared = Sprite::create("Brush_2.png");  // by file name, from the texture cache
    ASSERT_GT(shared->getContentSize().width, 0) << "Brush_2.png missing";
    Sprite* again = Sprite::create("Brush_2.png");
    EXPECT_EQ(shared->getTexture(), again->getTexture()) << "one texture per file name";
    shared->setPosition(20, 20);
    again->setPosition(40, 40);
    root->addChild(shared);
    root->addChild(again);
    RenderTarget* rt = RenderTarget::create(16, 16);
    rt->setPosition(50, 10);
    root->addChild(rt);

    auto frame = [&] { return gl.draw(root); };
    EXPECT_EQ(frame().textureUploads, 2u);  // the brush and the target
    EXPECT_EQ(frame().textureUploads, 0u);
    rt->clear(1, 0, 0, 1);
    EXPECT_EQ(frame().textureUploads, 1u);
    auto px = gl.r->readPixels();
    // The target's new red is on screen at its place.
    const uint8_t* p = &px[((64 - 1 - 10) * 64 + 50) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(frame().textureUploads, 0u);
}

TEST_F(FrameTest, APictureDroppedFromTheCacheIsDecodedAndUploadedAgainOnItsNextDraw) {
    GlFrame gl;
    ASSERT_TRUE(gl.ok()) << gl.why;
    Node* root = Node::create();
    Sprite* brush = Sprite::create("Brush_1.png");
    ASSERT_GT(brush->getContentSize().width, 0) << "Brush_1.png missing";
    const Size size = brush->getContentSize();
    brush->setPosition(32, 32);
    root->addChild(brush);
    auto frame = [&] { return gl.draw(root).textureUploads; };
    frame();
    auto before = gl.r->readPixels();
    Texture* tex = brush->getTexture();
    // A change noted on the copy that goes: it must not make the new copy's upload a partial one.
    const unsigned gen = tex->generation;
    tex->noteChanged(0, 0, 1, 1);
    TextureCache::endFrame(0);  // drawn in this frame: kept
    ASSERT_TRUE(tex->decoded());
    TextureCache::endFrame(0);  // not drawn since, over a budget of nothing: dropped
    ASSERT_FALSE(tex->decoded());
    int box[4];
    EXPECT_FALSE(tex->changedSince(gen, box)) << "what changed in the dropped copy says nothing of the next one";
    EXPECT_EQ(tex->rendererHandle, 0u) << "the renderer let its copy go";
    EXPECT_EQ(brush->getContentSize().width, size.width) << "the sprite keeps its size for layout and hit tests";
    EXPECT_EQ(brush->getContentSize().height, size.height);
    EXPECT_EQ(frame(), 1u) << "decoded and uploaded again";
    EXPECT_TRUE(tex->decoded());
    EXPECT_EQ(gl.r->readPixels(), before) << "the first draw after the drop shows the same picture";
}

TEST_F(FrameTest, APictureTheRendererHoldsKeepsNoCopyOfItsOwnUntilTheCpuDrawsIt) {
    GlFrame gl;
    ASSERT_TRUE(gl.ok()) << gl.why;
    Sprite* brush = Sprite::create("Brush_1.png");
    ASSERT_GT(brush->getContentSize().width, 0) << "Brush_1.png missing";
    brush->setPosition(32, 32);
    Node* root = Node::create();
    root->addChild(brush);
    Texture* tex = brush->getTexture();
    const size_t bytes = static_cast<size_t>(tex->texelWidth()) * static_cast<size_t>(tex->texelHeight()) * 4;
    // What the other pictures count.
    const size_t counted = TextureCache::stats().decodedBytes - (tex->decoded() ? bytes : 0);
    // What the CPU draws of it while it has its own pixels, to compare with later.
    auto cpuDraw = [&] {
        RenderTarget* rt = RenderTarget::create(64, 64);
        rt->begin();
        rt->draw(brush);
        rt->end();
        return rt->pixels();
    };
    const std::vector<uint8_t> drawnBefore = cpuDraw();
    TextureCache::endFrame();
    for (uint64_t f = 0; f <= TextureCache::kCpuUseFrames; ++f) TextureCache::endFrame();

    EXPECT_EQ(gl.draw(root).textureUploads, 1u);
    EXPECT_FALSE(tex->hasOwnPixels()) << "uploaded, and not drawn on the CPU lately: the renderer's copy is enough";
    EXPECT_TRUE(tex->decoded());
    EXPECT_EQ(TextureCache::stats().decodedBytes, counted + bytes) << "its bytes still count, once";
    const std::vector<uint8_t> shown = gl.r->readPixels();
    const auto decodes = TextureCache::stats().decodes;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(gl.draw(root).textureUploads, 0u);
        TextureCache::endFrame();
    }
    EXPECT_EQ(TextureCache::stats().decodes, decodes) << "drawn from the renderer's copy, never decoded for it";
    EXPECT_EQ(gl.r->readPixels(), shown);

    // A draw on the CPU (a painting, a saved picture) decodes it again, the same pixels.
    EXPECT_EQ(cpuDraw(), drawnBefore);
    EXPECT_EQ(TextureCache::stats().decodes, decodes + 1);
    EXPECT_TRUE(tex->hasOwnPixels());
    EXPECT_EQ(TextureCache::stats().decodedBytes, counted + bytes);
    EXPECT_EQ(gl.draw(root).textureUploads, 0u) << "the renderer's copy is still the current one";
    for (uint64_t f = 0; f < TextureCache::kCpuUseFrames; ++f) TextureCache::endFrame();
    EXPECT_TRUE(tex->hasOwnPixels()) << "kept while the CPU may draw it again soon";
    TextureCache::endFrame();
    TextureCache::endFrame();
    EXPECT_FALSE(tex->hasOwnPixels()) << "let go once that use is old";
    EXPECT_NE(tex->rendererHandle, 0u);

    // Over the budget the picture goes as a whole: the renderer's copy with it.
    gl.draw(root);
    TextureCache::endFrame(0);
    TextureCache::endFrame(0);
    EXPECT_FALSE(tex->decoded());
    EXPECT_EQ(tex->rendererHandle, 0u);
    EXPECT_EQ(TextureCache::stats().decodedBytes, counted);
    EXPECT_EQ(gl.draw(root).textureUploads, 1u);
    EXPECT_EQ(gl.r->readPixels(), shown);
}

TEST_F(FrameTest, AGreyPictureKeptInFewerChannelsDrawsTheSameAsInFour) {
    // The title's rays (grey with alpha) and the spelling page's dimming
    // (opaque black), drawn from their files and from four-channel copies of
    // the same pixels, scaled, moved by fractions, turned, tinted, faded.
    for (const char* file : {"rays.png", "Black.png"}) {
        SCOPED_TRACE(file);
        Texture* picture = TextureCache::get(file);
        ASSERT_TRUE(picture->valid) << file << " missing";
        const std::vector<uint8_t> pixels = picture->pixels();
        ASSERT_TRUE(picture->grey);
        auto owned = std::make_unique<Texture>();  // outlives the renderer below, which holds its copy
        Texture* copy = owned.get();
        copy->name = std::string("copy of ") + file;
        copy->width = picture->width;
        copy->height = picture->height;
        copy->pixelWidth = picture->pixelWidth;
        copy->pixelHeight = picture->pixelHeight;
        copy->valid = true;
        copy->mutablePixels() = pixels;
        ASSERT_FALSE(copy->grey);
        auto scene = [](Texture* t) {
            Node* root = Node::create();
            const float fit = 48.f / static_cast<float>(t->width);
            Sprite* a = Sprite::createWithTexture(t);
            a->setPosition(20.3f, 30.6f);
            a->setScale(fit);
            Sprite* b = Sprite::createWithTexture(t);
            b->setPosition(40.5f, 24.25f);
            b->setScale(fit * 0.7f);
            b->setRotation(33);
            b->setColor({255, 120, 40});
            b->setOpacity(170);
            root->addChild(a);
            root->addChild(b);
            return root;
        };
        GlFrame gl;
        ASSERT_TRUE(gl.ok()) << gl.why;
        gl.draw(scene(picture));
        const std::vector<uint8_t> fewer = gl.r->readPixels();
        gl.draw(scene(copy));
        EXPECT_EQ(gl.r->readPixels(), fewer);
    }
}

Scene* solidScene(Color4B colour) {
    Scene* s = Scene::create();
    Layer* l = Layer::create();
    Sprite* bg = Sprite::createWithTexture(rendertest::solidTexture(4, 4, colour));
    bg->setPosition(512, 384);
    bg->setScale(256, 192);
    l->addChild(bg);
    s->addChild(l);
    return s;
}

TEST_F(FrameTest, FadeGoesThroughWhiteOldSceneFirstThenTheNewOne) {
    Director* d = Director::getInstance();
    d->runWithScene(solidScene({255, 0, 0, 255}));
    frames(1);
    d->replaceScene(solidScene({0, 0, 255, 255}), Transition::fade(1.0f));
    // (frames to step, expected colour as a function of the progress)
    struct Sample {
        int frames;
    } samples[] = {{1}, {14}, {15}, {15}, {14}, {5}};
    for (const Sample& s : samples) {
        frames(s.frames);
        float p = d->getTransitionProgress();
        bool old = d->isInTransition() && p < 0.5f;
        float white = !d->isInTransition() ? 0 : old ? p * 2 : (1 - p) * 2;
        Color4B base = old ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
        auto mix = [&](uint8_t c) { return static_cast<uint8_t>(std::lround(c * (1 - white) + 255 * white)); };
        Color4B want{mix(base.r), mix(base.g), mix(base.b), 255};
        for (Backend b : {Backend::Software, Backend::Gl}) {
            SCOPED_TRACE(::testing::Message() << rendertest::backendName(b) << " progress " << p);
            rendertest::Picture pic = rendertest::renderFrame(b, 64, 48);
            EXPECT_LE(rendertest::distance(pic.at(32, 24), want), 2);
        }
    }
    EXPECT_FALSE(d->isInTransition());
}

TEST_F(FrameTest, HalfwayThroughTheFadeTheScreenIsWhite) {
    Director* d = Director::getInstance();
    d->runWithScene(solidScene({255, 0, 0, 255}));
    frames(1);
    d->replaceScene(solidScene({0, 0, 255, 255}), Transition::fade(0.5f));
    frames(16);  // 15 frames of progress: 0.25 s of 0.5 s
    ASSERT_NEAR(d->getTransitionProgress(), 0.5f, 0.001f);
    EXPECT_LE(rendertest::distance(rendertest::renderFrame(Backend::Gl, 32, 24).at(16, 12), {255, 255, 255, 255}), 2);
}

// --- the headless runner ------------------------------------------------------

struct Png {
    int width = 0, height = 0;
};
Png pngSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return {};
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return {be(16), be(20)};
}

TEST(HeadlessScreenshot, WritesTheCurrentFrameAtTheWindowSize) {
    std::string dir = testsupport::tempDir();
    std::string a = dir + "/loading.png", b = dir + "/later.png";
    auto r = testsupport::run("wait 0.5\nscreenshot " + a + "\nwait 0.5\nscreenshot " + b + "\n", {"--size", "640x480"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("software"), std::string::npos) << "screenshots go through GL: " << r.err;
    for (const std::string& f : {a, b}) {
        Png p = pngSize(f);
        EXPECT_EQ(p.width, 640) << f;
        EXPECT_EQ(p.height, 480) << f;
    }
    // A real picture of the screen, not an empty frame.
    auto bytes = testsupport::readFile(a);
    std::vector<unsigned char> png(bytes.begin(), bytes.end());
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(TextureCache::decode(png, w, h, px));
    std::set<uint32_t> colours;
    for (size_t i = 0; i < px.size(); i += 4) {
        EXPECT_EQ(px[i + 3], 255) << "the screen is opaque";
        colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
        if (px[i + 3] != 255) break;
    }
    EXPECT_GT(colours.size(), 16u);
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(HeadlessScreenshot, AFailedWriteIsReportedWithItsScriptLine) {
    auto r = testsupport::run("wait 0.1\nscreenshot /nonexistent-dir/shot.png\nstate\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 2: screenshot failed"), std::string::npos) << r.err;
    EXPECT_TRUE(r.has("state", "Main_Level")) << "the script goes on";
}

}  // namespace

TEST_F(FrameTest, ChangesOfOneFrameAreOneAndOldChangesAreKnownCoarselyNeverForgotten) {
    Texture* tex = rendertest::makeTexture(600, 20, [](int, int) { return Color4B{0, 0, 0, 0}; });
    const unsigned first = tex->generation;
    int box[4];
    // A thousand frames of one-texel changes along the row: more than the list holds.
    for (int f = 0; f < 1000; ++f) {
        tex->noteChanged(f % 600, 5, f % 600 + 1, 6);
        if (f == 990) tex->noteChanged(0, 10, 1, 11);  // a second change in the same frame
        TextureCache::endFrame();
    }
    ASSERT_TRUE(tex->changedSince(first, box)) << "the oldest change is still known";
    EXPECT_EQ((std::vector<int>{box[0], box[1], box[2], box[3]}), (std::vector<int>{0, 5, 600, 11}));
    // The last ten frames exactly: 990 .. 999 along the row, and the one beside frame 990.
    ASSERT_TRUE(tex->changedSince(tex->generation - 11, box));
    EXPECT_EQ((std::vector<int>{box[0], box[1], box[2], box[3]}), (std::vector<int>{0, 5, 400, 11}));
    ASSERT_TRUE(tex->changedSince(tex->generation - 9, box));
    EXPECT_EQ((std::vector<int>{box[0], box[1], box[2], box[3]}), (std::vector<int>{391, 5, 400, 6}));
}
