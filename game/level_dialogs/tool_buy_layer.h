#pragma once
// The in-level booster shop: packs of 3, 6 and 9 of one in-level booster for coins, over the
// board. A pack the coins cover is charged and handed to the board; a pack they do not cover
// sends the player to the coin shop through the board; closing sells nothing and gives the
// board its touch back.
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/board/board_dialog_calls.h"
#include "game/shell/modal_layer.h"
#include "game/level_dialogs/booster_pack_rows.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

// Tags of the shop's nodes, so that a player's presses can be named: on the board layer
// 104/1/1/k is the buy button of pack k (1..3) and 104/1/1/4 the close button.
enum ToolBuyTag {
    ToolBuyLayerTag = 104,  // the shop, a child of the board layer
    ToolBuyBoardTag = 1,    // the shop's board picture, a child of the shop
    ToolBuyMenuTag = kBoosterShopMenuTag,     // the menu, a child of the board picture
    ToolBuyCloseTag = kBoosterShopCloseTag,    // the close button; the buy buttons are tagged with their pack 1..3
};

class ToolBuyLayer : public ModalDialog<BoardDialogCalls> {
public:
    // The shop for the booster stored with GlobalData::setBuyType (1..3); null for any other.
    static ToolBuyLayer* create(OpenerLink<BoardDialogCalls> board = {});
    bool init() override;

    // The price in coins of pack 1..3 of booster 1..3 (a pack other than 2 or 3 costs as pack
    // 1); 0 for a booster outside 1..3.
    static int PackPrice(int booster, int pack);

    // A buy button: its tag is the pack.
    void ToolBuyCallBack(engine::Ref* sender);
    // The close button.
    void NextSceneCallBack(engine::Ref* sender);
    // The ends of the purchase, shortfall and close motions.
    void BuyOverRemoveItself(engine::Node* node);
    void NoCoinRemoveItself(engine::Node* node);
    void RemoveItself(engine::Node* node);

    int Booster() const { return m_iBooster; }
    int Coins() const { return m_iCoins; }
    int ChosenPack() const { return m_iChosenPack; }

protected:
    ToolBuyLayer() = default;

private:
    // The coin box stands left of the board, the same in and out of sight.
    float CoinBoxX() const;
    // The coin box back above the screen and the backdrop faded out.
    void HideCoinBoxAndBackdrop(float backdropFade);
    // The coin box back above the screen, the board up out of sight, then `done`.
    void LeaveUpwards(float backdropFade, void (ToolBuyLayer::*done)(engine::Node*));

    engine::Size m_VisibleSize;
    int m_iFitX = 0;
    int m_iFitY = 0;
    int m_iBooster = 0;
    int m_iCoins = 0;
    int m_iChosenPack = 0;
    // A button has been taken: the shop is on its way out and takes no further press.
    bool m_bLeaving = false;
    engine::WeakRef<engine::Sprite> m_pBackdrop;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Node> m_pCoinBox;
    engine::WeakRef<engine::Label> m_pCoinLabel;
};
