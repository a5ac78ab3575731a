#include "screens/drawing/Draw_Page.h"

#include <map>

#include "app/HostHelper.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/BackgroundWork.h"
#include "engine/Director.h"
#include "engine/DurableFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "engine/ScrollView.h"
#include "screens/drawing/PaintingStore.h"
#include "screens/drawing/Stroke.h"

using namespace engine;

namespace playroom {

using drawing::PaintingStore;

PLAYROOM_REGISTER_SCREEN(Draw_Page)

namespace {
// Pencil n carries tag 100 + n, so the twenty pencils use 101 to 120 and Select gets n back by
// subtracting the base.
constexpr int kPencilTagBase = 100;
constexpr int kPencilColourTag = 500;
constexpr int kPencilListTag = 1001;
constexpr const char* kSnapshotFile = "Image_Save.png";
constexpr int kBadgeZ = 30;  // above the pencil list

// What was last saved to the album from each picture: the same painting
// saved again adds no new file. Set when a save starts, so quick taps count once.
std::map<int, uint64_t>& savedPrints() {
    static std::map<int, uint64_t> m;
    return m;
}

// The values double as the number in "Side_Btn_%d.png" and as the button's place from the top, so
// reordering them also needs the images renumbered.
enum SideButton { kHome = 1, kClear, kShare, kEraser, kSave };
}  // namespace

const std::vector<Color3B>& Draw_Page::pencilColours() {
    static const std::vector<Color3B> table = {
        {186, 0, 120},   {22, 45, 153},  {252, 8, 157},  {227, 5, 34},    {34, 156, 48},
        {69, 80, 179},   {253, 151, 27}, {157, 30, 173}, {253, 236, 76},  {120, 225, 3},
        {255, 35, 12},   {219, 15, 255}, {20, 167, 255}, {68, 68, 68},    {250, 250, 250},
        {254, 216, 9},   {0, 94, 232},   {248, 143, 2},  {242, 254, 207}, {7, 132, 110},
    };
    return table;
}

bool Draw_Page::initContent() {
    Size win = Director::getInstance()->getWinSize();
    Vec2 centre{win.width / 2, win.height / 2};
    colours = pencilColours();

    // Tablet, surface and picture share z 0, so the order in which they are added puts the paint
    // over the tablet and under the lines.
    tablet = addSprite("tablate_Main.png", centre, fitX(), fitY(), 0);
    // The painting surface has the tablet's own size and centre, so a point
    // in the tablet's space is a point on the surface.
    Size ts = tablet->getContentSize();
    surface = RenderTarget::create(static_cast<int>(ts.width), static_cast<int>(ts.height));
    surface->setPosition(centre);
    addChild(surface, 0);
    // The painting left here last time comes back.
    std::vector<uint8_t> kept = PaintingStore::load(sublevel, surface->getPixelWidth(), surface->getPixelHeight());
    // Restored pixels leave `kept` true: a visit without a stroke writes nothing on the way out.
    if (!kept.empty()) surface->setPixels(kept);
    picture = addSprite(format("Coloring_Images_%d.png", sublevel), centre, fitX(), fitY(), 0);
    background = addSprite("Color_Background.png", centre, fitX(), fitY(), 0);
    pencilPanel = addSprite("Penchil_Pennel.png", {964.26f, 389.99f}, fitX(), fitY(), 0);
    addPencilList();
    // The buttons stand 110 apart from the top down: k = 1 at y 610, k = 5 at y 170.
    for (int k = 1; k <= 5; ++k)
        sideButtons[k - 1] = addSprite(format("Side_Btn_%d.png", k), {60, 610.f - 110.f * static_cast<float>(k - 1)}, 1, 1, 0);
    return true;
}

void Draw_Page::addPencilList() {
    pencilList = ScrollView::create();
    pencilList->setContentSize({150, 550});
    pencilList->setDirection(ScrollView::Direction::Vertical);
    pencilList->setClippingEnabled(true);
    pencilList->setSwallowTouches(false);
    // The height has to hold the whole column: pencil 1 sits at y 1400 and pencil 20 at 1400 - 65
    // * 19 = 165. More pencils need a taller container and a higher start.
    pencilList->setInnerContainerSize({130, 1440});
    pencilList->setPosition(935, 120);
    pencilList->setTag(kPencilListTag);
    addChild(pencilList, 20);

    for (size_t i = 0; i < colours.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        Button* pencil = Button::create("Velmira_Penchil_Top.png", "Velmira_Penchil_Top.png");
        pencil->setPressedActionEnabled(false);
        pencil->setEnabled(true);
        pencil->setTag(kPencilTagBase + n);
        Size ps = pencil->getContentSize();
        pencil->setPosition(ps.width / 2, 1400.f - 65.f * static_cast<float>(n - 1));
        pencil->addTouchEventListener([this](Ref* sender, Button::TouchEventType type) { Select(sender, type); });
        pencilList->addChild(pencil, 10);

        Sprite* body = Sprite::create("Velmira_Penchil_Color.png");
        body->setPosition(ps.width / 2, ps.height / 2);
        body->setColor(colours[i]);
        // The tinted body goes behind the button's own image, and its tag lets Select find it to
        // fade both together.
        pencil->addChild(body, -1, kPencilColourTag);
        pencils.push_back(pencil);
    }
}

void Draw_Page::applyWideScreen() {
    // Panel and list are separate nodes, so both are moved right by about the same amount (92 and
    // 90) to keep the pencils on their panel.
    pencilPanel->setPosition(1056.26f, 389.99f);
    pencilList->setPosition(1025, 120);
    squeeze(0.85f, 1.1f);
}

void Draw_Page::Select(Ref* sender, Button::TouchEventType type) {
    if (type != Button::TouchEventType::ENDED) return;
    auto* pencil = static_cast<Button*>(sender);
    eraser = false;
    Audio::playEffect(kClickSound);
    colourNo = pencil->getTag() - kPencilTagBase;
    pencil->runAction(Sequence::create(FadeTo::create(0.2f, 150), FadeTo::create(0.2f, 255)));
    if (Node* body = pencil->getChildByTag(kPencilColourTag))
        body->runAction(Sequence::create(FadeTo::create(0.2f, 150), FadeTo::create(0.2f, 210)));
}

bool Draw_Page::touchBegan(Touch*) {
    // Nothing is drawn on the down, so a tap leaves no mark.
    return true;
}

void Draw_Page::touchMoved(Touch* touch) {
    log("ColorNo %d", colourNo);
    // Zero means that no pencil is chosen. paint indexes colours with colourNo - 1, so it must not
    // run then, not even for the eraser.
    if (colourNo == 0) return;
    paint(touch);
}

void Draw_Page::paint(Touch* touch) {
    Vec2 current = tablet->convertToNodeSpace(touch->getLocation());
    Vec2 previous = tablet->convertToNodeSpace(touch->getPreviousLocation());
    Color3B colour = colours[static_cast<size_t>(colourNo - 1)];
    surface->begin();
    for (Vec2 at : drawing::dabPoints(current, previous, drawing::StrokeEnd::Inclusive)) {
        Sprite* dab = Sprite::create("Brush_2.png");
        dab->setPosition(at);
        dab->setColor(colour);
        if (eraser) dab->setBlendFunc(BlendFunc::erase());
        surface->draw(dab);
    }
    surface->end();
    kept = false;
}

void Draw_Page::touchEnded(Touch*) {
    logPoint(touchPoint);
    for (int k = 1; k <= 5; ++k)
        if (isTouchOn(sideButtons[k - 1])) pressSideButton(k);
}

void Draw_Page::pressSideButton(int k) {
    Sprite* button = sideButtons[k - 1];
    Audio::playEffect(kClickSound);
    button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.f)));
    switch (k) {
        case kEraser: eraser = true; break;
        case kClear:
            eraser = false;
            colourNo = 0;
            surface->clear(0, 0, 0, 0);
            // A cleared page stays blank next time.
            PaintingStore::forget(sublevel);
            kept = true;
            break;
        case kShare: writeSnapshot([] { HostHelper::shareImage(); }, false); break;
        case kSave: saveToAlbum(); break;
        case kHome: goHome(); break;
    }
}

