// Particle systems from property-list descriptions: emitting, moving,
// finishing, removing themselves, and what they draw.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Texture.h"
#include "tests/support/Playroom.h"

using namespace engine;

namespace {

// Runs particle descriptions written on the spot from a folder of their own.
class ParticlesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = testsupport::tempDir();
        // The tests attach their systems through scene(), which returns whatever scene is running,
        // so one has to be running before a test body starts.
        Director::getInstance()->runWithScene(Scene::create());
        frames(1);
    }
    void TearDown() override {
        // The asset folder is static state shared by the whole process, so it is put back here for
        // the tests that follow.
        FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
        EngineTest::TearDown();
    }
    // A description with `extra` key/value elements added to a plain upward emitter.
    ParticleSystem* fromDescription(const std::string& name, const std::string& extra) {
        std::ofstream f(dir_ + "/" + name);
        // `extra` goes in unescaped, which is what lets a test pass a fragment that breaks the XML
        // around it.
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" << extra
          << "</dict>\n</plist>\n";
        // Closing flushes the stream. Without it the text could still sit in the buffer when
        // create() reads the file.
        f.close();
        // The switch lasts just for the create() call, so anything loaded afterwards comes from
        // the packaged assets again.
        FileUtils::setAssetDir(dir_);
        ParticleSystem* p = ParticleSystem::create(name);
        FileUtils::setAssetDir(PLAYROOM_ASSET_DIR);
        return p;
    }
    Node* scene() { return Director::getInstance()->getRunningScene(); }
    std::string dir_;
};

// One property-list pair as text: kv("gravityy", -400) gives <key>gravityy</key><real>-400</real>
// and a newline. %g keeps six significant digits, and snprintf cuts whatever does not fit in the
// 128 bytes.
std::string kv(const char* key, double v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "<key>%s</key><real>%g</real>\n", key, v);
    return buf;
}

// Ten particles over a one second life make a rate of 10 per second. Emission stops at 0.5 s and
// the last particle dies at about 1.5 s; the waits in the tests below are chosen around those two
// times.
const std::string kUpward = kv("maxParticles", 10) + kv("duration", 0.5) + kv("particleLifespan", 1) +
                            kv("angle", 90) + kv("speed", 100) + kv("startParticleSize", 8) +
                            kv("finishParticleSize", 2) + kv("startColorAlpha", 1) + kv("finishColorAlpha", 0);

TEST_F(ParticlesTest, EmitsAtMaxOverLifeMovesAlongItsAngleAndFinishes) {
    ParticleSystem* p = fromDescription("up.plist", kUpward);
    ASSERT_TRUE(p->isValid());
    EXPECT_STREQ(p->kindName(), "Particles");
    EXPECT_EQ(p->getTotalParticles(), 10);
    p->setPosition(100, 100);
    scene()->addChild(p);
    wait(0.3);
    // Rate = 10 per second of life: about three by now, all rising straight up.
    EXPECT_GE(p->particles().size(), 2u);
    EXPECT_LE(p->particles().size(), 4u);
    for (const auto& q : p->particles()) {
        // Positions count from the system, not the scene: it stands at (100, 100), yet x stays
        // near 0.
        EXPECT_NEAR(q.pos.x, 0, 1e-3);
        EXPECT_GT(q.pos.y, 0);
        // The oldest particle has risen at most 100 * 0.3 = 30 units; the extra one is slack for
        // frame steps.
        EXPECT_LE(q.pos.y, 31);
    }
    EXPECT_TRUE(p->isActive());
    wait(0.3);
    EXPECT_FALSE(p->isActive()) << "stops emitting after its duration";
    EXPECT_FALSE(p->isFinished()) << "its particles still live";
    // 1.7 s in all, past the 1.5 s at which the last particle dies.
    wait(1.1);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParent(), scene()) << "stays unless asked to remove itself";
}

