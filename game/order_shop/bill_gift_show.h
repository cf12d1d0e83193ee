#pragma once
// The day's gift box, opened by the shop at 3, 6 and 10 orders served: the player taps the box,
// then claims its tier's boosters (tier 3 also 1800 s of unlimited lives).
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Armature;
}
class BillShopLayer;

class BillGiftShow : public ModalLayer {
public:
    static constexpr int kBoxMenuTag = 2;
    static constexpr int kBoxTag = 1;
    static constexpr int kClaimMenuTag = 3;
    static constexpr int kRewardTag = 111;

    static BillGiftShow* create(BillShopLayer* shop);
    bool init() override;
    engine::Node* PlainWayOut() override;
    int Tier() const { return m_iTier; }

    void GiftOpenCallback(engine::Ref* sender);
    void GuanbiCallback(engine::Ref* sender);
    // The tier for the orders served today: 1 at 3 (and any other count), 2 at 6, 3 at 10.
    static int TierFor(int served);

private:
    BillGiftShow() = default;
    void GiftArmOverCallback(engine::Armature* box, int kind, const std::string& movement);

    engine::WeakRef<BillShopLayer> m_pShop;
    engine::WeakRef<engine::Armature> m_pBox;
    engine::WeakRef<engine::Node> m_pBoxItem;
    engine::WeakRef<engine::Node> m_pClaim;
    engine::WeakRef<engine::Node> m_pReward;
    int m_iWindowType = 0;
    int m_iTier = 1;
    bool m_bClaimed = false;
};
