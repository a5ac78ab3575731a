// The colouring page: one line-art picture on a toy tablet, twenty pencils in
// a scrolling list at the right, and five side buttons (home, clear, share,
// eraser, save). Paint lies under the picture's lines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/Screen.h"
#include "engine/Button.h"

namespace engine {
class RenderTarget;
class ScrollView;
}  // namespace engine

namespace playroom {

class Draw_Page : public Screen {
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
    // Leaving by any road (home, back key, the game closing) keeps the painting.
    void onExit() override;
    void appGoesAway() override;

private:
    Draw_Page() = default;
    void addPencilList();
    void paint(engine::Touch* touch);
    void pressSideButton(int k);
    // Draws the snapshot now and has "Image_Save.png" written on the
    // worker; `thenAskHost` runs once the file is complete. A file that
    // cannot be written is logged and refused on the page, the host is not asked.
    void writeSnapshot(std::function<void()> thenAskHost, bool showSaved);
    void finishSnapshot(bool ok, const std::string& error, const std::function<void()>& thenAskHost, bool showSaved);
    void saveToAlbum();
    void keepPainting();
    // The short picture-only answer to a save: a tick, or a no when the file could not be written.
    void showSaveResult(bool saved);
    uint64_t paintingPrint() const;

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
    engine::Sprite* saveBadge = nullptr;
    bool kept = true;  // nothing painted since the painting was loaded, kept or cleared
};

}  // namespace playroom
