// The colouring page's save in process, over a disk stand-in that holds
// every write until the test lets it go: the game keeps making frames and
// painting meanwhile, the host hears of the file only once it is whole, the
// page answers with a picture and a sound, and the same painting saved again
// adds nothing. A disk that refuses the file gets a visible no.
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/Host.h"
#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/DurableFile.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/RenderTarget.h"
#include "engine/Sprite.h"
#include "screens/drawing/Draw_Page.h"
#include "tests/drawing/DrawingTest.h"

using namespace engine;
using Phase = EventDispatcher::TouchPhase;

namespace {

// Runs the page's save inside the test process, with a recording host registered and the disk
// write function replaced by one that can block or fail. A test paints with touches, taps the save
// button and looks at what the page shows, logs and asks of the host. The answer is looked for in
// a fixed order: BackgroundWork::finishAll waits for the write, then one more frame runs, then the
// checks follow. A held disk has to be let go before finishAll, because the writer would otherwise
// wait for good.
class RecordingHost : public playroom::Host {
public:
    // Method names in the order they were asked for, repeats included, so its size is the number
    // of requests to the host.
    std::vector<std::string> calls;
    bool callStaticVoid(const std::string& method) override {
        calls.push_back(method);
        return true;
    }
};

// A disk whose writes wait until they are let go (or fail with ENOSPC).
class HeldDisk {
public:
    // The disk starts open, so painting and set-up go through until hold() is called. The hook
    // captures this, which ties it to the life of this object.
    HeldDisk() {
        setWriteFunctionForTests([this](int fd, const void* data, size_t size) -> ssize_t {
            std::unique_lock<std::mutex> lock(m_);
            // The condition is tested under the lock before sleeping, so a letGo() that comes
            // before the writer gets here is not missed.
            cv_.wait(lock, [&] { return open_; });
            // Read after the wait, so a write already being held when letGo(true) is called fails
            // as well.
            if (full_) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        });
    }
    // The order matters: release the writers, wait for them to finish, and only then take the hook
    // away. A write still pending after that would use a destroyed mutex.
    ~HeldDisk() {
        letGo();
        BackgroundWork::finishAll();
        setWriteFunctionForTests({});
    }
    void hold() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = false;
    }
    // Opens the disk and sets how writes end from now on. A plain letGo() also makes a full disk
    // writable again.
    void letGo(bool full = false) {
        {
            std::lock_guard<std::mutex> lock(m_);
            open_ = true;
            full_ = full;
        }
        // Notified outside the lock's scope, so a woken writer does not at once block on the
        // mutex.
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool open_ = true, full_ = false;
};

class SaveAsync : public drawtest::ColouringPage {
protected:
    RecordingHost host;

