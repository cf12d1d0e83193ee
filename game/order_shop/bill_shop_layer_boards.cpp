// The order shop's slots: the boards and new-order buttons, the per-second check with its badges
// and countdowns, the stock marks and the glow, new orders, waits, refreshes and board moves.
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/order_shop/bill_create_order.h"
#include "game/order_shop/bill_delete_order.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/bill_shop_rules.h"
#include "game/order_shop/order_shop_links.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// Saved timer fields are ints, so the clock is narrowed here once; the period rules get it cast to
// unsigned again. In a start field, zero means that no timer runs.
int Now() {
    return static_cast<int>(Clock::instance().now());
}

// Reads, adds one and writes back. In these methods counter 0 goes up for a built order board, 1
// for a built new-order button, and 11 for a missing dish whose IsFoodReady answer is 1.
void RaiseCounter(int index) {
    GlobalData* data = GlobalData::instance();
    data->SetBillCountResult(index, data->GetBillCountResult(index) + 1);
}

// Drinks and desserts share one numbering that splits at 21: dish 5 takes Order2_Drink_5.png, dish
// 21 takes Order2_Food_1.png.
std::string DishPicture(int dish) {
    return dish < 21 ? formatName64("OrderShop/Order2_Drink_%d.png", dish)
                     : formatName64("OrderShop/Order2_Food_%d.png", dish - 20);
}

// May return null, which callers check. Movement 1 is used for a dish already in stock when its
// board is built, movement 0 for one that comes into stock while the board is showing.
Armature* ReadyMark(int movement) {
    Armature* mark = Armature::create("Food_Ready");
    if (mark) {
        mark->setScale(0.8f);
        mark->getAnimation()->playWithIndex(movement, -1, 1);
    }
    return mark;
}

// Takes a mark away with a short fade; its tag goes at once, so no look-up finds it meanwhile.
void FadeAway(Node* node, float seconds, std::uint8_t opacity) {
    // Null is accepted, so callers can hand over the result of a tag look-up directly.
    if (!node) return;
    node->setTag(-1);
    // The fade ends at the given opacity, not at zero; the node is then removed from there.
    node->runAction(Sequence::create(FadeTo::create(seconds, opacity), RemoveSelf::create()));
}

}  // namespace

// --- The saved slots and the screen's copies ----------------------------------------------------

void BillShopLayer::ReadSlot(int slot) {
    const GlobalData* data = GlobalData::instance();
    SlotCopy& s = m_Slots[slot];
    // Starting from a blank copy also drops the countdown references and the price. The price
    // stays 0 until BuildOrderBoardNode adds it up again.
    s = SlotCopy();
    s.customer = data->getFoodBillData(slot, 0);
    for (int p = 0; p < 3; ++p) s.place[p] = data->getFoodBillData(slot, p + 1);
    s.gift = data->getFoodBillData(slot, 6);
    for (int f = 0; f < 3; ++f) s.timer[f] = data->getBillCreateTime(slot, f);
    if (s.timer[1] >= 1) return;  // a waiting slot's order is drawn when its wait ends
    // One bad value drops the whole order rather than a part of it. The customer then reads 0,
    // which is how CreateBillBoard learns that the order was refused.
    if (!BillOrderValuesValid(s.customer, s.place) || (s.gift != 0 && s.gift != 1)) {
        log("order shop: slot %d holds an order outside the tables (customer %d, dishes %d %d %d, gift %d); "
            "it is dropped",
            slot, s.customer, s.place[0], s.place[1], s.place[2], s.gift);
        s.customer = 0;
        for (int& p : s.place) p = 0;
        s.gift = 0;
        // The zeros are saved at once, so the bad values are not read again on a later visit. The
        // slot's timers are left as they were.
        SaveOrder(slot);
    }
}

// Writes the customer, the three dishes and the gift only. Timers go through SetTimer, and the
// price is not saved because it follows from the dishes.
void BillShopLayer::SaveOrder(int slot) {
    GlobalData* data = GlobalData::instance();
    const SlotCopy& s = m_Slots[slot];
    data->setFoodBillData(slot, 0, s.customer);
    for (int p = 0; p < 3; ++p) data->setFoodBillData(slot, p + 1, s.place[p]);
    data->setFoodBillData(slot, 6, s.gift);
}

// Field 0 is the express start, 1 the wait start and 2 the wait length. Copy and saved state are
// written together so they cannot drift apart; slot and field are not range-checked here.
void BillShopLayer::SetTimer(int slot, int field, int value) {
    m_Slots[slot].timer[field] = value;
    GlobalData::instance()->setBillCreateTime(slot, field, value);
}

// Only the weak references are dropped; the labels belong to their parent node. The per-second
// check then finds no labels and writes no text.
void BillShopLayer::ForgetCountdown(int slot, int kind) {
    for (auto& label : m_Slots[slot].countdown[kind]) label = nullptr;
}

