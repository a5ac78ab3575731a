// The button widget and the vertical scroll view, in process: which touch
// events a button reports, how the view drags, glides, clips and hands the
// touch on.
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/ScrollView.h"
#include "tests/support/Playroom.h"

using namespace engine;
using Type = Button::TouchEventType;

namespace {

class WidgetTest : public EngineTest {
protected:
    Scene* scene = nullptr;
    std::vector<std::pair<Ref*, Type>> events;

    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // A plain button of a given size (no picture needed for touches).
    Button* button(Node* parent, Vec2 pos, Size size = {80, 50}) {
        Button* b = Button::create("");
        b->setContentSize(size);
        b->setPosition(pos);
        b->addTouchEventListener([this](Ref* s, Type t) { events.emplace_back(s, t); });
        parent->addChild(b);
        return b;
    }
    std::string kinds() const {
        std::string s;
        for (auto& e : events)
            s += e.second == Type::BEGAN ? "B" : e.second == Type::MOVED ? "M" : e.second == Type::ENDED ? "E" : "C";
        return s;
    }
    // World design coordinates (origin bottom left) into the dispatcher's view coordinates.
    static Vec2 view(float x, float y) { return {x, 768 - y}; }
    void down(float x, float y, int id = 0) { EventDispatcher::get().dispatchTouch(EventDispatcher::TouchPhase::Began, id, view(x, y)); }
    void move(float x, float y, int id = 0) { EventDispatcher::get().dispatchTouch(EventDispatcher::TouchPhase::Moved, id, view(x, y)); }
    void up(float x, float y, int id = 0) { EventDispatcher::get().dispatchTouch(EventDispatcher::TouchPhase::Ended, id, view(x, y)); }
    void cancel(float x, float y, int id = 0) { EventDispatcher::get().dispatchTouch(EventDispatcher::TouchPhase::Cancelled, id, view(x, y)); }
    // A listener behind everything that records whether it heard a down.
    bool* listenBehind() {
        auto* flag = new bool(false);
        owned.emplace_back(flag);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [flag](Touch*, Event*) { *flag = true; return true; };
        Node* back = Node::create();
        scene->addChild(back, -50);
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, back);
        return flag;
    }
    std::vector<std::unique_ptr<bool>> owned;

    // A 150 x 550 vertical view at (935, 120) with a 130 x 1440 inner area,
    // like the colouring page's pencil list.
    ScrollView* pencilList() {
        ScrollView* sv = ScrollView::create();
        sv->setContentSize({150, 550});
        sv->setDirection(ScrollView::Direction::Vertical);
        sv->setClippingEnabled(true);
        sv->setInnerContainerSize({130, 1440});
        sv->setPosition(935, 120);
        scene->addChild(sv, 20);
        return sv;
    }
};

TEST_F(WidgetTest, ButtonReportsEachPhaseWithItselfAsSender) {
    Button* b = button(scene, {200, 200});
    down(200, 200);
    move(205, 203);
    up(205, 203);
    EXPECT_EQ(kinds(), "BME");
    for (auto& e : events) EXPECT_EQ(e.first, b);
}

TEST_F(WidgetTest, ButtonEndsCancelledWhenLiftedElsewhereOrCancelledBySystem) {
    struct Case {
        const char* name;
        bool systemCancel;
        float upX;
        const char* expected;
    } cases[] = {
        {"lifted outside", false, 400, "BMC"},
        {"dragged out and back in", false, 200, "BMME"},
        {"system cancel over it", true, 200, "BMC"},
    };
    for (const Case& c : cases) {
        events.clear();
        Button* b = button(scene, {200, 200});
        down(200, 200);
        move(400, 200);
        if (std::string(c.name) == "dragged out and back in") move(200, 200);
        EXPECT_FALSE(b->isHighlighted() && c.upX == 400) << c.name;
        if (c.systemCancel)
            cancel(c.upX, 200);
        else
            up(c.upX, 200);
        EXPECT_EQ(kinds(), c.expected) << c.name;
        EXPECT_FALSE(b->isHighlighted()) << c.name;
        b->removeFromParent();
        frames(1);
    }
}

