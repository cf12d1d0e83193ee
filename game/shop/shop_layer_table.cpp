/*
 * Runs the coin shop, which opens as a page of six slots and can switch to one long scrolling
 * list. Both pages derive their offers from the welcome flag and pass state that init keeps.
 * PressOffer sends a press to the store, the rewarded video, the pass pack or the list. Store and
 * video answers leave a product in m_iProductIndex, which SetNewCoinNum takes and pays. A product
 * sale ends in the purchase-complete board; video coins fly singly and are credited as they land.
 * Closing waits for those coins, then calls the opener according to the window type kept by init.
 */
#include "game/shop/shop_layer_table.h"

#include <cstdlib>
#include <new>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view_cell.h"
#include "engine/scene/ui_button.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/buy_success_layer.h"
#include "game/shop/product_goods.h"

using namespace engine;
using Kind = ShopOffer::Kind;

namespace {

// Pictures of the buttons: normal, pressed, disabled.
struct ButtonPictures {
    const char* normal;
    const char* pressed;
    const char* disabled;
};

// Indexed by the offer's pictureRow, 0 to 6 on the first page. A change of order here needs the
// same change in FirstPageOffer.
constexpr ButtonPictures kFirstPagePictures[] = {
    {"CoinShop_Btn7_0.png", "CoinShop_Btn7_1.png", "CoinShop_Btn2_2.png"},
    {"CoinShop_Btn7_0.png", "CoinShop_Btn7_1.png", "CoinShop_Btn7_0.png"},
    {"CoinShop_Btn8_0.png", "CoinShop_Btn8_1.png", "CoinShop_Btn8_0.png"},
    {"CoinShop_Btn1_0.png", "CoinShop_Btn1_1.png", "CoinShop_Btn1_2.png"},
    {"CoinShop_Btn2_0.png", "CoinShop_Btn2_1.png", "CoinShop_Btn2_0.png"},
    {"CoinShop_Btn3_0.png", "CoinShop_Btn3_1.png", "CoinShop_Btn3_0.png"},
    {"Shop_More_Empty.png", "Shop_More_Empty.png", "Shop_More_Empty.png"},
};

// Indexed by the pictureRow 0 to 13 that ListRowOffer gives. The pass in list row 14 carries -1
// and uses kPassPictures instead.
constexpr ButtonPictures kListPictures[] = {
    {"CoinShop_Btn7_0.png", "CoinShop_Btn7_1.png", "CoinShop_Btn7_0.png"},
    {"CoinShop_Btn7_0.png", "CoinShop_Btn7_1.png", "CoinShop_Btn7_0.png"},
    {"CoinShop_Btn8_0.png", "CoinShop_Btn8_1.png", "CoinShop_Btn8_0.png"},
    {"CoinShop_Btn9_0.png", "CoinShop_Btn9_1.png", "CoinShop_Btn9_0.png"},
    {"CoinShop_Btn10_0.png", "CoinShop_Btn10_1.png", "CoinShop_Btn10_0.png"},
    {"CoinShop_Btn11_0.png", "CoinShop_Btn11_1.png", "CoinShop_Btn11_0.png"},
    {"CoinShop_Btn13_0.png", "CoinShop_Btn13_1.png", "CoinShop_Btn13_0.png"},
    {"CoinShop_Btn1_0.png", "CoinShop_Btn1_1.png", "CoinShop_Btn1_2.png"},
    {"CoinShop_Btn2_0.png", "CoinShop_Btn2_1.png", "CoinShop_Btn2_0.png"},
    {"CoinShop_Btn3_0.png", "CoinShop_Btn3_1.png", "CoinShop_Btn3_0.png"},
    {"CoinShop_Btn4_0.png", "CoinShop_Btn4_1.png", "CoinShop_Btn4_0.png"},
    {"CoinShop_Btn5_0.png", "CoinShop_Btn5_1.png", "CoinShop_Btn5_0.png"},
    {"CoinShop_Btn6_0.png", "CoinShop_Btn6_1.png", "CoinShop_Btn6_0.png"},
    {"CoinShop_Btn12_0.png", "CoinShop_Btn12_1.png", "CoinShop_Btn12_0.png"},
};

constexpr ButtonPictures kPassPictures = {"ZeltPass/CoinShop_activate_0.png",
                                          "ZeltPass/CoinShop_activate_1.png",
                                          "ZeltPass/CoinShop_activate_0.png"};

// Places for slots 1 to 6, read at slot - 1. The y values are negative because the page hangs
// below the title board's lower edge.
constexpr Vec2 kFirstPageSlots[] = {{400, -115}, {400, -280}, {400, -375},
                                    {400, -450}, {400, -520}, {240, -593}};
// Places for rows 0 to 13, measured from the cell's lower edge. A shorter cell therefore loses
// height at its top, and these rows keep their places.
constexpr Vec2 kListRows[] = {{400, 1610}, {400, 1440}, {400, 1270}, {400, 1090}, {400, 930},
                              {400, 750},  {400, 570},  {400, 490},  {400, 420},  {400, 340},
                              {400, 270},  {400, 200},  {400, 125},  {400, 55}};

// Movements of the first-page armature that lead on to another when they complete.
struct IdleStep {
    const char* completed;
    const char* next;
};
// Names are compared as whole strings with what the armature reports. A completed movement that is
// not in the left column starts nothing further.
constexpr IdleStep kIdleChain[] = {
    {"hdwc", "hdwc_daiji"},
    {"huodong", "huodong_daiji"},
    {"hdwc_zhankai", "hdwc_zhankai_daiji"},
    {"huodong_zhankai", "huodong_zhankaidaiji"},
    {"5_more_xinshou", "more_xinshou_daiji"},
    {"1_Welcome_pack", "Welcome_pack_daiji"},
    {"2_Beginner", "3_More_offers"},
};

// Shown as 100 / 20 = 5 flying coins of 20 each; the total should stay a multiple of the coin
// value, as SetCoinFlyNum divides in whole numbers.
constexpr int kFreeVideoCoins = 100;
constexpr int kFreeVideoCoinValue = 20;
constexpr int kCellHeight = 1900;
constexpr int kCellStep = 175;

ShopOffer ProductOffer(int product, int row) {
    return {Kind::Product, product, row};
}
// Offers that are not store products carry -1 as their product.
ShopOffer Offer(Kind kind, int row) {
    return {kind, -1, row};
}

}  // namespace