// Only actions tagged kMovingAction count as motion. Fades, the customer's bounce and the serve
// button's pulse carry no such tag, so they do not block presses. An empty slot is not moving.
bool BillShopLayer::NodeMoving(int slot) const {
    Node* node = SlotNode(slot);
    return node && node->getActionByTag(kMovingAction) != nullptr;
}

bool BillShopLayer::ColumnStill() const {
    // A pending wait or refresh counts as motion although no node moves meanwhile: its callback is
    // already tied to a slot number, and shifting the column now would make that number mean
    // another order.
    if (m_bWaitPending || m_iRefreshPending != 0) return false;
    for (int slot = 0; slot < m_iBoardCount; ++slot)
        if (NodeMoving(slot)) return false;
    return true;
}

bool BillShopLayer::CoinsFlying() const {
    return getChildByTag(kCoinTag) != nullptr;
}

// Counts the slots in use only, 3 or 4 of them. A slot whose own wait timer is already set is
// included, so callers wanting the others must count before setting it or subtract one.
int BillShopLayer::WaitingSlots() const {
    int waiting = 0;
    for (int slot = 0; slot < m_iBoardCount; ++slot) waiting += m_Slots[slot].timer[1] > 0 ? 1 : 0;
    return waiting;
}

bool BillShopLayer::GiftShown() const {
    for (int slot = 0; slot < m_iBoardCount; ++slot)
        if (m_Slots[slot].gift == 1) return true;
    return false;
}

int BillShopLayer::NeededOf(int slot, int dish) const {
    int needed = 0;
    // The same dish ordered twice counts as 2; a dish the order doesn't hold gives 0.
    for (int p : m_Slots[slot].place) needed += p == dish ? 1 : 0;
    return needed;
}

bool BillShopLayer::PlaceInStock(int slot, int place) const {
    // The stock serves the places of a dish in order: an order of the same dish twice with one
    // in stock has its first place ready and its second missing.
    const int dish = m_Slots[slot].place[place];
    int upTo = 0;
    for (int p = 0; p <= place; ++p) upTo += m_Slots[slot].place[p] == dish ? 1 : 0;
    // Each slot is measured against the whole stock, with nothing reserved for other slots. With
    // one dish 5 in stock, two orders that each want one dish 5 both show it as ready until one of
    // them is served.
    return GlobalData::instance()->getFoodTotalData(dish) >= upTo;
}

// Places without a valid dish are skipped, so an order of one dish depends on that dish alone.
bool BillShopLayer::AllInStock(int slot) const {
    for (int p = 0; p < 3; ++p)
        if (BillDishValid(m_Slots[slot].place[p]) && !PlaceInStock(slot, p)) return false;
    return true;
}

// --- Building a slot ----------------------------------------------------------------------------

void BillShopLayer::ShowShopBillList(int slot) {
    if (!ValidSlot(slot)) return;
    // The wait timer alone decides what stands in the slot. Either node is added with the slot
    // number as its tag, and a node already there is not removed here, so callers take it away
    // first.
    if (m_Slots[slot].timer[1] >= 1) {
        BuildWaitButton(slot);
        RaiseCounter(1);
        return;
    }
    RaiseCounter(0);
    BuildOrderBoardNode(slot);
}

void BillShopLayer::BuildWaitButton(int slot) {
    Node* board = m_pOrderBoard.get();
    ui::Button* button = board ? ui::Button::create("OrderShop/CreateTime/Order1_NewOrder.png",
                                                    "OrderShop/CreateTime/Order1_NewOrder.png")
                               : nullptr;
    if (!button) return;
    button->setPosition(SlotPosition(slot));
    button->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED || m_bClosing) return;
        CloseBubble();
        // The slot is read from the tag at the press, not captured at creation, because
        // BillBoardMove retags the nodes when the column shifts.
        const int at = static_cast<Node*>(sender)->getTag();
        if (!ValidSlot(at) || NodeMoving(at)) return;
        GlobalData::instance()->setOrderChooseNum(at);
        // One popup at a time: with a dialog or menu already open, the press opens nothing more.
        if (getChildByTag(kPopupTag)) return;
        if (BillCreateOrder* dialog = BillCreateOrder::create(this, SlotNode(at)))
            dialog->OpenOn(this, 3, kPopupTag);
    });
    board->addChild(button, 1, slot);
    BillCreateTimeShow(button, slot, 1);
}