// Covers the paint surface alone, so the badge, the pencil list or a button's pulse cannot make an
// unchanged painting look new. The product wraps at 64 bits, as the hash expects.
uint64_t Draw_Page::paintingPrint() const {
    // FNV-1a over the painting's pixels.
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : surface->pixels()) h = (h ^ b) * 1099511628211ull;
    return h;
}

void Draw_Page::saveToAlbum() {
    uint64_t print = paintingPrint();
    auto it = savedPrints().find(sublevel);
    // The prints outlive the page object, so an unchanged painting is recognised even after
    // leaving and coming back during the same run. The child still gets the tick.
    if (it != savedPrints().end() && it->second == print) {
        log("the drawing is saved already");
        showSaveResult(true);
        return;
    }
    savedPrints()[sublevel] = print;
    writeSnapshot([] { HostHelper::saveImageToCameraRoll(); }, true);
}

void Draw_Page::writeSnapshot(std::function<void()> thenAskHost, bool showSaved) {
    Size win = Director::getInstance()->getWinSize();
    // The saved picture has the screen's design size on any window.
    int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    RenderTarget* shot = RenderTarget::create(w, h, 1);
    shot->setPosition(win.width / 2, win.height / 2);
    shot->begin();
    // The pencils are for the child's hand, not for the picture; a button
    // caught in its press pulse and the last answer are not the picture either.
    pencilList->setVisible(false);
    if (saveBadge) saveBadge->setVisible(false);
    // The current scales are remembered and put back after the draw, so a pulse that is under way
    // does not jump on screen.
    Vec2 scales[5];
    for (int k = 0; k < 5; ++k) {
        scales[k] = {sideButtons[k]->getScaleX(), sideButtons[k]->getScaleY()};
        sideButtons[k]->setScale(1, 1);
    }
    shot->draw(this);
    for (int k = 0; k < 5; ++k) sideButtons[k]->setScale(scales[k].x, scales[k].y);
    if (saveBadge) saveBadge->setVisible(true);
    pencilList->setVisible(true);
    shot->end();

    // Encoding and writing wait on the disk: the worker does them, the page
    // paints on, and the host hears of the file once it is whole.
    std::string path = FileUtils::writableDir() + "/" + kSnapshotFile;
    // The page may be left while the worker is busy. This reference keeps `this` valid until the
    // completion releases it, so each path through the completion must reach release().
    retain();
    // The pixels are captured by value: later strokes on the page cannot change the picture being
    // encoded.
    BackgroundWork::post([this, px = shot->pixels(), w, h, path, thenAskHost = std::move(thenAskHost),
                          showSaved]() -> BackgroundWork::Completion {
        std::string error;
        std::vector<uint8_t> png = encodePng(px.data(), w, h);
        // An empty encoding counts as a failure and skips the write, so an earlier snapshot file
        // is not replaced by nothing.
        bool ok = !png.empty() && writeFileReplacing(path, png.data(), png.size(), error);
        return [this, ok, error, thenAskHost, showSaved] {
            // This comes before release(), which may drop the last reference to the page.
            finishSnapshot(ok, error, thenAskHost, showSaved);
            release();
        };
    });
}

