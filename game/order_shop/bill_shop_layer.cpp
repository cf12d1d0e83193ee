// The order shop's screen: how it opens, its layout, its coins and how it is left.
#include "game/order_shop/bill_shop_layer.h"

#include <cmath>
#include <cstdlib>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/assets/plist.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/value.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/order_shop/bill_shop_rules.h"
#include "game/order_shop/order_shop_links.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

// Takes one string of the price list apart into numbers; an index past the end gives an empty list
// instead of reading outside the vector.
std::vector<int> PriceListOf(const ValueVector& strings, std::size_t index) {
    std::vector<int> prices;
    if (index < strings.size()) GlobalData::TransferStringToIntArr(strings[index].asString(), prices);
    return prices;
}

}  // namespace

BillShopLayer* BillShopLayer::create(OpenerLink<EndBoardCalls> opener) {
    return CreateFor(new (std::nothrow) BillShopLayer(), std::move(opener));
}

// A shop opened on the map keeps its link in m_Display, while create passes an end board's link on
// as the opener. SetCoinNewNum and ReturnToOpener pick between the two by m_iWindowType.
BillShopLayer* BillShopLayer::createOnMap(OpenerLink<MapDisplayCalls> display) {
    return CreateModal(new (std::nothrow) BillShopLayer(),
                       [&](BillShopLayer& made) { made.m_Display = std::move(display); });
}

// A slot's node carries the slot number as its tag, so a node that moves to another slot has to
// get the new tag. Null means no board, a slot out of range or nothing on it.
Node* BillShopLayer::SlotNode(int slot) const {
    Node* board = m_pOrderBoard.get();
    return board && ValidSlot(slot) ? board->getChildByTag(slot) : nullptr;
}

ProgressTimer* BillShopLayer::MachineProgress(int kind) const {
    return kind == 1 || kind == 2 ? m_pWorkProgress[kind - 1].get() : nullptr;
}

// Slot 0 sits 90 below the board's top edge and each further slot 93 lower: on a board 600 high
// the slots 0, 1 and 2 are at 510, 417 and 324. The floors keep the starting point on whole units.
Vec2 BillShopLayer::SlotPosition(int slot) const {
    Node* board = m_pOrderBoard.get();
    const Size size = board ? board->getContentSize() : Size();
    return Vec2(std::floor(size.width / 2), std::floor(size.height - 90) - 93.0f * static_cast<float>(slot));
}