void BillShopLayer::BuildOrderBoardNode(int slot) {
    Node* layer = m_pOrderBoard.get();
    SlotCopy& s = m_Slots[slot];
    Sprite* board = layer ? Sprite::createWithFileOrFrame("OrderShop/Order1_Panel_1.png") : nullptr;
    if (!board) return;
    // Lets the board's fade-in and fade-out carry its customer, dishes and buttons along.
    board->setCascadeOpacityEnabled(true);
    board->setPosition(SlotPosition(slot));
    layer->addChild(board, 1, slot);
    const Size size = board->getContentSize();
    const float W = size.width, H = size.height;
    // A running express window decides the layout: gift pane, tip coin, tip label and the serve
    // button's place. A board built after the window is over gets the slow badge instead.
    const bool running = s.timer[0] > 0;

    Sprite* customer =
        Sprite::createWithFileOrFrame(formatName64("OrderShop/Order1_Customers_%d.png", s.customer));
    if (customer) {
        customer->setPosition(50, H / 2);
        board->addChild(customer, 1, kCustomerTag);
        const Size cs = customer->getContentSize();
        // The pane does more than decorate: CheckOfferTime looks for it to recognise a gift
        // customer who must leave when the window ends.
        if (running && s.gift == 1) {
            if (Sprite* pane = Sprite::createWithFileOrFrame("OrderShop/CreateTime/Order1_Pane3.png")) {
                pane->setPosition(W / 2, H / 2);
                board->addChild(pane, 0, kGiftPaneTag);
            }
            if (Sprite* mark = Sprite::createWithFileOrFrame("OrderShop/CreateTime/Order1_gifi.png")) {
                mark->setPosition(cs.width / 4 - 10, 10);
                customer->addChild(mark, 2);
            }
        }
        if (!running) {
            if (Sprite* badge = Sprite::createWithFileOrFrame("OrderShop/CreateTime/Express_3.png")) {
                badge->setPosition(cs.width, cs.height - 2);
                customer->addChild(badge, 1, kBadgeSlow);
            }
        }
        // Does nothing when no express window runs, as its timer is then below 1.
        BillCreateTimeShow(customer, slot, 0);
    }

    int price = 0;
    bool missing = false;
    const GlobalData* data = GlobalData::instance();
    for (int p = 0; p < 3; ++p) {
        const int dish = s.place[p];
        if (!BillDishValid(dish)) continue;
        ui::Button* button = ui::Button::create(DishPicture(dish), DishPicture(dish));
        if (!button) continue;
        button->setScale(0.6f);
        button->setActionTag(dish);
        // An empty place keeps its gap, since the position depends on the place and not on the
        // number of dishes: x is 142, 219 or 296.
        button->setPosition(Vec2(142 + 77.0f * static_cast<float>(p), H / 2));
        // The dish is captured by value, so this button stays right when the board moves to
        // another slot.
        button->addTouchEventListener([this, dish](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) BillFoodButtonCall(dish);
        });
        // Tags 1 to 3 are the places counted from one; CheckShopBillList finds the dish buttons by
        // them.
        board->addChild(button, 1, p + 1);
        const Size ds = button->getContentSize();
        if (!PlaceInStock(slot, p)) {
            missing = true;
            if (data->IsFoodReady(dish) == 1) {
                if (Sprite* remind = Sprite::createWithFileOrFrame("OrderShop/Order1_FoodRemind.png")) {
                    remind->setPosition(ds.width - 20, ds.height - 20);
                    button->addChild(remind, 1, kRemindMarkTag);
                }
                RaiseCounter(11);
            }
        } else if (Armature* mark = ReadyMark(1)) {
            mark->setPosition(ds.width / 2 + 10, ds.height / 2 - 20);
            button->addChild(mark, 1, kReadyMarkTag);
        }
        // A price of zero or below adds nothing, so one unpriced dish cannot lower the order's
        // sum.
        price += BillDishPrice(m_vDrinkPrice, m_vCakePrice, dish) > 0
                     ? BillDishPrice(m_vDrinkPrice, m_vCakePrice, dish)
                     : 0;
    }
    // The pane is also the state the serve button reads: with it a press serves the order, without
    // it a press leads to BillFoodNoEnough.
    if (!missing) {
        if (Sprite* pane = Sprite::createWithFileOrFrame("OrderShop/Order1_Panel_2.png")) {
            pane->setOpacity(220);
            pane->setPosition(W / 2, H / 2);
            board->addChild(pane, 0, kAllReadyTag);
        }
    }
    // Kept in the screen's copy because the tip is worked out from it later, when the badge
    // changes.
    s.price = price;

    if (ui::Button* remove = ui::Button::create("OrderShop/Order1_DeleteOrderBtn_1.png",
                                                "OrderShop/Order1_DeleteOrderBtn_1.png")) {
        // The node tag is taken by kDeleteTag, so the slot travels in the action tag, raised by
        // 10. The handler subtracts the 10, and BillBoardMove rewrites the tag in the same form.
        remove->setActionTag(slot + 10);
        remove->setPosition(Vec2(W - 15, H - 15));
        remove->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) {
            if (type != ui::Widget::TouchEventType::ENDED || m_bClosing) return;
            CloseBubble();
            const int at = static_cast<ui::Widget*>(sender)->getActionTag() - 10;
            if (!ValidSlot(at) || NodeMoving(at)) return;
            GlobalData::instance()->setOrderChooseNum(at);
            if (getChildByTag(kPopupTag)) return;
            if (BillDeleteOrder* dialog = BillDeleteOrder::create(this, SlotNode(at)))
                dialog->OpenOn(this, 3, kPopupTag);
        });
        board->addChild(remove, 1, kDeleteTag);
    }
    ui::Button* serve = ui::Button::create("OrderShop/CreateTime/Order1_Coins1.png",
                                           "OrderShop/CreateTime/Order1_Coins1.png");
    // The price and tip labels hang on this button, so without it the build ends here and the
    // board stays without them.
    if (!serve) return;
    serve->setScale(0.9f);
    serve->setActionTag(slot);
    serve->setPosition(Vec2(W - (running ? 75 : 70), H / 2 + 5));
    board->addChild(serve, 1, kServeTag);
    // Must follow the addChild above, because SetServeHandler finds the button through the board
    // by its tag.
    SetServeHandler(slot);
    const Size ss = serve->getContentSize();
    if (Label* label = Label::createWithBMFont("OrderShop/Order1_CoinsNum.fnt", formatName64("%d", price))) {
        label->setPosition(ss.width / 2, 4);
        serve->addChild(label, 1, kPriceLabelTag);
    }
    if (running) {
        if (Sprite* coin = Sprite::createWithFileOrFrame("OrderShop/CreateTime/Order1_Coins2.png")) {
            coin->setPosition(ss.width / 2, ss.height / 2);
            serve->addChild(coin, 1, kTipCoinTag);
        }
        // The amount is filled in by CheckCustmerTimeShow when it sets a fast or medium badge.
        if (Label* tip = Label::createWithBMFont("OrderShop/CreateTime/Order1_ExtraCoinsNum.fnt", "")) {
            tip->setScale(1.2f);
            tip->setPosition(ss.width / 2 + 25, 5);
            serve->addChild(tip, 1, kTipLabelTag);
        }
    }
}

