#pragma once
// The end board's own small rewards: the daily-mission progress after a won level, the
// challenge gift of challenge levels 5, 10 and 12, and the cake box of a full cake stage. It
// lives as an invisible child of the end board layer.
#include <functional>
#include <string>

#include "engine/armature/armature.h"
#include "engine/scene/node.h"
#include "game/level_boards/event_rules.h"

class EndBoardRewards : public engine::Node {
public:
    static constexpr int kTag = 9303;
    static constexpr int kCakeBoxTag = 333;
    // The challenge level gift's picture on the end board (its claim in the untagged menu on it).
    static constexpr int kGiftTag = 223;

    // Starts the mission update in normal mode and, for a challenge gift level (`gift` true),
    // the gift overlay 1.0 s later.
    static EndBoardRewards* AttachTo(engine::Node* layer, bool gift);
    static EndBoardRewards* Of(engine::Node* layer);

    // The end board's character: after each completed movement it plays its movement 1.
    static void ArmatureEndCallback(engine::Armature* armature, engine::MovementEventType type,
                                    const std::string& movement);

    void InitDailyMission();
    void DailyMissionProgressGo(float elapsed);
    void GiftGetRewardCall(float elapsed);
    void ClaimRewardCallback(engine::Ref* sender);
    // The cake box of a full stage of `goal` wins; `next` leads on when its claim is pressed.
    void ShowCakeBox(int goal, std::function<void()> next);
    // Whether the cake box was asked for: the board waits for its claim then.
    bool CakeBoxShown() const { return m_iGoal > 0; }
    void LevelRewardBoxCall(float elapsed);
    void RewardButtonCall(engine::Ref* sender);
    void RewardGetNextCall(engine::Ref* sender);

private:
    engine::Node* Layer() const { return getParent(); }
    int m_iMissionsToday = 0;
    int m_iGoal = 0;
    bool m_bGiftClaimed = false;
    bool m_bBoxOpened = false;
    bool m_bLeaving = false;
    std::function<void()> m_Next;
};