ShopLayerTable* ShopLayerTable::create(OpenerLink<CoinShopCalls> opener) {
    return CreateFor(new (std::nothrow) ShopLayerTable(), std::move(opener));
}

// Chooses the offer of a slot from 1 to 6. Pass state 0 puts the pass in slot 1 and moves the pack
// offers down: with welcome flag 1 the slots then begin pass, super value pack, while without the
// pass they begin super value pack, traveler pack. Slots 3 to 6 do not depend on either value. The
// last number of an offer is its picture row, which need not equal its slot.
ShopOffer ShopLayerTable::FirstPageOffer(int slot, int welcomeFlag, int passState) {
    const bool welcome = welcomeFlag == 1;
    const bool pass = passState == 0;
    switch (slot) {
        case 1:
            if (pass) return Offer(Kind::ZeltPass, -1);
            return welcome ? ProductOffer(ProductSuperValuePack, 0) : ProductOffer(ProductBeginnerPack, 1);
        case 2:
            if (pass)
                return welcome ? ProductOffer(ProductSuperValuePack, 0)
                               : ProductOffer(ProductTravelerPack, 0);
            return ProductOffer(ProductTravelerPack, 2);
        case 3:
            return Offer(Kind::FreeVideo, 3);
        case 4:
            return ProductOffer(ProductBuyCoin1000, 4);
        case 5:
            return ProductOffer(ProductBuyCoin6000, 5);
        case 6:
            return Offer(Kind::FullList, 6);
        default:
            return {};
    }
}

// Rows 1 to 6 and 8 to 13 count up from a first product, so those product numbers must stay
// consecutive: row 10 is ProductBuyCoin1000 + 2. Without the welcome pack row 0 is a hidden offer,
// which still gets a button, at scale 0.
ShopOffer ShopLayerTable::ListRowOffer(int row, int welcomeFlag, int passState) {
    if (row == 0) return welcomeFlag == 1 ? ProductOffer(ProductSuperValuePack, 0) : Offer(Kind::Hidden, 0);
    if (row >= 1 && row <= 6) return ProductOffer(ProductBeginnerPack + row - 1, row);
    if (row == 7) return Offer(Kind::FreeVideo, 7);
    if (row >= 8 && row <= 13) return ProductOffer(ProductBuyCoin1000 + row - 8, row);
    if (row == 14 && passState == 0) return Offer(Kind::ZeltPass, -1);
    return {};
}