void BillShopLayer::SetServeHandler(int slot) {
    Node* board = SlotNode(slot);
    auto* serve = board ? dynamic_cast<ui::Button*>(board->getChildByTag(kServeTag)) : nullptr;
    if (!serve) return;
    // The board's all-ready pane says which way the button goes, read at the press.
    serve->addTouchEventListener([this](Ref* sender, ui::Widget::TouchEventType type) {
        if (type != ui::Widget::TouchEventType::ENDED || m_bClosing) return;
        // The action tag follows the board: BillBoardMove rewrites it for moved boards and
        // disables the buttons of the one that leaves.
        const int at = static_cast<ui::Widget*>(sender)->getActionTag();
        Node* node = SlotNode(at);
        if (node && node->getChildByTag(kAllReadyTag))
            BillFoodGetCoin(at);
        else
            BillFoodNoEnough(at);
    });
}

void BillShopLayer::BillCreateTimeShow(Node* node, int slot, int kind) {
    SlotCopy& s = m_Slots[slot];
    // Kind 0 is the express window, shown on a panel under the customer; kind 1 is the wait, shown
    // on the new-order button itself.
    if (!node || s.timer[kind == 0 ? 0 : 1] < 1) return;
    Node* holder = node;
    const char* font = "OrderShop/CreateTime/Order1_neworderNum.fnt";
    Vec2 at(node->getContentSize().width / 2 + 50, node->getContentSize().height / 2);
    Vec2 colon(18, 3), seconds(35, 0);
    if (kind == 0) {
        Sprite* panel = Sprite::createWithFileOrFrame("OrderShop/CreateTime/Time_panel.png");
        // Without the panel only the countdown is lost; the window still runs, since its times
        // live in the slot's timers.
        if (!panel) return;
        panel->setPosition(node->getContentSize().width / 2, 7);
        node->addChild(panel, 1, kTimePanelTag);
        holder = panel;
        font = "SpecialOffer_BtnTimeFont_0.fnt";
        at = Vec2(panel->getContentSize().width / 2 - 5, panel->getContentSize().height / 2);
        colon = Vec2(13, 0);
        seconds = Vec2(25, 0);
    }
    const int start = kind == 0 ? s.timer[0] : s.timer[1];
    const int length = kind == 0 ? kBillExpressWindow : s.timer[2];
    const int left = BillSecondsLeft(start, length, static_cast<unsigned>(Now()));
    // Splits the seconds left into minutes and seconds: 754 gives "12", ":" and "34". Values below
    // zero are shown as zero.
    const std::string texts[3] = {BillTwoDigits(left / 60 > 0 ? left / 60 : 0), ":",
                                  BillTwoDigits(left % 60 > 0 ? left % 60 : 0)};
    const Vec2 places[3] = {at, at + colon, at + seconds};
    for (int i = 0; i < 3; ++i) {
        Label* label = Label::createWithBMFont(font, texts[i]);
        if (!label) continue;
        label->setPosition(places[i]);
        label->setScale(0);  // shown by the first check
        holder->addChild(label, 1);
        // The per-second check rewrites the labels through these references. They are weak, so
        // removing the board or button leaves nothing dangling.
        s.countdown[kind][i] = label;
    }
}

// --- The per-second check -----------------------------------------------------------------------

