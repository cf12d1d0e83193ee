#pragma once
// The frame that every event board shares (win streak as bees or box, cake activity, strawberry
// feast): a dimmed screen that keeps every touch from the screen under it, the board picture
// that grows in and shrinks away, a close button and a Play into the newest level.
//
// A board keeps the window type it finds when it is built: opened from the map display (0) it
// shows Play and slides the display's side columns back when it closes; opened by a level board
// it has no Play and calls nobody. It closes once, whatever asks it to (the close button, Play
// with no lives, the end of the event period).
#include <new>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/map/map_display_calls.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace engine

struct WinStreakLook;

class EventBoardLayer : public ModalLayer {
public:
    // On the opener: tag 800, z 3. On the layer: the board picture (1). On the board: the menu
    // (1) with the close button (1) and Play (2).
    static constexpr int kTag = 800;
    static constexpr int kZ = 3;
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kPlayTag = 2;

    // The close button: the board grows a little and shrinks away while the screen clears.
    void GuanbiCallback(engine::Ref* sender);
    // The end of the closing motion: the display's columns come back (window type 0), the board
    // leaves its opener.
    void RemoveitselfCallBack(engine::Node* node);
    // Play: the newest level in normal mode; with no lives left the board only closes.
    void EnterLevelBeginCall(engine::Ref* sender);

    engine::Node* PlainWayOut() override;

    int BuiltWindowType() const { return m_iWindowType; }
    bool IsClosing() const { return m_bClosing; }
    engine::Sprite* Board() const { return m_pBoard.get(); }
    engine::MenuItemImage* PlayButton() const { return m_pPlay.get(); }
    engine::MenuItemImage* CloseButton() const { return m_pClose.get(); }

protected:
    EventBoardLayer() = default;

    // The board's creation, with the display to call back when the map display opens it.
    template <class T>
    static T* MakeBoard(T* board, OpenerLink<MapDisplayCalls> display) {
        return CreateModal(
            board, [&](T& made) { static_cast<EventBoardLayer&>(made).m_Display = std::move(display); });
    }
    // The dimmed layer, the board picture at (width / 2, height / 2 + dy) growing from 0.7 to
    // `peak` and settling at `rest`, the touch listener and the board's sound.
    bool InitFrame(const char* boardPicture, float dy, float peak = 1.05f, float rest = 1.0f);
    // The menu on the board at `menuZ` with the close button and Play (Play at `playScale`).
    engine::Menu* AddButtons(engine::Vec2 closeAt, engine::Vec2 playAt, int menuZ, float playScale);
    // A touch began on the board layer outside its buttons and lists.
    virtual void OnBoardTouch() {}
    // The board starts to leave (closing, or a level starting): its timers stop.
    virtual void OnLeaving() {}

private:
    // Both forms of the win-streak board are built from their look on this frame.
    friend bool BuildWinStreakBoard(EventBoardLayer& layer, const WinStreakLook& look, int stage);

    int m_iWindowType = 0;
    bool m_bClosing = false;
    bool m_bRemoved = false;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::MenuItemImage> m_pPlay;
    engine::WeakRef<engine::MenuItemImage> m_pClose;
    OpenerLink<MapDisplayCalls> m_Display;
};

// Opens an event board on `parent` at (0, 0), z 3, tag 800. The caller has set the window type.
bool OpenEventBoardOn(engine::Node* parent, EventBoardLayer* board);
