/*
 * Opens the welcome pack board over the continue offer, passing the offer's link on as opener, and
 * reports whether a board was added.
 */
#include "game/level_dialogs/relife_offer_calls.h"

#include <utility>

#include "game/shop/super_value_layer.h"

bool OpenWelcomePackOn(engine::Node* parent, OpenerLink<RelifeOfferCalls> opener) {
    if (!parent) return false;
    SuperValueLayer* pack = SuperValueLayer::createOnOffer(std::move(opener));
    if (!pack) return false;
    pack->OpenOn(parent, SuperValueLayer::kZ, SuperValueLayer::kOnBoardTag);
    return true;
}
