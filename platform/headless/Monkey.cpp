#include "platform/headless/Monkey.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <utility>

#include "app/AppDelegate.h"
#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture.h"

using namespace engine;
using Phase = engine::EventDispatcher::TouchPhase;

namespace playroom::headless {

namespace {

// Word-list lengths of the quiz's four categories (ABC, numbers, shapes,
// colours). A solved word moves Speling_No one past the end for the 0.4 s
// before the next word's screen wraps it, so the global bound is one more
// than the longest list.
constexpr int kQuizListLength[] = {26, 26, 14, 14};
// Not computed from the table: it has to be raised by hand when a list grows beyond it.
constexpr int kLongestQuizList = 26;

// The instrument the instrument chooser opens for each sublevel.
const char* const kInstrumentBySublevel[] = {"Xylophone", "Make_Piano", "Drum_Play", "Flute", "Violin", "Xophone"};

// Pages of each chooser's scroller.
int chooserPages(const std::string& screen) {
    // The counts also bound currentScreen in checkScene(). The 0 at the end means "not a chooser",
    // and callers test for it.
    if (screen == "Level_Screen") return 8;
    if (screen == "Music_Level") return 6;
    if (screen == "Hexa_Level" || screen == "Jigsaw_Screen" || screen == "Magic_Level" || screen == "Color_Level")
        return 10;
    return 0;
}

// Screens that show the picture numbered by sublevel. sceneStarted() demands 1 to 10 of it for
// them.
bool isPictureActivity(const std::string& s) {
    return s == "Puzzle" || s == "hexa_Puzzle" || s == "Draw_Page" || s == "Magic_Draw";
}

bool isGameScreen(const std::string& s) {
    const auto& all = allScreenClasses();
    return std::find(all.begin(), all.end(), s) != all.end();
}

// A fade lasts 0.7 s at most; two seconds of frames in one means it never ends.
constexpr unsigned long long kStuckTransitionFrames = 120;

// All four corners are transformed, because after a rotation or a mirroring scale any of them may
// be the outermost. The result is the upright box around them: a 100 by 100 square turned by 45
// degrees gives about 141 by 141.
Rect worldBox(const Node* n) {
    Affine m = n->getNodeToWorldTransform();
    Size s = n->getContentSize();
    Vec2 c[4] = {m.apply({0, 0}), m.apply({s.width, 0}), m.apply({0, s.height}), m.apply({s.width, s.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

int Monkey::nodeBound(const std::string& screen) {
    // A screen's own content stays below a few hundred nodes (the hexagon
    // board with pieces and borders, the colouring page with twenty pencils,
    // the memory game's sixteen cards and balloons); what a touch adds
    // (floating notes, pulses, bursts) removes itself within seconds. A
    // child tapping ten times a second cannot keep more than a few hundred
    // of those alive, so a count beyond this bound can only be a leak.
    (void)screen;
    return 2000;
}

// The constant keeps this stream from starting in the same state as the game's generator, which is
// given the plain seed. seed_ stays unmixed because the violation report prints it for repeating
// the run.
Monkey::Monkey(uint64_t seed, bool verbose) : seed_(seed), rng_(seed ^ 0x6d6f6e6b6579ull), verbose_(verbose) {}

uint64_t Monkey::next() {
    // splitmix64: the monkey's own stream, so the game's random draws are its own.
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Monkey::uniform(int lo, int hi) {
    // Both ends are included: uniform(1, 3) takes the remainder by 3, which is 0 to 2, and adds 1.
    // hi must not be below lo; at lo - 1 the divisor would be zero.
    return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
}

float Monkey::uniformf(float lo, float hi) {
    // The top 53 bits divided by 2^53 give a double from 0 up to just below 1. Narrowing it to
    // float may round up to 1, so hi itself can come out.
    return lo + (hi - lo) * static_cast<float>(static_cast<double>(next() >> 11) / 9007199254740992.0);
}

// The drawn value stays below 1, so chance(1.0) always holds, which aimed taps rely on, and
// chance(0) never does.
bool Monkey::chance(double p) { return static_cast<double>(next() >> 11) / 9007199254740992.0 < p; }

void Monkey::note(const std::string& line) {
    std::fflush(stdout);
    std::printf("monkey: %s\n", line.c_str());
}

// The first violation is kept and later ones are dropped, as they may be mere consequences. An
// empty string means none so far, so the text passed in must not be empty.
void Monkey::violation(const std::string& what) {
    if (firstViolation_.empty()) firstViolation_ = what;
}

// Called from inside the game's own work, so it only records; run() reports at its next check.
// What is traced during launch and script arrives here as well.
void Monkey::onTrace(double t, const std::string& kind, const std::string& details) {
    if (verbose_) std::printf("%.3f %s %s\n", t, kind.c_str(), details.c_str());
    if (kind == "log" && details.compare(0, 6, "asset ") == 0) violation("broken asset: " + details);
    // The screen's name is the text up to the first space, or all of it when there is none.
    if (kind == "scene") sceneStarted(details.substr(0, details.find(' ')));
}

void Monkey::sceneStarted(const std::string& screen) {
    // Runs while the director replaces the scene, right after the new screen
    // was built: the state it was built from is still in place.
    sceneChanged_ = true;
    firstSeen_.clear();
    // Leaving a chooser other than upwards means its page was opened.
    if (!currentChooser_.empty() && screen != currentChooser_ && screen != backTarget(currentChooser_))
        ++opened_[currentChooser_][chooserPage_];
    currentChooser_.clear();
    if (!isGameScreen(screen)) {
        violation("a scene without a game screen in it (" + screen + ")");
        return;
    }
    if (!isScreenRegistered(screen)) {
        violation("a stand-in runs for " + screen + ": the class is not built in");
        return;
    }
    if (reached_.insert(screen).second) newlyReached_.push_back(screen);
    if (screen == "Spelling_View") {
        if (Computer_Level < 1 || Computer_Level > 4)
            violation(format("the quiz was built for category Computer_Level=%d (1..4)", Computer_Level));
        else if (Speling_No < 1 || Speling_No > kQuizListLength[Computer_Level - 1])
            violation(format("the quiz was built for word Speling_No=%d of a list of %d", Speling_No,
                             kQuizListLength[Computer_Level - 1]));
    } else if (screen == "Computer") {
        if (Computer_Level < 1 || Computer_Level > 4)
            violation(format("the toy computer was built in mode Computer_Level=%d (1..4)", Computer_Level));
    } else if (isPictureActivity(screen)) {
        if (sublevel < 1 || sublevel > 10) violation(format("%s was built for picture sublevel=%d (1..10)", screen.c_str(), sublevel));
    } else {
        for (int i = 0; i < 6; ++i)
            if (screen == kInstrumentBySublevel[i] && sublevel != i + 1) {
                std::string expected = sublevel >= 1 && sublevel <= 6 ? kInstrumentBySublevel[sublevel - 1] : "none";
                violation(format("%s opened with sublevel=%d, which means %s", screen.c_str(), sublevel,
                                 expected.c_str()));
            }
    }
}

// Gives the text of the first broken rule, or an empty string when all hold. These limits have to
// hold after any event, so some are wider than what sceneStarted() asks of a freshly built screen.
std::string Monkey::checkState() const {
    auto range = [](const char* name, int v, int lo, int hi) {
        return v < lo || v > hi ? format("%s=%d outside %d..%d", name, v, lo, hi) : std::string();
    };
    std::string e;
    if (!(e = range("Main_Level", Main_Level, 1, 8)).empty()) return e;
    if (!(e = range("isPlayArea", isPlayArea, 0, 2)).empty()) return e;
    // 5 is accepted here, whereas the quiz and the toy computer must be built with 1 to 4.
    if (!(e = range("Computer_Level", Computer_Level, 1, 5)).empty()) return e;
    if (!(e = range("Speling_No", Speling_No, 1, kLongestQuizList + 1)).empty()) return e;
    if (!(e = range("Memory_Count", Memory_Count, 4, 16)).empty()) return e;
    if (Memory_Count % 2 != 0) return format("Memory_Count=%d is odd", Memory_Count);
    if (!(e = range("sublevel", sublevel, 0, 10)).empty()) return e;
    if (!(e = range("currentScreen", currentScreen, 1, 10)).empty()) return e;
    if (!(e = range("isScrollViewTouch", isScrollViewTouch, 0, 1)).empty()) return e;
    // Main_Level 8 passes the range test above but not together with isPlayArea 1, so the pair
    // needs a test of its own.
    if (isPlayArea == 1 && Main_Level > 7) return format("isPlayArea=1 with Main_Level=%d (1..7)", Main_Level);
    // isIphone5 must still be what it was when run() began, and iphonePos must match it: 167 when
    // it is set, else 0.
    if (isIphone5 != launchIphone5_ || iphonePos != (isIphone5 ? 167 : 0))
        return format("wide-screen flags changed: isIphone5=%d iphonePos=%d", isIphone5 ? 1 : 0, iphonePos);
    return {};
}

// Besides checking, this refreshes what playOne() works from: the targets, the current chooser and
// its page. An empty result means that nothing is wrong.
std::string Monkey::checkScene() {
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    if (!scene) return "no scene runs";
    // Exactly one child is required, which also makes front() below valid.
    if (scene->getChildrenCount() != 1)
        return format("the running scene holds %zu children, not one screen", scene->getChildrenCount());
    const Node* screenNode = scene->getChildren().front();
    std::string screen = screenNode->kindName();
    if (!isGameScreen(screen)) return "the running scene's child is no game screen (" + screen + ")";
    if (!isScreenRegistered(screen)) return "a stand-in runs for " + screen;

    if (d->isInTransition()) {
        // The clock starts when a check first sees a fade, and starts again when the fade leads to
        // another scene, so quick changes one after the other do not add up to a stuck one.
        if (transitionSince_ < 0 || transitionTo_ != scene) {
            transitionSince_ = static_cast<double>(d->getFrameCount());
            transitionTo_ = scene;
        }
        else if (static_cast<double>(d->getFrameCount()) - transitionSince_ > kStuckTransitionFrames)
            return "a fade to " + screen + " does not end";
    } else {
        transitionSince_ = -1;
    }

    if (int pages = chooserPages(screen); pages > 0) {
        if (currentScreen < 1 || currentScreen > pages)
            return format("%s shows page currentScreen=%d of %d", screen.c_str(), currentScreen, pages);
        // Remembered for sceneStarted(), which counts the page as opened once the chooser is left.
        currentChooser_ = screen;
        chooserPage_ = currentScreen;
    }

    // Targets: what a child sees and can aim at (not the backgrounds).
    Size win = d->getWinSize();
    Rect window(0, 0, win.width, win.height);
    targets_.clear();
    int count = 0;
    std::string broken;
    // A std::function, because a plain lambda has no name by which to call itself.
    std::function<void(const Node*, bool)> walk = [&](const Node* n, bool shown) {
        ++count;
        // Visibility is handed down: a visible child of a hidden parent is not shown. Hidden nodes
        // were still counted above, as leaked ones take memory too.
        shown = shown && n->isVisible();
        if (Texture* tex = n->drawTexture()) {
            // Each picture name is decoded once per run, on first sight. Render targets are left
            // out, having no picture file to read back.
            if (tex->valid && !tex->isRenderTarget && picturesChecked_.insert(tex->name).second) {
                // Decoding once per picture proves the file behind a valid header is whole.
                auto bytes = TextureCache::readPicture(*tex);
                // Decoding without an error is not enough: the decoded size must also equal the
                // texel size the texture was created with.
                int w = 0, h = 0;
                std::vector<uint8_t> rgba;
                if (!bytes || !TextureCache::decode(*bytes, w, h, rgba) || w != tex->texelWidth() ||
                    h != tex->texelHeight())
                    broken = tex->name;
            }
        }
        if (shown && n != screenNode) {
            Rect b = worldBox(n);
            float area = b.size.width * b.size.height;
            // Drops specks under 16 units of area and anything from 40 % of the window up. In a
            // 1024 by 768 window that upper limit is about 314,573.
            if (area >= 16 && area < 0.4f * win.width * win.height && b.intersectsRect(window)) {
                // Cut to the window, so that a picture half outside is aimed at where it can be
                // seen.
                float x0 = std::max(b.minX(), 0.f), y0 = std::max(b.minY(), 0.f);
                float x1 = std::min(b.maxX(), win.width), y1 = std::min(b.maxY(), win.height);
                Rect clipped(x0, y0, x1 - x0, y1 - y0);
                // emplace() changes nothing for a node already in the map, so this is the middle
                // of the box when the node was first seen on this screen. Drags use it to bring a
                // moved thing back.
                auto seen = firstSeen_.emplace(n, Vec2(clipped.midX(), clipped.midY())).first->second;
                targets_.push_back({clipped, seen});
            }
        }
        for (const Node* c : n->getChildren()) walk(c, shown);
    };
    walk(screenNode, true);
    // During a fade the old scene's nodes add to the count, and their pictures are checked, but
    // shown is false so none becomes a target.
    if (const Scene* out = d->getOutgoingScene())
        for (const Node* c : out->getChildren()) walk(c, false);
    if (!broken.empty()) return "broken asset: " + broken + " cannot be decoded";
    // operator[] starts a new screen at 0. The maxima are printed at the end of a verbose run.
    int& most = mostNodes_[screen];
    most = std::max(most, count);
    if (count > nodeBound(screen)) return format("%s holds %d nodes (bound %d)", screen.c_str(), count, nodeBound(screen));
    return {};
}

// Gives 0 when there is nothing to head for: no chooser is showing, or the page on view is already
// the best choice.
int Monkey::leastOpenedPage() {
    if (currentChooser_.empty()) return 0;
    std::map<int, long long>& opens = opened_[currentChooser_];
    int pages = chooserPages(currentChooser_), best = 0;
    for (int p = 1; p <= pages; ++p) {
        // Fewest openings win, then the page nearest the current one, then the lower number. With
        // page 1 opened twice, the others never and page 3 showing, best goes 1, 2, 3 and the
        // result is 0: stay.
        if (best == 0 || opens[p] < opens[best] ||
            (opens[p] == opens[best] && std::abs(p - currentScreen) < std::abs(best - currentScreen)))
            best = p;
    }
    return best == currentScreen ? 0 : best;
}

void Monkey::frames(int n) {
    for (int i = 0; i < n; ++i) hooks_->frame();
}

void Monkey::touch(Phase phase, int finger, Vec2 p) { hooks_->touch(phase, finger, p.x, p.y); }

Vec2 Monkey::randomPoint() {
    Size win = Director::getInstance()->getWinSize();
    return {uniformf(0, win.width), uniformf(0, win.height)};
}

Vec2 Monkey::pointIn(const Rect& r) {
    // The middle 80 %: a child aims at the picture, not its transparent rim.
    return {r.minX() + r.size.width * uniformf(0.1f, 0.9f), r.minY() + r.size.height * uniformf(0.1f, 0.9f)};
}

Vec2 Monkey::aimedPoint(double aimed) {
    // Without targets the point is anywhere in the window, and chance() is then not called, so the
    // stream moves on by fewer draws.
    if (!targets_.empty() && chance(aimed)) return pointIn(targets_[static_cast<size_t>(uniform(0, static_cast<int>(targets_.size()) - 1))].box);
    return randomPoint();
}

// Each held finger goes up with a chance of 30 % per event, where it was last put. With all set no
// chance is drawn and every one goes up, so that run() leaves no finger down.
void Monkey::liftHeldFingers(bool all) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (all || chance(0.3)) {
            touch(Phase::Ended, it->first, it->second);
            // erase() gives the next element; the iterator passed to it may not be used
            // afterwards.
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

// Performs one event and returns its description, which run() puts into the verbose trace and the
// violation report.
std::string Monkey::playOne() {
    liftHeldFingers(false);
    // Weights: mostly aimed taps and drags, some swipes for the scrollers,
    // several fingers, keys, the app going away and waits that let the
    // loading screen and the animations run.
    static const int kWeights[] = {30, 6, 14, 9, 6, 8, 4, 3, 1, 1, 10, 1};
    // The weights add up to 93 and pick is 0 to 92. The loop takes off each weight it passes: 40
    // loses 30, then 6, and the 4 left is below 14, so kind 2, a drag, is played.
    int total = 0;
    for (int w : kWeights) total += w;
    int pick = uniform(0, total - 1), kind = 0;
    while (pick >= kWeights[kind]) pick -= kWeights[kind++];
    // A child looking for a picture on a chooser swipes until it shows.
    if (leastOpenedPage() > 0 && chance(0.5)) kind = 3;

    auto at = [](Vec2 p) { return format("%.1f,%.1f", static_cast<double>(p.x), static_cast<double>(p.y)); };
    switch (kind) {
        case 0:
        case 1: {  // tap, aimed or anywhere
            Vec2 p = kind == 0 ? aimedPoint(1.0) : randomPoint();
            touch(Phase::Began, 0, p);
            frames(uniform(1, 3));
            // One tap in five lifts up to 6 units away from where it began, with no move reported
            // in between.
            Vec2 q = chance(0.2) ? Vec2(p.x + uniformf(-6, 6), p.y + uniformf(-6, 6)) : p;
            touch(Phase::Ended, 0, q);
            return "tap " + at(p);
        }
        case 2: {  // drag a thing somewhere: onto another thing, back where it began, or anywhere
            size_t from = targets_.empty() ? 0 : static_cast<size_t>(uniform(0, static_cast<int>(targets_.size()) - 1));
            Vec2 a = targets_.empty() ? randomPoint() : pointIn(targets_[from].box);
            Vec2 b = randomPoint();
            // One draw decides the goal: below 0.40 the middle of a target, which may be the same
            // one, from there to 0.65 the way home, otherwise the random point already in b.
            double r = static_cast<double>(next() % 100) / 100.0;
            if (!targets_.empty() && r < 0.4) {
                const Rect& to = targets_[static_cast<size_t>(uniform(0, static_cast<int>(targets_.size()) - 1))].box;
                b = {to.midX(), to.midY()};
            } else if (!targets_.empty() && r < 0.65) {
                // The finger moves by the distance the thing is from home, not to home itself,
                // because it may hold the thing off its middle. With the middle at 300, home at
                // 500 and the finger at 310, it goes to 510.
                b = a + (targets_[from].home - Vec2(targets_[from].box.midX(), targets_[from].box.midY()));
            }
            int steps = uniform(3, 20);
            touch(Phase::Began, 0, a);
            for (int k = 1; k <= steps; ++k) {
                frames(1);
                float t = static_cast<float>(k) / static_cast<float>(steps);
                touch(Phase::Moved, 0, a + (b - a) * t);
            }
            frames(1);
            touch(Phase::Ended, 0, b);
            return "drag " + at(a) + " to " + at(b);
        }
        case 3: {  // swipes across the middle, as on the choosers' scrollers; a child
                   // keeps swiping the same way for a while, which reaches the far pages
            int n = uniform(1, 4);
            for (int i = 0; i < n; ++i) {
                // The direction is a member and outlasts the event, so one swipe after another
                // tends to go the same way.
                if (chance(0.25)) swipeLeft_ = !swipeLeft_;
                // On a chooser, mostly head for the page opened least so far.
                if (int page = leastOpenedPage(); page > 0 && chance(0.8)) swipeLeft_ = page > currentScreen;
                Vec2 a(uniformf(250, 774), uniformf(250, 550));
                Vec2 b(a.x + uniformf(90, 450) * (swipeLeft_ ? -1.f : 1.f), a.y + uniformf(-30, 30));
                int steps = uniform(2, 12);
                touch(Phase::Began, 0, a);
                for (int k = 1; k <= steps; ++k) {
                    frames(1);
                    touch(Phase::Moved, 0, a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
                }
                touch(Phase::Ended, 0, b);
                frames(uniform(1, 24));
            }
            // The direction named is that of the last swipe; earlier ones of the same event may
            // have gone the other way.
            return format("%d swipes %s", n, swipeLeft_ ? "left" : "right");
        }
        case 4: {  // the same spot, fast, again and again
            Vec2 p = aimedPoint(0.9);
            int n = uniform(2, 6);
            for (int i = 0; i < n; ++i) {
                touch(Phase::Began, 0, p);
                // No frame at all is allowed, so down and up can both arrive before the game has
                // run again.
                frames(uniform(0, 1));
                touch(Phase::Ended, 0, p);
                frames(uniform(0, 2));
            }
            return format("%d quick taps ", n) + at(p);
        }
        case 5: {  // several fingers at once; some stay down into later events
            int n = uniform(2, 4);
            std::vector<std::pair<int, Vec2>> fingers;
            // Fingers still held are passed over, as they are already down. Each free one joins
            // with 70 %, so there may be fewer than n, or none. Finger 0 is left to the gestures
            // with one finger.
            for (int f = 1; f <= 6 && static_cast<int>(fingers.size()) < n; ++f)
                if (!held_.count(f) && chance(0.7)) fingers.emplace_back(f, aimedPoint(0.85));
            for (auto& [f, p] : fingers) {
                touch(Phase::Began, f, p);
                if (chance(0.5)) frames(1);
            }
            int moves = uniform(0, 8);
            for (int m = 0; m < moves; ++m) {
                frames(1);
                for (auto& [f, p] : fingers) {
                    // p refers to the entry in the list, so the moves add up and the finger is
                    // later lifted, or held, where it last was. Nothing keeps it inside the
                    // window.
                    p = p + Vec2(uniformf(-40, 40), uniformf(-40, 40));
                    touch(Phase::Moved, f, p);
                }
            }
            std::string d = format("%zu fingers", fingers.size());
            for (auto& [f, p] : fingers) {
                if (chance(0.15)) {
                    // The finger stays down into later events; liftHeldFingers() ends it at this
                    // point.
                    held_[f] = p;
                    continue;
                }
                if (chance(0.5)) frames(1);
                touch(Phase::Ended, f, p);
            }
            return d;
        }
        case 6: {  // press and hold, wandering a little
            Vec2 p = aimedPoint(0.9);
            touch(Phase::Began, 0, p);
            // From a third of a second to one and a half.
            int n = uniform(20, 90);
            for (int i = 0; i < n; ++i) {
                frames(1);
                if (chance(0.2)) {
                    p = p + Vec2(uniformf(-8, 8), uniformf(-8, 8));
                    touch(Phase::Moved, 0, p);
                }
            }
            touch(Phase::Ended, 0, p);
            return "hold " + at(p);
        }
        case 7:
        case 8: {
            KeyCode k = kind == 7 ? KeyCode::Back : KeyCode::Other;
            EventDispatcher::get().dispatchKey(k, true);
            if (chance(0.3)) frames(1);
            EventDispatcher::get().dispatchKey(k, false);
            return kind == 7 ? "key back" : "key other";
        }
        case 9: {  // the app goes to the background and comes back
            hooks_->app->applicationDidEnterBackground();
            // Frames go on while the app counts as being in the background, for up to two seconds.
            frames(uniform(0, 120));
            hooks_->app->applicationWillEnterForeground();
            return "background, foreground";
        }
        case 10: {
            // Three waits in ten last about 1.7 to 3 seconds, long enough for a fade to end; the
            // others 0.1 to 1 second.
            int n = chance(0.3) ? uniform(100, 180) : uniform(6, 60);
            frames(n);
            return format("wait %.2f", n / 60.0);
        }
        default: {  // moves and lifts of fingers that are not down
            Vec2 p = randomPoint();
            // Other gestures use fingers 0 to 6, so 7 to 9 have never been put down.
            int f = uniform(7, 9);
            touch(chance(0.5) ? Phase::Moved : Phase::Ended, f, p);
            return "stray finger " + at(p);
        }
    }
}

// Returns the process's exit status, 0 or 1. Only the address of hooks is kept, so the caller's
// object has to live until this returns.
int Monkey::run(long long events, const Hooks& hooks) {
    hooks_ = &hooks;
    launchIphone5_ = isIphone5;
    auto flushReached = [&] {
        for (const std::string& s : newlyReached_) note(format("event %lld reached %s", event_, s.c_str()));
        newlyReached_.clear();
    };
    auto closing = [&](long long done) {
        if (verbose_) {
            std::string most;
            for (auto& [screen, n] : mostNodes_) most += format(" %s=%d", screen.c_str(), n);
            note("most nodes at once:" + most);
        }
        // The count is 0 or 1, because the run stops at the first violation.
        note(format("%lld events, %zu screens reached, %d violations", done, reached_.size(),
                    firstViolation_.empty() ? 0 : 1));
        return firstViolation_.empty() ? 0 : 1;
    };
    std::string last = "launch";
    // Event 0 plays nothing and only checks what launch and script left behind. It also gives the
    // first gesture its targets. With three events there are three gestures and four checks.
    for (event_ = 0; event_ <= events; ++event_) {
        if (event_ > 0) {
            last = playOne();
            if (verbose_) trace("monkey", format("%lld ", event_) + last);
            frames(uniform(1, 8));
        }
        // A violation that came through the trace during the event stands, and the checks are
        // skipped.
        if (firstViolation_.empty()) {
            std::string e = checkState();
            if (e.empty()) e = checkScene();
            if (!e.empty()) violation(e);
        }
        // Ahead of the violation note, so that a screen reached in this very event is announced
        // first.
        flushReached();
        if (!firstViolation_.empty()) {
            Scene* s = Director::getInstance()->getRunningScene();
            note(format("violation at event %lld of seed %llu (%s, on %s): %s", event_,
                        static_cast<unsigned long long>(seed_), last.c_str(),
                        s ? s->screenName().c_str() : "no scene", firstViolation_.c_str()));
            liftHeldFingers(true);
            return closing(event_);
        }
    }
    liftHeldFingers(true);
    frames(1);
    return closing(events);
}

}  // namespace playroom::headless
