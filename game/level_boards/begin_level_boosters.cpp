// The pre-level boosters on the pre-level board: placeholders until their rules are in. The
// board lays out no booster item and charges nothing; the video item only shows.
#include "engine/armature/armature.h"
#include "engine/scene/menu_item.h"
#include "game/level_boards/begin_level_layer.h"

using namespace engine;

void BeginLevelLayer::InitBoosterSlots() {}

bool BeginLevelLayer::TestUnlockGift() {
    return false;
}

void BeginLevelLayer::CreditUnlockGift() {}

void BeginLevelLayer::TakeBackUnlockGift() {}

void BeginLevelLayer::ChargeBoostersAtPlay(bool) {}

MenuItemImage* BeginLevelLayer::CreateBoosterVideoItem() {
    MenuItemImage* item = MenuItemImage::create("New_RePlayVideoBtn_1.png", "New_RePlayVideoBtn_2.png",
                                                [this](Ref* sender) { ShowVideoAD(sender); });
    if (!item) return nullptr;
    if (Armature* tool = Armature::create("BeginLayerTool")) {
        tool->setPosition(45, item->getContentSize().height / 2);
        item->addChild(tool, 1, 22);
    }
    return item;
}

void BeginLevelLayer::ShowVideoAD(Ref*) {}