// Takes one step off for each of the two optional offers that is absent: 1900 with both, 1900 -
// 175 = 1725 with one, 1550 with neither. The topmost row shown then lies 110 to 120 below the
// cell's upper edge.
int ShopLayerTable::ListCellHeight(int welcomeFlag, int passState) {
    int height = kCellHeight;
    if (welcomeFlag == 0) height -= kCellStep;
    if (passState != 0) height -= kCellStep;
    return height;
}

// Gives the number put into the picture name of the purchase-complete board; 0 means that no such
// board is shown. The coin packs are tested as a range, so the products between the first and the
// last of them count as coin packs too.
int ShopLayerTable::CompletePictureOf(int product) {
    switch (product) {
        case ProductBeginnerPack:
        case ProductTravelerPack:
        case ProductWarriorPack:
        case ProductSuperValuePack:
            return 3;
        case ProductSuperPack:
        case ProductMegaPack:
        case ProductMasterPack:
            return 5;
        default:
            return product >= ProductBuyCoin1000 && product <= ProductBuyCoin150000 ? 1 : 0;
    }
}

bool ShopLayerTable::init() {
    ModalStyle style;
    style.backdropOpacity = 180;
    if (!InitModal(style)) return false;
    GlobalData* data = GlobalData::instance();
    // These three are kept for the whole visit. The dialog writes the global window type and
    // welcome flag itself later on, and neither change reshapes its pages or alters which call the
    // opener gets at the close.
    m_iWindowType = data->getWindowType();
    m_iWelcomeFlag = data->getWelcomePackFlag();
    m_iPassState = data->getZeltPassData(1);
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    const float w = m_VisibleSize.width;
    const float h = m_VisibleSize.height;

    Sprite* title = Sprite::createWithFileOrFrame("CoinShop_Title.png");
    if (!title) return false;
    m_pTitleBoard = title;
    title->setPosition(w / 2, h - 30);
    addChild(title, 0, ShopTitleBoardTag);
    const Size ts = title->getContentSize();

    if (Layer* coinBox = Layer::create()) {
        title->addChild(coinBox, 1, ShopCoinBoxTag);
        if (Sprite* icon = Sprite::createWithFileOrFrame("Select_TotalCoins.png")) {
            icon->setPosition(80, 35);
            coinBox->addChild(icon, 0);
        }
        m_iCoinShown = data->getTotalCoin();
        if (Label* coins =
                Label::createWithBMFont("Select_Font_StarTotal.fnt", formatName64("%d", m_iCoinShown))) {
            coins->setPosition(96, 35);
            coins->setScale(0.9f);
            coinBox->addChild(coins, 1, 1);
            m_pCoinLabel = coins;
        }
    }

    if (Armature* show = Armature::create("CoinShop_Comein")) {
        show->setPosition(ts.width / 2, -280);
        title->addChild(show, 1);
        m_pArmature = show;
        show->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) {
                // Acts on the completion of a movement, when the chain table may name a following
                // one.
                if (type == COMPLETE) ViewArmatureRemoveItself(a, id);
            });
        const bool welcome = m_iWelcomeFlag == 1;
        if (m_iPassState != 0) {
            show->getAnimation()->playWithIndex(welcome ? 0 : 1);
        } else {
            show->getAnimation()->play(welcome ? "hdwc" : "huodong");
        }
    }

    FirstAddButtonGame();

    // The close button stands on the title board's right end and goes where the board goes.
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    if (!close) return false;
    close->setTag(ShopLayerTableCloseTag);
    // Places the button 435 to the right of the title board's left edge, whatever the width of the
    // view: in a view 640 wide with a board of 480 that is 320 - 240 + 435 = 515.
    close->setPosition(w / 2 - ts.width / 2 + 435, h - 30);
    Menu* menu = Menu::createWithItem(close);
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, ShopLayerTableMenuTag);
    m_pCloseMenu = menu;

    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    // The first check is made at once, so the video button does not keep a wrong state for the 6
    // seconds before the timer's first turn.
    CheckTheWatchButton(0);
    schedule([this](float dt) { CheckTheWatchButton(dt); }, "CheckTheWatchButton", 6.0f);
    return true;
}

