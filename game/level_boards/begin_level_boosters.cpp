// The pre-level boosters on the pre-level board: placeholders until their rules are in. The
// board lays out no booster item and charges nothing.
#include "game/level_boards/begin_level_layer.h"

void BeginLevelLayer::InitBoosterSlots() {}

bool BeginLevelLayer::ShowUnlockGiftFirst() {
    return false;
}

void BeginLevelLayer::CreditUnlockGift() {}

void BeginLevelLayer::TakeBackUnlockGift() {}

void BeginLevelLayer::ChargeBoosters(bool) {}

void BeginLevelLayer::ShowVideoAD(engine::Ref*) {}
