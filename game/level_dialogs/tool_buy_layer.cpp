/*
 * Sells packs of the one booster that GlobalData names as the buy type. The first press on a pack
 * or on the close button settles the visit: it sets m_bLeaving, which blocks every later press,
 * and starts a way out whose last step reports to the board. There are three endings, each with
 * its own board call: bought, too few coins, and closed. Coins are taken at the press, whereas the
 * boosters are only handed over as a number to the board once the shop has left.
 */
#include "game/level_dialogs/tool_buy_layer.h"

#include <vector>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "game/level_dialogs/booster_pack_rows.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"

using namespace engine;

namespace {

// Coins by booster (rows 1..3) and pack (columns 1..3); pack k holds 3 × k boosters.
constexpr int kPackPrices[3][3] = {
    {1200, 2000, 2700},  // ToolHammer
    {2000, 3300, 4500},  // ToolRainbowBomb
    {900, 1500, 2000},   // ToolRearrange
};
constexpr int kBoostersPerPack = 3;
constexpr std::uint8_t kBackdropOpacity = 200;
// How far above the visible top the coin box waits, and the board flies.
constexpr float kCoinBoxAbove = 50;
constexpr float kBoardAbove = 400;

}  // namespace

ToolBuyLayer* ToolBuyLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) ToolBuyLayer(), std::move(board));
}

// Any pack other than 2 or 3 is priced as pack 1, and an unknown booster gives 0. ToolRainbowBomb
// with pack 3 reads column 2 and costs 4500.
int ToolBuyLayer::PackPrice(int booster, int pack) {
    if (booster < ToolHammer || booster > ToolRearrange) return 0;
    const int column = pack == 2 || pack == 3 ? pack - 1 : 0;
    return kPackPrices[booster - 1][column];
}

bool ToolBuyLayer::init() {
    GlobalData* data = GlobalData::instance();
    m_iBooster = data->getBuyType();
    // Tested before anything is built, since the booster number later picks the price row, the
    // title picture and the tutorial animation.
    if (m_iBooster < ToolHammer || m_iBooster > ToolRearrange) {
        log("booster shop: no in-level booster %d to sell", m_iBooster);
        return false;
    }
    // The shop draws its own backdrop picture; the base only swallows touches.
    if (!InitModal(ModalStyle{})) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    m_iFitX = data->GetSizeFit(0);
    m_iFitY = data->GetSizeFit(1);
    // A copy for this visit: prices are checked against it and it feeds the coin label, so
    // ToolBuyCallBack has to lower it along with the global total.
    m_iCoins = data->getTotalCoin();
    const float w = m_VisibleSize.width;
    const float h = m_VisibleSize.height;

    m_pBackdrop = Sprite::createWithSpriteFrameName("QV_Win_Black.png");
    if (Sprite* backdrop = m_pBackdrop.get()) {
        backdrop->setPosition(w / 2, h / 2);
        ScaleToCover(backdrop, m_VisibleSize);
        backdrop->setOpacity(0);
        addChild(backdrop, -3);
        backdrop->runAction(
            Sequence::create(DelayTime::create(0.3f), FadeTo::create(0.6f, kBackdropOpacity)));
    }

    Sprite* board = Sprite::createWithFileOrFrame("Booster_StoreBoard.png");
    // The board is the one picture the shop cannot do without. Backdrop, coin box, title and
    // tutorial are left out when they cannot be made.
    if (!board) return false;
    m_pBoard = board;
    board->setPosition(w / 2, h / 2 + 20);
    addChild(board, 0, ToolBuyBoardTag);
    board->setScale(0.7f);
    // Pops from 0.7 past full size and back to 1.0 in 0.28 seconds.
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.05f), ScaleTo::create(0.11f, 1.0f)));
    const Size bs = board->getContentSize();

    if (ui::ImageView* box = ui::ImageView::create("Select_TotalCoins.png")) {
        m_pCoinBox = box;
        // The casts cut the landing height to a whole number, and m_iFitY / 3 is an integer
        // division: 50 adds 16.
        const float landY =
            static_cast<float>(static_cast<int>(h / 2 + 20 + bs.height / 2 + 40 + m_iFitY / 3));
        AddShopCoinBox(this, box, CoinBoxX(), h + kCoinBoxAbove, landY, m_iCoins, m_pCoinLabel);
    }

    if (Sprite* title =
            Sprite::createWithFileOrFrame(formatName64("Booster_StoreBoard_Use%d.png", m_iBooster))) {
        title->setPosition(bs.width / 2, bs.height / 2 + 15);
        board->addChild(title, 1);
    }
    if (Armature* tutorial = Armature::create("BoosterTutorial")) {
        tutorial->setPosition(bs.width / 2, bs.height / 2 + 125);
        tutorial->setScale(0.9f);
        board->addChild(tutorial, 1);
        // Animations count from 0 and boosters from 1.
        tutorial->getAnimation()->playWithIndex(m_iBooster - 1);
    }

    return AddBoosterShopMenu(board, m_iBooster, 110, 0, [this](Ref* sender) { ToolBuyCallBack(sender); },
                              [this](Ref* sender) { NextSceneCallBack(sender); });
}