ui::Button* ShopLayerTable::AddOfferButton(Node* layer, const ShopOffer& offer, bool firstPage, int tag,
                                           const Vec2& pos) {
    // A hidden offer without a picture row gets no button at all; one with a row gets an unseen
    // button that takes no touch.
    if (offer.kind == Kind::Hidden && offer.pictureRow < 0) return nullptr;
    // The pass is tested first because its picture row is -1, which would read in front of either
    // table.
    const ButtonPictures& pics = offer.kind == Kind::ZeltPass ? kPassPictures
                                 : firstPage                  ? kFirstPagePictures[offer.pictureRow]
                                                              : kListPictures[offer.pictureRow];
    ui::Button* button = ui::Button::create(pics.normal, pics.pressed, pics.disabled);
    if (!button) return nullptr;
    button->setPosition(pos);
    layer->addChild(button, 1, tag);
    if (offer.kind == Kind::Hidden) {
        button->setScale(0);
        button->setTouchEnabled(false);
        return button;
    }
    // The offer is captured by value, since the caller's own copy ends with its loop turn while
    // the button lives on.
    button->addTouchEventListener([this, offer](Ref* sender, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED) PressOffer(offer, static_cast<ui::Button*>(sender));
    });
    if (offer.product == ProductSuperValuePack) {
        if (Sprite* once = Sprite::createWithFileOrFrame("Limit_once.png")) {
            const Size bs = button->getContentSize();
            once->setPosition(bs.width / 2, bs.height / 2 - 35);
            button->addChild(once, 1);
        }
    }
    return button;
}

void ShopLayerTable::FirstAddButtonGame() {
    Sprite* title = m_pTitleBoard.get();
    if (!title) return;
    Layer* page = Layer::create();
    if (!page) return;
    page->setPosition(0, 0);
    title->addChild(page, 1, ShopPageTag);
    for (int slot = 1; slot <= 6; ++slot) {
        const ShopOffer offer = FirstPageOffer(slot, m_iWelcomeFlag, m_iPassState);
        ui::Button* button = AddOfferButton(page, offer, true, slot, kFirstPageSlots[slot - 1]);
        if (!button) continue;
        // The buttons stay unseen for 0.4 seconds while the armature plays, then grow to full size
        // in another 0.4.
        button->setScale(0);
        button->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.4f, 1.0f)));
        if (offer.kind == Kind::FreeVideo) {
            // Remembered so that CheckTheWatchButton and VideoRewarded can reach the button on
            // whichever page is up.
            m_pVideoButton = button;
            AddVideoBubble(button);
        }
    }
    // The badge goes to slot 2 only when the pass holds slot 1 and the welcome pack follows it;
    // otherwise it marks slot 1.
    const int hotSlot = m_iPassState == 0 && m_iWelcomeFlag == 1 ? 2 : 1;
    if (Sprite* hot = Sprite::createWithFileOrFrame("CoinShop_HotSale.png")) {
        hot->setPosition(kFirstPageSlots[hotSlot - 1] + Vec2(40, 90));
        page->addChild(hot, 2);
    }
}

void ShopLayerTable::AddVideoBubble(ui::Button* button) {
    Sprite* bubble = Sprite::createWithFileOrFrame("OrderShop/Order1_MakeRemind.png");
    if (!bubble) return;
    const Size bs = button->getContentSize();
    bubble->setPosition(bs.width - 5, bs.height - 8);
    button->addChild(bubble, 2, ShopVideoBubbleTag);
    const int left = GlobalData::instance()->getVideoNum(0);
    // With no video left the bubble is kept but shrunk to nothing, so its label can still be found
    // and updated.
    if (left < 1) bubble->setScale(0);
    if (Label* count =
            Label::createWithBMFont("OrderShop/Order1_MakeRemindNum.fnt", formatName64("%d", left))) {
        const Size size = bubble->getContentSize();
        count->setPosition(size.width / 2 - 2, size.height / 2);
        bubble->addChild(count, 1, ShopVideoBubbleTag);
    }
}

void ShopLayerTable::PressOffer(const ShopOffer& offer, ui::Button* button) {
    // After a product sale or once the close has begun, the offers no longer react, though their
    // buttons may still be moving across the screen.
    if (m_bGranted || m_bClosing) return;
    switch (offer.kind) {
        case Kind::FreeVideo:
            if (!IsListShown()) m_pVideoButton = button;
            VideoWatchCallBack();
            break;
        case Kind::FullList:
            SwitchToFullList();
            break;
        case Kind::ZeltPass:
            ButtonCallZeltPass();
            break;
        case Kind::Product:
            // The store answers; the goods come with its completed report (PurchaseCompleted).
            m_iProductIndex = offer.product;
            purchases::RequestPurchase(offer.product, this, this);
            break;
        case Kind::Hidden:
            break;
    }
}