// The order of the steps counts: the screen fit, the tutorial step, the day's roll-over, the coins
// and the served count must be settled before BuildKitchen and BuildOrderBoard, which draw from
// them.
bool BillShopLayer::init() {
    ModalStyle style;
    style.swallowTouches = false;  // the screen's own listener below takes every touch
    if (!InitModal(style)) return false;
    GlobalData* data = GlobalData::instance();
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    m_iSizeFit[0] = data->GetSizeFit(0);
    m_iSizeFit[1] = data->GetSizeFit(1);
    m_fScaleFit = data->GetScaleFit();

    const ValueMap food = readPlistDictionary("OrderShop/FoodList.plist");
    // Entry 0 of the list holds the drink prices and entry 1 the cake prices.
    const ValueVector& prices = valueAt(food, "PriceList").asValueVector();
    m_vDrinkPrice = PriceListOf(prices, 0);
    m_vCakePrice = PriceListOf(prices, 1);

    // Kept as a copy because the value in GlobalData can change while the shop is open;
    // BillOrderDialog sets it before the coin shop. The copy still tells at the end who opened the
    // shop.
    m_iWindowType = data->getWindowType();
    data->SetBillCountResult(12, m_iWindowType);
    m_iNewestLevel = data->GetLevelOfCurrent();
    if (m_iNewestLevel > 4) PelmoraJava::GoogleLoadAds();
    // A screen with a fit above 1.8 gets four order slots, others three. The count also sets where
    // the progress board goes, below the last slot.
    m_iBoardCount = m_fScaleFit > 1.8f ? 4 : 3;

    // The tutorial runs for newest levels 5 to 24 while its flag is up; above that the flag goes.
    const int flag = data->getOrderTipShow();
    // Step 0 means that no tutorial runs. Otherwise the flag's value is the step to go on with, so
    // a tutorial that was broken off does not start from the beginning.
    m_iTipStep = 0;
    if (flag >= 1 && m_iNewestLevel > 24) {
        data->setOrderTipShow(0);
    } else if (flag >= 1 && m_iNewestLevel >= 5) {
        m_iTipStep = flag;
        BillTipStartShow(0.3f);
    }

    // The day's roll-over, once the tutorial is over.
    if (data->GetBillDailyRecord(0) == 1 && m_iTipStep == 0) {
        const int served = data->getBillCountTotal();
        // setBillCountTotal adds its argument, so passing -7 brings 7 served orders back to 0.
        if (served > 0) data->setBillCountTotal(-served);
        // Cleared right away, so the next opening of the shop does not roll the same day over
        // again.
        data->SetBillDailyRecord(0, 0);
        data->SetBillDailyRecord(1, 1);
        BillRollDayOver();
        scheduleOnce([this](float) { BillShowDailyRecord(this); }, 0.8f, "StartShowDailyRecord");
    }
    // Read after the roll-over, so a new day starts with an empty progress bar.
    m_iBillCountTotal = data->getBillCountTotal();
    m_iCoinNum = data->getTotalCoin();

    BuildKitchen();
    // BuildKitchen reports a failure only by leaving these two empty. BuildOrderBoard uses the
    // board without a test of its own, so it may run only after this line.
    if (!m_pKitchen || !m_pOrderBoard) return false;
    BuildOrderBoard();

    // One random customer among the slots in use acts 0.8 s after the opening, when the board has
    // long moved in.
    scheduleOnce(
        [this](float) {
            if (m_iBoardCount > 0) CustmerShowSomething(std::rand() % m_iBoardCount);
        },
        0.8f, "CustmerShowTime");

    // The listener claims and swallows each touch that no button above it has taken, so the screen
    // under the shop stays untouched, and such a touch closes an open reward bubble.
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch*, Event*) {
        CloseBubble();
        return true;
    };
    touch->onTouchMoved = [](Touch*, Event*) {};
    touch->onTouchEnded = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    // The cook comes 0.31 s after the opening, when the kitchen has finished its 0.2 s slide.
    scheduleOnce([this](float dt) { StartChiefShowOut(dt); }, 0.31f, "StartChiefShowOut");
    if (data->GetBacakMusicFlagOfGame()) {
        MusicPlayManager::instance()->StopCurrentBgMusic(true);
        MusicPlayManager::instance()->PlayBackMusic("OrderShop/Music/Order_BGM.mp3", true);
    }
    // Called once by hand, so the offer is right from the start and does not wait for the first
    // tick of the one-second schedule.
    CheckOfferTime(0);
    schedule([this](float dt) { CheckOfferTime(dt); }, "CheckOfferTime", 1.0f);
    return true;
}

