// The order shop's tutorial on a first visit between levels 5 and 24: look at the first order,
// open the drink machine, make the first drink, serve the first order. A mask with a hole over
// the thing to use, a hand, and one tap area that goes on.
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/bill_shop_rules.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

// The step to show is read when the delay ends, not when this is called, so TipMenuCall can set
// m_iTipStep first and the overlay follows it. m_iTipStep counts from 1 and BillTipShow from 0,
// hence the minus one. m_bTipDue is true only while the timer is pending.
void BillShopLayer::BillTipStartShow(float delay) {
    m_bTipDue = true;
    scheduleOnce(
        [this](float) {
            m_bTipDue = false;
            BillTipShow(m_iTipStep - 1);
        },
        delay, "BillTipStartShow");
}

void BillShopLayer::RemoveTipOverlay() {
    for (int tag : {kTutorialMaskTag, kTutorialHandTag, kTutorialMenuTag}) removeChildByTag(tag);
}

// Shows step t, 0 to 3, replacing any overlay already up. Step 0 is the first order, 1 the drink
// machine, 2 a recipe pane, 3 the first order again for serving.
void BillShopLayer::BillTipShow(int t) {
    if (t < 0 || t > 3 || m_bClosing) return;
    const float w = m_VisibleSize.width, h = m_VisibleSize.height;
    const float fy = static_cast<float>(m_iSizeFit[1]);
    // The shop's own menu stays disabled after this until TipOverlayTaken(false) or TutorialServe
    // enables it again.
    if (Menu* menu = m_pMenu.get()) menu->setEnabled(false);
    RemoveTipOverlay();
    Node* layer = m_pOrderBoard.get();
    Node* kitchen = m_pKitchen.get();
    // SlotPosition is measured from the bottom of the order board layer, so the layer's top
    // position less its height is added to get a height on this layer. Without the layer the hole
    // falls back to the middle of the screen.
    const Vec2 firstBoard =
        layer ? Vec2(w / 2, layer->getPositionY() - layer->getContentSize().height + SlotPosition(0).y)
              : Vec2(w / 2, h / 2);
    Sprite* hole = nullptr;
    Vec2 tapAt(0, 0);
    switch (t) {
        case 1: {
            hole = Sprite::createWithFileOrFrame("OrderShop/Order1_DeleteNoBtn_1.png");
            MenuItemImage* drink = m_pWorkItem[0].get();
            if (hole && drink && kitchen)
                hole->setPosition(
                    kitchen->getPositionX() - kitchen->getContentSize().width / 2 + drink->getPositionX(),
                    kitchen->getPositionY() + drink->getPositionY());
            tapAt = Vec2(350, fy + 470);
            break;
        }
        case 2:
            hole = Sprite::createWithFileOrFrame("OrderShop/Order2_Pane_General.png");
            if (hole) hole->setPosition(w / 2, h / 2 + (hole->getContentSize().height + 2) * 2 + 10);
            break;
        default:
            hole = Sprite::createWithFileOrFrame("OrderShop/Order1_Panel_1.png");
            if (hole) hole->setPosition(firstBoard);
            tapAt = t == 0 ? Vec2(240, 340) : Vec2(400, fy + 340);
            break;
    }
    if (ClippingNode* mask = ClippingNode::create(hole)) {
        // Inverted, the mask draws the dark layer everywhere except over the hole's picture.
        mask->setInverted(true);
        mask->setAlphaThreshold(0);
        if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, 150))) mask->addChild(dark);
        addChild(mask, 4, kTutorialMaskTag);
        // On step 2 touches must get through to the making menu, so nothing is swallowed.
        if (t != 2) {
            // Only the tap area goes on: every other touch ends here.
            auto* block = EventListenerTouchOneByOne::create();
            block->setSwallowTouches(true);
            block->onTouchBegan = [](Touch*, Event*) { return true; };
            block->onTouchMoved = [](Touch*, Event*) {};
            block->onTouchEnded = [](Touch*, Event*) {};
            // Tying the listener to the mask ends the blocking as soon as RemoveTipOverlay takes
            // the mask away.
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(block,
                                                                                                  mask);
        }
    }
    if (Armature* hand = Armature::create("Order_Course")) {
        hand->setPosition(w / 2, h / 2);
        addChild(hand, 5, kTutorialHandTag);
        // The hand's animations are ordered like the steps, so t picks the movement directly.
        hand->getAnimation()->playWithIndex(t);
        if (t == 0) {
            if (Sprite* text = Sprite::createWithFileOrFrame("Tutorial_Txt.png")) {
                text->setPosition(0, -179);
                hand->addChild(text, 1);
                text->runAction(RepeatForever::create(
                    Sequence::create(ScaleTo::create(2.5f, 1.1f), ScaleTo::create(2.5f, 1.0f))));
            }
        }
    }
    MenuItemImage* tap = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                               [this](Ref* sender) { TipMenuCall(sender); });
    if (!tap) return;
    // The tag equals m_iTipStep for this step, so t = 0 gives tag 1. TipMenuCall and TipTapItem
    // both rely on that match.
    tap->setTag(t + 1);
    tap->setPosition(tapAt);
    if (Menu* menu = Menu::createWithItem(tap)) {
        menu->setPosition(0, 0);
        // The menu shares z-order 4 with the mask but is added after it, so it lies above the mask
        // and gets the touch before the blocking listener does.
        addChild(menu, 4, kTutorialMenuTag);
    }
}