void ShopLayerTable::PurchaseCompleted(int product) {
    // The product comes from the report and not from the last press, so pressing another offer
    // while waiting cannot change which goods are given.
    m_iProductIndex = product;
    SetNewCoinNum(0);
}

void ShopLayerTable::PurchaseFailed(int) {
    m_iProductIndex = -1;
}

void ShopLayerTable::SwitchToFullList() {
    Sprite* title = m_pTitleBoard.get();
    if (!title || IsListShown()) return;
    // The first page's video button must be gone and its reference cleared before the table builds
    // its cell, because tableCellAtIndex adopts the list's video button only when none is
    // remembered.
    if (ui::Button* video = m_pVideoButton.get()) video->removeFromParentAndCleanup(true);
    m_pVideoButton = nullptr;
    // Must be known before the table asks tableCellSizeForIndex for the size of its cell.
    m_iCellHeight = ListCellHeight(m_iWelcomeFlag, m_iPassState);
    TableView* table = TableView::create(this, Size(480, static_cast<int>(0.95f * m_VisibleSize.height)));
    if (!table) return;
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(this);
    // The table is a child of the title board, so its y is relative to the board: with a view 800
    // high the board stands at 770 and the table at 25 - 770 = -745.
    table->setPosition(0, static_cast<int>(25 - title->getPositionY()));
    // The order -1 draws the list behind the title board's own picture, so rows scrolled upwards
    // pass beneath it.
    title->addChild(table, -1, ShopListTag);
    m_pTableView = table;
    table->reloadData();
    if (Armature* show = m_pArmature.get()) show->removeFromParentAndCleanup(true);
    if (Node* page = title->getChildByTag(ShopPageTag)) page->removeFromParentAndCleanup(true);
}

Size ShopLayerTable::tableCellSizeForIndex(TableView*, ssize_t) {
    return Size(480, m_iCellHeight);
}

ssize_t ShopLayerTable::numberOfCellsInTableView(TableView*) {
    // The whole list is a single tall cell; its rows are buttons inside it.
    return 1;
}

TableViewCell* ShopLayerTable::tableCellAtIndex(TableView* table, ssize_t) {
    // A reused cell is returned as it stands, with its buttons and armature. That is right because
    // there is just this one cell, whose content does not depend on the index.
    if (TableViewCell* reused = table->dequeueCell()) return reused;
    TableViewCell* cell = TableViewCell::create();
    if (!cell) return nullptr;
    // The armature is placed to match the cell height. With both optional offers y is 660 + 950 =
    // 1610; with neither it is 580 + 775 - 80 = 1275.
    int y = (m_iWelcomeFlag == 0 ? 580 : 660) + m_iCellHeight / 2;
    if (m_iPassState != 0) y -= 80;
    if (Armature* show = Armature::create("CoinShop_Comein")) {
        show->setPosition(240, y);
        cell->addChild(show, 0);
        show->getAnimation()->setMovementEventCallFunc(
            [this](Armature* a, MovementEventType type, const std::string& id) {
                if (type == COMPLETE) ViewArmatureRemoveItself(a, id);
            });
        if (m_iPassState != 0) {
            show->getAnimation()->playWithIndex(m_iWelcomeFlag != 0 ? 4 : 3);
        } else {
            show->getAnimation()->play(m_iWelcomeFlag != 0 ? "hdwc_zhankai" : "huodong_zhankai");
        }
    }
    Layer* rows = Layer::create();
    if (!rows) return cell;
    rows->setPosition(0, 0);
    cell->addChild(rows, 1, ShopPageTag);
    for (int row = 0; row <= 14; ++row) {
        const ShopOffer offer = ListRowOffer(row, m_iWelcomeFlag, m_iPassState);
        // The pass takes the empty place of row 0 when the welcome pack is absent, and otherwise
        // stands one step above it at 1780.
        Vec2 pos = row < 14 ? kListRows[row] : Vec2(400, m_iWelcomeFlag == 0 ? 1610 : 1780);
        ui::Button* button = AddOfferButton(rows, offer, false, ShopListRowTag + row, pos);
        if (button && offer.kind == Kind::FreeVideo && !m_pVideoButton) {
            m_pVideoButton = button;
            AddVideoBubble(button);
            // Disabled until the check just below has asked whether a video is ready, instead of
            // waiting for the timer.
            button->setEnabled(false);
            CheckTheWatchButton(0);
        }
    }
    const auto badge = [rows](const char* picture, const Vec2& pos, float scale) {
        if (Sprite* s = Sprite::createWithFileOrFrame(picture)) {
            s->setPosition(pos);
            s->setScale(scale);
            rows->addChild(s, 2);
        }
    };
    // Row 0 holds the welcome pack only with flag 1; without it the badge moves to row 2.
    badge("CoinShop_HotSale.png", kListRows[m_iWelcomeFlag == 1 ? 0 : 2] + Vec2(40, 80), 1.0f);
    badge("CoinShop_BestValue.png", kListRows[5] + Vec2(40, 80), 1.0f);
    badge("CoinShop_HotSale.png", kListRows[9] + Vec2(-150, 10), 0.8f);
    return cell;
}