void BillShopLayer::BuildKitchen() {
    const float vw = m_VisibleSize.width, vh = m_VisibleSize.height;
    // The screen is split at 60 percent of its height: the order board hangs below c and the
    // kitchen stands on it. On a screen 1000 high c is 600 and the kitchen gets t = 400.
    const float c = std::floor(0.6f * vh);
    const float t = std::floor(vh - c);
    const bool tall = m_fScaleFit > 1.8f;

    Sprite* board = Sprite::createWithFileOrFrame("OrderShop/Order1_OrderBoard.png");
    Sprite* kitchen = Sprite::createWithFileOrFrame("OrderShop/Order1_Background.jpg");
    // Nothing has been added yet at this point, so if either picture is missing both members stay
    // empty and init gives up.
    if (!board || !kitchen) return;
    board->setAnchorPoint(Vec2(0.5f, 1));
    // The board starts just outside the left edge and the kitchen just outside the right one; both
    // slide to the middle further down.
    board->setPosition(-board->getContentSize().width / 2, c);
    addChild(board, 0, kOrderBoardTag);
    m_pOrderBoard = board;
    const float K = kitchen->getContentSize().width;
    kitchen->setAnchorPoint(Vec2(0.5f, 0));
    kitchen->setPosition(vw + K / 2, c);
    addChild(kitchen, 0, kKitchenTag);
    m_pKitchen = kitchen;
    // The screen's edges in the kitchen's own coordinates once it is centred. For a kitchen 900
    // wide on a screen 720 wide they are 90 and 810, so things placed from them stay visible
    // however wide the picture is.
    const float left = K / 2 - vw / 2, right = K / 2 + vw / 2;

    if (Sprite* platform = Sprite::createWithFileOrFrame("OrderShop/Order1_Platform.png")) {
        platform->setPosition(K / 2, 0);
        kitchen->addChild(platform, 2);
    }
    float h = 0;
    if (Sprite* top = Sprite::createWithFileOrFrame("OrderShop/Order1_BoardTop.png")) {
        top->setAnchorPoint(Vec2(0.5f, tall ? 0.8f : 0.5f));
        top->setPosition(K / 2, vh - c);
        kitchen->addChild(top);
        h = top->getContentSize().height;
    }
    // The pillars hang from just under the top board. If that picture is missing h is 0 and they
    // start at t.
    const float pillarY = t - h * (tall ? 0.6f : 0.3f);
    const struct {
        const char* name;
        float anchorX, x;
    } pillars[] = {{"OrderShop/Order1_Pillar_Left.png", 0.25f, left},
                   {"OrderShop/Order1_Pillar_Right.png", 0.75f, right}};
    for (const auto& p : pillars) {
        if (Sprite* pillar = Sprite::createWithFileOrFrame(p.name)) {
            pillar->setAnchorPoint(Vec2(p.anchorX, 1));
            pillar->setPosition(p.x, pillarY);
            const float ph = pillar->getContentSize().height;
            // Stretches the pillar from its top down to the kitchen's bottom edge: a picture 200
            // high with pillarY at 300 gets a scale of 1.5. The test avoids a division by zero.
            if (ph > 0) pillar->setScaleY(pillarY / ph);
            kitchen->addChild(pillar);
        }
    }
    const float tableX = K / 2 - vw / 4 + 20;
    if (Sprite* table = Sprite::createWithFileOrFrame("OrderShop/Order1_Table.png")) {
        table->setPosition(tableX, 30);
        kitchen->addChild(table, 2);
    }
    if (Sprite* title = Sprite::createWithFileOrFrame("OrderShop/Order1_Title.png")) {
        title->setPosition(K / 2, t - 18 - 12 * (tall ? 0.8f : 0.5f));
        kitchen->addChild(title, 2);
    }
    float machineX = K / 2 + vw / 4 + 10;
    if (Armature* machine = Armature::create("Order_Machine")) {
        machine->setPosition(machineX, machine->getContentSize().height / 2 - 45);
        kitchen->addChild(machine, 2, kMachineTag);
        // The machine's first movement runs in a loop for as long as the kitchen is shown.
        machine->getAnimation()->playWithIndex(0, -1, 1);
        m_pMachine = machine;
    }
    board->runAction(MoveTo::create(0.2f, Vec2(vw / 2, c)));
    kitchen->runAction(MoveTo::create(0.2f, Vec2(vw / 2, c)));

    if (Sprite* coin = Sprite::createWithFileOrFrame("Select_TotalCoins.png")) {
        coin->setScale(0.8f);
        coin->setPosition(left + 70, t - 25);
        kitchen->addChild(coin);
        if (Label* label =
                Label::createWithBMFont("Select_Font_StarTotal.fnt", formatName64("%d", m_iCoinNum))) {
            label->setScale(0.8f);
            label->setAnchorPoint(Vec2(0, 0.5f));
            // The coin is drawn at 0.8 of its size, so 0.4 of its width reaches from its middle to
            // its right edge; 10 more is the gap to the number.
            label->setPosition(left + 70 + coin->getContentSize().width * 0.4f + 10, t - 25);
            kitchen->addChild(label, 0, kCoinLabelTag);
            m_pCoinLabel = label;
        }
    }

    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { NextSceneCallBack(sender); });
    if (!close) return;
    close->setTag(kCloseTag);
    close->setPosition(right - 40, t - 30);
    m_pCloseItem = close;
    std::vector<MenuItem*> items = {close};
    // Kind 1, the drinks, works at the machine on the right and kind 2, the desserts, at the table
    // on the left. Members that belong to a kind sit at index kind - 1.
    const struct {
        int tag, kind;
        float x;
    } works[] = {{kDrinkWorkTag, 1, machineX - 10}, {kDessertWorkTag, 2, tableX}};
    for (const auto& w : works) {
        MenuItemImage* item =
            MenuItemImage::create("OrderShop/Order1_WorkBtn_Gray.png", "OrderShop/Order1_WorkBtn_Gray1.png",
                                  [this](Ref* sender) { MakingBoardCallBack(sender); });
        // A button that did not load is left out and its members stay null; the code that uses
        // them tests for that.
        if (!item) continue;
        item->setTag(w.tag);
        item->setPosition(w.x, 0);
        const Size is = item->getContentSize();
        if (Sprite* fill = Sprite::createWithFileOrFrame("OrderShop/Order1_WorkBtn_1.png")) {
            if (ProgressTimer* bar = ProgressTimer::create(fill)) {
                bar->setType(ProgressTimer::Type::BAR);
                // The midpoint at the left edge and a change rate in x alone make the bar fill
                // from left to right.
                bar->setMidpoint(Vec2(0, 0.5f));
                bar->setBarChangeRate(Vec2(1, 0));
                // Full is the look of a machine at rest; a dish that is finished on leaving sets
                // the bar to 100 too.
                bar->setPercentage(100);
                bar->setPosition(is.width / 2, is.height / 2);
                item->addChild(bar, 0, kWorkProgressTag);
                m_pWorkProgress[w.kind - 1] = bar;
            }
        }
        if (Sprite* badge = Sprite::createWithFileOrFrame("OrderShop/Order1_MakeRemind.png")) {
            badge->setPosition(is.width - 15, is.height - 10);
            item->addChild(badge, 2, kReadyBadgeTag);
            const Size bs = badge->getContentSize();
            if (Label* count = Label::createWithBMFont("OrderShop/Order1_MakeRemindNum.fnt", "0")) {
                count->setPosition(bs.width / 2 - 2, bs.height / 2);
                badge->addChild(count, 0, 1);
            }
        }
        m_pWorkItem[w.kind - 1] = item;
        items.push_back(item);
    }
    Menu* menu = Menu::createWithArray(items);
    if (!menu) return;
    menu->setPosition(0, 0);
    kitchen->addChild(menu, 2, kMenuTag);
    m_pMenu = menu;
    // The badges were made with the text 0, so the real numbers of ready dishes are put in before
    // the first frame.
    RefreshReadyBadges();
}

