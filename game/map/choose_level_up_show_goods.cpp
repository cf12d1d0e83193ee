// The goods of a product index, granted by the map display through the shop's goods routine, and
// the display's own side of an offer bought on it.
#include "game/map/choose_level_up_show.h"

#include "engine/services/clock.h"

void ChooseLevelUpShow::SpeciaOfferCallBack(int product) {
    SpeciaOfferCallBack(product, 1);
}

void ChooseLevelUpShow::GiftRewardsCallBack(int kind) {
    switch (kind) {
        case 1:
            // The special offer was bought: its period ends now and its button leaves.
            CloseMenuItemTime(static_cast<unsigned>(engine::Clock::instance().now()), 1);
            break;
        case 2:
            WelcomePackBoughtOnMap(m_pMainMenu.get(), m_pFreeCoins.get());
            break;
        default:
            break;
    }
}
