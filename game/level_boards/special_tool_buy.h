#pragma once
// The pre-level booster shop: packs of 3, 6 and 9 of one pre-level booster for coins, over the
// pre-level board. A pack the coins cover is charged once and added to the booster's stock
// through the board; a pack they do not cover opens the coin shop over this shop, which stays
// and follows the coins bought there; closing sells nothing.
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "game/level_boards/special_tool_buy_calls.h"
#include "game/shell/modal_layer.h"
#include "game/shop/coin_shop_calls.h"
#include "game/level_dialogs/booster_pack_rows.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

// Tags of the shop's nodes, so that a player's presses can be named: on the pre-level board
// 106/1/1/k is the buy button of pack k (1..3) and 106/1/1/4 the close button.
enum SpecialToolBuyTag {
    SpecialToolBuyLayerTag = 106,  // the shop, a child of the pre-level board
    SpecialToolBuyBoardTag = 1,    // the shop's board picture
    SpecialToolBuyMenuTag = kBoosterShopMenuTag,     // the menu, a child of the board picture
    SpecialToolBuyCloseTag = kBoosterShopCloseTag,    // the close button; the buy buttons are tagged with their pack
};

class SpecialToolBuy : public ModalDialog<SpecialToolBuyCalls>, public CoinShopCalls {
public:
    // The shop for the pre-level booster GlobalData::getBuyType names (1..3, the booster index
    // + 1); null for any other buy type.
    static SpecialToolBuy* create(OpenerLink<SpecialToolBuyCalls> board = {});
    bool init() override;

    // The price in coins of pack 1..3 of item 4..6 (a pack other than 2 or 3 costs as pack 1);
    // 0 for an item outside 4..6.
    static int PackPrice(int item, int pack);

    // A buy button: its tag is the pack.
    void ToolBuyCallBack(engine::Ref* sender);
    // The close button.
    void NextSceneCallBack(engine::Ref* sender);
    // The ends of the purchase and close motions.
    void BuyOverRemoveItself(engine::Node* node);
    void RemoveItself(engine::Node* node);
    // The coin shop over this shop changed the coin total.
    void SetCoinNewNum() override;

    int Item() const { return m_iItem; }
    int Coins() const { return m_iCoins; }
    int ChosenPack() const { return m_iChosenPack; }

protected:
    SpecialToolBuy() = default;

private:
    float CoinBoxX() const;
    void ShowCoins();

    engine::Size m_VisibleSize;
    int m_iFitX = 0;
    int m_iFitY = 0;
    int m_iItem = 0;
    int m_iCoins = 0;
    int m_iChosenPack = 0;
    // A pack was paid for or the shop is closing: it takes no further press.
    bool m_bLeaving = false;
    engine::WeakRef<engine::Sprite> m_pBoard;
    engine::WeakRef<engine::Node> m_pCoinBox;
    engine::WeakRef<engine::Label> m_pCoinLabel;
};