// Shows for both kinds how many dishes are ready. A badge without a dish is scaled to 0 and not
// removed, so the next call finds it again by its tag.
void BillShopLayer::RefreshReadyBadges() {
    for (int kind = 1; kind <= 2; ++kind) {
        MenuItemImage* item = m_pWorkItem[kind - 1].get();
        Node* badge = item ? item->getChildByTag(kReadyBadgeTag) : nullptr;
        if (!badge) continue;
        const int ready = BillReadyDishCount(kind);
        badge->setScale(ready > 0 ? 1.0f : 0.0f);
        if (auto* count = dynamic_cast<Label*>(badge->getChildByTag(1)))
            count->setString(formatName64("%d", ready));
    }
}

void BillShopLayer::BuildOrderBoard() {
    Node* board = m_pOrderBoard.get();
    const Size size = board->getContentSize();
    const float vw = m_VisibleSize.width;
    // All slots are read before any wait is given out, and all waits are set before anything is
    // shown, because the length of a wait depends on the state of the other slots.
    for (int slot = 0; slot < m_iBoardCount; ++slot) ReadSlot(slot);
    // A slot that shows nothing and waits for nothing gets its wait now.
    for (int slot = 0; slot < m_iBoardCount; ++slot) {
        SlotCopy& s = m_Slots[slot];
        if (s.customer != 0 || s.timer[1] > 0) continue;
        // Timer 1 holds the second at which the wait began, with 0 for no wait, and timer 2 its
        // length. The slots are done one by one because WaitingSlots changes what the next one
        // gets.
        SetTimer(slot, 1, static_cast<int>(Clock::instance().now()));
        SetTimer(slot, 2, BillWaitLength(WaitingSlots() - 1));
    }
    for (int slot = 0; slot < m_iBoardCount; ++slot) ShowShopBillList(slot);

    // The narrower covers' anchors shift them against the screen's edges, so how much of the board
    // they hide depends on the screen's shape.
    const bool narrow = m_fScaleFit < 1.5f;
    const struct {
        const char* name;
        float anchorX, x;
    } covers[] = {{"OrderShop/Order1_Cover_Left.png", narrow ? 0.4f : 0.7f, size.width / 2 - vw / 2},
                  {"OrderShop/Order1_Cover_Right.png", narrow ? 0.6f : 0.3f, size.width / 2 + vw / 2}};
    for (const auto& c : covers) {
        if (Sprite* cover = Sprite::createWithFileOrFrame(c.name)) {
            cover->setAnchorPoint(Vec2(c.anchorX, 0.92f));
            cover->setPosition(c.x, size.height);
            board->addChild(cover);
        }
    }

    Sprite* progress = Sprite::createWithFileOrFrame("OrderShop/Order1_Complete_Progress_Board.png");
    if (!progress) return;
    // Placed from the last slot in use, so the progress board moves down by itself when there are
    // four slots.
    progress->setPosition(size.width / 2, SlotPosition(m_iBoardCount - 1).y - 95);
    board->addChild(progress, 5, kProgressBoardTag);
    const Size ps = progress->getContentSize();
    const Vec2 frameAt(ps.width / 2 + 10, 49);
    if (Sprite* frame = Sprite::createWithFileOrFrame("OrderShop/Order1_Complete_Progress_Empty.png")) {
        frame->setPosition(frameAt);
        progress->addChild(frame);
    }
    Sprite* fill = Sprite::createWithFileOrFrame("OrderShop/Order1_Complete_Progress_Full.png");
    ProgressTimer* bar = fill ? ProgressTimer::create(fill) : nullptr;
    // The record button is placed by the bar's size and the gift boxes are its children, so
    // without a bar none of them is built.
    if (!bar) return;
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(static_cast<float>(BillServedPercent(m_iBillCountTotal)));
    bar->setPosition(frameAt);
    progress->addChild(bar, 0, kProgressBarTag);
    m_pDailyBar = bar;
    const Size bs = bar->getContentSize();
    if (ui::Button* record =
            ui::Button::create("OrderShop/Order1_Complete.png", "OrderShop/Order1_Complete.png")) {
        record->setPosition(Vec2(ps.width / 2 - bs.width / 2, ps.height / 2));
        // Reacts to the end of a touch on the button, so a press that slides off does not open the
        // record.
        record->addTouchEventListener([this](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) BillShowDailyRecord(this);
        });
        progress->addChild(record, 2, kRecordButtonTag);
        if (Label* served = Label::createWithBMFont("OrderShop/Order1_CompleteNum.fnt",
                                                    formatName64("%d", m_iBillCountTotal))) {
            served->setPosition(48, 19);
            record->addChild(served);
            m_pServedLabel = served;
        }
    }
    // Each box stands at the share of the bar that its threshold is of ten orders. On a bar 400
    // wide the boxes for 3, 6 and 10 served orders are at 120, 240 and 400; fractions and
    // thresholds must be changed together.
    const float fractions[] = {0.3f, 0.6f, 1.0f};
    const int thresholds[] = {3, 6, 10};
    for (int i = 1; i <= 3; ++i) {
        ui::Button* box = ui::Button::create(formatName64("OrderShop/Order1_GiftBox%d.png", i),
                                             formatName64("OrderShop/Order1_GiftBox%d.png", i));
        if (!box) continue;
        box->setActionTag(i);
        box->setPosition(Vec2(fractions[i - 1] * bs.width, bs.height / 2 + 5));
        // The number i is captured by value, so each box keeps its own after the loop has gone on.
        box->addTouchEventListener([this, i](Ref*, ui::Widget::TouchEventType type) {
            if (type == ui::Widget::TouchEventType::ENDED) BillOrderGiftCall(i);
        });
        bar->addChild(box, 2, i);
        // A box whose threshold is reached gets a mark and is disabled, so a press no longer opens
        // its reward bubble. With 7 orders served this holds for the first two.
        if (m_iBillCountTotal >= thresholds[i - 1]) {
            if (Armature* mark = Armature::create("Food_Ready")) {
                mark->setScale(0.27f);
                mark->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2 - 16);
                box->addChild(mark, 1, 22);
                mark->getAnimation()->playWithIndex(1, -1, 1);
            }
            box->setEnabled(false);
        }
    }
}