void ShopLayerTable::VideoWatchCallBack() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    m_iProductIndex = ProductFreeVideoCoins;
    StartRewardedVideo(this, this, VideoButton::CoinShop);
}

void ShopLayerTable::VideoRewarded(VideoButton) {
    GlobalData* data = GlobalData::instance();
    ui::Button* video = m_pVideoButton.get();
    // Blocked until a later check finds the next video ready.
    if (video) video->setEnabled(false);
    m_iProductIndex = ProductFreeVideoCoins;
    const int left = data->getVideoNum(0);
    data->setVideoNum(0, left - 1);
    if (video) {
        if (Node* bubble = video->getChildByTag(ShopVideoBubbleTag)) {
            // left is the count before this video, so 1 means that the last one has just been
            // used: the bubble disappears and its label goes to 0.
            if (left <= 1) bubble->setScale(0);
            if (auto* count = dynamic_cast<Label*>(bubble->getChildByTag(ShopVideoBubbleTag)))
                count->setString(formatName64("%d", left - 1));
        }
    }
    PelmoraJava::UmengBuyCount(5, 1);
    data->SetWatchVideoNum(1);
    data->SetNetNum(-1);
    // The coins start from the scheduler shortly after this call returns; SetNewCoinNum then finds
    // the video product in m_iProductIndex.
    scheduleOnce([this](float dt) { SetNewCoinNum(dt); }, 0.01f, "SetNewCoinNum");
}

void ShopLayerTable::VideoFailed(VideoButton) {
    m_iProductIndex = -1;
}

void ShopLayerTable::CheckTheWatchButton(float) {
    ui::Button* video = m_pVideoButton.get();
    if (!video) return;
    // With no videos left the polling stops for the rest of the visit, as init is the one place
    // that starts it.
    if (GlobalData::instance()->getVideoNum(0) < 1) {
        video->setEnabled(false);
        unschedule("CheckTheWatchButton");
        return;
    }
    video->setEnabled(QueryVideoAdStatus() == 1);
}

void ShopLayerTable::ButtonCallZeltPass() {
    // A pass pack that is already open is not opened a second time.
    if (getChildByTag(ZeltPassPack::kTag)) return;
    GlobalData::instance()->setWindowType(WindowTypeRelife);
    OpenZeltPassPack(this, OpenerLink<ZeltPassPackCalls>(this));
}

void ShopLayerTable::ViewArmatureRemoveItself(Armature* armature, const std::string& movement) {
    for (const IdleStep& step : kIdleChain) {
        if (movement == step.completed) {
            armature->getAnimation()->play(step.next);
            return;
        }
    }
}

