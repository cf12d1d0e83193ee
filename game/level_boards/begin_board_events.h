#pragma once
// The pre-level board's side of the timed events: it restarts the win streak when the board is
// built, builds the event badges a second later on the newest level (starting the level event
// inside a running window), takes a running streak back to 0 on the retry path, and ticks once
// a second to keep the time left current, end the event window and end the pre-level boosters'
// unlimited windows. It lives as an invisible child of the board layer, so its timers and the
// badges go with the board.
#include <array>
#include <functional>

#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "game/level_boards/event_badges.h"

namespace engine {
class Label;
class Menu;
}  // namespace engine

class BeginBoardEvents : public engine::Node {
public:
    static constexpr int kTag = 9301;

    // Where the board keeps what the events need of it.
    struct Board {
        float panelLeft = 0;           // x of the board panel's left edge on the layer
        engine::Menu* menu = nullptr;  // the panel's menu for the two hit areas (none: own menu)
        // Redraws a pre-level booster's button after its unlimited window ended.
        std::function<void(int)> SpecialButtonFreshShow;
        // The minutes (0), ":" (1) and seconds (2) labels of a booster's time board; null while
        // the board shows none (the booster row may come later than the tick, behind a gift).
        std::function<engine::Label*(int booster, int which)> BoosterClockLabel;
    };

    // Attaches the events to the pre-level board layer and starts them; null when it cannot be
    // made.
    static BeginBoardEvents* AttachTo(engine::Node* layer, Board board);

    void ContinueWinCall(float elapsed);
    void ContinueWinChange(float elapsed);
    void BoxBonusMenuCall(engine::Ref* sender);
    void LevelBoxBonusMenuCall(engine::Ref* sender);
    void CheckOfferTime(float elapsed);
    void CheckMenuItemTime(unsigned now, unsigned start, unsigned length, int kind);
    void CloseMenuItemTime(unsigned endTime, int kind);

    int Streak() const { return m_iStreak; }
    int LevelEventValue() const { return m_iLevelEvent; }
    unsigned WindowStart() const { return m_uStart[TimerKindWinStreak]; }

private:
    engine::Node* Layer() const { return getParent(); }
    void Start();
    void StartTick();

    Board m_Board;
    int m_iStreak = -1;
    int m_iLevelEvent = -1;
    int m_iCycle = -1;
    std::array<unsigned, 4> m_uStart{};
    unsigned m_uLength = kEventWindowSeconds;
    EventClocks m_Clocks;
    // Each pre-level booster's unlimited window (length 0: none).
    std::array<unsigned, 3> m_uBoosterLength{};
    std::array<unsigned, 3> m_uBoosterStart{};
};