void BillShopLayer::CloseBubble() {
    Node* bubble = m_pBubble.get();
    if (!bubble) return;
    // Forgotten before the action starts, so another touch during the 0.25 s does not shrink the
    // same bubble again; RemoveSelf takes it off the box at the end.
    m_pBubble = nullptr;
    bubble->runAction(
        Sequence::create(ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.1f, 0.4f), RemoveSelf::create()));
}

void BillShopLayer::BillOrderGiftCall(int box) {
    // An open bubble goes at once and without its shrink, so that no more than one is shown.
    if (Node* bubble = m_pBubble.get()) {
        bubble->removeFromParentAndCleanup(true);
        m_pBubble = nullptr;
    }
    ProgressTimer* bar = m_pDailyBar.get();
    Node* button = bar ? bar->getChildByTag(box) : nullptr;
    // The picture is made only if the box was found, so the one test below covers a missing bar, a
    // missing box and a missing picture.
    Sprite* reward =
        button ? Sprite::createWithFileOrFrame(formatName64("OrderShop/Order1_Complete_Reward_%d.png", box))
               : nullptr;
    if (!reward) return;
    const Size size = button->getContentSize();
    // The third box stands at the right end of the bar; an anchor of 0.8 moves its bubble to the
    // left, away from the edge.
    reward->setAnchorPoint(Vec2(box == 3 ? 0.8f : 0.5f, 0));
    reward->setPosition(size.width / 2, size.height);
    reward->setScale(0);
    button->addChild(reward, 5, 22);
    reward->runAction(Sequence::create(ScaleTo::create(0.15f, 1.1f), ScaleTo::create(0.1f, 1.0f)));
    m_pBubble = reward;
}

