#include "game/level_dialogs/relife_offer_calls.h"

#include "engine/base/log.h"

bool OpenWelcomePackOn(engine::Node*, OpenerLink<RelifeOfferCalls>) {
    engine::log("continue offer: the welcome pack board is not in the game; the offer stays open");
    return false;
}
