#pragma once
// The end-of-run reward over the challenge map: the tier of the run that got past level 1
// (100, 150 or 300 coins; the all-cleared tip after the twelfth level). Collect credits the
// coins and hands back to the map, which counts the ended run and starts the next; it takes
// one press.
#include "engine/base/ref.h"
#include "game/events/challenge_map_calls.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Sprite;
}

class ChallengeFailReward : public ModalDialog<ChallengeMapCalls> {
public:
    // Tags: the board 1, its menu 1, the collect button 1 (22/800/1/1/1 on the challenge map).
    static constexpr int kBoardTag = 1;
    static constexpr int kMenuTag = 1;
    static constexpr int kCollectTag = 1;

    static ChallengeFailReward* create(OpenerLink<ChallengeMapCalls> map = {});
    bool init() override;

    int Tier() const { return m_iTier; }
    // The collect button (null once pressed).
    engine::Node* PlainWayOut() override;

    void GuanbiCallback(engine::Ref* sender);

protected:
    ChallengeFailReward() = default;

private:
    void RemoveitselfCallBack();

    int m_iTier = 1;
    bool m_bCollected = false;
    engine::WeakRef<engine::Sprite> m_pBoard;
};
