#pragma once
// The frame every account panel over the entry scene shares: a dimmed layer that takes every
// touch, a board picture that grows in, a menu on it with the close button, tip pictures, and a
// spinner that takes every touch while a request runs, so that a press sends at most once.
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Menu;
class MenuItem;
class Sprite;
class Touch;
class Event;
}  // namespace engine

// What differs between the panels.
struct AccountPanelFrame {
    const char* board = "";
    int boardTag = 1;
    float closeX = 25, closeY = 40;  // the close button, from the board's top right corner
    float tipRaise = 0;              // the tip's centre above the board's centre
    float tipStartScale = 0.7f;
    float tipGrowTime = 0.12f;
    float tipHoldTime = 2.5f;
    bool tipClearedByTouch = false;  // by any touch on the panel (and a field taking the keyboard)
    float closeDelay = 1.0f;         // after a success, before the board shrinks
};

class AccountBoardPanel : public ModalLayer {
public:
    // Tags: on the board the menu, the spinner and the tip; in the menu the close button (the
    // panels number their own buttons from 2).
    static constexpr int kMenuTag = 2;
    static constexpr int kLoadingTag = 3;
    static constexpr int kTipTag = 4;
    static constexpr int kCloseTag = 1;

    // The close button, or null while a request runs or the panel closes.
    engine::Node* PlainWayOut() override;

    void TipShowOnBoard(const char* picture);
    void TipRemoveItself(engine::Node* node);
    // With a sender (a press) the board shrinks at once; without one (after a success) after
    // the panel's close delay.
    void CloseCallBack(engine::Ref* sender);
    void RemoveItself(engine::Node* board);

    bool IsWaiting() const { return static_cast<bool>(m_pLoading); }

protected:
    AccountBoardPanel() = default;
    // The layer, its swallowing listener, the board and the menu with the close button.
    bool InitBoard(const AccountPanelFrame& frame);
    engine::MenuItem* AddButton(const char* normal, const char* pressed, const engine::Vec2& at, int tag,
                                void (AccountBoardPanel::*handler)(engine::Ref*));
    template <class T>
    engine::MenuItem* AddButton(const char* normal, const char* pressed, const engine::Vec2& at, int tag,
                                void (T::*handler)(engine::Ref*)) {
        return AddButton(normal, pressed, at, tag,
                         static_cast<void (AccountBoardPanel::*)(engine::Ref*)>(handler));
    }
    // Shrinks the board (after `delay`, grown first or not), then removes board and panel once.
    void Leave(float delay, bool grow);
    void ShowLoading();
    void RemoveLoading();
    // Before the close motion starts, and once the board is gone (just after the panel left).
    virtual void OnClosing() {}
    virtual void OnBoardRemoved() {}

    engine::Node* Board() const;
    const AccountPanelFrame& Frame() const { return m_Frame; }

    engine::Size m_VisibleSize;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Menu> m_pMenu;
    engine::WeakRef<engine::Sprite> m_pTipSprite;
    engine::WeakRef<engine::Sprite> m_pLoading;

private:
    AccountPanelFrame m_Frame;
    bool m_bClosing = false;
    bool m_bRemoved = false;
};
