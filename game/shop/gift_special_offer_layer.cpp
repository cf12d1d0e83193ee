/*
 * Sells a limited offer over the map and makes sure that a completed sale is granted once,
 * whatever state the board is in. init() reads the offer number and builds a buy button for each
 * product of that offer; a press asks the store, and the answer comes back through
 * PurchaseCompleted() or PurchaseFailed(). A sale that finds the board open goes through
 * SetNewCoinNum(), one that finds it closing or gone goes through LateGrant(). m_iProductIndex,
 * m_bGranted and m_bClosing are the state that keeps these paths apart.
 */
#include "game/shop/gift_special_offer_layer.h"

#include <new>
#include <string>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/offer_board.h"
#include "game/shop/offer_rules.h"
#include "game/shop/product_goods.h"
#include "game/shop/screen_purchase.h"

using namespace engine;

namespace {

constexpr std::uint8_t kDimOpacity = 200;
constexpr const char* kTimeFont = "SpecialOffer_BtnTimeFont_0.fnt";

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// The sale's statistics, at its completion.
void CountSale(int windowType, int product) {
    GlobalData* data = GlobalData::instance();
    data->setSecialOfferType(1, 1);
    data->SendIapResult(windowType, product, 0);
    PelmoraJava::UmengBuyCount(SpecialOfferSaleCode(product), data->GetLevelOfCurrent());
}

}  // namespace

GiftSpecialOfferLayer* GiftSpecialOfferLayer::create(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) GiftSpecialOfferLayer(),
                       [&](GiftSpecialOfferLayer& made) { made.m_Display = std::move(display); });
}

bool GiftSpecialOfferLayer::init() {
    if (!InitModal(ModalStyle{})) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    GlobalData* data = GlobalData::instance();
    m_iWindowType = data->getWindowType();
    m_iOfferNum = data->getOfferNum();
    m_pDim = AddOfferDim(this, m_VisibleSize, kDimOpacity, 0.6f);

    // Offer numbers other than 1 and 2 have no picture of their own: the first one stands in.
    const int look = m_iOfferNum == 2 ? 2 : 1;
    Sprite* board = Sprite::createWithFileOrFrame(NameWith("SpecialOfferLmit_%d.png", look));
    if (!board) return false;
    board->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height / 2 + 45);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    PopInBoard(board, 1.05f);
    const Size bs = board->getContentSize();

    if (Sprite* frame = Sprite::createWithFileOrFrame("SpecialOffer_ShowTime.png")) {
        frame->setPosition(240, look == 1 ? 505 : 485);
        board->addChild(frame, 1, kFrameTag);
        const Vec2 f = frame->getPosition();
        const Vec2 hours(f.x - 17, f.y + 2);
        // Positions of hours, colon, minutes, colon, seconds. For look 1 the frame is at (240,
        // 505), so they fall at x 223, 237, 256, 272 and 292, with y 507 and the colons one
        // higher.
        const Vec2 at[5] = {hours,
                            {hours.x + 14, hours.y + 1},
                            {hours.x + 33, hours.y},
                            {hours.x + 33 + 16, hours.y + 1},
                            {hours.x + 33 + 36, hours.y}};
        for (int i = 0; i < 5; ++i) {
            // The number labels start empty and are filled by CheckTimeGo(), which relies on this
            // order: 0, 2 and 4 are numbers, 1 and 3 colons.
            Label* label = Label::createWithBMFont(kTimeFont, i == 1 || i == 3 ? ":" : "");
            if (!label) continue;
            label->setPosition(at[i]);
            board->addChild(label, 2, kHoursTag + i);
            m_Labels[static_cast<std::size_t>(i)] = label;
        }
    }

    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { NextSceneCallBack(sender); });
    Menu* menu = Menu::create();
    // The close button is required, or the board could not be left; a buy button with a missing
    // picture is merely left out below.
    if (!close || !menu) return false;
    close->setPosition(bs.width - 50, bs.height - 80);
    menu->addChild(close, 0, kCloseTag);
    for (const SpecialOfferButton& b : SpecialOfferButtons(m_iOfferNum)) {
        MenuItemImage* buy =
            MenuItemImage::create(b.normal, b.pressed, [this](Ref* sender) { ToolBuyCallBack(sender); });
        if (!buy) continue;
        buy->setPosition(bs.width / 2 + b.dx, b.y);
        buy->setScale(b.scale);
        Breathe(buy, b.pulse[0], b.pulse[1], 0.65f, b.pulse[2], b.pulse[3], 0.6f);
        // The product doubles as the button's tag, and ToolBuyCallBack() reads it back from there.
        menu->addChild(buy, 0, b.product);
    }
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    return true;
}

