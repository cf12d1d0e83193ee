// The order shop's serving: the payment and its coins, the served count with its gift boxes, the
// missing-food notice; and the machines: the making menu's openers, cooking and its end.
#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "game/order_shop/bill_gift_show.h"
#include "game/order_shop/bill_lack_layer.h"
#include "game/order_shop/bill_little_gift_show.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/order_shop/bill_shop_make.h"
#include "game/order_shop/bill_shop_rules.h"
#include "game/order_shop/order_shop_links.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// Takes payment for finished orders and runs the two machines that refill the stock. A payment
// takes the dishes out of stock at once, but its money reaches the total coin by coin as each one
// lands. The served count follows directly, or after the little gift when the order carried one. A
// machine's progress bar doubles as its busy state: starting sets it to zero, and the end of its
// action adds the dish and refreshes the boards. The layer's closing flag stops the entry points
// that could open something new.
void RaiseCounter(int index) {
    GlobalData* data = GlobalData::instance();
    data->SetBillCountResult(index, data->GetBillCountResult(index) + 1);
}

// The quest setter receives the new total, so the old value is read and added here, while the
// stock and coin setters are handed only the change.
void RaiseQuest(int index, int by) {
    GlobalData* data = GlobalData::instance();
    data->setDailyLevelQuest(index, data->getDailyLevelQuest(index) + by);
}

}  // namespace

// --- Serving ------------------------------------------------------------------------------------

void BillShopLayer::BillFoodGetCoin(int slot) {
    CloseBubble();
    if (m_bClosing || !ValidSlot(slot) || slot >= m_iBoardCount) return;
    Node* board = SlotNode(slot);
    // One payment at a time, and a board leaves only while the column is still.
    if (!board || NodeMoving(slot) || CoinsFlying() || !ColumnStill() || m_Slots[slot].timer[1] >= 1) return;
    // A short order opens the notice and leaves before any statistic, stock or timer is touched.
    if (!AllInStock(slot)) {
        BillFoodNoEnough(slot);
        return;
    }
    MusicPlayManager::instance()->PlaySoundEffect("OrderShop/Music/Order_Coins.mp3");
    SlotCopy& s = m_Slots[slot];
    Node* customer = board->getChildByTag(kCustomerTag);
    // Only the fast and medium badges are told apart; a slow badge, no badge and no customer all
    // give 0 and share the last counter and statistic.
    const int badge = !customer                               ? 0
                      : customer->getChildByTag(kBadgeFast)   ? kBadgeFast
                      : customer->getChildByTag(kBadgeMedium) ? kBadgeMedium
                                                              : 0;
    const float rate = BillTipRate(badge);
    RaiseCounter(badge == kBadgeFast ? 4 : badge == kBadgeMedium ? 3 : 2);
    BillAddTodayStat(badge == kBadgeFast ? 6 : badge == kBadgeMedium ? 7 : 8, 1);
    const int tip = BillTip(s.price, rate);
    // With a price of 50 and a tip of 10 the amount is 60: statistic 2 grows by 10 and statistic 1
    // by the full 60, tip included.
    const int amount = s.price + tip;
    BillAddTodayStat(2, tip);
    BillAddTodayStat(1, amount);

    Node* layer = m_pOrderBoard.get();
    Node* serve = board->getChildByTag(kServeTag);
    const float serveX = serve ? serve->getPositionX() : 0;
    // Turns the serve button's place on the board into a point on this layer, where the coins are
    // added. The height comes from the slot's position, not from the board node.
    const Vec2 from(board->getPositionX() - board->getContentSize().width / 2 + serveX - 50 +
                        static_cast<float>(m_iSizeFit[0]),
                    SlotPosition(slot).y + 30 + layer->getPositionY() - layer->getContentSize().height);
    SetCoinFlyNum(from, amount);
    BillAddTodayStat(3, 1);
    RaiseQuest(MissionQuestCoins, amount);
    GlobalData* data = GlobalData::instance();
    // Takes one portion for each place, so a dish ordered in two places loses two.
    for (int dish : s.place)
        if (BillDishValid(dish)) data->setFoodTotalData(dish, -1);
    RaiseQuest(MissionQuestOrder, 1);
    // Clears the express start and the wait start of the paid order before the slot is updated.
    SetTimer(slot, 0, 0);
    SetTimer(slot, 1, 0);
    // Looked up before the list update and the board move act on this slot, because the answer is
    // needed after them.
    const bool gift = board->getChildByTag(kGiftPaneTag) != nullptr;
    ShopBillListUpdate(slot);
    BillBoardMove(slot);
    PelmoraJava::UmengPressCount(9, 1);
    // The portions just used may have been what another board was counting on.
    RefreshReadyBadges();
    if (gift) {
        RaiseQuest(MissionQuestSpecialOrder, 1);
        BillAddTodayStat(9, 1);
        // Holds the served count back until the little gift is done; LittleGiftCounted clears the
        // flag.
        m_bLittleGiftPending = true;
        scheduleOnce([this](float dt) { LittleGiftRewardGetCall(dt); }, 1.0f, "LittleGiftRewardGetCall");
    } else {
        BillNumCount();
    }
}