void ShopLayerTable::SetNewCoinNum(float) {
    // The index is taken and cleared at once, so it does not linger as the current product after
    // this payment.
    const int product = m_iProductIndex;
    m_iProductIndex = -1;
    GlobalData* data = GlobalData::instance();
    if (product == ProductFreeVideoCoins) {
        // Video coins take their own way: they are credited as they land, and the dialog stays
        // open for further offers.
        data->setWindowType(WindowTypeMap);
        SetCoinFlyNum(kFreeVideoCoinValue, kFreeVideoCoins);
        return;
    }
    if (!ProductGoodsOf(product)) return;
    data->SendIapResult(m_iWindowType, product, 1);
    const GivenGoods given = GiveProductGoods(product);
    // Unlimited life time is passed on through m_uLifeSeconds, which LifeRewardRemoveIt reads and
    // sets back to 0.
    if (given.lifeSeconds > 0) {
        m_uLifeSeconds = given.lifeSeconds;
        LifeRewardRemoveIt(nullptr);
    }
    if (product == ProductSuperValuePack) data->setWelcomePackFlag(0);
    PelmoraJava::UmengBuyCount(product + 10, data->GetLevelOfCurrent());
    // Comes after the goods, so that the label and the opener show the new total.
    SetNewCoinChange();
    Sprite* title = m_pTitleBoard.get();
    if (m_bGranted || !title) return;  // a later purchase of the same visit: goods only
    // From here PressOffer refuses further presses; a report that still arrives gives its goods
    // without starting this exit again.
    m_bGranted = true;
    m_iPictureNum = CompletePictureOf(product);
    const Vec2 away(m_VisibleSize.width / 2, m_VisibleSize.height + 800);
    // The close button is a child of the dialog and not of the title board, so it is moved by the
    // same distance: from h - 30 to h + 800 both rise by 830.
    if (Node* close = m_pCloseMenu.get()) close->runAction(MoveBy::create(0.3f, away - title->getPosition()));
    title->runAction(Sequence::create(MoveTo::create(0.3f, away),
                                      CallFunc::create([this, title] { BuyOverRemoveItself(title); })));
}

void ShopLayerTable::LifeRewardRemoveIt(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
    // The goods routine has granted the seconds; the map display shows the unlimited lives.
    if (m_uLifeSeconds > 60 && m_iWindowType == WindowTypeMap) {
        if (CoinShopCalls* opener = Opener()) opener->UpdateLifeNum(-1);
    }
    m_uLifeSeconds = 0;
}

void ShopLayerTable::SetCoinFlyNum(int perCoin, int total) {
    if (perCoin <= 0) return;
    // Whole coins only: a total of 105 with coins of 20 would fly 5 and credit 100.
    const int count = total / perCoin;
    // Both counters start afresh with the launch. GuanbiCallback refuses to close while fewer
    // coins have landed than were launched, because a coin is credited on landing.
    m_iCoinLanded = 0;
    m_iCoinLaunched = count;
    if (count < 1) return;
    const float scale = perCoin < 10 ? 0.2f : perCoin < 100 ? 0.3f : 0.4f;
    // The target is the coin label's place, 96 from the title board's left edge; the first value
    // assumes a board 480 wide and is used when the board is gone.
    Vec2 target(m_VisibleSize.width / 2 - 240 + 96, m_VisibleSize.height - 30);
    if (Sprite* title = m_pTitleBoard.get()) {
        target.x = title->getPositionX() - title->getContentSize().width / 2 + 96;
    }
    for (int i = 0; i < count; ++i) {
        const int r = std::rand();
        Armature* coin = Armature::create("CoinGetAni");
        if (!coin) {
            // A coin that cannot be shown still counts.
            GlobalData::instance()->setTotalCoin(perCoin);
            ++m_iCoinLanded;
            continue;
        }
        coin->setPosition(200 + 20 * (r % 5), static_cast<int>(m_VisibleSize.height / 2));
        coin->setScale(scale);
        // The tag carries the coin's value, which CoinFlyOverCall credits.
        addChild(coin, 3, perCoin);
        coin->getAnimation()->playWithIndex(0);
        const int s = std::rand();
        std::vector<FiniteTimeAction*> seq;
        // Each coin starts 0.15 seconds after the one before it. With five coins the last waits
        // 0.6, jumps for at most 1.2 and flies for 0.3, so all have landed within about 2.1
        // seconds.
        if (i > 0) seq.push_back(DelayTime::create(0.15f * i));
        // Duration and height come from the same random number, so a higher jump also takes
        // longer: from 0.8 seconds at 200 up to 1.2 seconds at 320.
        seq.push_back(JumpBy::create(0.8f + 0.1f * (s % 5), Vec2(0, 0), 200 + 30 * (s % 5), 1));
        seq.push_back(MoveTo::create(0.3f, target));
        seq.push_back(CallFunc::create([this, coin] { CoinFlyOverCall(coin); }));
        coin->runAction(Sequence::create(seq));
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetCoin.mp3");
    schedule([this](float dt) { CoinSoundCall(dt); }, "CoinSoundCall", 0.3f);
    // When no coin could be shown, no landing will stop the sound or refresh the totals, so both
    // are done here.
    if (m_iCoinLanded >= m_iCoinLaunched) {
        unschedule("CoinSoundCall");
        SetNewCoinChange();
    }
}

void ShopLayerTable::CoinSoundCall(float) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetCoin.mp3");
}

