#pragma once
// The coin shop: packs of coins and bundles of goods for real money, and free coins for a
// rewarded video. A title board carries a first page of five offers and a button to the full
// list, a scrolling table of every pack. A pack is bought through the store; its goods come when
// the store reports the purchase completed, after which the title board slides away and the
// complete board says what arrived. The shop calls its opener back as its window type says: a
// coin refresh after each coin change, and the hand-back when it closes.
#include <string>

#include "engine/base/ref.h"
#include "engine/scene/table_view.h"
#include "game/events/zelt_pass_pack.h"
#include "game/shell/modal_layer.h"
#include "game/shell/rewarded_video.h"
#include "game/shop/coin_shop_calls.h"
#include "game/shop/purchases.h"

namespace engine {
class Armature;
class Label;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

// Tags. On the opener 105 is the shop; 105/1/1 its close button. On the shop 2 is the title
// board and 100 the complete board (100/1/1 OK, 100/1/2 close). On the title board 21 is the
// first page (21/1 .. 21/6 its slots) and 22 the full list, whose one cell holds the row layer
// 21 (rows 0..14 at tags 40..54).
enum CoinShopTag {
    ShopLayerTableTag = 105,
    ShopLayerTableMenuTag = 1,
    ShopLayerTableCloseTag = 1,
    ShopTitleBoardTag = 2,
    ShopCoinBoxTag = 3,
    ShopPageTag = 21,
    ShopListTag = 22,
    ShopListRowTag = 40,
    ShopVideoBubbleTag = 33,
    ShopCompleteBoardTag = 100,
    ShopCompleteMenuTag = 1,
    ShopCompleteOkTag = 1,
    ShopCompleteCloseTag = 2,
};

// What a first-page slot or a list row offers.
struct ShopOffer {
    enum class Kind { Product, FreeVideo, FullList, ZeltPass, Hidden };
    Kind kind = Kind::Hidden;
    int product = -1;     // for Kind::Product
    int pictureRow = -1;  // row of the picture table (first page 0..6, list 0..13); -1 the pass pictures
};

class ShopLayerTable : public ModalDialog<CoinShopCalls>,
                       public engine::TableViewDataSource,
                       public engine::TableViewDelegate,
                       public PurchaseCalls,
                       public RewardedVideoAsker,
                       public ZeltPassPackCalls {
public:
    static ShopLayerTable* create(OpenerLink<CoinShopCalls> opener = {});
    bool init() override;

    // The offer of first-page slot 1..6 and of list row 0..14 for a welcome-pack flag and a
    // pass state (0: a season runs and its pass is not active).
    static ShopOffer FirstPageOffer(int slot, int welcomeFlag, int passState);
    static ShopOffer ListRowOffer(int row, int welcomeFlag, int passState);
    // The height of the list's one cell.
    static int ListCellHeight(int welcomeFlag, int passState);
    // The complete board's picture number of a product (0: none).
    static int CompletePictureOf(int product);

    // The window type read when the shop was built.
    int WindowType() const { return m_iWindowType; }
    int KeptWindowType() const override { return m_iWindowType; }
    int PendingProduct() const { return m_iProductIndex; }
    bool IsListShown() const { return m_pTableView.get() != nullptr; }

    // The close button (and the complete board's buttons, and the season-pass dialog the pass
    // button opened, as it closes): the title board or the complete board goes, then
    // RemoveitselfCallBack. Ignored while coins fly.
    void GuanbiCallback(engine::Ref* sender) override;
    // The end of the close: the opener's closing call, then the shop goes.
    void RemoveitselfCallBack(engine::Ref* sender);
    // The coin total changed: the label and the opener's coins are redrawn.
    void SetNewCoinChange();
    // Grants the goods of the pending product (the store's completed report, or the free video).
    void SetNewCoinNum(float);
    // Launches total / perCoin coins that add their value as they land on the coin label.
    void SetCoinFlyNum(int perCoin, int total);
    // Switches the first page for the full list (one-way).
    void SwitchToFullList();

    // PurchaseCalls
    void PurchaseCompleted(int product) override;
    void PurchaseFailed(int product) override;
    // RewardedVideoAsker
    void VideoRewarded(VideoButton button) override;
    void VideoFailed(VideoButton button) override;

    // TableViewDataSource / TableViewDelegate
    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;

protected:
    ShopLayerTable() = default;

private:
    void FirstAddButtonGame();
    engine::ui::Button* AddOfferButton(engine::Node* layer, const ShopOffer& offer, bool firstPage, int tag,
                                       const engine::Vec2& pos);
    void PressOffer(const ShopOffer& offer, engine::ui::Button* button);
    void VideoWatchCallBack();
    void CheckTheWatchButton(float);
    void AddVideoBubble(engine::ui::Button* button);
public:
    // The pass button: window type 4, and the season-pass dialog over the shop (z 4, tag 8).
    void ButtonCallZeltPass();

private:
    void ViewArmatureRemoveItself(engine::Armature* armature, const std::string& movement);
    void CoinFlyOverCall(engine::Node* coin);
    void CoinSoundCall(float);
    void LifeRewardRemoveIt(engine::Node* node);
    void BuyOverRemoveItself(engine::Node* titleBoard);
    void CoinRefreshCall();

    int m_iWindowType = 0;
    int m_iWelcomeFlag = 0;
    int m_iPassState = -1;
    engine::Size m_VisibleSize;
    engine::WeakRef<engine::Sprite> m_pTitleBoard;
    engine::WeakRef<engine::Label> m_pCoinLabel;
    int m_iCoinShown = 0;
    engine::WeakRef<engine::Armature> m_pArmature;
    engine::WeakRef<engine::ui::Button> m_pVideoButton;
    engine::WeakRef<engine::TableView> m_pTableView;
    engine::WeakRef<engine::Node> m_pCloseMenu;
    int m_iProductIndex = -1;
    int m_iCoinLanded = 0;
    int m_iCoinLaunched = 0;
    int m_iPictureNum = 0;
    unsigned int m_uLifeSeconds = 0;
    int m_iCellHeight = 1900;
    bool m_bGranted = false;  // an offer was granted: the shop takes no further press
    bool m_bClosing = false;
};