void BillShopLayer::LittleGiftRewardGetCall(float) {
    // The shop may have begun to close during the one second delay.
    if (m_bClosing) return;
    if (BillLittleGiftShow* gift = BillLittleGiftShow::create(this))
        gift->OpenOn(this, 5, kGiftTag);
    else
        LittleGiftCounted();
}

void BillShopLayer::LittleGiftCounted() {
    // The flag lets each gift order count once, however often this is called.
    if (!m_bLittleGiftPending) return;
    m_bLittleGiftPending = false;
    BillNumCount();
}

void BillShopLayer::SetCoinFlyNum(const Vec2& from, int amount) {
    Node* kitchen = m_pKitchen.get();
    Label* label = m_pCoinLabel.get();
    // The label's place is relative to the kitchen, so it is converted to this layer's
    // coordinates. If either node is gone, the coins end where they started.
    const Vec2 to =
        kitchen && label
            ? Vec2(kitchen->getPositionX() - kitchen->getContentSize().width / 2 + label->getPositionX(),
                   kitchen->getPositionY() + label->getPositionY())
            : from;
    const std::vector<int> values = BillCoinValues(amount);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int value = values[i];
        Armature* coin = Armature::create("CoinGetAni");
        if (!coin) {
            // A coin that cannot be shown is credited at once, so a missing animation costs the
            // player nothing.
            GlobalData::instance()->setTotalCoin(value);
            continue;
        }
        // Counted as in flight from launch until LandCoin moves the same value into the total.
        m_iCoinsInFlight += value;
        coin->setPosition(from);
        coin->setScale(0);
        addChild(coin, 3, kCoinTag);
        coin->getAnimation()->playWithIndex(0);
        std::vector<FiniteTimeAction*> steps;
        // Staggers the coins: the third, with index 2, waits 0.16 seconds and lands after 0.76,
        // while the first lands after 0.6.
        if (i > 0) steps.push_back(DelayTime::create(0.08f * static_cast<float>(i)));
        steps.push_back(ScaleTo::create(0.1f, 0.3f));
        steps.push_back(
            BezierTo::create(0.5f, BezierConfig{from + Vec2(-100, 150), from + Vec2(-150, 300), to}));
        steps.push_back(CallFuncN::create([this, value](Node* node) { LandCoin(node, value); }));
        coin->runAction(Sequence::create(steps));
    }
    // Refreshes the shown number even when no coin flies, since values may have been credited
    // directly above.
    SetCoinNewNum();
}

void BillShopLayer::LandCoin(Node* coin, int value) {
    // Moves the value from one sum to the other: with 100 owned and 30 in flight, a coin of 10
    // leaves 110 and 20. Both steps must use the same value.
    m_iCoinsInFlight -= value;
    GlobalData::instance()->setTotalCoin(value);
    if (coin) coin->removeFromParentAndCleanup(true);
    SetCoinNewNum();
}