// Gives the close button as the way out, or null while the board is closing or still moving, when
// a press would cut into its motion.
Node* GiftSpecialOfferLayer::PlainWayOut() {
    Sprite* board = m_pBoard.get();
    if (m_bClosing || !board || board->getNumberOfRunningActions() > 0) return nullptr;
    Node* menu = board->getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

void GiftSpecialOfferLayer::CheckTimeGo(int hours, int minutes, int seconds) {
    const CountdownTexts texts = CountdownTextsOf(hours, minutes, seconds);
    if (Label* label = m_Labels[0].get()) label->setString(texts.hours);
    if (Label* label = m_Labels[2].get()) label->setString(texts.minutes);
    if (Label* label = m_Labels[4].get()) label->setString(texts.seconds);
    if (Label* label = m_Labels[3].get()) label->setScale(1);
}

void GiftSpecialOfferLayer::ToolBuyCallBack(Ref* sender) {
    Click();
    auto* button = dynamic_cast<Node*>(sender);
    const int product = button ? button->getTag() : -1;
    // -1 in m_iProductIndex means no request is open, so a second press is ignored until the store
    // answers.
    if (!IsSpecialOfferProduct(product) || m_iProductIndex != -1 || m_bGranted || m_bClosing) return;
    m_iProductIndex = product;
    // The function below may run after this layer is gone, so it takes copies of the window type
    // and the display link and does not touch the layer.
    const int windowType = m_iWindowType;
    // The goods come with the store's completed report.
    const bool asked = ScreenPurchase::Ask(product, this, this, [windowType, display = m_Display](int sold) {
        LateGrant(windowType, sold, display.get());
    });
    // Nothing was asked, so no answer will come to clear the product; it is cleared here to let
    // the buttons work again.
    if (!asked) m_iProductIndex = -1;
}

void GiftSpecialOfferLayer::PurchaseCompleted(int product) {
    // Takes the answer to the open request once: another product or a repeated report changes
    // nothing.
    if (product != m_iProductIndex || m_bGranted) return;
    m_bGranted = true;
    // The player closed the board while the store was still busy. The closing motion already runs,
    // so the goods are given without starting a second one.
    if (m_bClosing) {
        LateGrant(m_iWindowType, product, m_Display.get());
        return;
    }
    SetNewCoinNum(product);
}

void GiftSpecialOfferLayer::PurchaseFailed(int) {
    // Frees the buttons for another try, unless the goods have already been given.
    if (!m_bGranted) m_iProductIndex = -1;
}

void GiftSpecialOfferLayer::SetNewCoinNum(int product) {
    // Set before the goods are given, so that the close button and PlainWayOut() are out of use
    // from here on.
    m_bClosing = true;
    CountSale(m_iWindowType, product);
    // The goods are given at once (the display's purchase-complete board waits under this one),
    // so a map that leaves during the motion loses none of them.
    if (MapDisplayCalls* display = m_Display.get()) {
        display->GiftRewardsCallBack(1);
        display->SpeciaOfferCallBack(product, 0);
    } else {
        GiveProductGoods(product);
        EndSpecialOfferPeriod();
    }
    if (Sprite* dim = m_pDim.get()) dim->runAction(FadeTo::create(0.3f, 20));
    PopOutBoard(m_pBoard.get(), 0.1f, 0.16f, 0.15f, [this] {
        m_iProductIndex = -1;
        LeaveThen();
    });
}

void GiftSpecialOfferLayer::NextSceneCallBack(Ref*) {
    // A granted sale already runs its own closing motion.
    if (m_bClosing || m_bGranted) return;
    m_bClosing = true;
    Click();
    if (Sprite* dim = m_pDim.get()) dim->runAction(FadeTo::create(0.2f, 0));
    PopOutBoard(m_pBoard.get(), 0, 0.16f, 0.15f, [this] { RemoveItself(); });
}

void GiftSpecialOfferLayer::RemoveItself() {
    LeaveThen([this] {
        MapDisplayCalls* display = m_Display.get();
        if (display && m_iWindowType == WindowTypeMap) display->ButtonShowMove();
    });
}

// Static, because it also serves sales completed after the layer is gone; the display may be null.
void GiftSpecialOfferLayer::LateGrant(int windowType, int product, MapDisplayCalls* display) {
    CountSale(windowType, product);
    GiveProductGoods(product);
    if (display) {
        display->GiftRewardsCallBack(1);
        display->SetCoinNewNum();
        // The goods are looked up first, as a product may have none. -1 stands for unlimited
        // lives, so the display is told just when the product contains life time.
        if (ProductGoodsOf(product) && ProductGoodsOf(product)->lifeSeconds > 0) display->UpdateLifeNum(-1);
    } else {
        EndSpecialOfferPeriod();
    }
}