void BillShopLayer::StartChiefShowOut(float) {
    Node* kitchen = m_pKitchen.get();
    Armature* cook = kitchen ? Armature::create("Order_Cook") : nullptr;
    if (!cook) return;
    const float K = kitchen->getContentSize().width;
    cook->setPosition(K / 2 - m_VisibleSize.width / 4 + 20, cook->getContentSize().height / 2);
    cook->setScale(0.62f);
    kitchen->addChild(cook, 1, kCookTag);
    // Set before the first movement is played, so the end of "chuxian" is already reported to
    // CakeMakeAmartureCallback.
    cook->getAnimation()->setMovementEventCallFunc(
        [this](Armature* a, MovementEventType type, const std::string& name) {
            CakeMakeAmartureCallback(a, static_cast<int>(type), name);
        });
    cook->runAction(ScaleTo::create(0.3f, 1.0f));
    cook->getAnimation()->play("chuxian");
    m_pCook = cook;
}

// Chains the cook's movements: after "dongzuo" comes the movement with index 2, after "huishou" or
// "chuxian" the one with index 0. Events other than a finished movement are ignored.
void BillShopLayer::CakeMakeAmartureCallback(Armature* cook, int kind, const std::string& movement) {
    if (!cook || kind != COMPLETE) return;
    if (movement == "dongzuo") cook->getAnimation()->playWithIndex(2);
    if (movement == "huishou" || movement == "chuxian") cook->getAnimation()->playWithIndex(0);
}