void BillShopLayer::BillNumCount() {
    ++m_iBillCountTotal;
    GlobalData::instance()->setBillCountTotal(1);
    if (Label* served = m_pServedLabel.get()) served->setString(formatName64("%d", m_iBillCountTotal));
    ProgressTimer* bar = m_pDailyBar.get();
    // The count is already stored here; without the bar the gift box step is skipped too.
    if (!bar) return;
    // Stops a fill still running from the previous order, so two actions do not drive the same
    // bar.
    bar->stopActionByTag(23);
    Action* fill = ProgressTo::create(0.3f, static_cast<float>(BillServedPercent(m_iBillCountTotal)));
    fill->setTag(23);
    bar->runAction(fill);
    // The result is also the tag of the box's button on the bar; 0 means this count earns no box.
    const int box = BillBoxForServed(m_iBillCountTotal);
    if (box == 0) return;
    if (auto* button = dynamic_cast<ui::Button*>(bar->getChildByTag(box))) {
        if (Armature* mark = Armature::create("Food_Ready")) {
            mark->setPosition(button->getContentSize().width / 2 + 10,
                              button->getContentSize().height / 2 - 20);
            mark->setScale(0.27f);
            button->addChild(mark, 1, 22);
            mark->getAnimation()->playWithIndex(1);
        }
        // A box already earned can no longer be pressed. If the button is missing, the gift window
        // below still opens.
        button->setEnabled(false);
    }
    if (BillGiftShow* gift = BillGiftShow::create(this)) gift->OpenOn(this, 5, kGiftTag);
}

void BillShopLayer::BillFoodNoEnough(int slot) {
    CloseBubble();
    // No notice appears while the tutorial mask is up.
    if (getChildByTag(kTutorialMaskTag) || !ValidSlot(slot) || m_bClosing) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    GlobalData* data = GlobalData::instance();
    for (int p = 0; p < 3; ++p) {
        const int dish = m_Slots[slot].place[p];
        // All three entries are written, with 0 for stocked or empty places, so nothing remains
        // from an earlier notice. Places 4, 0 and 12 with only 12 missing give 0, 0 and 12.
        data->setFoodLackNum(p + 1, BillDishValid(dish) && !PlaceInStock(slot, p) ? dish : 0);
    }
    if (BillLackLayer* notice = BillLackLayer::create()) notice->OpenOn(this, 3, kPopupTag);
}

// --- Machines -----------------------------------------------------------------------------------

bool BillShopLayer::MachineBusy(int kind) const {
    ProgressTimer* bar = MachineProgress(kind);
    // The fraction is cut off, so 99.6 still counts as busy; a missing bar counts as idle.
    return bar && static_cast<int>(bar->getPercentage()) < 100;
}

void BillShopLayer::MakingBoardCallBack(Ref* sender) {
    if (m_bClosing) return;
    // The pressed item's tag is the dish number; a call without a sender opens the menu on dish 1.
    const int dish = sender ? static_cast<Node*>(sender)->getTag() : 1;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    CloseBubble();
    GlobalData::instance()->setBuyType(dish);
    if (BillShopMake* menu = BillShopMake::create(this)) menu->OpenOn(this, 4, kPopupTag);
}

void BillShopLayer::BillFoodButtonCall(int dish) {
    if (m_bClosing) return;
    CloseBubble();
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // Set before the menu is created, because create receives only the layer and not the dish.
    GlobalData::instance()->setBuyType(dish);
    if (BillShopMake* menu = BillShopMake::create(this)) menu->OpenOn(this, 4, kPopupTag);
}

void BillShopLayer::MakeFoodStart(int kind, int slot) {
    if (kind != 1 && kind != 2) return;
    ProgressTimer* bar = MachineProgress(kind);
    // The bar is tested separately because MachineBusy reports a missing one as idle.
    if (!bar || MachineBusy(kind) || slot < 1 || slot > 10) return;
    RefreshReadyBadges();
    RaiseCounter(kind == 1 ? 5 : 6);
    MusicPlayManager::instance()->PlaySoundEffect(kind == 1 ? "OrderShop/Music/Drink_Machine.mp3"
                                                            : "OrderShop/Music/Dessert_Cook.mp3");
    // From here MachineBusy is true, which refuses a second start until the bar is full again.
    bar->setPercentage(0);
    // Desserts are numbered 20 above their slot: slot 3 is dish 3 as a drink and dish 23 as a
    // dessert. ProgressOverItself reads this value when the bar ends.
    m_iCookingDish[kind - 1] = kind == 1 ? slot : slot + 20;
    bar->runAction(Sequence::create(ProgressTo::create(kind == 1 ? 4.0f : 5.8f, 100),
                                    CallFuncN::create([this](Node* node) { ProgressOverItself(node); })));
    if (kind == 1) {
        if (Armature* machine = m_pMachine.get())
            machine->getAnimation()->playWithIndex(BillMachineMovement(slot));
    } else if (Armature* cook = m_pCook.get()) {
        cook->getAnimation()->playWithIndex(1);
    }
}

