#pragma once
// The small gift of a served gift order: one drawn reward (a booster, or 600 s of unlimited lives
// while no unlimited window runs); its claim grants it and has the shop count the served order.
#include "engine/base/ref.h"
#include "game/shell/modal_layer.h"

namespace engine {
class Armature;
}
class BillShopLayer;

class BillLittleGiftShow : public ModalLayer {
public:
    static constexpr int kClaimMenuTag = 3;
    static constexpr int kClaimTag = 1;

    static BillLittleGiftShow* create(BillShopLayer* shop);
    bool init() override;
    engine::Node* PlainWayOut() override;
    int Kind() const { return m_iKind; }

    void GuanbiCallback(engine::Ref* sender);
    // The kind (1..10) a random value draws: over 10 kinds, or over the first 8 (no lives) while
    // unlimited lives run.
    static int KindFor(int randomValue, bool unlimitedLives);
    // The picture of a kind.
    static const char* PictureOf(int kind);

private:
    BillLittleGiftShow() = default;

    engine::WeakRef<BillShopLayer> m_pShop;
    engine::WeakRef<engine::Armature> m_pGift;
    engine::WeakRef<engine::Node> m_pPicture;
    engine::WeakRef<engine::Node> m_pClaim;
    int m_iKind = 1;
    bool m_bClaimed = false;
};