// --- Coins and lives ------------------------------------------------------------------------

void BillShopLayer::SetCoinNewNum() {
    // The number is read anew from GlobalData, so a caller has to book its coins there before this
    // call. Then the screen that opened the shop is told too.
    m_iCoinNum = GlobalData::instance()->getTotalCoin();
    if (Label* label = m_pCoinLabel.get()) label->setString(formatName64("%d", m_iCoinNum));
    if (m_iWindowType == WindowTypeEnterLevel) {
        if (EndBoardCalls* opener = Opener()) opener->SetCoinNewNum();
    } else if (m_iWindowType == WindowTypeMap) {
        if (MapDisplayCalls* display = m_Display.get()) display->SetCoinNewNum();
    }
}

// Lives are passed on to the map display alone, and only while the shop still hangs in the scene.
void BillShopLayer::UpdateLifeNum(int lives) {
    if (GlobalData::instance()->getWindowType() != WindowTypeMap || !getParent()) return;
    if (MapDisplayCalls* display = m_Display.get()) display->UpdateLifeNum(lives);
}

// --- Leaving ------------------------------------------------------------------------------------

Node* BillShopLayer::PlainWayOut() {
    if (m_bClosing || m_bLittleGiftPending || CoinsFlying() || getChildByTag(kPopupTag) ||
        getChildByTag(kGiftTag))
        return nullptr;
    // The tutorial goes first: its tap area, or nothing while its next step is due or its dish
    // cooks.
    if (Node* tap = TipTapItem()) return tap;
    if (m_bTipDue || (m_iTipStep == 3 && (MachineBusy(1) || MachineBusy(2)))) return nullptr;
    // No tap area was found above, so while the tutorial's mask lies over the shop the close
    // button is not offered.
    if (getChildByTag(kTutorialMaskTag)) return nullptr;
    return m_pCloseItem.get();
}

void BillShopLayer::NextSceneCallBack(Ref*) {
    // The small gift of a gift order just served comes first; the close can be pressed after it.
    if (m_bClosing || m_bLittleGiftPending) return;
    // Never lowered again: from here on the shop is on its way out and further presses return at
    // the test above.
    m_bClosing = true;
    GlobalData* data = GlobalData::instance();
    MusicPlayManager* music = MusicPlayManager::instance();
    // The music changes back only if it is switched on and playing, to the main tune for the map
    // and to the game tune for other openers.
    if (data->GetBacakMusicFlagOfGame() && music->IsPlayBackMusic()) {
        music->StopCurrentBgMusic(true);
        music->PlayBackMusic(m_iWindowType != WindowTypeMap ? "Music/GameBGM.mp3" : "Music/MainBGM.mp3",
                             true);
    }
    Click();
    if (Menu* menu = m_pMenu.get()) menu->setEnabled(false);
    // What the player is still owed is settled before the slide, while the slots, bars and
    // schedules still exist, and before the statistics are sent.
    HandOverOwed();
    BillSendShopStatistics();
    Node* board = m_pOrderBoard.get();
    Node* kitchen = m_pKitchen.get();
    const float vw = m_VisibleSize.width;
    // The board goes out to the left and the kitchen to the right, the way they came in. The
    // kitchen's action carries the return, so without a kitchen the return is called directly.
    if (board)
        board->runAction(
            MoveTo::create(0.25f, Vec2(vw / 2 - board->getContentSize().width, board->getPositionY())));
    auto done = CallFunc::create([this] { ReturnToOpener(); });
    if (kitchen)
        kitchen->runAction(Sequence::create(
            MoveTo::create(0.25f, Vec2(vw / 2 + kitchen->getContentSize().width, kitchen->getPositionY())),
            done));
    else
        ReturnToOpener();
}

