/*
 * Holds the goods of each product in one constant table and grants a row into the saved state.
 * GiveProductGoods does the saving and knows nothing of the screen; SpeciaOfferGrant wraps it for
 * the map, then refreshes the counters and opens the purchase-complete board. The purchase list
 * falls back on the same GiveProductGoods when no asker is left to grant. Nothing here checks for
 * a repeat, so each call grants again.
 */
#include "game/shop/product_goods.h"

#include <algorithm>

#include "engine/action/actions.h"
#include "engine/scene/node.h"
#include "engine/services/clock.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shop/buy_success_layer.h"

using namespace engine;

namespace {

// Seconds: 2, 6 and 12 hours of unlimited lives.
constexpr unsigned int kHour2 = 7200, kHour6 = 21600, kHour12 = 43200;

// Indexed by product; row 0 (the free video's coins) is never granted here.
constexpr ProductGoods kGoods[kProductCount] = {
    /* 0 */ {},
    /* 1 beginner pack */ {1500, 0, 0, {1, 1, 1}, 0, false},
    /* 2 traveler pack */ {6000, 0, 0, {2, 2, 2}, 0, true},
    /* 3 warrior pack */ {13000, 3, 3, {3, 3, 3}, 0, true},
    /* 4 super pack */ {29000, 6, 6, {6, 6, 6}, kHour2, true},
    /* 5 mega pack */ {72000, 14, 14, {14, 14, 14}, kHour6, true},
    /* 6 master pack */ {150000, 30, 30, {30, 30, 30}, kHour12, true},
    /* 7 unlimited lives */ {0, 0, 0, {0, 0, 0}, kHour6, true},
    /* 8 */ {1000, 0, 0, {0, 0, 0}, 0, false},
    /* 9 */ {6000, 0, 0, {0, 0, 0}, 0, true},
    /* 10 */ {13000, 0, 0, {0, 0, 0}, 0, true},
    /* 11 */ {29000, 0, 0, {0, 0, 0}, 0, true},
    /* 12 */ {78000, 0, 0, {0, 0, 0}, 0, true},
    /* 13 */ {150000, 0, 0, {0, 0, 0}, 0, true},
    /* 14 remove ads */ {0, 0, 0, {3, 3, 3}, 0, true},
    /* 15 welcome pack, second index */ {3000, 0, 0, {3, 3, 3}, kHour2, false},
    /* 16 welcome pack */ {4000, 0, 0, {3, 3, 3}, kHour2, true},
    /* 17 stuck offer */ {5500, 2, 0, {2, 2, 2}, kHour2, true},
    /* 18 season pass */ {2000, 0, 0, {0, 0, 0}, 0, true},
    /* 19 */ {20000, 8, 8, {12, 12, 12}, kHour2, true},
    /* 20 coin safe (coins from the safe) */ {0, 0, 0, {0, 0, 0}, 0, true},
    /* 21 */ {1500, 0, 0, {1, 1, 1}, kHour2, false},
    /* 22 */ {4000, 0, 0, {2, 2, 2}, kHour2, true},
    /* 23 */ {9000, 0, 0, {3, 3, 3}, kHour2, true},
    /* 24 */ {2000, 1, 1, {1, 1, 1}, 0, true},
    /* 25 */ {1000, 1, 1, {0, 1, 0}, kHour2, true},
};

// The pay-out is held between these bounds. The lower one equals kSafePayOutMinimum, the amount
// from which SafeReadyForPayOut lets the safe pay, so the two have to change together.
constexpr int kSafePayMin = 3000, kSafePayMax = 5000;

void AddTool(int type, int n) {
    // A zero entry in the row causes no write at all.
    if (n == 0) return;
    GlobalData* data = GlobalData::instance();
    data->setToolNum(type, data->getToolNum(type) + n);
}

void AddSpecialTool(int index, int n) {
    if (n == 0) return;
    GlobalData* data = GlobalData::instance();
    data->setSpecialToolNum(index, data->getSpecialToolNum(index) + n);
}

void GiveCoins(int coins) {
    GlobalData::instance()->setTotalCoin(coins);
    PelmoraJava::ShuShuRecordCoinADD(coins);
}

}  // namespace

const ProductGoods* ProductGoodsOf(int product) {
    // Row 0 exists only to keep the table indexed by product number, so it is refused like a
    // number past the end.
    if (product < 1 || product >= kProductCount) return nullptr;
    return &kGoods[product];
}

