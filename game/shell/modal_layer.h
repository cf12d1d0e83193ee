#pragma once
// The base of every modal screen: a layer that keeps every touch from the screens under it,
// may darken what it covers, comes in and goes out with one of the game's shared motions, hears
// the back key, and calls its opener back through the opener's own typed interface.
//
// A screen that removes itself from one of its own call-backs stays alive until that call-back
// has returned (LeaveThen), so the call-back may go on to call its opener.
#include <cstdint>
#include <functional>
#include <new>

#include "engine/base/ref.h"
#include "engine/scene/layer.h"

namespace engine {
class Node;
}

// What a modal screen shows behind it and how it comes and goes.
struct ModalStyle {
    enum class Entrance {
        None,
        SlideFromLeft,  // from one visible width to the left, past the edge by 30, then home
        Pop,            // the panel grows from 0.7 to 1.1 in 0.17 s and settles to 1 in 0.12 s
    };
    enum class Exit {
        None,
        Rise,  // after 0.4 s down 50 in 0.2 s, then up 600 in 0.4 s
        Pop,   // the panel grows to 1.12 in 0.16 s and shrinks to 0.7 in 0.15 s
    };

    // Whether the screen claims every touch that begins while it is up. Only a passing panel
    // that takes no touches (the level-start target panel) lets them through.
    bool swallowTouches = true;
    // A black colour layer over the visible area at this opacity; none at 0.
    std::uint8_t backdropOpacity = 0;
    // Seconds the backdrop takes to fade in from 0 (0: shown at its opacity at once).
    float backdropFadeIn = 0;
    Entrance entrance = Entrance::None;
    Exit exit = Exit::None;
};

// A typed call-back path to the screen that opened a modal screen. It never keeps the opener
// alive and reads as empty once the opener has been freed.
template <class Calls>
class OpenerLink {
public:
    OpenerLink() = default;
    // The opener is an engine object that implements `Calls` (the board, a map display, ...).
    template <class Opener>
    OpenerLink(Opener* opener)  // NOLINT(google-explicit-constructor)
        : calls_(opener), opener_(static_cast<engine::Ref*>(opener)) {}

    Calls* get() const { return opener_ ? calls_ : nullptr; }
    Calls* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    Calls* calls_ = nullptr;
    engine::WeakRef<engine::Ref> opener_;  // says whether the opener still lives
};

class ModalLayer : public engine::Layer {
public:
    // Adds the screen to `parent` at z and tag and starts its entrance.
    void OpenOn(engine::Node* parent, int z, int tag);
    // Runs the exit motion (the backdrop fades out with it), then `done`; `done` runs at once
    // for a screen without an exit motion.
    void PlayExit(std::function<void()> done);
    // Leaves the parent (with clean-up), then runs `after` while this screen is still alive.
    void LeaveThen(const std::function<void()>& after = {});

    engine::Node* Backdrop() const { return m_pBackdrop; }

    // The button that a player who never pays presses next on this screen: a free claim while
    // one is offered, else the close; null while nothing should be pressed (a motion runs, coins
    // fly) or when the screen has no such button. The host's bot walks the map's pop-ups by it.
    virtual engine::Node* PlainWayOut() { return nullptr; }
    // The window type the screen read when it was built and calls back by; -1 for a screen that
    // keeps none. The host's dumps show it.
    virtual int KeptWindowType() const { return -1; }

    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

protected:
    ModalLayer() = default;
    // The layer's own init, the swallowing listener, the backdrop and the back key.
    bool InitModal(const ModalStyle& style);
    // The node the pop motions scale (the screen's board); the layer itself when none is set.
    void SetPanel(engine::Node* panel) { m_pPanel = panel; }
    // The back key while the screen is up; most screens do nothing on it.
    virtual void OnBackKey() {}

    // Two-phase creation of a screen that takes arguments: `screen` comes from a non-throwing
    // new of the screen's own class, `prepare` hands it what it needs before init() runs, then
    // it is autoreleased; null when the allocation or init() fails.
    template <class T, class Prepare>
    static T* CreateModal(T* screen, Prepare&& prepare) {
        if (!screen) return nullptr;
        prepare(*screen);
        if (!screen->init()) {
            delete screen;
            return nullptr;
        }
        screen->autorelease();
        return screen;
    }

private:
    engine::Node* PanelOrSelf() { return m_pPanel ? m_pPanel.get() : this; }

    ModalStyle m_Style;
    engine::WeakRef<engine::Node> m_pBackdrop;
    engine::WeakRef<engine::Node> m_pPanel;
};

// A modal screen that calls back the screen that opened it, through the opener's interface.
template <class Calls>
class ModalDialog : public ModalLayer {
protected:
    ModalDialog() = default;
    // The opener, or null once it is gone (or when the screen was made without one).
    Calls* Opener() const { return m_Opener.get(); }
    // CreateModal for a screen that is handed its opener.
    template <class T>
    static T* CreateFor(T* screen, OpenerLink<Calls> opener) {
        return CreateModal(screen,
                           [&](T& made) { static_cast<ModalDialog&>(made).m_Opener = std::move(opener); });
    }

private:
    OpenerLink<Calls> m_Opener;
};