void BillShopLayer::CheckOfferTime(float) {
    if (m_bClosing) return;
    for (int slot = 0; slot < m_iBoardCount; ++slot) {
        // A reference stays good through the calls below, even when the end of a wait fills the
        // slot with a new order, because m_Slots is a fixed array.
        const SlotCopy& s = m_Slots[slot];
        if (s.timer[0] > 0) CheckBillCreateTime(s.timer[0], kBillExpressWindow, slot, 0);
        if (s.timer[1] > 0) CheckBillCreateTime(s.timer[1], s.timer[2], slot, 1);
    }
    // A gift customer whose window is over leaves once nothing else moves in the column.
    for (int slot = 0; slot < m_iBoardCount; ++slot) {
        Node* node = SlotNode(slot);
        if (!node || m_Slots[slot].timer[1] > 0 || m_Slots[slot].timer[0] > 0 ||
            !node->getChildByTag(kGiftPaneTag))
            continue;
        if (ColumnStill()) BillBoardMove(slot);
        // Stops at the first such customer, moved or not. A move shifts the slot numbers, so going
        // on would test the wrong orders; the rest wait for the next check.
        break;
    }
}

void BillShopLayer::CheckBillCreateTime(int start, int length, int slot, int kind) {
    if (!ValidSlot(slot)) return;
    const unsigned now = static_cast<unsigned>(Now());
    Node* node = SlotNode(slot);
    if (BillPeriodOver(start, length, now)) {
        if (kind == 1) {
            if (!node || NodeMoving(slot)) return;  // tried again at the next check
            // The wait must be cleared before CreateBillBoard: ReadSlot skips its validity test
            // for a waiting slot, and ShowShopBillList would build the button again.
            SetTimer(slot, 1, 0);
            // The button goes first so that the slot's tag is free for the new board.
            node->removeFromParentAndCleanup(true);
            ForgetCountdown(slot, 1);
            CreateBillBoard(slot, true);
            return;
        }
        // The end of the express window does not end the order. It stays on its board, which loses
        // its countdown and tip and shows the slow badge.
        SetTimer(slot, 0, 0);
        ForgetCountdown(slot, 0);
        // A waiting slot holds a button instead of a board, so there is no customer to change.
        Node* customer = node && m_Slots[slot].timer[1] < 1 ? node->getChildByTag(kCustomerTag) : nullptr;
        if (customer) {
            // Zero minutes against a bound of 1 passes the time test, leaving only the test for an
            // existing slow badge.
            CheckCustmerTimeShow(customer, 0, 1, kBadgeSlow);
            customer->removeChildByTag(kTimePanelTag);
            // When the badge was just set, the coin has lost its tag and shrinks away by itself,
            // so this finds nothing. It takes the coin only when the slow badge was there already.
            if (Node* serve = node->getChildByTag(kServeTag)) serve->removeChildByTag(kTipCoinTag);
        }
        return;
    }
    const int left = BillSecondsLeft(start, length, now);
    const int minutes = left / 60, seconds = left - 60 * minutes;
    if (kind == 0 && node && m_Slots[slot].timer[1] < 1) {
        if (Node* customer = node->getChildByTag(kCustomerTag)) {
            // From 1199 seconds down to 600 the fast badge is due, from 599 down the medium one,
            // and with 1200 or more none yet. At 754 seconds left, minutes is 12, below the bound
            // of 20.
            if (left >= 600 && left <= 1199)
                CheckCustmerTimeShow(customer, minutes, 20, kBadgeFast);
            else if (left <= 599)
                CheckCustmerTimeShow(customer, minutes, 10, kBadgeMedium);
        }
    }
    auto& labels = m_Slots[slot].countdown[kind];
    Node* mm = labels[0].get();
    Node* colon = labels[1].get();
    Node* ss = labels[2].get();
    // The three labels are updated together or not at all, for instance when one could not be
    // created.
    if (!mm || !colon || !ss) return;
    if (auto* l = dynamic_cast<Label*>(mm)) l->setString(BillTwoDigits(minutes));
    if (auto* l = dynamic_cast<Label*>(ss)) l->setString(BillTwoDigits(seconds));
    for (Node* n : {mm, colon, ss}) n->setScale(1);
}

