#pragma once
// The cake activity's board (event cycles 1 and 4): the cake of the stage, a rising bar with its
// pointer, the three reward boxes (the finished ones marked, the others showing their contents
// in a tip when tapped), close and Play. Opened at (0, 0) over its opener at z 3, tag 800.
#include "game/events/event_board_layer.h"
#include "game/events/event_board_rules.h"

class ContinueLevelLayer : public EventBoardLayer {
public:
    // On the board: the cook (22), the cake (23), the empty bar (24) with the bar (1) and its
    // pointer (1), the box tip (222). In the menu beside close and Play: box k at 10 + k.
    static constexpr int kCookTag = 22;
    static constexpr int kCakeTag = 23;
    static constexpr int kEmptyBarTag = 24;
    static constexpr int kBarTag = 1;
    static constexpr int kPointerTag = 1;
    static constexpr int kTipTag = 222;
    static constexpr int kBoxTagBase = 10;

    // Opened by a level board, or by the map display with its call-backs.
    static ContinueLevelLayer* create(OpenerLink<MapDisplayCalls> display = {});
    bool init() override;

    // A box tapped: its tip pops up in place of any open one.
    void RewardGiftCall(engine::Ref* sender);
    // The end of a tip's closing motion.
    void TipShowRemoveItself(engine::Node* tip);

    const event_board::CakeBoard& Shown() const { return m_Shown; }
    engine::Node* OpenTip() const { return m_pTip.get(); }
    engine::Node* Box(int k) const;

protected:
    ContinueLevelLayer() = default;
    void OnBoardTouch() override;

private:
    event_board::CakeBoard m_Shown;
    engine::WeakRef<engine::Node> m_pTip;
    // A tip that is shrinking away; it takes no second closing motion.
    bool m_bTipClosing = false;
};