void BillShopLayer::ReturnToOpener() {
    // Remembered before the step is reset, because the lambda below still needs to know whether
    // the tutorial was running.
    const bool tutorial = m_iTipStep >= 1;
    m_iTipStep = 0;
    LeaveThen([this, tutorial] {
        // The end board checks its shop number again, while the map display refreshes its menu
        // number and brings its buttons back.
        if (m_iWindowType == WindowTypeEnterLevel) {
            if (EndBoardCalls* opener = Opener()) opener->BillShopCheckNum();
        } else if (m_iWindowType == WindowTypeMap) {
            if (MapDisplayCalls* display = m_Display.get()) {
                display->SetCheckMenuNum();
                display->ButtonShowMove();
                // The display's schedules wait for the shop while its hint led here.
                if (tutorial) display->StartScheduleCheck();
            }
        }
    });
}

// Brings to an end what is still under way when the shop is left: coins in flight, cooking dishes,
// paid changes, paid new orders, a small gift still to come and a wait still to start. Paid
// changes must come before the new orders, because they set the bits that the drawing loop reads.
void BillShopLayer::HandOverOwed() {
    GlobalData* data = GlobalData::instance();
    // Coins still in the air are the player's.
    if (m_iCoinsInFlight > 0) {
        // setTotalCoin adds the coins to the total. The counter is then set to 0 and the flying
        // pictures are removed, so the same coins are not paid out again when they would have
        // landed.
        data->setTotalCoin(m_iCoinsInFlight);
        m_iCoinsInFlight = 0;
        while (Node* coin = getChildByTag(kCoinTag)) coin->removeFromParentAndCleanup(true);
        SetCoinNewNum();
    }
    // A dish still cooking is done.
    for (int kind = 1; kind <= 2; ++kind) {
        ProgressTimer* bar = m_pWorkProgress[kind - 1].get();
        if (!bar || !MachineBusy(kind)) continue;
        // Stopped before the dish is finished here, so the running action cannot go on to change
        // the bar afterwards.
        bar->stopAllActions();
        bar->setPercentage(100);
        FinishDish(m_iCookingDish[kind - 1]);
    }
    // A paid change still waiting for its board's move happens now.
    for (const WeakRef<Node>& paid : m_vPaidChanges) {
        // The node may have moved to another slot since it was paid for, so its present tag gives
        // the slot. A node that is gone or no longer on the board yields -1 and is skipped.
        Node* node = paid.get();
        const int slot = node && node->getParent() == m_pOrderBoard.get() ? node->getTag() : -1;
        if (!ValidSlot(slot)) continue;
        // Ends the wait, since 0 in timer 1 means that none runs. The gift is drawn again, and the
        // slot's bit is set for the loop below: slot 2 adds 4 to m_iRefreshPending.
        SetTimer(slot, 1, 0);
        m_Slots[slot].gift = BillRerollGift(m_Slots[slot].gift, std::rand());
        m_iRefreshPending |= 1u << slot;
    }
    // Emptied once all are turned into bits, so no change is carried out twice.
    m_vPaidChanges.clear();
    // A paid new order that was about to come is drawn now.
    for (int slot = 0; slot < 4; ++slot) {
        if (!(m_iRefreshPending & (1u << slot))) continue;
        // The scheduled call for this slot is taken back before the order is made by hand;
        // otherwise it could draw a second one.
        unschedule(formatName64("CreateBillBoard%d", slot));
        CreateBillBoard(slot, false);
    }
    // A served gift order whose small gift was still to come counts anyway.
    if (m_bLittleGiftPending) {
        // Without the claim there is no reward, but the order still counts. The flag and the
        // schedule go first, so the gift cannot open any more and count it again.
        m_bLittleGiftPending = false;
        unschedule("LittleGiftRewardGetCall");
        // The member and the stored total are raised side by side; setBillCountTotal adds, so 1 is
        // the step and not the new total.
        ++m_iBillCountTotal;
        data->setBillCountTotal(1);
    }
    // A wait that the last board move scheduled starts now.
    if (m_bWaitPending) {
        // The schedule is taken back and its function called directly, so the wait starts once,
        // and before the shop is gone.
        unschedule("CreateBillTimeBoard");
        CreateBillTimeBoard(0);
    }
}