void BillShopLayer::CheckCustmerTimeShow(Node* customer, int minutes, int bound, int tag) {
    // This runs every second, so an existing badge ends it here; otherwise the bounce and the
    // layout changes would repeat at each check.
    if (!customer || minutes >= bound || customer->getChildByTag(tag)) return;
    if (tag > kBadgeFast) {
        // Relies on the badge tags being consecutive, so the badge of the step before has the tag
        // one lower.
        if (Node* previous = customer->getChildByTag(tag - 1))
            previous->runAction(Sequence::create(ScaleTo::create(0.3f, 0), RemoveSelf::create()));
    }
    const Size cs = customer->getContentSize();
    if (Sprite* badge =
            Sprite::createWithFileOrFrame(formatName64("OrderShop/CreateTime/Express_%d.png", tag - 10))) {
        badge->setPosition(cs.width, cs.height - 2);
        badge->setScale(0);
        // The delay matches the 0.3 s the previous badge takes to shrink, so the new one grows
        // after it.
        badge->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0.3f, 1.0f)));
        customer->addChild(badge, 1, tag);
    }
    customer->runAction(Sequence::create(ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                         ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    Node* board = customer->getParent();
    Node* serve = board ? board->getChildByTag(kServeTag) : nullptr;
    if (!serve) return;
    const Size ss = serve->getContentSize();
    Node* price = serve->getChildByTag(kPriceLabelTag);
    auto* tip = dynamic_cast<Label*>(serve->getChildByTag(kTipLabelTag));
    if (tag == kBadgeSlow) {
        serve->setPositionX(serve->getPositionX() + 10);
        if (price) price->setPosition(ss.width / 2, 4);
        // The tip label is hidden, not removed, while the coin goes for good.
        if (tip) tip->setScale(0);
        if (Node* coin = serve->getChildByTag(kTipCoinTag)) {
            // Losing the tag keeps the caller's removal by tag from cutting the shrink short.
            coin->setTag(-1);
            coin->runAction(Sequence::create(ScaleTo::create(0.2f, 0), RemoveSelf::create()));
        }
        return;
    }
    // Moves the price left to make room for the tip beside it.
    if (price) price->setPosition(ss.width / 2 - 10, 4);
    if (!serve->getChildByTag(kTipCoinTag)) {
        if (Sprite* coin = Sprite::createWithFileOrFrame("OrderShop/CreateTime/Order1_Coins2.png")) {
            coin->setPosition(ss.width / 2, ss.height / 2);
            serve->addChild(coin, 1, kTipCoinTag);
        }
    }
    if (tip) {
        // The slot comes from the board's tag, which follows every move, so the tip uses the price
        // of the order that stands there now.
        const int slot = board->getTag();
        // The rate belongs to the badge, so the amount is fixed when a badge appears and does not
        // change second by second.
        const int amount = BillTip(ValidSlot(slot) ? m_Slots[slot].price : 0, BillTipRate(tag));
        tip->setString(formatName64("%s%d", "+", amount));
        tip->setScale(1.15f);
    }
}

void BillShopLayer::CustmerShowSomething(int slot) {
    Node* node = SlotNode(slot);
    // A new-order button has no customer child, so a waiting slot is left alone.
    Node* customer = node ? node->getChildByTag(kCustomerTag) : nullptr;
    if (!customer) return;
    customer->runAction(Sequence::create(ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                         ScaleTo::create(0.12f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
}

// --- Stock marks and glow -----------------------------------------------------------------------

int BillShopLayer::CheckShopBillList(int slot, int place) {
    // Returns 1 for a missing dish; 0 for a stocked one, an empty place or a waiting slot. While
    // the tutorial's mask is up it also returns 0 and leaves the marks as they are.
    if (getChildByTag(kTutorialMaskTag) || place < 1 || place > 3) return 0;
    Node* node = SlotNode(slot);
    Node* dishButton = node ? node->getChildByTag(place) : nullptr;
    if (!dishButton || m_Slots[slot].timer[1] >= 1) return 0;
    const int dish = m_Slots[slot].place[place - 1];
    const bool inStock = PlaceInStock(slot, place - 1);
    const Size ds = dishButton->getContentSize();
    int answer = 0;
    // Marks change only when the stock has crossed the need since the last look: a mark without
    // stock goes, stock without a mark gets one, and otherwise the picture stays.
    if (Node* mark = dishButton->getChildByTag(kReadyMarkTag)) {
        if (!inStock) {
            mark->removeFromParentAndCleanup(true);
            answer = 1;
        }
    } else if (inStock) {
        if (Armature* ready = ReadyMark(0)) {
            ready->setPosition(ds.width / 2 + 10, ds.height / 2 - 20);
            dishButton->addChild(ready, 1, kReadyMarkTag);
        }
    } else {
        answer = 1;
    }
    // The reminder needs both a missing dish and an IsFoodReady answer of 1. In all other cases an
    // old reminder fades away.
    if (answer == 1 && GlobalData::instance()->IsFoodReady(dish) == 1) {
        if (!dishButton->getChildByTag(kRemindMarkTag)) {
            if (Sprite* remind = Sprite::createWithFileOrFrame("OrderShop/Order1_FoodRemind.png")) {
                remind->setPosition(ds.width - 20, ds.height - 20);
                dishButton->addChild(remind, 1, kRemindMarkTag);
            }
        }
    } else {
        FadeAway(dishButton->getChildByTag(kRemindMarkTag), 0.15f, 200);
    }
    return answer;
}

void BillShopLayer::ShopBillListUpdate(int exceptSlot) {
    for (int slot = 0; slot < m_iBoardCount; ++slot) {
        Node* node = SlotNode(slot);
        if (slot == exceptSlot || !node || m_Slots[slot].timer[1] >= 1) continue;
        int missing = 0;
        for (int place = 1; place <= 3; ++place) missing += CheckShopBillList(slot, place);
        Node* serve = node->getChildByTag(kServeTag);
        if (!serve) continue;
        // The glow remembers the answer of the last update, so panes, light and pulse are touched
        // only when the order turns complete or incomplete.
        const bool glowing = serve->getChildByTag(kGlowTag) != nullptr;
        if (missing > 0 && glowing) {
            FadeAway(serve->getChildByTag(kGlowTag), 0.4f, 200);
            FadeAway(node->getChildByTag(kAllReadyTag), 0.3f, 150);
            // Ends the endless pulse. The glow's fade goes on, because it runs on the glow node
            // and not on the button.
            serve->stopAllActions();
        } else if (missing == 0 && !glowing) {
            // A board built with everything in stock already has the pane but no glow, so only the
            // light and pulse are added to it.
            if (!node->getChildByTag(kAllReadyTag)) {
                if (Sprite* pane = Sprite::createWithFileOrFrame("OrderShop/Order1_Panel_2.png")) {
                    pane->setOpacity(220);
                    pane->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
                    node->addChild(pane, 0, kAllReadyTag);
                }
            }
            if (Armature* light = Armature::create("Light")) {
                light->setScale(0.25f);
                light->setPosition(serve->getContentSize().width / 2, serve->getContentSize().height / 2);
                serve->addChild(light, -1, kGlowTag);
                light->getAnimation()->playWithIndex(0, -1, 1);
            }
            serve->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 0.9f))));
        }
    }
}

