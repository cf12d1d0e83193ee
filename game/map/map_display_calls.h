#pragma once
// What the pop-ups of the map display may ask of it. A pop-up opened by the display gets this
// when it is opened and calls back through it; none finds the display by casting a parent.
#include "game/shop/coin_shop_calls.h"

namespace engine {
class Ref;
}

class MapDisplayCalls : public CoinShopCalls {
public:
    // Slides the side columns out, or back when they are out.
    virtual void ButtonShowMove() = 0;
    // The lives changed (already saved): -1 unlimited, else the count.
    virtual void UpdateLifeNum(int lives) = 0;
    // Refreshes the badges of the order shop, the prize board and the daily missions.
    virtual void SetCheckMenuNum() = 0;
    // Grants the goods of a product index (after a purchase completed, or for free goods).
    virtual void SpeciaOfferCallBack(int product) = 0;
    // The same with the restore flag: 1 also slides the side columns back and sets window type 0;
    // 0 leaves both to the screen that hands the product over.
    virtual void SpeciaOfferCallBack(int product, int restore) = 0;
    // The display's side of an offer bought on it, just before its goods: 1 the special offer
    // (its countdown ends and its button leaves), 2 the welcome pack (its button leaves).
    virtual void GiftRewardsCallBack(int kind) = 0;
    // Opens the welcome pack over the display (the lives dialog hands over to it as it closes).
    virtual void SuperValuePackCall(engine::Ref* sender) {}
    // Starts the display's schedules again (the order shop, returning to the map).
    virtual void StartScheduleCheck() = 0;
    // The day's pop-up chain goes on: after the daily bonus, the daily missions; after the
    // missions (step 1) the coin safe when it is full, else the daily deal; after the safe
    // (step 2) the daily deal. Screens opened outside the chain never call them.
    virtual void GoToDailyMission() {}
    virtual void GoToTinyValuePack(int step) {}

protected:
    ~MapDisplayCalls() = default;
};
