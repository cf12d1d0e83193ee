/*
 * Sells the season pass on a board of its own, then shows what was bought on a reward panel and
 * reports back to the opener. The normal path is Buy, the store's answer in PurchaseCompleted, the
 * slide of the board, BuyOverRemoveItself, the panel, and RemoveitselfCallBack, which picks the
 * opener's method. Three flags steer this path: waiting for the store, activated, and closing; the
 * button handlers and PlainWayOut read them to decide what may still answer. The window type is
 * read once in init, so the caller has to store it before the pack is created.
 */
#include "game/events/zelt_pass_pack.h"

#include <new>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/offer_board.h"
#include "game/shop/product_goods.h"

using namespace engine;

namespace {

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// The purchase statistics name the screen that sold the pass.
int WindowCodeOf(int windowType) {
    // Maps the window type to the code sent with the purchase result: the season-pass board is
    // sent as 18, not as its window type. A type without a case of its own, such as the lives
    // dialog's, is sent as WindowTypeLifeBuy.
    switch (windowType) {
        case WindowTypeLevelBoard:
            return 18;  // the season-pass board
        case WindowTypeEnterLevel:
            return 4;  // the continue offer
        case WindowTypeRelife:
            return 3;  // the coin shop
        default:
            return WindowTypeLifeBuy;
    }
}

}  // namespace

ZeltPassPack* ZeltPassPack::create(OpenerLink<ZeltPassPackCalls> opener) {
    return CreateFor(new (std::nothrow) ZeltPassPack(), std::move(opener));
}

// A false return here makes the whole pack fail, so the later code can count on the board, the
// menu and both buttons having been created. The dim, board and buy button are kept as weak
// references because the animations may remove them before the pack itself goes.
bool ZeltPassPack::init() {
    if (!InitModal(ModalStyle{})) return false;
    GlobalData* data = GlobalData::instance();
    m_iWindowType = data->getWindowType();
    const Size visible = Director::getInstance()->getVisibleSize();
    m_pDark = AddOfferDim(this, visible, 220, 0.6f);
    Armature* board = Armature::create("ZeltPass_ActivateBoard_Light");
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + 40);
    addChild(board, 0, kBoardTag);
    board->getAnimation()->playWithIndex(0);
    PopInBoard(board, 1.1f);
    m_pBoard = board;
    const Size bs = board->getContentSize();

    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 5, kMenuTag);
    MenuItemImage* buy = MenuItemImage::create(
        "ZeltPass/ZeltPass_Buy_Board_Btn0.png", "ZeltPass/ZeltPass_Buy_Board_Btn1.png",
        "ZeltPass/ZeltPass_Buy_Board_Btn2.png", [this](Ref* sender) { ToolBuyCallBack(sender); });
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { NextSceneCallBack(sender); });
    if (!buy || !close) return false;
    // Positions on the armature count from its middle, so half the height is taken off to measure
    // from the bottom edge: on a board 600 high the button sits at y = 80 - 300 = -220.
    buy->setPosition(0, 80 - bs.height / 2);
    buy->runAction(RepeatForever::create(
        Sequence::create(ScaleBy::create(0.55f, 1.05f, 0.95f), ScaleBy::create(0.4f, 0.95f, 1.05f))));
    // With the pass already active there is nothing to sell.
    if (data->getZeltPassData(1) == 1) buy->setEnabled(false);
    menu->addChild(buy, 0, kBuyTag);
    m_pBuy = buy;
    close->setPosition(bs.width / 2 - 10, bs.height / 2 - 55);
    menu->addChild(close, 0, kCloseTag);
    return true;
}

void ZeltPassPack::ToolBuyCallBack(Ref*) {
    Click();
    if (m_bWaiting || m_bActivated || m_bClosing) return;
    auto* buy = dynamic_cast<MenuItem*>(m_pBuy.get());
    if (buy && !buy->isEnabled()) return;
    // Set before the request goes out, so that an answer arriving inside RequestPurchase itself
    // clears the flag and is not overwritten by it afterwards.
    m_bWaiting = true;
    GlobalData::instance()->setSplashTimeRecord(static_cast<unsigned>(Clock::instance().now()) + 15);
    purchases::RequestPurchase(ProductZeltPassPack, this, this);
}

void ZeltPassPack::PurchaseCompleted(int product) {
    // Cleared before the product is checked, so a report for another product also ends the wait.
    // The activated flag then lets a repeated report for the pass return without giving the goods
    // a second time.
    m_bWaiting = false;
    if (product != ProductZeltPassPack || m_bActivated) return;
    m_bActivated = true;
    GlobalData* data = GlobalData::instance();
    PelmoraJava::UmengBuyCount(0, data->GetLevelOfCurrent());
    // The lives, coins, booster windows, the pass and the ads' end: the same goods wherever the
    // store's report lands, also after the pack has gone.
    GiveProductGoods(ProductZeltPassPack);
    if (auto* buy = dynamic_cast<MenuItem*>(m_pBuy.get())) buy->setEnabled(false);
    // Without a board there is nothing to slide, and the result and the reward panel follow at
    // once. Otherwise they wait 0.4 s, the 0.1 s delay plus the 0.3 s move.
    Node* board = m_pBoard.get();
    if (!board) {
        BuyOverRemoveItself(nullptr);
        return;
    }
    // The action belongs to the board, so a strong reference in its closure would make the board
    // hold itself. The weak one gives null if the board has gone, which BuyOverRemoveItself
    // accepts.
    WeakRef<Node> held(board);
    board->runAction(Sequence::create(DelayTime::create(0.1f), MoveBy::create(0.3f, Vec2(0, 800)),
                                      CallFunc::create([this, held] { BuyOverRemoveItself(held.get()); })));
}

