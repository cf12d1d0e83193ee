#pragma once
// The end board's side of the timed events and the season pass: after a won newest level it
// builds the event badges, raises the win streak and moves the level event on by the won level,
// hands a filled strawberry stage to its reward overlay, keeps the level event's time left
// current, and flies the level's season points into the pass button. It lives as an invisible
// child of the end board layer, so its timers and nodes go with the board.
#include <array>
#include <functional>

#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "game/events/zelt_pass_layer.h"
#include "game/level_boards/event_badges.h"

namespace engine {
class Label;
class Menu;
class Touch;
class Event;
}  // namespace engine

// Layer tags of the strawberry reward overlay.
inline constexpr int kFeastDimTag = 666;
inline constexpr int kFeastRewardTag = 667;
inline constexpr int kFeastLightTag = 668;
inline constexpr int kFeastTitleTag = 669;
inline constexpr int kFeastLowerTitleTag = 670;
inline constexpr int kCollectingActionTag = 211;
inline constexpr int kZeltPassButtonTag = 211;

class EndBoardEvents : public engine::Node, public ZeltPassCalls {
public:
    static constexpr int kTag = 9302;

    // What the events need of the end board.
    struct Board {
        engine::Node* panel = nullptr;  // the board panel sprite (the pass button's parent)
        engine::Menu* menu = nullptr;   // the panel's menu for the hit areas (none: own menu)
        // Whether the won level was the newest one (as the newest level stood before the win),
        // and the season pass's state read at build (below 0: it does not run).
        bool wonNewest = false;
        int passState = -1;
        // The way-on buttons appear (Next, and the double-coin item while its video is live).
        std::function<void()> RevealWayOn;
        // The way-on pulse after a pass point (from newest level 10 on) and the ad-removal
        // offer that a full pass level calls off.
        std::function<void()> SuperValuePackShow;
        std::function<void()> CancelAdsRemoveShow;
        // The board's coin refresh, which the season-pass board calls as it closes.
        std::function<void()> SetCoinNewNum;
    };

    // The events' part of the end board layer (made once; a second call returns it).
    static EndBoardEvents* AttachTo(engine::Node* layer, Board board);
    // After a won newest level in normal mode with a running streak: the badges 1.8 s on.
    void StartBadges();
    static EndBoardEvents* Of(engine::Node* layer);

    // Event badges and the won level's step.
    void ContinueWinCall(float elapsed);
    void ContinueWinProgressCall(float elapsed);
    void BoxBonusMenuCall(engine::Ref* sender);
    void LevelBoxBonusMenuCall(engine::Ref* sender);
    void CheckOfferTime(float elapsed);
    void CheckMenuItemTime(long long start, long long length, int kind);
    void CloseMenuItemTime(long long endTime, int kind);
    // Whether the badge build or the won level's step still waits (Next ignores presses then).
    bool StepPending() const;
    // Close or Next before the badges' step: the streak and the level event still count the won
    // level, without the badges' animation (leaving the board does the same).
    void FinishStepNow();
    // The cake stage is full: Close and Next show the cake box first.
    bool CakeStageFull() const;
    int CakeGoal() const { return m_Progress.step; }

    // Strawberry feast rewards.
    void CollectGiftReward(engine::Node* node);
    bool GrantStrawberryFeastReward(engine::Touch* touch, engine::Event* event);
    void CollectBoxOpen(engine::Node* node);
    void CollectRemoveItSelf(engine::Node* node);
    void CollectRewardUpdate(engine::Node* node);
    // Run by the board's coin refresh: shows a strawberry reward held back while the season-pass
    // board was up.
    void ShowHeldBackReward();

    // Season pass: while it runs, builds the progress button.
    void StartSeasonPass();
    void ShowZeltPassStar();
    void ShowZeltPassStarFly(int count);
    void ZeltPassUpdate(engine::Node* coin);
    void ZeltPassUpdateNext(float elapsed);
    void ButtonShowZeltPassBoard(engine::Ref* sender, int touchType);
    bool PassRuns() const { return m_iPassState >= 0; }

    // ZeltPassCalls
    void SetCoinNewNum() override;

    int LevelEventValue() const { return m_iLevelEvent; }
    int Stage() const { return m_Progress.stage; }

protected:
    void onExit() override;

private:
    engine::Node* Layer() const { return getParent(); }
    void RunBarTo(float seconds, int percent, std::function<void()> then = {});
    void RemoveFeastOverlay();
    engine::Vec2 FeastStartPoint() const;
    void StoreLevelEventStep();

    Board m_Board;
    int m_iStreak = -1;
    int m_iCycle = -1;
    int m_iLevelEvent = -1;
    int m_iLevelPoints = 0;
    long long m_llStart[4] = {};
    long long m_llLength = kEventWindowSeconds;
    EventProgress m_Progress;
    LevelEventParts m_Parts;
    EventClocks m_Clocks;
    bool m_bStreakRaised = false;
    bool m_bStepDone = false;
    // The feast's bar filled; its overlay has been shown; its stage's reward has been granted.
    bool m_bFeastFilled = false;
    bool m_bFeastShown = false;
    bool m_bFeastGranted = false;
    // Season-pass levels filled while their board was still to open, counted apart from the
    // feast's steps.
    int m_iPassStops = 0;
    int m_iPassState = -1;
    int m_iPassPoints = 0;
    ZeltPassProgress m_Pass;
};