// --- New orders, waits, refreshes, moves --------------------------------------------------------

void BillShopLayer::CreateBillBoard(int slot, bool fromWait) {
    if (!ValidSlot(slot)) return;
    // Cleared before any return below, so a refused order or a closing shop doesn't leave the
    // column marked as busy.
    m_iRefreshPending &= ~(1u << slot);
    MusicPlayManager::instance()->PlaySoundEffect("OrderShop/Music/Order1_Renew.mp3");
    GlobalData* data = GlobalData::instance();
    data->setBillCountChange(1);
    BillDrawNewOrder(slot);
    SlotCopy& s = m_Slots[slot];
    // ReadSlot resets the whole copy, so the gift is carried across it by hand.
    const int gift = s.gift;
    ReadSlot(slot);
    m_Slots[slot].gift = gift;  // a refresh has re-rolled it already; a wait's slot holds none
    if (s.customer == 0) {
        // The drawn order was refused: the slot waits for the next one.
        SetTimer(slot, 1, Now());
        // The wait start was just set, so WaitingSlots counts this slot too. With one other slot
        // waiting it gives 2, and 1 is passed on.
        SetTimer(slot, 2, BillWaitLength(WaitingSlots() - 1));
        if (!m_bClosing) ShowShopBillList(slot);
        return;
    }
    // The express window starts before the board is built, because the build reads this timer for
    // its layout and countdown.
    SetTimer(slot, 0, Now());
    if (BillGiftRule(fromWait, m_iBillCountTotal, GiftShown())) s.gift = 1;
    data->setFoodBillData(slot, 6, s.gift);
    // While closing, the order is saved but gets no board.
    if (m_bClosing) return;
    ShowShopBillList(slot);
    Node* node = SlotNode(slot);
    if (!node) return;
    node->setOpacity(50);
    node->setLocalZOrder(slot);
    const Vec2 home = SlotPosition(slot);
    // After a wait the board rises 60 points into place; after a refresh it only fades in where it
    // stands.
    if (fromWait) node->setPosition(home - Vec2(0, 60));
    Action* arrive = Spawn::create(FadeTo::create(0.5f, 255), MoveTo::create(0.5f, home));
    // The tag makes the board count as moving for half a second, so its new-order and delete
    // presses and the column's moves wait until it has arrived.
    arrive->setTag(kMovingAction);
    node->runAction(arrive);
}

void BillShopLayer::CreateBillTimeBoard(float) {
    // Cleared before the tests, so a later move can schedule its wait even when this one ends
    // early.
    m_bWaitPending = false;
    const int slot = m_iNextWaitSlot;
    if (!ValidSlot(slot) || slot >= m_iBoardCount || m_Slots[slot].timer[1] > 0) return;
    // Counted before this slot's own timer is set, so it holds just the other waiting slots.
    const int others = WaitingSlots();
    SetTimer(slot, 1, Now());
    SetTimer(slot, 2, BillWaitLength(others));
    if (m_bClosing) return;
    ShowShopBillList(slot);
    if (Node* button = SlotNode(slot)) {
        button->setOpacity(50);
        button->runAction(FadeTo::create(0.5f, 255));
    }
}

