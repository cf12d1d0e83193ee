// The end board's rewards, daily missions, event badges and season-pass progress: the board's
// side of the parts that carry them (EndBoardRewards, EndBoardEvents).
#include "engine/action/actions.h"
#include "engine/scene/menu_item.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_boards/end_board_events.h"
#include "game/level_boards/end_board_rewards.h"
#include "game/level_boards/event_rules.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/routes.h"

using namespace engine;

namespace {
// The events' part, made once with what it needs of the board.
EndBoardEvents* EventsOf(CompleteGameLayer* layer) {
    // InitEventProgress and InitEventBadges both come through here; whichever runs first makes the
    // part, and the facts copied below stay as they were at that moment.
    if (EndBoardEvents* made = EndBoardEvents::Of(layer)) return made;
    EndBoardEvents::Board board;
    board.panel = layer->Board();
    board.menu = layer->GetMenu();
    board.wonNewest = layer->m_iMode == ModeNormal && layer->m_bNewestWon;
    board.passState = layer->m_iMode == ModeNormal ? layer->m_iZeltPassValue : -1;
    // The hooks hold the board weakly: a hook run after the board has gone does nothing.
    const WeakRef<CompleteGameLayer> weak(layer);
    board.RevealWayOn = [weak] {
        CompleteGameLayer* self = weak.get();
        if (!self) return;
        if (MenuItemImage* next = self->NextItem()) next->runAction(ScaleTo::create(0.3f, 0.9f));
        if (self->DoubleCoinsOffered()) self->DoubleCoinsItem()->runAction(ScaleTo::create(0.3f, 0.9f));
    };
    board.SuperValuePackShow = [weak] {
        if (CompleteGameLayer* self = weak.get()) self->SuperValuePackShow(0);
    };
    board.CancelAdsRemoveShow = [weak] {
        if (CompleteGameLayer* self = weak.get())
            self->unschedule(
                makeSelector(self, &CompleteGameLayer::AdsRemoveShow, "CompleteGameLayer::AdsRemoveShow"));
    };
    board.SetCoinNewNum = [weak] {
        if (CompleteGameLayer* self = weak.get()) self->SetCoinNewNum();
    };
    return EndBoardEvents::AttachTo(layer, std::move(board));
}
}  // namespace

void CompleteGameLayer::InitRewardsAndMissions() {
    // The challenge gift comes with the first win of its level in a run.
    ChallengeGift gift;
    // With a newest level of 12, level 11 passes this test and level 10 does not; ChallengeGiftOf
    // is asked last, only for levels that pass.
    const bool giftLevel = m_iMode == ModeChallenge && m_iCurrentLevel + 1 >= m_iNewestLevel &&
                           ChallengeGiftOf(m_iCurrentLevel, &gift);
    EndBoardRewards::AttachTo(this, giftLevel);
}

void CompleteGameLayer::InitEventProgress() {
    if (EndBoardEvents* events = EventsOf(this)) events->StartSeasonPass();
}

void CompleteGameLayer::InitEventBadges() {
    if (EndBoardEvents* events = EventsOf(this)) events->StartBadges();
}

// Next and the double-coins button must appear either way: without a running pass they are
// revealed at once, otherwise the events part reveals them as its coins land or once a filled
// level has been handled.
void CompleteGameLayer::ShowZeltPassStarFly(int stars) {
    EndBoardEvents* events = EndBoardEvents::Of(this);
    if (!events || !events->PassRuns()) {
        RevealWayOnButtons();
        return;
    }
    events->ShowZeltPassStarFly(stars);
}

// True means the cake box has taken over the board, and the way on to the next level or the map
// then goes through the box's callback.
bool CompleteGameLayer::CakeBoxHoldsBoard() {
    EndBoardEvents* events = EndBoardEvents::Of(this);
    EndBoardRewards* rewards = EndBoardRewards::Of(this);
    if (!events || !rewards) return false;
    if (rewards->CakeBoxShown()) return true;
    // The win's step may still be waiting on its timer. It is stored now because CakeStageFull
    // would otherwise judge the progress from before this win.
    events->FinishStepNow();
    if (!events->CakeStageFull()) return false;
    if (Node* board = Board())
        board->runAction(MoveTo::create(0.3f, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height + 400)));
    removeChildByTag(kFreeCoinsBoardTag);
    removeChildByTag(kFreeCoinsMenuTag);
    rewards->ShowCakeBox(events->CakeGoal(), [this] {
        // The way on is taken once. The flag takes the route's result, so a route that fails
        // leaves it false and the callback can try again.
        if (m_bHandedOver) return;
        GlobalData* data = GlobalData::instance();
        bool left = false;
        if (data->GetCurrentLevel() < 99998) {
            data->SetLevelCurrentNum(1);
            // Read again after SetLevelCurrentNum, so the level started is the one now current.
            const int next = data->GetCurrentLevel();
            left = Routes::StartLevel(LevelStart{ModeNormal, next, Routes::HardLevelOf(ModeNormal, next)});
        } else {
            left = Routes::GoToLevelMap();
        }
        m_bHandedOver = left;
    });
    return true;
}