void ShopLayerTable::CoinFlyOverCall(Node* coin) {
    ++m_iCoinLanded;
    // The last landing ends the repeated coin sound.
    if (m_iCoinLanded >= m_iCoinLaunched) unschedule("CoinSoundCall");
    // The value is read from the tag before the coin is removed, since the node may not outlive
    // its removal.
    GlobalData::instance()->setTotalCoin(coin->getTag());
    coin->removeFromParentAndCleanup(true);
    SetNewCoinChange();
}

void ShopLayerTable::BuyOverRemoveItself(Node* titleBoard) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    if (titleBoard) titleBoard->removeFromParentAndCleanup(true);
    if (ui::Button* video = m_pVideoButton.get()) video->removeFromParentAndCleanup(true);
    // With the button and its reference gone, later checks by the timer return at once.
    m_pVideoButton = nullptr;
    if (Node* close = m_pCloseMenu.get()) close->removeFromParentAndCleanup(true);
    // The label has gone with the title board, but the opener still has to hear of the new total.
    SetNewCoinChange();
    if (m_iPictureNum == 0) return;
    const CompleteBoardLook look{
        formatName64("Shop_Complete_Type%d.png", m_iPictureNum), 1.0f, {1.15f, 0.9f, 1.0f}};
    AddCompleteBoard(this, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 50), 1,
                     ShopCompleteBoardTag, look, [this](Ref* sender) { GuanbiCallback(sender); });
}

void ShopLayerTable::GuanbiCallback(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // The press still clicks, but closing waits until the flying coins have been credited; a
    // second press during the close is ignored.
    if (m_iCoinLanded < m_iCoinLaunched || m_bClosing) return;
    m_bClosing = true;
    auto done = CallFunc::create([this] { RemoveitselfCallBack(nullptr); });
    // Whatever is on screen leaves first: the title board with its close button upwards, the
    // purchase-complete board by shrinking. With neither present the dialog leaves without a
    // movement of its own.
    if (Sprite* title = m_pTitleBoard.get()) {
        const Vec2 away(m_VisibleSize.width / 2, m_VisibleSize.height + 600);
        if (Node* close = m_pCloseMenu.get())
            close->runAction(MoveBy::create(0.25f, away - title->getPosition()));
        title->runAction(Sequence::create(MoveTo::create(0.25f, away), done));
    } else if (Node* board = getChildByTag(ShopCompleteBoardTag)) {
        board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, 0.7f), done));
    } else {
        runAction(done);
    }
    if (Node* dark = Backdrop()) dark->runAction(FadeTo::create(0.3f, 0));
}

void ShopLayerTable::RemoveitselfCallBack(Ref*) {
    // A dialog that has already been taken out of the scene does not leave a second time.
    if (!getParent()) return;
    m_bClosing = true;
    LeaveThen([this] {
        CoinShopCalls* opener = Opener();
        if (!opener) return;
        // Uses the window type from init, so the opener gets its own call even after a video or
        // the pass pack has changed the global one.
        if (m_iWindowType == WindowTypeMap) opener->ButtonShowMove();
        if (m_iWindowType == WindowTypeGameToolBuy) opener->GetCoinContinuePlayGame();
    });
}

void ShopLayerTable::SetNewCoinChange() {
    m_iCoinShown = GlobalData::instance()->getTotalCoin();
    // The label may have gone with the title board; the opener is refreshed all the same.
    if (Label* label = m_pCoinLabel.get()) label->setString(formatName64("%d", m_iCoinShown));
    CoinRefreshCall();
}

void ShopLayerTable::CoinRefreshCall() {
    CoinShopCalls* opener = Opener();
    if (!opener) return;
    // Lists the window types whose opener redraws a coin total. WindowTypeGameToolBuy is not among
    // them: its opener hears from the shop at the close, through GetCoinContinuePlayGame.
    switch (m_iWindowType) {
        case WindowTypeMap:
        case WindowTypeRelife:
        case WindowTypeMissonDaily:
        case WindowTypeBillDeleteOrder:
        case WindowTypeBillCreateOrder:
        case WindowTypeLuckyWheel:
        case WindowTypeLifeBuy:
        case WindowTypeBeginToolBuy:
        case WindowTypeRelifeFail:
            opener->SetCoinNewNum();
            break;
        default:
            break;
    }
}