TEST_F(ParticlesTest, AFinishedSystemRemovesItselfWhenAsked) {
    ParticleSystem* p = fromDescription("up.plist", kUpward);
    p->setAutoRemoveOnFinish(true);
    scene()->addChild(p);
    // Emission is over by now, but particles born close to 0.5 s live on to about 1.5 s, so the
    // system must still be there.
    wait(1.0);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    wait(0.7);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ParticlesTest, GravityRadialModeAndForeverEmitters) {
    ParticleSystem* fall = fromDescription("fall.plist", kUpward + kv("gravityy", -400));
    ParticleSystem* ring = fromDescription(
        "ring.plist", kv("maxParticles", 5) + kv("duration", -1) + kv("particleLifespan", 2) + kv("emitterType", 1) +
                          kv("maxRadius", 50) + kv("minRadius", 0) + kv("rotatePerSecond", 90) + kv("angle", 0));
    scene()->addChild(fall);
    scene()->addChild(ring);
    wait(0.6);
    // Thrown up at 100 and pulled down at 400: the first ones are already falling back.
    float lowest = 1e9f;
    // The minimum is taken because ages differ: after 0.6 s the oldest has a vertical speed near
    // 100 - 400 * 0.6 = -140, while one born at 0.5 s is still rising at about 60.
    for (const auto& q : fall->particles()) lowest = std::min(lowest, q.dir.y);
    EXPECT_LT(lowest, 0);
    // Radius mode: each particle circles the centre and closes in from 50 towards 0.
    ASSERT_FALSE(ring->particles().empty());
    for (const auto& q : ring->particles()) {
        EXPECT_LT(q.pos.length(), 50.5f);
        EXPECT_GT(q.pos.length(), 0);
    }
    // Five lifespans, long enough to settle: 5 / 2 = 2.5 births a second times 2 s of life keeps
    // about five alive, or four between a death and the next birth.
    wait(10);
    EXPECT_TRUE(ring->isActive()) << "a duration of -1 emits for ever";
    EXPECT_GE(ring->particles().size(), 4u) << "kept near its maximum";
    EXPECT_LE(ring->particles().size(), 5u);
}

TEST_F(ParticlesTest, MissingOrBrokenDescriptionsEmitNothingAndSayWhichFile) {
    ParticleSystem* missing = ParticleSystem::create("no_such_effect.plist");
    // The text is no number and its <real> is never closed, so the closing tags added by
    // fromDescription no longer match.
    ParticleSystem* broken = fromDescription("broken.plist", "<key>maxParticles</key><real>nonsense");
    for (ParticleSystem* p : {missing, broken}) {
        EXPECT_FALSE(p->isValid());
        p->setAutoRemoveOnFinish(true);
        scene()->addChild(p);
    }
    wait(0.1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u) << "nothing to wait for: they go at once";
    bool named = false;
    for (auto& l : traceLines) named = named || l.find("no_such_effect.plist") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(ParticlesTest, ThePackagedEffectsLoadAndDrawOneQuadPerLiveParticle) {
    for (const char* file : {"changedone.plist", "Toolcomplite.plist"}) {
        SCOPED_TRACE(file);
        ParticleSystem* p = ParticleSystem::create(file);
        ASSERT_TRUE(p->isValid());
        ASSERT_NE(p->getTexture(), nullptr);
        EXPECT_TRUE(p->getTexture()->valid);
        p->setPosition(512, 384);
        scene()->addChild(p, 100);
        wait(0.2);
        size_t alive = 0;
        // Each true comparison adds one. Particles shrunk to nothing or fully faded are left out,
        // since the draw list must hold no quad for them.
        for (const auto& q : p->particles()) alive += q.size > 0 && q.color.a > 0;
        ASSERT_GT(alive, 0u);
        DrawList list;
        // Collecting with an identity transform needs no backend and leaves the quads in the
        // scene's coordinates, around (512, 384).
        collectNode(p, Affine{}, list);
        EXPECT_EQ(list.quads.size(), alive);
        // Additive sparkles: the description's source-alpha factor becomes one on premultiplied pictures.
        if (std::string(file) == "changedone.plist") {
            EXPECT_EQ(p->getBlendFunc(), (BlendFunc{BlendFactor::One, BlendFactor::One}));
        }
        for (const DrawQuad& q : list.quads) {
            // Corners 0 and 3 are taken as opposite ones, so their mean is the quad's centre.
            Vec2 c = (q.pos[0] + q.pos[3]) * 0.5f;
            EXPECT_LT(c.distance({512, 384}), 2000) << "particles stay near their system";
        }
    }
}

}  // namespace