    void SetUp() override {
        ColouringPage::SetUp();
        playroom::setHost(&host);
    }
    // The base class tears down while the host is still registered. The pointer is cleared before
    // the host member is destroyed with the fixture.
    void TearDown() override {
        ColouringPage::TearDown();
        playroom::setHost(nullptr);
    }
    void tapAt(float x, float y) {
        touch(Phase::Began, x, y);
        touch(Phase::Ended, x, y);
    }
    void stroke(float x1, float y1, float x2, float y2) {
        touch(Phase::Began, x1, y1);
        touch(Phase::Moved, (x1 + x2) / 2, (y1 + y2) / 2);
        touch(Phase::Moved, x2, y2);
        touch(Phase::Ended, x2, y2);
    }
    void save() { tapAt(60, 170); }
    // Counts trace lines that contain the text; a line that has it twice counts once.
    size_t count(const std::string& needle) const {
        size_t n = 0;
        for (const std::string& l : traceLines) n += l.find(needle) != std::string::npos;
        return n;
    }
    // The answer is recognised as a sprite among the page's direct children at z order 30. An
    // empty string means that none is showing.
    std::string badge() const {
        for (Node* c : page->getChildren())
            if (c->getLocalZOrder() == 30)
                if (auto* s = dynamic_cast<Sprite*>(c)) return s->dumpExtra();
        return "";
    }
};

TEST_F(SaveAsync, FramesAndPaintGoOnWhileTheDiskHoldsTheSave) {
    HeldDisk disk;
    choosePencil(4);
    stroke(300, 300, 400, 300);
    disk.hold();
    save();
    // Taken after the tap and before any further frame, so the two runs of 20 frames below must
    // add exactly 40.
    unsigned long long before = Director::getInstance()->getFrameCount();
    // A copy, since the surface itself changes with the next stroke.
    std::vector<uint8_t> pixelsBefore = surface->pixels();
    frames(20);
    stroke(300, 500, 500, 500);  // the child paints on while the file is written
    frames(20);
    EXPECT_EQ(Director::getInstance()->getFrameCount(), before + 40) << "every frame ran";
    EXPECT_NE(surface->pixels(), pixelsBefore) << "the stroke during the save painted";
    EXPECT_TRUE(host.calls.empty()) << "the host heard of a file not yet whole";
    EXPECT_EQ(badge(), "") << "no answer before the file is written";

    disk.letGo();
    BackgroundWork::finishAll();
    frames(1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"SaveImageToAlbum"});
    EXPECT_EQ(badge(), " image=Saved_Badge.png");
    EXPECT_EQ(count("sound play Save_Done.mp3"), 1u);
    drawtest::Image shot = drawtest::readPng(FileUtils::writableDir() + "/Image_Save.png");
    ASSERT_TRUE(shot.ok());
    // Midpoint of the first stroke, (300, 300) to (400, 300). The next check reads the midpoint of
    // the stroke made during the save, so a file made from the live surface would show paint
    // there.
    EXPECT_LE(drawtest::colourDistance(shot.at(350, 300), {227, 5, 34, 255}), 2) << "the painting as it was at the tap";
    EXPECT_GT(drawtest::colourDistance(shot.at(400, 500), {227, 5, 34, 255}), 40) << "not the later stroke";
    wait(2);
    EXPECT_EQ(badge(), "") << "the answer goes away by itself";
}

TEST_F(SaveAsync, TheSamePaintingSavedAgainAddsNothing) {
    choosePencil(6);
    stroke(300, 300, 400, 320);
    for (int i = 0; i < 6; ++i) {  // six quick taps
        save();
        frames(3);
    }
    BackgroundWork::finishAll();
    frames(1);
    // The first tap writes the file and the other five are answered without one, hence one host
    // call, six sounds and five log lines.
    EXPECT_EQ(host.calls.size(), 1u) << "one file for one painting";
    EXPECT_EQ(count("sound play Save_Done.mp3"), 6u) << "each tap answered";
    EXPECT_EQ(count("log the drawing is saved already"), 5u);
    stroke(500, 500, 600, 520);
    save();
    BackgroundWork::finishAll();
    frames(1);
    EXPECT_EQ(host.calls.size(), 2u) << "a changed painting is a new file";
    // Sharing is never held back.
    tapAt(60, 390);
    tapAt(60, 390);
    BackgroundWork::finishAll();
    frames(1);
    // Two calls from the saves and one for each of the two share taps, although the painting did
    // not change between them.
    EXPECT_EQ(host.calls.size(), 4u);
}

TEST_F(SaveAsync, ARefusedFileIsAVisibleNoAndTheHostIsNotAsked) {
    HeldDisk disk;
    choosePencil(4);
    stroke(300, 300, 400, 300);
    disk.hold();
    save();
    disk.letGo(true);
    BackgroundWork::finishAll();
    frames(1);
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(badge(), " image=Save_Refused.png");
    EXPECT_EQ(count("sound play Save_Refused.mp3"), 1u);
    EXPECT_EQ(count("log Snapshot not written"), 1u);
    // The disk has room again: the same painting is saved this time.
    disk.letGo(false);
    // A failed write must not mark the painting as saved, or this tap would be answered without a
    // file and the host would hear nothing.
    save();
    BackgroundWork::finishAll();
    frames(1);
    EXPECT_EQ(host.calls, std::vector<std::string>{"SaveImageToAlbum"});
}

TEST_F(SaveAsync, GoingToTheBackgroundKeepsThePaintingAtOnce) {
    choosePencil(4);
    stroke(300, 300, 400, 300);
    AppDelegate* app = playroom::nativeMain();
    app->applicationDidEnterBackground();
    BackgroundWork::finishAll();
    // Checked before the app comes back and before the page is torn down, so the file can only
    // come from going to the background.
    EXPECT_TRUE(drawtest::fileExists(FileUtils::writableDir() + "/Painting_2.png")) << "kept while the page still runs";
    app->applicationWillEnterForeground();
}

}  // namespace