TEST_F(WidgetTest, ButtonClaimsOnlyWhenEnabledVisibleAndHit) {
    bool* behind = listenBehind();
    Node* holder = Node::create();
    scene->addChild(holder);
    Button* b = button(holder, {200, 200});

    down(300, 300);  // miss
    up(300, 300);
    EXPECT_TRUE(*behind);
    EXPECT_EQ(kinds(), "");

    *behind = false;
    b->setEnabled(false);
    down(200, 200);
    up(200, 200);
    EXPECT_TRUE(*behind) << "a disabled button lets the touch through";
    EXPECT_EQ(kinds(), "");

    *behind = false;
    b->setEnabled(true);
    holder->setVisible(false);
    down(200, 200);
    up(200, 200);
    EXPECT_TRUE(*behind) << "a button under a hidden parent is not touchable";

    *behind = false;
    holder->setVisible(true);
    down(200, 200);
    up(200, 200);
    EXPECT_FALSE(*behind) << "a claimed touch is swallowed";
    EXPECT_EQ(kinds(), "BE");

    *behind = false;
    events.clear();
    b->setSwallowTouches(false);
    down(200, 200);
    up(200, 200);
    EXPECT_TRUE(*behind);
    EXPECT_EQ(kinds(), "BE");
}

TEST_F(WidgetTest, PressZoomGrowsAndComesBack) {
    Button* b = button(scene, {200, 200});
    b->setScale(2.f);
    b->setPressedActionEnabled(true);
    down(200, 200);
    wait(0.1);
    EXPECT_FLOAT_EQ(b->getScaleX(), 2.2f);
    up(200, 200);
    wait(0.1);
    EXPECT_FLOAT_EQ(b->getScaleX(), 2.f);

    b->setPressedActionEnabled(false);
    down(200, 200);
    wait(0.1);
    EXPECT_FLOAT_EQ(b->getScaleX(), 2.f) << "no zoom when it is off";
    up(200, 200);
}

TEST_F(WidgetTest, ScrollViewPutsChildrenInTheInnerAreaTopFirst) {
    ScrollView* sv = pencilList();
    Button* b = button(sv, {44, 1400});
    EXPECT_EQ(b->getParent(), sv->getInnerContainer());
    EXPECT_EQ(sv->getChildrenCount(), 1u);
    EXPECT_STREQ(sv->kindName(), "ScrollView");
    EXPECT_STREQ(b->kindName(), "Button");
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 550 - 1440) << "the top of the inner area shows first";
    Vec2 world = b->convertToWorldSpace({40, 25});
    EXPECT_FLOAT_EQ(world.x, 935 + 44);
    EXPECT_FLOAT_EQ(world.y, 120 + 1400 - 890);

    // An inner area smaller than the view is grown to it: nothing to scroll.
    sv->setInnerContainerSize({10, 10});
    EXPECT_FLOAT_EQ(sv->getInnerContainerSize().height, 550);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0);
}

TEST_F(WidgetTest, DragScrollsWithinTheRangeAfterTheThreshold) {
    ScrollView* sv = pencilList();
    float top = 550 - 1440;
    down(1000, 300);
    move(1000, 306);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top) << "a small jitter does not scroll";
    EXPECT_FALSE(sv->isDragging());
    move(1000, 320);  // past the threshold: follows from here
    EXPECT_TRUE(sv->isDragging());
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top);
    move(1000, 420);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top + 100);
    move(1000, 400);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top + 80);
    move(1100, 380);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, 0) << "vertical only";
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top + 60);
    move(1000, -700);  // far down: stops at the top end
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top);
    move(1000, 5000);  // far up: stops at the bottom end
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0);
    wait(0.5);
    up(1000, 5000);
    EXPECT_FALSE(sv->isDragging());
}

TEST_F(WidgetTest, FlickGlidesSlowingDownAndAHeldFingerDoesNot) {
    ScrollView* sv = pencilList();
    float top = 550 - 1440;
    down(1000, 200);
    for (int i = 1; i <= 6; ++i) {
        frames(1);
        move(1000, 200 + 20.f * i);
    }
    float atRelease = sv->getInnerContainerPosition().y;
    EXPECT_FLOAT_EQ(atRelease, top + 100);
    up(1000, 320);
    EXPECT_TRUE(sv->isAutoScrolling());
    frames(6);
    float after6 = sv->getInnerContainerPosition().y;
    frames(6);
    float after12 = sv->getInnerContainerPosition().y;
    EXPECT_GT(after6, atRelease) << "keeps moving the same way";
    EXPECT_GT(after12 - after6, 0);
    EXPECT_LT(after12 - after6, after6 - atRelease) << "slows down";
    wait(4);
    EXPECT_FALSE(sv->isAutoScrolling()) << "comes to rest";
    float rest = sv->getInnerContainerPosition().y;
    EXPECT_LE(rest, 0);
    wait(1);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, rest);

    // A new finger stops a glide at once.
    down(1000, 200);
    for (int i = 1; i <= 6; ++i) {
        frames(1);
        move(1000, 200 - 20.f * i);
    }
    up(1000, 80);
    frames(3);
    EXPECT_TRUE(sv->isAutoScrolling());
    down(1000, 300);
    EXPECT_FALSE(sv->isAutoScrolling());
    float held = sv->getInnerContainerPosition().y;
    frames(5);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, held);
    up(1000, 300);

    // Dragged, then held still before lifting: no glide.
    down(1000, 200);
    for (int i = 1; i <= 4; ++i) {
        frames(1);
        move(1000, 200 + 20.f * i);
    }
    wait(0.5);
    up(1000, 280);
    EXPECT_FALSE(sv->isAutoScrolling());

    // The glide stops at an end of the range.
    sv->jumpToTop();
    down(1000, 150);
    for (int i = 1; i <= 6; ++i) {
        frames(1);
        move(1000, 150 - 30.f * i);
    }
    up(1000, -30);
    EXPECT_FALSE(sv->isAutoScrolling()) << "already at the top end: nothing to glide into";
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top);
}

