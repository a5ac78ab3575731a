// The colouring page: one line-art picture on a toy tablet, twenty pencils in
// a scrolling list at the right, and five side buttons (home, clear, share,
// eraser, save). Paint lies under the picture's lines.
#pragma once

#include <vector>

#include "app/Screen.h"
#include "engine/Button.h"

namespace engine {
class RenderTarget;
class ScrollView;
}  // namespace engine

class Draw_Page : public playroom::Screen {
    PLAYROOM_SCREEN(Draw_Page)

public:
    // The pencil buttons' touch callback: a lifted finger chooses the pencil.
    void Select(engine::Ref* sender, engine::Button::TouchEventType type);

    // The pencils' colours, pencil n using element n - 1.
    static const std::vector<engine::Color3B>& pencilColours();

protected:
    bool initContent() override;
    void applyWideScreen() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void keyReleased(engine::KeyCode key) override;

private:
    Draw_Page() = default;
    void addPencilList();
    void paint(engine::Touch* touch);
    void pressSideButton(int k);
    // Writes "Image_Save.png" completely; false (with one log line) if it could not.
    bool writeSnapshot();

    engine::Sprite* background = nullptr;
    engine::Sprite* pencilPanel = nullptr;
    engine::Sprite* tablet = nullptr;
    engine::Sprite* picture = nullptr;
    engine::Sprite* sideButtons[5] = {};
    bool eraser = false;
    engine::RenderTarget* surface = nullptr;
    engine::ScrollView* pencilList = nullptr;
    std::vector<engine::Button*> pencils;
    std::vector<engine::Color3B> colours;
    int colourNo = 0;
};