void ZeltPassPack::PurchaseFailed(int) {
    // Only the wait ends; the board stays as it was and Buy can be pressed again.
    m_bWaiting = false;
}

void ZeltPassPack::BuyOverRemoveItself(Node* board) {
    GlobalData::instance()->SendIapResult(WindowCodeOf(m_iWindowType), ProductZeltPassPack, 0);
    if (board) board->removeFromParent();
    BuySuccessShowReward();
}

void ZeltPassPack::BuySuccessShowReward() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* panel = Sprite::createWithFileOrFrame("Shop_Complete_Board.png");
    // With no panel picture there would be no OK button to press, so the pack leaves directly and
    // the opener still gets its call.
    if (!panel) {
        RemoveitselfCallBack();
        return;
    }
    panel->setPosition(visible.width / 2, visible.height / 2 + 50);
    addChild(panel, 1, kPanelTag);
    PopInBoard(panel, 1.1f);
    const Size ps = panel->getContentSize();
    const Vec2 lightAt(ps.width / 2, ps.height / 2 + 70);
    if (Armature* light = Armature::create("Light")) {
        light->setPosition(lightAt);
        light->setScale(0.8f);
        panel->addChild(light);
        light->getAnimation()->playWithIndex(0);
    }
    if (Sprite* goods = Sprite::createWithFileOrFrame("Shop_Complete_Type2.png")) {
        goods->setPosition(lightAt);
        panel->addChild(goods, 1);
        goods->runAction(Sequence::create(DelayTime::create(0.25f), ScaleTo::create(0.2f, 1.15f),
                                          ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f)));
    }
    if (Menu* menu = Menu::create()) {
        menu->setPosition(0, 0);
        panel->addChild(menu, 1, kMenuTag);
        if (MenuItemImage* ok = MenuItemImage::create("Shop_Complete_OKBtn_0.png", "Shop_Complete_OKBtn_1.png",
                                                      [this](Ref* sender) { GuanbiCallback(sender); })) {
            ok->setPosition(ps.width / 2, 80);
            menu->addChild(ok, 0, kOkTag);
        }
        if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                         [this](Ref* sender) { GuanbiCallback(sender); })) {
            close->setPosition(ps.width - 10, ps.height - 50);
            menu->addChild(close, 0, kPanelCloseTag);
        }
    }
}

void ZeltPassPack::GuanbiCallback(Ref*) {
    // The panel's OK and close hand back once between them.
    if (m_bClosing) return;
    m_bClosing = true;
    Click();
    runAction(FadeTo::create(0.3f, 0));
    // The opener is not called from the button press but after the panel has popped out, through
    // RemoveitselfCallBack.
    PopOutBoard(getChildByTag(kPanelTag), 0, 0.16f, 0.15f, [this] { RemoveitselfCallBack(); });
}

void ZeltPassPack::RemoveitselfCallBack() {
    // The opener is looked up when the callback runs, not when the leaving starts, so one that has
    // gone by then is skipped. The switch uses the window type kept from init, which a later
    // change of the global value does not affect.
    LeaveThen([this] {
        ZeltPassPackCalls* opener = Opener();
        if (!opener) return;
        switch (m_iWindowType) {
            case WindowTypeMap:
                opener->UpdateLifeNum(0, 0);
                break;
            case WindowTypeLevelBoard:
                opener->ZeltPassBuyScuccessBack();
                break;
            case WindowTypeEnterLevel:
                opener->ZeltPassBuySuccessBack();
                break;
            case WindowTypeRelife:
                opener->GuanbiCallback(nullptr);
                break;
            default:
                break;
        }
    });
}

void ZeltPassPack::NextSceneCallBack(Ref*) {
    // Once the pass is activated this way out is shut, because it leaves without telling the
    // opener; from then on the panel's buttons end the pack.
    if (m_bClosing || m_bActivated) return;
    m_bClosing = true;
    Click();
    if (Node* dark = m_pDark.get()) dark->runAction(FadeTo::create(0.08f, 0));
    PopOutBoard(m_pBoard.get(), 0, 0.16f, 0.15f, [this] { LeaveThen(); });
}

Node* ZeltPassPack::PlainWayOut() {
    if (m_bClosing || m_bWaiting) return nullptr;
    // The panel is looked for before the activated flag, since that flag stays set while the panel
    // is up. The answer is thus OK on the panel, nothing while the board slides, and the close
    // button before a purchase.
    if (Node* panel = getChildByTag(kPanelTag)) {
        Node* menu = panel->getChildByTag(kMenuTag);
        return menu ? menu->getChildByTag(kOkTag) : nullptr;
    }
    if (m_bActivated) return nullptr;  // the board slides away
    Node* board = m_pBoard.get();
    Node* menu = board ? board->getChildByTag(kMenuTag) : nullptr;
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

bool OpenZeltPassPack(Node* parent, OpenerLink<ZeltPassPackCalls> opener) {
    if (!parent) return false;
    ZeltPassPack* pack = ZeltPassPack::create(std::move(opener));
    if (!pack) {
        log("season-pass pack: could not be built");
        return false;
    }
    pack->OpenOn(parent, ZeltPassPack::kZ, ZeltPassPack::kTag);
    return true;
}