void Draw_Page::finishSnapshot(bool ok, const std::string& error, const std::function<void()>& thenAskHost,
                               bool showSaved) {
    if (!ok) {
        log("Snapshot not written: cannot write %s in %s; the host is not asked (%s)", kSnapshotFile,
            FileUtils::writableDir().c_str(), error.c_str());
        // saveToAlbum recorded the print before the write. Taking it out lets the next tap try
        // again instead of being answered as already saved.
        if (showSaved) savedPrints().erase(sublevel);
        // A page that has been left gets no badge or sound.
        if (isRunning()) showSaveResult(false);
        return;
    }
    // Asked even when the child has left the page meanwhile: the drawing was meant to be saved.
    thenAskHost();
    if (showSaved && isRunning()) showSaveResult(true);
}

void Draw_Page::showSaveResult(bool saved) {
    // A badge still on show is replaced, so quick taps do not stack them.
    if (saveBadge) saveBadge->removeFromParent();
    Size win = Director::getInstance()->getWinSize();
    // Starts at scale 0, and the first action pops it up to full size. The whole answer lasts 0.25
    // + 0.8 + 0.3 = 1.35 seconds.
    saveBadge = addSprite(saved ? "Saved_Badge.png" : "Save_Refused.png", {win.width / 2, win.height / 2}, 0, 0,
                          kBadgeZ);
    Sprite* badge = saveBadge;
    saveBadge->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.25f, 1.f)), DelayTime::create(0.8f),
                                          FadeTo::create(0.3f, 0), CallFunc::create([this, badge] {
                                              // Runs before RemoveSelf, so that writeSnapshot and
                                              // the next showSaveResult do not find a pointer to a
                                              // removed badge. The comparison keeps an old badge's
                                              // callback from clearing a newer one.
                                              if (saveBadge == badge) saveBadge = nullptr;
                                          }),
                                          RemoveSelf::create()));
    Audio::playEffect(saved ? "Save_Done.mp3" : "Save_Refused.mp3");
}

void Draw_Page::keepPainting() {
    if (kept) return;
    // Set before the store is called; if the app goes away and the page then exits without new
    // paint, the second call returns at once.
    kept = true;
    PaintingStore::keep(sublevel, surface->pixels(), surface->getPixelWidth(), surface->getPixelHeight());
}

void Draw_Page::onExit() {
    // The surface is read while the page is still whole, before the base class does its own exit
    // work.
    keepPainting();
    Screen::onExit();
}

void Draw_Page::appGoesAway() { keepPainting(); }

}  // namespace playroom