// The making menu calls this with true once a dish has started, which leaves the shop's buttons
// disabled, and with false when materials are short, which gives them back.
void BillShopLayer::TipOverlayTaken(bool cooking) {
    RemoveTipOverlay();
    if (Menu* menu = m_pMenu.get(); menu && !cooking) menu->setEnabled(true);
}

// Returns the tap area of the current step only while both mask and menu are up. Step 3 gives
// null, since its tap area leads nowhere in TipMenuCall.
Node* BillShopLayer::TipTapItem() const {
    Node* menu = getChildByTag(kTutorialMenuTag);
    Node* tap = menu && getChildByTag(kTutorialMaskTag) ? menu->getChildByTag(m_iTipStep) : nullptr;
    return tap && m_iTipStep != 3 ? tap : nullptr;
}

void BillShopLayer::TipMenuCall(Ref* sender) {
    const int step = sender ? static_cast<Node*>(sender)->getTag() : 0;
    // A tap whose tag is not the current step is ignored, so a repeated tap on step 1 does nothing
    // once m_iTipStep is 2.
    if (m_bClosing || step != m_iTipStep) return;
    switch (step) {
        case 1:
            RemoveTipOverlay();
            m_iTipStep = 2;
            BillTipStartShow(0.2f);
            break;
        case 2:
            RemoveTipOverlay();
            // The step moves on before the callback and the timer, so the overlay that appears
            // half a second later is BillTipShow(2).
            m_iTipStep = 3;
            MakingBoardCallBack(nullptr);
            BillTipStartShow(0.5f);
            break;
        case 4:
            TutorialServe();
            break;
        default:
            break;
    }
}

void BillShopLayer::TutorialServe() {
    RemoveTipOverlay();
    Node* board = SlotNode(0);
    Node* layer = m_pOrderBoard.get();
    // With the board missing or anything still moving, nothing is served or paid. The buttons come
    // back and the tutorial flag is left set.
    if (!board || !layer || NodeMoving(0) || !ColumnStill() || CoinsFlying()) {
        if (Menu* menu = m_pMenu.get()) menu->setEnabled(true);
        return;
    }
    MusicPlayManager::instance()->PlaySoundEffect("OrderShop/Music/Order_Coins.mp3");
    Node* serve = board->getChildByTag(kServeTag);
    const float serveX = serve ? serve->getPositionX() : 0;
    // The coins start near the serve button: its x inside the board is turned into a screen x by
    // taking off half the board's width and adding the m_iSizeFit offset.
    const Vec2 from(board->getPositionX() - board->getContentSize().width / 2 + serveX - 50 +
                        static_cast<float>(m_iSizeFit[0]),
                    SlotPosition(0).y + 30 + layer->getPositionY() - layer->getContentSize().height);
    // The first serve pays the bare price and counts nowhere else.
    SetCoinFlyNum(from, m_Slots[0].price);
    GlobalData* data = GlobalData::instance();
    // Empty places hold 0, which BillDishValid rejects, so only real dishes are counted down.
    for (int dish : m_Slots[0].place)
        if (BillDishValid(dish)) data->setFoodTotalData(dish, -1);
    // Serve and delete buttons are enabled on every board present. The cast skips a board that
    // lacks one of them.
    for (int k = 0; k < m_iBoardCount; ++k) {
        Node* node = SlotNode(k);
        if (!node) continue;
        for (int tag : {kServeTag, kDeleteTag})
            if (auto* button = dynamic_cast<ui::Widget*>(node->getChildByTag(tag))) button->setEnabled(true);
    }
    SetTimer(0, 0, 0);
    SetTimer(0, 1, 0);
    ShopBillListUpdate(-1);
    BillBoardMove(0);
    // Clearing the flag also frees later making menus, since BillShopMake::init reads it to decide
    // what to lock.
    data->setOrderTipShow(0);
    if (Menu* menu = m_pMenu.get()) menu->setEnabled(true);
}
