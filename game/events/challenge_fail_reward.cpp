/*
 * Pays out an ended run and gives control back to the map that opened the dialog. init takes the
 * reward tier from the saved next level and keeps it, because that saved value returns to 1 once
 * the next run starts. Pressing collect sets a flag, shrinks the board and ends in
 * RemoveitselfCallBack, which credits the coins first and calls the opener last.
 */
#include "game/events/challenge_fail_reward.h"

#include <new>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/events/challenge_rules.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

ChallengeFailReward* ChallengeFailReward::create(OpenerLink<ChallengeMapCalls> map) {
    return CreateFor(new (std::nothrow) ChallengeFailReward(), std::move(map));
}

bool ChallengeFailReward::init() {
    ModalStyle style;
    style.backdropOpacity = 140;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    const int next = GlobalData::instance()->GetChallengeLevel(ChallengeRules::ChallengeStateNextLevel);
    // The saved next level reaches 13 only after the twelfth win, so it alone tells a full clear
    // from a run that ran out of hearts.
    const bool allCleared = next == ChallengeRules::kLevels + 1;
    m_iTier = ChallengeRules::RewardTier(next);
    // RewardTier gives 0 for a next level of 1; raised to 1, it still matches a coin picture and
    // pays 100.
    if (m_iTier < 1) m_iTier = 1;

    Sprite* board = Sprite::createWithFileOrFrame("ChallengeLevel/ChallengeLevel_PassEnd_Board.png");
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + 50);
    addChild(board, 1, kBoardTag);
    m_pBoard = board;
    const Size bs = board->getContentSize();
    if (Sprite* tip = Sprite::createWithFileOrFrame(allCleared ? "ChallengeLevel/ChallengeLevel_PassEnd_Tip2.png"
                                                               : "ChallengeLevel/ChallengeLevel_PassEnd_Tip1.png")) {
        tip->setPosition(bs.width / 2, bs.height / 2 + 90);
        board->addChild(tip, 1);
    }
    if (Sprite* coins = Sprite::createWithFileOrFrame(formatName64("ChallengeLevel/ChallengeLevel_Coin_%d.png", m_iTier))) {
        coins->setPosition(bs.width / 2, 175);
        board->addChild(coins, 1);
        if (Sprite* glow = Sprite::createWithFileOrFrame("ChallengeLevel/ChallengeLevel_LV_Gift_Board.png")) {
            glow->setPosition(coins->getContentSize().width / 2, coins->getContentSize().height / 2);
            coins->addChild(glow, -2);
        }
    }
    MenuItemImage* collect = MenuItemImage::create("ChallengeLevel/ChallengeLevel_PassEnd_Btn_1.png",
                                                   "ChallengeLevel/ChallengeLevel_PassEnd_Btn_2.png",
                                                   [this](Ref* sender) { GuanbiCallback(sender); });
    // A missing tip or coin picture only leaves a gap, but without this button the dialog could
    // not be finished, so init fails.
    if (!collect) return false;
    collect->setTag(kCollectTag);
    collect->setPosition(bs.width / 2, 60);
    Menu* menu = Menu::create(collect, nullptr);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);

    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.18f, 1.05f), ScaleTo::create(0.12f, 1.0f)));
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

// Null during the 0.3 s opening bounce as well, so a caller has to ask again once the board is at
// rest.
Node* ChallengeFailReward::PlainWayOut() {
    Sprite* board = m_pBoard.get();
    if (m_bCollected || !board || board->getNumberOfRunningActions() > 0) return nullptr;
    Node* menu = board->getChildByTag(kMenuTag);
    return menu ? menu->getChildByTag(kCollectTag) : nullptr;
}

void ChallengeFailReward::GuanbiCallback(Ref*) {
    if (m_bCollected) return;
    // Set before the 0.15 s shrink starts, so a second press during it cannot pay twice.
    m_bCollected = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    Sprite* board = m_pBoard.get();
    if (!board) {
        RemoveitselfCallBack();
        return;
    }
    // The press may come during the opening bounce, whose scaling would otherwise run against the
    // shrink.
    board->stopAllActions();
    board->runAction(Sequence::create(ScaleTo::create(0.15f, 0.7f), CallFunc::create([this] { RemoveitselfCallBack(); })));
}

void ChallengeFailReward::RemoveitselfCallBack() {
    GlobalData::instance()->setTotalCoin(ChallengeRules::RewardCoins(m_iTier));
    LeaveThen([this] {
        // The opener is looked up only when the callback runs, and may be null; the coins are
        // credited by then either way.
        if (ChallengeMapCalls* map = Opener()) map->EndRewardComeBack();
    });
}
