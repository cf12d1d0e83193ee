#pragma once
// The challenge map: the twelve levels of a run on three boards stacked in depth (levels 1-5,
// 6-10, 11-12), one shown at a time, with a vertical swipe of more than 40 units between them;
// over them the bar of the period gifts with the period's countdown, and the back button.
//
// Only the run's next level can be started. Built from the saved state at every entry, it offers
// a due period gift (one per visit), or ends a run that is over (the reward board, or at once
// without a reward), and leaves for the level map when the period runs out: while a gift offer or
// the reward is up (or about to come) the leave waits for its claim or collect, then follows
// 1.2 s later, once.
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/layer.h"
#include "game/events/challenge_map_calls.h"
#include "game/shell/screen_create.h"

namespace engine {
class Armature;
class Label;
class Node;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
class Event;
}  // namespace engine

class ChallengeChooseLevel : public engine::Layer, public ChallengeMapCalls {
public:
    // Tags on the layer: boards 1..3, the progress board, the back button's menu (its item 1),
    // the gift backdrop and the gift armature (its claim menu 2, item 1), the reward board.
    static constexpr int kProgressBoardTag = 5;
    static constexpr int kBackMenuTag = 6;
    static constexpr int kBackItemTag = 1;
    static constexpr int kGiftBackdropTag = 222;
    static constexpr int kGiftArmatureTag = 223;
    static constexpr int kClaimMenuTag = 2;
    static constexpr int kClaimItemTag = 1;
    static constexpr int kRewardTag = 800;
    // On the progress board: the bar (gift icons 1..5 on it), the wins label, the countdown.
    static constexpr int kBarTag = 3;
    static constexpr int kWinsLabelTag = 7;
    static constexpr int kHoursTag = 11, kMinutesTag = 13, kSecondsTag = 15;
    // On a board: decorations 10..14, the sparkle 66; on a gift icon its content picture 22.
    static constexpr int kSparkleTag = 66;
    static constexpr int kContentTag = 22;
    static constexpr int kBoardActionTag = 66;
    // The signed distance a swipe must pass to switch boards.
    static constexpr int kSwipe = 40;

    // A scene with the challenge map at z -1, tag 22.
    static engine::Scene* createScene();
    GAME_CREATE_FUNC(ChallengeChooseLevel)
    bool init() override;

    // The reward was collected (or the run ended without one): the run counts, the next starts.
    void EndRewardComeBack() override;
    void SetCoinNewNum();

    // A level button (acts on touch end).
    void ChooseCallback(engine::Ref* sender, int touchEvent);
    // A gift icon: shows what its gift holds until the next touch.
    void LevelGiftCall(engine::Ref* icon, int touchEvent);
    void GuanbiCallback(engine::Ref* sender);
    void ClaimRewardCallback(engine::Ref* sender);
    // d below -40: forward to the next board; above 40: back.
    void MoveSceneBoard(int d);

    // What the host and the tests read.
    int CurrentBoard() const { return m_iCurrentBoard; }
    bool PeriodOver() const { return m_bPeriodOver; }
    bool LeaveScheduled() const { return m_bLeaveScheduled; }
    int Hearts() const { return m_iHearts; }
    int NextLevel() const { return m_iNextLevel; }
    int LevelsWon() const { return m_iLevelsWon; }
    int GiftsClaimed() const { return m_iGiftsClaimed; }
    int GiftsReached() const { return m_iGiftsReached; }
    int RunsLeft() const { return m_iRunsLeft; }
    // The countdown as it shows ("71:59:59").
    std::string TimeShown() const;
    // The level button n (1..12), or null.
    engine::Node* LevelButton(int n) const;
    // The button a player who never pays presses next: the claim, the collect, else the next
    // level's button (null while a motion runs or nothing is to be pressed).
    engine::Node* PlainWayOut() const;

protected:
    ChallengeChooseLevel() = default;

private:
    void BuildBoards();
    void CreateButtonOnBoard(engine::Node* board, int b);
    engine::Armature* CreateArmOnBoard(engine::Node* board, const std::string& file, const std::string& movement,
                                       const engine::Vec2& position, int z, int tag);
    void BuildProgress();
    void TimeShowBoard(const engine::Vec2& position);
    void CheckTimeGo();
    void GiftGetRewardCall();
    void GameEndRewardCall();
    void EndGameBoardTime();
    void ArmActionOverCall(engine::Armature* actor, const std::string& movement);
    void AddSparkle(engine::Node* board);
    // Schedules the leave once, when the period is over and no gift or reward is pending.
    void LeaveWhenFree();
    bool RunIsOver() const;
    bool OnTouchBegan(engine::Touch* touch, engine::Event* event);
    void OnTouchEnded(engine::Touch* touch, engine::Event* event);
    engine::Node* Board(int i) const;

    engine::Size m_VisibleSize;
    int m_iWindowType = 0;
    int m_iNewestLevel = 0;
    int m_iFitX = 0, m_iFitY = 0;
    int m_iHearts = 3, m_iNextLevel = 1, m_iSpare = 0, m_iLevelsWon = 0, m_iGiftsClaimed = 0, m_iRunsLeft = 3;
    int m_iCurrentBoard = 1;
    int m_iGiftsReached = 0;
    int m_iCoins = 0;
    engine::Vec2 m_TouchBegan;
    unsigned m_uPeriodStart = 0;
    bool m_bPeriodOver = false;
    // A gift offer or a run's end is scheduled or on screen: the leave waits for it.
    bool m_bOfferPending = false;
    bool m_bLeaveScheduled = false;
    bool m_bLeaving = false;   // a level button or the back button was pressed
    bool m_bClaimed = false;   // the gift on offer was claimed
    engine::WeakRef<engine::Node> m_pContent;
    engine::WeakRef<engine::Sprite> m_pProgressBoard;
    engine::WeakRef<engine::ProgressTimer> m_pBar;
    engine::WeakRef<engine::Label> m_pHours, m_pMinutes, m_pSeconds;
};