void BillShopLayer::FinishDish(int dish) {
    GlobalData* data = GlobalData::instance();
    // Started drinks are 1 to 10 and desserts 21 to 30, so 20 separates them.
    const bool drink = dish < 20;
    RaiseQuest(drink ? MissionQuestDrink : MissionQuestDessert, 1);
    BillAddTodayStat(drink ? 5 : 4, 1);
    data->setFoodTotalData(dish, 1);
    m_iCookingDish[drink ? 0 : 1] = 0;
}

void BillShopLayer::ProgressOverItself(Node* bar) {
    // The machine is recognised by which bar finished; any other node is ignored.
    const int kind = bar == MachineProgress(1) ? 1 : bar == MachineProgress(2) ? 2 : 0;
    if (kind == 0) return;
    const int dish = m_iCookingDish[kind - 1];
    if (!BillDishValid(dish)) return;
    MusicPlayManager::instance()->PlaySoundEffect("OrderShop/Music/Dessert_Finish.mp3");
    if (Menu* menu = m_pMenu.get()) menu->setEnabled(true);
    Node* kitchen = m_pKitchen.get();
    if (kitchen && kind == 1) {
        Armature* machine = m_pMachine.get();
        if (Armature* drink = Armature::create("Order_Drink")) {
            if (machine) drink->setPosition(machine->getPosition() + Vec2(0, 40));
            kitchen->addChild(drink, 2);
            // Played without looping, so the animation completes once and then removes itself.
            drink->getAnimation()->setMovementEventCallFunc(
                [](Armature* a, MovementEventType type, const std::string&) {
                    if (type == COMPLETE) a->removeFromParentAndCleanup(true);
                });
            drink->getAnimation()->playWithIndex(dish - 1, -1, 0);
        }
    } else if (kitchen) {
        const float bw = kitchen->getContentSize().width, w = m_VisibleSize.width;
        // Dessert pictures are numbered from 1, so dish 23 uses picture 3.
        if (Sprite* food =
                Sprite::createWithFileOrFrame(formatName64("OrderShop/Order2_Food_%d.png", dish - 20))) {
            // Measured from the left edge of the visible width centred on the kitchen: widths of
            // 1000 and 800 put the start at 100 + 125 = 225.
            food->setPosition(bw / 2 - w / 2 + 125, 80);
            food->setScale(0.8f);
            kitchen->addChild(food, 1);
            auto shine = CallFuncN::create([](Node* node) {
                if (Armature* sparkle = Armature::create("Order_Drink")) {
                    sparkle->setPosition(node->getContentSize().width / 2, node->getContentSize().height / 2);
                    node->addChild(sparkle, 2);
                    sparkle->getAnimation()->setMovementEventCallFunc(
                        [](Armature* a, MovementEventType type, const std::string&) {
                            if (type == COMPLETE) a->removeFromParentAndCleanup(true);
                        });
                    sparkle->getAnimation()->play("11", -1, 0);
                }
            });
            // The sparkle starts when the move ends and sits on the food; the food then fades for
            // two seconds and removes itself.
            food->runAction(Sequence::create(MoveTo::create(0.4f, Vec2(bw / 2 - w / 2 + 210, 170)), shine,
                                             FadeTo::create(2.0f, 200), RemoveSelf::create()));
        }
    }
    // Outside the picture branches, so the dish is credited even when no picture could be made. It
    // must come before the list update, which then sees the new portion.
    FinishDish(dish);
    ShopBillListUpdate(-1);
    // Only a tutorial waiting at step 3 moves on, so later dishes do not repeat the step.
    if (m_iTipStep == 3) {
        m_iTipStep = 4;
        BillTipStartShow(0.5f);
    }
}

// --- The screen goes ----------------------------------------------------------------------------

void BillShopLayer::onExit() {
    // Left without its close (the notice's Play changes the scene): what is owed still comes.
    if (!m_bClosing) {
        // Set before the handover so that guarded calls stop first. A shop that is already closing
        // skips this block, and the handover is not repeated here.
        m_bClosing = true;
        HandOverOwed();
        BillSendShopStatistics();
    }
    ModalDialog<EndBoardCalls>::onExit();
}
