#pragma once
// The shared frame of the event boards that the level boards open (win streak, cake activity,
// strawberry feast, season pass): a full-screen board that keeps every touch from the screen
// under it and has a close button that removes it. Each event's own content grows on it.
#include <functional>

#include "game/shell/modal_layer.h"

class EventBoardLayer : public ModalLayer {
public:
    // The menu on the board and its two buttons.
    static constexpr int kMenuTag = 1;
    static constexpr int kCloseTag = 1;
    static constexpr int kPlayTag = 2;
    bool init() override;
    // The close button: the board shrinks and fades, then leaves its parent.
    void CloseCallBack(engine::Ref* sender);
    // The Play button: starts the newest level; with no lives left the board only closes.
    void PlayCallBack(engine::Ref* sender);
    // The window type read when the board was built.
    int BuiltWindowType() const { return m_iWindowType; }

protected:
    EventBoardLayer() = default;
    // Runs once the board has left its parent (it is still alive then).
    virtual void OnClosed() {}
    // The event boards lead into the newest level; the season-pass board does not.
    virtual bool HasPlayButton() const { return true; }

private:
    int m_iWindowType = 0;
    bool m_bClosing = false;
};
