#include "game/map/map_popups.h"

#include "engine/base/log.h"
#include "game/map/map_display_calls.h"
#include "game/map/map_tags.h"

int MapPopupTag(MapPopup kind) {
    switch (kind) {
        case MapPopup::SpecialOffer:
            return HudPopupTagSpecialOffer;
        case MapPopup::LifeBuy:
            return HudPopupTagLifeBuy;
        case MapPopup::DailyMissions:
            return HudPopupTagPanel;
        case MapPopup::Challenge:
            return HudPopupTagChallenge;
        default:
            return HudPopupTag;
    }
}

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

bool OpenMapPopup(MapPopup kind, engine::Node* display, OpenerLink<MapDisplayCalls> calls) {
    (void)display;
    (void)calls;
    engine::log("map display: pop-up %d is not in the game yet", static_cast<int>(kind));
    return false;
}
