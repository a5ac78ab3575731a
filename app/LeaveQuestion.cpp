#include "app/LeaveQuestion.h"

#include <cmath>
#include <set>
#include <vector>

#include "app/Screen.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace engine;

namespace playroom {

namespace {

constexpr int kDots = 12;
constexpr int kQuestionZ = 10000;  // over every screen's own pictures
constexpr uint8_t kShadeOpacity = 150;
const Vec2 kCentre{512, 384};
const Vec2 kStayAt{372, 384};
const Vec2 kDoorAt{652, 384};
constexpr float kDotRing = 122;

class LeaveQuestion : public Layer {
public:
    static LeaveQuestion* create(std::function<void()> leave) {
        auto* q = makeNode(new LeaveQuestion());
        if (q) q->leave_ = std::move(leave);
        return q;
    }

protected:
    bool init() override {
        if (!Layer::init()) return false;
        setTag(kLeaveQuestionTag);
        Size win = Director::getInstance()->getWinSize();
        // Wider than any window shape, so the shade reaches both edges.
        Sprite* shade = add("Leave_Shade.png", {win.width / 2, win.height / 2});
        shade->setScale(win.width * 2.4f / 64.f, win.height * 1.2f / 64.f);
        shade->setOpacity(kShadeOpacity);
        card_ = add("Leave_Card.png", kCentre);
        stay_ = add("Play_Butn.png", kStayAt);
        door_ = add("Leave_Yes.png", kDoorAt);
        for (int i = 0; i < kDots; ++i) {
            // Clockwise from the top, as a clock's hand goes.
            float a = static_cast<float>(M_PI) / 2 - 2 * static_cast<float>(M_PI) * static_cast<float>(i) / kDots;
            Sprite* dot = add("Leave_Dot.png", {kDoorAt.x + kDotRing * std::cos(a), kDoorAt.y + kDotRing * std::sin(a)});
            dot->setOpacity(60);
            dots_.push_back(dot);
        }
        // Pops up like the game's other cards.
        setScale(0.85f);
        setPosition(kCentre.x * 0.15f, kCentre.y * 0.15f);
        runAction(Spawn::create(EaseBackOut::create(ScaleTo::create(0.2f, 1.f)),
                                EaseBackOut::create(MoveTo::create(0.2f, {0, 0}))));

        auto* touches = EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](Touch* t, Event*) {
            if (inside(door_, t)) {
                onDoor_.insert(t->getId());
                if (holder_ < 0) startHold(t->getId());
            }
            return true;  // everything under the question waits
        };
        touches->onTouchMoved = [this](Touch* t, Event*) {
            if (t->getId() == holder_ && !inside(door_, t)) stopHold();
        };
        touches->onTouchEnded = [this](Touch* t, Event*) {
            // A finger that went down on the door never answers "stay" by sliding off it.
            if (onDoor_.erase(t->getId()) && t->getId() != holder_) return;
            if (t->getId() == holder_) {
                // Let go too soon: the dots run back and the door shakes its head.
                stopHold();
                door_->runAction(Sequence::create(RotateTo::create(0.06f, -8), RotateTo::create(0.12f, 8),
                                                  RotateTo::create(0.06f, 0)));
                return;
            }
            if (holder_ < 0 && !inside(door_, t) && (inside(stay_, t) || !inside(card_, t))) answer(false);
        };
        touches->onTouchCancelled = [this](Touch* t, Event*) {
            onDoor_.erase(t->getId());
            if (t->getId() == holder_) stopHold();
        };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(touches, this);

        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [](KeyCode, Event* e) { e->stopPropagation(); };
        keys->onKeyReleased = [this](KeyCode key, Event* e) {
            e->stopPropagation();
            // Escape (the back key) and Return say "stay"; other keys (the
            // Alt of a window manager's Alt+F4, a child's mashing) do nothing.
            if (key == KeyCode::Back || key == KeyCode::Return) answer(false);
        };
        EventDispatcher::get().addEventListenerWithSceneGraphPriority(keys, this);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        if (holder_ < 0) {
            held_ = std::max(0.f, held_ - dt * 3);  // the dots run back quickly
        } else {
            held_ += dt;
        }
        int lit = static_cast<int>(std::floor(held_ / kLeaveHoldSeconds * kDots + 1e-4f));
        for (int i = 0; i < kDots; ++i) dots_[static_cast<size_t>(i)]->setOpacity(i < lit ? 255 : 60);
        if (holder_ >= 0 && held_ + 1e-4f >= kLeaveHoldSeconds) answer(true);
    }

private:
    LeaveQuestion() = default;

    Sprite* add(const char* file, Vec2 at) {
        Sprite* s = Sprite::create(file);
        s->setPosition(at);
        addChild(s);
        return s;
    }

    bool inside(Sprite* s, Touch* t) const { return Screen::hits(s, convertToNodeSpace(t->getLocation())); }

    void startHold(int finger) {
        holder_ = finger;
        door_->stopAllActions();
        door_->setRotation(0);
        door_->runAction(ScaleTo::create(0.15f, 0.92f));
        Audio::playEffect(kClickSound);
    }

    void stopHold() {
        holder_ = -1;
        door_->runAction(ScaleTo::create(0.15f, 1.f));
    }

    void answer(bool leave) {
        if (answered_) return;
        answered_ = true;
        holder_ = -1;
        log("leave? %s", leave ? "yes" : "no");
        if (!leave) Audio::playEffect(kClickSound);
        std::function<void()> then = leave ? leave_ : nullptr;
        removeFromParent();
        if (then) then();
    }

    std::function<void()> leave_;
    Sprite* card_ = nullptr;
    Sprite* stay_ = nullptr;
    Sprite* door_ = nullptr;
    std::vector<Sprite*> dots_;
    int holder_ = -1;  // the finger holding the door, -1 none
    std::set<int> onDoor_;  // fingers that went down on the door and are still down
    float held_ = 0;   // seconds of holding counted so far
    bool answered_ = false;
};

}  // namespace

bool isLeaveQuestionShown() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildByTag(kLeaveQuestionTag);
}

void askToLeave(std::function<void()> leave) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || isLeaveQuestionShown()) return;
    if (LeaveQuestion* q = LeaveQuestion::create(std::move(leave))) {
        scene->addChild(q, kQuestionZ);
        log("leave? asked");
    }
}

}  // namespace playroom
