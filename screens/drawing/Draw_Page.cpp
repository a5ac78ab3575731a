#include "screens/drawing/Draw_Page.h"

#include "app/HostHelper.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "engine/ScrollView.h"
#include "screens/drawing/Stroke.h"

using namespace engine;
using playroom::fitX;
using playroom::fitY;

PLAYROOM_REGISTER_SCREEN(Draw_Page)

namespace {
constexpr int kPencilTagBase = 100;
constexpr int kPencilColourTag = 500;
constexpr int kPencilListTag = 1001;
constexpr const char* kSnapshotFile = "Image_Save.png";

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

    tablet = addSprite("tablate_Main.png", centre, fitX(), fitY(), 0);
    // The painting surface has the tablet's own size and centre, so a point
    // in the tablet's space is a point on the surface.
    Size ts = tablet->getContentSize();
    surface = RenderTarget::create(static_cast<int>(ts.width), static_cast<int>(ts.height));
    surface->setPosition(centre);
    addChild(surface, 0);
    picture = addSprite(format("Coloring_Images_%d.png", sublevel), centre, fitX(), fitY(), 0);
    background = addSprite("Color_Background.png", centre, fitX(), fitY(), 0);
    pencilPanel = addSprite("Penchil_Pennel.png", {964.26f, 389.99f}, fitX(), fitY(), 0);
    addPencilList();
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
        pencil->addChild(body, -1, kPencilColourTag);
        pencils.push_back(pencil);
    }
}

void Draw_Page::applyWideScreen() {
    pencilPanel->setPosition(1056.26f, 389.99f);
    pencilList->setPosition(1025, 120);
    squeeze(0.85f, 1.1f);
}

void Draw_Page::Select(Ref* sender, Button::TouchEventType type) {
    if (type != Button::TouchEventType::ENDED) return;
    auto* pencil = static_cast<Button*>(sender);
    eraser = false;
    Audio::playEffect(playroom::kClickSound);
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
    if (colourNo == 0) return;
    paint(touch);
}

void Draw_Page::paint(Touch* touch) {
    Vec2 current = tablet->convertToNodeSpace(touch->getLocation());
    Vec2 previous = tablet->convertToNodeSpace(touch->getPreviousLocation());
    Color3B colour = colours[static_cast<size_t>(colourNo - 1)];
    surface->begin();
    for (Vec2 at : playroom::drawing::dabPoints(current, previous, playroom::drawing::StrokeEnd::Inclusive)) {
        Sprite* dab = Sprite::create("Brush_2.png");
        dab->setPosition(at);
        dab->setColor(colour);
        if (eraser) dab->setBlendFunc(BlendFunc::erase());
        surface->draw(dab);
    }
    surface->end();
}

void Draw_Page::touchEnded(Touch*) {
    logPoint(touchPoint);
    for (int k = 1; k <= 5; ++k)
        if (sideButtons[k - 1]->getBoundingBox().containsPoint(touchPoint)) pressSideButton(k);
}

void Draw_Page::pressSideButton(int k) {
    Sprite* button = sideButtons[k - 1];
    Audio::playEffect(playroom::kClickSound);
    button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.f)));
    switch (k) {
        case kEraser: eraser = true; break;
        case kClear:
            eraser = false;
            colourNo = 0;
            surface->clear(0, 0, 0, 0);
            break;
        case kShare:
            if (writeSnapshot()) HostHelper::shareImage();
            break;
        case kSave:
            if (writeSnapshot()) HostHelper::saveImageToCameraRoll();
            break;
        case kHome: playroom::goToScreen("Color_Level", 0.7f); break;
    }
}

bool Draw_Page::writeSnapshot() {
    Size win = Director::getInstance()->getWinSize();
    // The saved picture has the screen's design size on any window.
    RenderTarget* shot = RenderTarget::create(static_cast<int>(win.width), static_cast<int>(win.height), 1);
    shot->setPosition(win.width / 2, win.height / 2);
    shot->begin();
    // The pencils are for the child's hand, not for the picture.
    pencilList->setVisible(false);
    shot->draw(this);
    pencilList->setVisible(true);
    shot->end();

    // The target writes a temporary file beside the snapshot and renames it
    // over the old one, so the host never reads a half-written picture.
    if (!shot->saveToFile(kSnapshotFile)) {
        log("Snapshot not written: cannot write %s in %s; the host is not asked", kSnapshotFile,
            FileUtils::writableDir().c_str());
        return false;
    }
    return true;
}

void Draw_Page::keyReleased(KeyCode key) {
    if (key == KeyCode::Back) leaveByBackKey("Color_Level");
}