void ToolBuyLayer::ToolBuyCallBack(Ref* sender) {
    // One press buys one pack: a press while the shop leaves charges and grants nothing.
    if (m_bLeaving) return;
    m_bLeaving = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // The pressed item's tag is the pack number. It is kept in m_iChosenPack because
    // BuyOverRemoveItself needs it after the board has flown off.
    const int pack = sender ? static_cast<Node*>(sender)->getTag() : 0;
    m_iChosenPack = pack;
    const int price = PackPrice(m_iBooster, pack);
    // The exact price is enough: 2000 coins buy a 2000 pack, 1999 do not. In that case nothing is
    // charged and the shop leaves by the ending for too few coins.
    if (m_iCoins < price) {
        LeaveUpwards(0.1f, &ToolBuyLayer::NoCoinRemoveItself);
        return;
    }
    m_iCoins -= price;
    if (Label* coins = m_pCoinLabel.get()) coins->setString(formatName64("%d", m_iCoins));
    // This call is given the change, not the new total, hence the minus sign.
    GlobalData::instance()->setTotalCoin(-price);
    LeaveUpwards(0.08f, &ToolBuyLayer::BuyOverRemoveItself);
}

float ToolBuyLayer::CoinBoxX() const {
    // An integer division again, so a fit of 45 gives 122. Entrance and way out share this value,
    // which makes the box rise straight up.
    return static_cast<float>(m_iFitX / 2 + 100);
}

void ToolBuyLayer::HideCoinBoxAndBackdrop(float backdropFade) {
    // What the entrance still runs on them gives way to the way out.
    if (Node* box = m_pCoinBox.get()) {
        box->stopAllActions();
        box->runAction(MoveTo::create(0.2f, Vec2(CoinBoxX(), m_VisibleSize.height + kCoinBoxAbove)));
    }
    if (Sprite* backdrop = m_pBackdrop.get()) {
        backdrop->stopAllActions();
        backdrop->runAction(FadeTo::create(backdropFade, 0));
    }
}

// `done` is the ending to run when the board is off the screen. If the board is already gone it
// runs at once, so the outcome is still reported.
void ToolBuyLayer::LeaveUpwards(float backdropFade, void (ToolBuyLayer::*done)(Node*)) {
    HideCoinBoxAndBackdrop(backdropFade);
    Sprite* board = m_pBoard.get();
    if (!board) {
        (this->*done)(nullptr);
        return;
    }
    // The entrance may still be scaling the board. That can go on beside this action, which
    // changes only the position.
    board->runAction(Sequence::create(
        MoveTo::create(0.3f, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height + kBoardAbove)),
        CallFuncN::create([this, done](Node* node) { (this->*done)(node); })));
}

void ToolBuyLayer::BuyOverRemoveItself(Node*) {
    GlobalData* data = GlobalData::instance();
    // Counts purchases, not boosters: a pack of 9 raises the quest by 1. Unlike the coin call,
    // this one is given the full new value.
    data->setDailyLevelQuest(MissionQuestBuyBooster, data->getDailyLevelQuest(MissionQuestBuyBooster) + 1);
    const int pack = m_iChosenPack;
    LeaveThen([this, pack] {
        if (pack < 1 || pack > 3) return;
        // Pack 2 reports 6 boosters.
        if (BoardDialogCalls* board = Opener()) board->BuyOverContinuePlayGame(kBoostersPerPack * pack);
    });
}

void ToolBuyLayer::NoCoinRemoveItself(Node*) {
    LeaveThen([this] {
        if (BoardDialogCalls* board = Opener()) board->NoCoinContinuePlayGame();
    });
}

void ToolBuyLayer::NextSceneCallBack(Ref*) {
    // The same flag as in ToolBuyCallBack, so closing cannot cut into a purchase on its way out,
    // nor a purchase into a closing.
    if (m_bLeaving) return;
    m_bLeaving = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    HideCoinBoxAndBackdrop(0.1f);
    if (Sprite* board = m_pBoard.get()) {
        // Entrance and way out both scale the board, so an entrance still running has to stop
        // first or the two would fight over its size.
        board->stopAllActions();
        board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.11f), ScaleTo::create(0.15f, 0.6f),
                                          CallFuncN::create([this](Node* node) { RemoveItself(node); })));
    } else {
        // With no board to animate, the closing is still reported; otherwise the match would stay
        // paused behind a shop that ignores presses.
        RemoveItself(nullptr);
    }
}

void ToolBuyLayer::RemoveItself(Node*) {
    // The board turned its touch off for the shop; closing hands it back.
    LeaveThen([this] {
        if (BoardDialogCalls* board = Opener()) board->ContinuePlayGame();
    });
}
