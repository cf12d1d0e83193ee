// The board's side of the booster shop and of the coin shop it leads to.
#include "engine/scene/menu.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/tool_buy_layer.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shop/shop_layer_table.h"

using namespace engine;

namespace {
// The booster tutorial's nodes and the booster description, which a shop replaces.
constexpr int kShopClearsTags[] = {board_tag::kBoosterTutorial, board_tag::kHintHand, board_tag::kBoosterDescription};
}  // namespace

void PlayingGameScene::OpenToolBuy(int booster) {
    if (getChildByTag(ToolBuyLayerTag)) return;  // one shop at a time
    GlobalData::instance()->setBuyType(booster);
    ToolBuyLayer* shop = ToolBuyLayer::create(this);
    if (!shop) return;
    for (int tag : kShopClearsTags) removeChildByTag(tag);
    setTouchEnabled(false);
    shop->OpenOn(this, 4, ToolBuyLayerTag);
}

void PlayingGameScene::BuyOverContinuePlayGame(int count) {
    ContinuePlayGame();
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    GlobalData* data = GlobalData::instance();
    const int booster = data->getBuyType();
    if (booster >= ToolHammer && booster <= ToolRearrange && count > 0) {
        const int stock = data->getToolNum(booster);
        // An unlimited stock stays unlimited.
        if (stock >= 0) data->setToolNum(booster, stock + count);
    }
    ToolFreshNumCall();
    m_iLevelOver = 0;
}

void PlayingGameScene::NoCoinContinuePlayGame() {
    if (m_pHudMenu) m_pHudMenu->setEnabled(false);
    setTouchEnabled(false);
    GlobalData::instance()->setWindowType(WindowTypeGameToolBuy);
    if (ShopLayerTable* shop = ShopLayerTable::create(this)) {
        shop->OpenOn(this, 4, ShopLayerTableTag);
        return;
    }
    // Without a coin shop the player is back at the booster shop, as after closing one.
    GetCoinContinuePlayGame();
}

void PlayingGameScene::GetCoinContinuePlayGame() {
    ContinuePlayGame();
    const int booster = GlobalData::instance()->getBuyType();
    if (booster < ToolHammer || booster > ToolRearrange) return;
    OpenToolBuy(booster);
    ToolFreshNumCall();
}