TEST_F(WidgetTest, ButtonInsideTheViewTapsButCancelsWhenTheDragScrolls) {
    ScrollView* sv = pencilList();
    sv->setSwallowTouches(false);
    Button* b = button(sv, {44, 1400}, {88, 56});  // world (979, 630)
    float top = 550 - 1440;

    down(979, 630);
    move(982, 633);
    up(982, 633);
    EXPECT_EQ(kinds(), "BME") << "a tap with a little jitter selects";
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top);

    events.clear();
    down(979, 630);
    move(979, 600);
    move(979, 560);
    EXPECT_FALSE(b->isHighlighted());
    up(979, 560);
    EXPECT_EQ(kinds(), "BMMC") << "a drag that scrolls is no tap";
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top - 0) << "already at the top: cannot go further";

    events.clear();
    down(979, 630);
    move(979, 660);
    move(979, 700);
    up(979, 700);
    EXPECT_EQ(kinds(), "BMMC");
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top + 40) << "the drag began on the button and still scrolled";
}

TEST_F(WidgetTest, ClippingHidesAndDisarmsWhatIsOutsideTheView) {
    ScrollView* sv = pencilList();
    bool* behind = listenBehind();
    Button* low = button(sv, {44, 165}, {88, 56});  // inner y 165: world 120 + 165 - 890, below the view
    Vec2 w = low->convertToWorldSpace({44, 28});
    EXPECT_LT(w.y, 120);
    EXPECT_FALSE(low->hitTest(w));
    down(w.x, w.y);
    up(w.x, w.y);
    EXPECT_EQ(kinds(), "");
    EXPECT_TRUE(*behind) << "outside the view the touch goes on behind";

    sv->jumpToBottom();
    w = low->convertToWorldSpace({44, 28});
    EXPECT_TRUE(sv->getClippingRectInWorld().containsPoint(w));
    EXPECT_TRUE(low->hitTest(w));
    down(w.x, w.y);
    up(w.x, w.y);
    EXPECT_EQ(kinds(), "BE");

    sv->setClippingEnabled(false);
    sv->jumpToTop();
    w = low->convertToWorldSpace({44, 28});
    EXPECT_TRUE(low->hitTest(w)) << "without clipping the whole inner area is touchable";
}

TEST_F(WidgetTest, NonSwallowingViewSharesItsTouchesWithWhatIsBehind) {
    ScrollView* sv = pencilList();
    bool* behind = listenBehind();
    down(1000, 300);
    up(1000, 300);
    EXPECT_FALSE(*behind) << "swallowing by default";
    sv->setSwallowTouches(false);
    down(1000, 300);
    move(1000, 320);
    move(1000, 410);
    up(1000, 410);
    EXPECT_TRUE(*behind);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 550 - 1440 + 90) << "and still scrolls";
}

TEST_F(WidgetTest, ASecondFingerDoesNotTakeOverTheDrag) {
    ScrollView* sv = pencilList();
    float top = 550 - 1440;
    down(1000, 200, 0);
    move(1000, 230, 0);
    down(1000, 400, 1);
    move(1000, 600, 1);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top);
    move(1000, 280, 0);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top + 50);
    up(1000, 600, 1);
    up(1000, 280, 0);
}

TEST_F(WidgetTest, RemovingAButtonInItsOwnCallbackIsSafe) {
    ScrollView* sv = pencilList();
    Button* b = button(sv, {44, 1400}, {88, 56});
    b->addTouchEventListener([](Ref* s, Type t) {
        if (t == Type::BEGAN) static_cast<Node*>(s)->removeFromParent();
    });
    down(979, 630);
    move(979, 700);
    up(979, 700);
    frames(1);
    EXPECT_EQ(sv->getInnerContainer()->getChildrenCount(), 0u);
    // The view heard no end of that touch; the next one still scrolls.
    float top = sv->getInnerContainerPosition().y;
    down(1000, 300);
    move(1000, 320);
    move(1000, 350);
    up(1000, 350);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, top + 30);
}

}  // namespace