void BillShopLayer::FreshCreateOrder(int slot) {
    if (!ValidSlot(slot) || slot >= m_iBoardCount || m_bClosing) return;
    Node* node = SlotNode(slot);
    if (!node || NodeMoving(slot)) return;
    // Serves waiting slots and standing orders alike: ending the wait here lets the new order be
    // checked and shown as a board.
    SetTimer(slot, 1, 0);
    node->removeFromParentAndCleanup(true);
    ForgetCountdown(slot, 0);
    ForgetCountdown(slot, 1);
    SlotCopy& s = m_Slots[slot];
    s.gift = BillRerollGift(s.gift, std::rand());
    GlobalData::instance()->setFoodBillData(slot, 6, s.gift);
    // One bit a slot, so slot 2 sets 4. The node is already gone during the 0.2 s, so this bit is
    // what tells ColumnStill to hold the column.
    m_iRefreshPending |= 1u << slot;
    // The slot is part of the name, so refreshes of two slots run side by side.
    scheduleOnce([this, slot](float) { CreateBillBoard(slot, false); }, 0.2f,
                 formatName64("CreateBillBoard%d", slot));
}

void BillShopLayer::BillBoardMove(int slot) {
    const int count = m_iBoardCount;
    Node* layer = m_pOrderBoard.get();
    if (!layer || slot < 0 || slot >= count) return;
    if (Node* leaving = layer->getChildByTag(slot)) {
        // Frees the slot's tag for the board moving up, while this one still fades.
        leaving->setTag(kLeavingTag);
        leaving->setCascadeOpacityEnabled(true);
        // A press on the leaving board would act on the order that has taken over its slot number,
        // so its buttons are disabled at once.
        for (Node* child : leaving->getChildren())
            if (auto* widget = dynamic_cast<ui::Widget*>(child)) widget->setEnabled(false);
        leaving->runAction(Sequence::create(FadeTo::create(0.6f, 190), RemoveSelf::create()));
    }
    // The saved slots move at once; the boards' motions follow.
    for (int b = slot; b + 1 < count; ++b) {
        // Copies from the emptied slot downwards, each from the next one still unchanged. With 3
        // slots and slot 0 emptied, 1 goes to 0, 2 goes to 1 and 2 is cleared. The countdown
        // references travel along, matching the nodes.
        m_Slots[b] = m_Slots[b + 1];
        SaveOrder(b);
        for (int f = 0; f < 3; ++f) GlobalData::instance()->setBillCreateTime(b, f, m_Slots[b].timer[f]);
    }
    m_Slots[count - 1] = SlotCopy();
    SaveOrder(count - 1);
    for (int f = 0; f < 3; ++f) SetTimer(count - 1, f, 0);
    for (int x = 1; slot + x < count; ++x) {
        Node* node = layer->getChildByTag(slot + x);
        if (!node) continue;
        const int b = slot + x - 1;
        // Going in rising order keeps the tags unique: the node that had tag b has just been given
        // b - 1 or the leaving tag.
        node->setTag(b);
        if (auto* serve = dynamic_cast<ui::Widget*>(node->getChildByTag(kServeTag))) serve->setActionTag(b);
        if (auto* remove = dynamic_cast<ui::Widget*>(node->getChildByTag(kDeleteTag)))
            remove->setActionTag(b + 10);
        // Each board starts 0.1 s after the one before it, the first after 0.5 s, so the column
        // closes up one by one.
        Action* move = Sequence::create(DelayTime::create(0.4f + 0.1f * static_cast<float>(x)),
                                        MoveTo::create(0.4f, SlotPosition(b)));
        move->setTag(kMovingAction);
        node->runAction(move);
    }
    if (!m_bWaitPending) {
        m_iNextWaitSlot = count - 1;
        m_bWaitPending = true;
        // Comes 0.2 s after the last board has stopped: with 3 slots and slot 0 emptied the last
        // motion ends at 1.0 s and the wait starts at 1.2 s.
        scheduleOnce([this](float dt) { CreateBillTimeBoard(dt); },
                     0.9f + 0.1f * static_cast<float>(count - slot), "CreateBillTimeBoard");
    }
}

void BillShopLayer::PaidChange(Node* node) {
    // The node is remembered instead of a slot number, because the column may shift before the
    // change can be made. The reference is weak, so a removed board doesn't stay alive.
    if (node) m_vPaidChanges.emplace_back(node);
    DoPaidChanges();
}

void BillShopLayer::DoPaidChanges() {
    std::vector<WeakRef<Node>> waiting;
    for (const WeakRef<Node>& paid : m_vPaidChanges) {
        Node* node = paid.get();
        // Drops a node that is gone, is no longer on the order board, or is fading out: the
        // leaving tag 99 is no valid slot.
        if (!node || node->getParent() != m_pOrderBoard.get() || !ValidSlot(node->getTag())) continue;
        // A node on its way up changes once it has arrived.
        if (node->getActionByTag(kMovingAction)) {
            waiting.push_back(paid);
            continue;
        }
        // The tag is read only now, so a board that moved up meanwhile is changed in its new slot.
        FreshCreateOrder(node->getTag());
    }
    m_vPaidChanges = std::move(waiting);
    // Looks again every 0.05 s only while a paid node is still moving; an empty list ends the
    // polling.
    if (!m_vPaidChanges.empty()) scheduleOnce([this](float) { DoPaidChanges(); }, 0.05f, "DoPaidChanges");
}