// Purchases add up: with a window of 3600 seconds running, another 7200 make its length 10800 from
// the unchanged start.
void GrantUnlimitedLifeTime(unsigned int seconds) {
    GlobalData* data = GlobalData::instance();
    data->setLifeNum(-1);
    const unsigned int length = data->getLifeLimitTime();
    // A start of 60 or less counts as no window running, so the new time begins at the present
    // clock reading.
    if (data->getLifeInfiniteRecord() <= 60)
        data->setLifeInfiniteRecord(static_cast<unsigned int>(Clock::instance().now()));
    data->setLifeLimitTime(length + seconds);
}

GivenGoods GiveProductGoods(int product) {
    GivenGoods given;
    const ProductGoods* row = ProductGoodsOf(product);
    // An unknown product returns with given false before anything is written; SpeciaOfferGrant
    // relies on that flag to show nothing.
    if (!row) return given;
    given.given = true;
    GlobalData* data = GlobalData::instance();
    if (product >= ProductBeginnerPack && product <= ProductMasterPack) {
        data->setDailyLevelQuest(MissionQuestBuyBooster,
                                 data->getDailyLevelQuest(MissionQuestBuyBooster) + 1);
    }
    if (product == ProductSafeBuy) {
        // The safe's row has no coins of its own, so the amount comes from the saved safe. A saved
        // 4200 pays 4200, and 6000 pays 5000.
        const int amount = std::clamp(data->getSafeCoin(), kSafePayMin, kSafePayMax);
        GiveCoins(amount);
        given.coins = amount;
    } else if (row->coins > 0) {
        GiveCoins(row->coins);
        given.coins = row->coins;
    }
    AddTool(ToolHammer, row->hammer);
    AddTool(ToolRainbowBomb, row->rainbowBomb);
    for (int i = 0; i < 3; ++i) AddSpecialTool(i, row->special[i]);
    if (product == ProductZeltPassPack) {
        data->setLifeMax(8);
        // These 8 lives stand because the row of this product has no unlimited-life seconds; with
        // some, GrantUnlimitedLifeTime below would replace them with -1.
        data->setLifeNum(8);
        data->setZeltPassData(1, 1);
        // The three pre-level boosters are unlimited for an hour from now, replacing any window.
        for (int k = 0; k < 3; ++k) data->GrantSpecialToolWindow(k, 3600);
    } else if (product == ProductSafeBuy) {
        // The safe is passed the paid amount negated, so this has to follow the coin step that
        // fills given.coins.
        data->setSafeCoin(-given.coins);
        data->setBuyType(7);
    } else if (product == ProductSuperValuePack) {
        // The one-time pack is sold out whichever screen's purchase brought it, even one that
        // completes after its shop has gone.
        data->setWelcomePackFlag(0);
    }
    if (row->lifeSeconds > 0) {
        GrantUnlimitedLifeTime(row->lifeSeconds);
        given.lifeSeconds = row->lifeSeconds;
    }
    if (row->adsOff) {
        // A limit of 0 also means no timed pause: RemoveAdsLayer starts its countdown only for a
        // length other than 0.
        data->setAdShow(-1);
        data->setAdsLimit(0);
        PelmoraJava::GoogleRemoveBanner();
    }
    return given;
}

void SpeciaOfferGrant(Node* display, ProductGoodsDisplay* calls, OpenerLink<BuySuccessCalls> board,
                      int product, int restore) {
    // The goods are saved before any display work, so a null display, null calls or a board that
    // can't be created costs the player nothing.
    const GivenGoods given = GiveProductGoods(product);
    if (!given.given) return;
    if (calls) {
        // The display is told the same number that the grant stored: 8 lives for the season pass,
        // -1 for unlimited ones.
        if (product == ProductZeltPassPack) calls->UpdateLifeNum(8);
        if (given.lifeSeconds > 0) calls->UpdateLifeNum(-1);
        calls->SetCoinNewNum();
        // The safe is left out here and for the window type below, because its board can reopen
        // the safe when it closes.
        if (restore == 1 && product != ProductSafeBuy) calls->ButtonShowMove();
    }
    if (restore == 1 && product != ProductSafeBuy) GlobalData::instance()->setWindowType(WindowTypeMap);
    if (!display) return;
    if (BuySuccessLayer* done = BuySuccessLayer::create(std::move(board)))
        done->OpenOn(display, 3, BuySuccessLayerTag);
}

void WelcomePackBoughtOnMap(Node* mainMenu, Node* freeCoinsButton) {
    if (mainMenu) {
        if (Node* button = mainMenu->getChildByTag(kWelcomePackSideButtonTag))
            button->removeFromParentAndCleanup(true);
    }
    // The move is relative and does not depend on the side button having been found, so a second
    // call would shift the video button by another 100.
    if (freeCoinsButton) freeCoinsButton->runAction(MoveBy::create(0.2f, Vec2(0, 100)));
}
