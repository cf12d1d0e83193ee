#pragma once
// The pop-ups that the map display opens and that live in other parts of the game. Each kind
// is opened through OpenMapPopup with the display's call-back interface; a screen that cannot be
// built opens nothing, and the display goes on.
#include "game/shell/modal_layer.h"

namespace engine {
class Node;
}
class MapDisplayCalls;

enum class MapPopup {
    DailyBonus,         // DailyBonusLayer, tag 800
    OrderShop,          // BillShopLayer, tag 800
    LuckyWheel,         // LuckyWheelLayer, tag 800
    RemoveAds,          // RemoveAdsLayer, tag 800
    SpecialOffer,       // GiftSpecialOfferLayer, tag 801
    WelcomePack,        // SuperValueLayer, tag 800
    LifeBuy,            // LifeBuyLayer, tag 8
    DailyMissions,      // MissonDailyLayer, tag 802
    PrizeBoard,         // WatchCoinLayer, tag 800
    WinStreakBees,      // ContinueWinBee, tag 800
    WinStreak,          // ContinueWinLayer, tag 800
    LevelEvent,         // ContinueLevelLayer, tag 800
    StrawberryFeast,    // CollectWinLayer, tag 800
    Challenge,          // ChallengeLevelLayer, tag 803
    SeasonPass,         // ZeltPassLayer, tag 800
    CoinSafe,           // SafeCoinLayer, tag 800
    DailyDeal,          // TinyValueLayer, tag 802
};

// The pop-up's tag and drawing order on the display.
int MapPopupTag(MapPopup kind);
int MapPopupZ(MapPopup kind);
// Opens the pop-up on `display`; false when it could not be built.
bool OpenMapPopup(MapPopup kind, engine::Node* display, OpenerLink<MapDisplayCalls> calls);
