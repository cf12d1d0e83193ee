/*
 * Maps each pop-up kind of the level map to a modal layer and opens it on the display. One switch
 * picks the factory and hands it the call-back link, and two smaller ones supply the tag and the
 * drawing order used when the finished layer is placed. The three switches run on the same enum
 * but have different defaults, so a new kind needs a case in the opening switch and in the others
 * only when the common tag or order does not suit it.
 */
#include "game/map/map_popups.h"

#include "engine/base/log.h"
#include "game/daily/daily_bonus_layer.h"
#include "game/daily/lucky_wheel_layer.h"
#include "game/daily/watch_coin_layer.h"
#include "game/events/zelt_pass_layer.h"
#include "game/daily/misson_daily_layer.h"
#include "game/events/challenge_level_layer.h"
#include "game/map/map_display_calls.h"
#include "game/map/map_tags.h"
#include "game/events/collect_win_layer.h"
#include "game/events/continue_level_layer.h"
#include "game/events/continue_win_bee.h"
#include "game/events/continue_win_layer.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/shop/gift_special_offer_layer.h"
#include "game/shop/life_buy_layer.h"
#include "game/shop/remove_ads_layer.h"
#include "game/shop/safe_coin_layer.h"
#include "game/shop/super_value_layer.h"
#include "game/shop/tiny_value_layer.h"

// Kinds that share a tag cannot be told apart by looking it up: under the panel tag sits either
// the daily missions or the daily deal, and every kind left to the default shares the general one.
int MapPopupTag(MapPopup kind) {
    switch (kind) {
        case MapPopup::SpecialOffer:
            return HudPopupTagSpecialOffer;
        case MapPopup::LifeBuy:
            return HudPopupTagLifeBuy;
        case MapPopup::DailyMissions:
        case MapPopup::DailyDeal:
            return HudPopupTagPanel;
        case MapPopup::Challenge:
            return HudPopupTagChallenge;
        default:
            return HudPopupTag;
    }
}

// The kinds listed here are drawn below the rest, so the lives dialog at 4 covers a season pass at
// 3 when both are on the display.
int MapPopupZ(MapPopup kind) {
    switch (kind) {
        case MapPopup::WinStreakBees:
        case MapPopup::WinStreak:
        case MapPopup::LevelEvent:
        case MapPopup::StrawberryFeast:
        case MapPopup::Challenge:
        case MapPopup::SeasonPass:
        case MapPopup::CoinSafe:
            return 3;
        default:
            return 4;
    }
}

// The link is moved into the one factory whose case runs, so treat `calls` as spent after the
// switch. A value outside the enum is logged and refused here, although the tag and order
// functions would still answer for it.
bool OpenMapPopup(MapPopup kind, engine::Node* display, OpenerLink<MapDisplayCalls> calls) {
    ModalLayer* popup = nullptr;
    switch (kind) {
        case MapPopup::DailyBonus:
            popup = DailyBonusLayer::create(std::move(calls));
            break;
        case MapPopup::OrderShop:
            popup = BillShopLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::RemoveAds:
            popup = RemoveAdsLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::LifeBuy:
            popup = LifeBuyLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::WelcomePack:
            popup = SuperValueLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::Challenge:
            popup = ChallengeLevelLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::LuckyWheel:
            popup = LuckyWheelLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::PrizeBoard:
            popup = WatchCoinLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::DailyMissions:
            popup = MissonDailyLayer::create(std::move(calls));
            break;
        case MapPopup::SeasonPass:
            popup = ZeltPassLayer::createOnMap(std::move(calls));
            break;
        case MapPopup::WinStreakBees:
            popup = ContinueWinBee::create(std::move(calls));
            break;
        case MapPopup::WinStreak:
            popup = ContinueWinLayer::create(std::move(calls));
            break;
        case MapPopup::LevelEvent:
            popup = ContinueLevelLayer::create(std::move(calls));
            break;
        case MapPopup::StrawberryFeast:
            popup = CollectWinLayer::create(std::move(calls));
            break;
        case MapPopup::CoinSafe:
            popup = SafeCoinLayer::create(std::move(calls));
            break;
        case MapPopup::DailyDeal:
            popup = TinyValueLayer::create(std::move(calls));
            break;
        case MapPopup::SpecialOffer:
            popup = GiftSpecialOfferLayer::create(std::move(calls));
            break;
        default:
            engine::log("map display: there is no pop-up of kind %d", static_cast<int>(kind));
            return false;
    }
    // A factory that fails gives null, which ends here as false. Callers should treat the pop-up
    // as opened on true only.
    if (!popup || !display) return false;
    popup->OpenOn(display, MapPopupZ(kind), MapPopupTag(kind));
    return true;
}
