#include "game/level_boards/begin_level_layer.h"

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"

using namespace engine;

namespace {

// The video item is offered from this newest level on (challenge runs: past their first stage).
constexpr int kVideoFromLevel = 5;

}  // namespace

BeginLevelLayer* BeginLevelLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) BeginLevelLayer(), std::move(board));
}

bool BeginLevelLayer::init() {
    if (!InitModal(ModalStyle{})) return false;
    GlobalData* data = GlobalData::instance();
    m_iGameMode = data->GetModeOfCurrent();
    m_iWindowType = data->getWindowType();
    m_iCurrentLevel = data->GetCurrentLevel();
    m_iLastBooster = -1;
    m_iUnlockGiftCode = 0;
    if (m_iGameMode == ModeChallenge) {
        m_iNewestLevel = data->GetChallengeLevel(2);
        m_iReportLevel = data->GetChallengeLevelData(m_iCurrentLevel);
    } else {
        m_iNewestLevel = data->GetLevelOfCurrent();
        m_iReportLevel = m_iCurrentLevel;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    m_fWidth = visible.width;
    m_fHeight = visible.height;

    Sprite* board = Sprite::createWithFileOrFrame("QV_Select_Board.png");
    if (!board) return false;
    m_pBoard = board;
    board->setPosition(m_fWidth / 2, m_fHeight / 2 + 60);
    addChild(board, 1, kBoardTag);
    m_iHalfWidth = static_cast<int>(board->getContentSize().width / 2);

    const bool retry = m_iWindowType == WindowTypeBeginToolBuy || m_iWindowType == WindowTypeRelifeFail;
    // An unlock gift shows its board first; the buttons come when it is closed.
    if (m_iGameMode != ModeChallenge && !retry && TestUnlockGift()) return true;
    InitSpecialToolNum();
    return m_pMenu.get() != nullptr;
}

void BeginLevelLayer::InitSpecialToolNum() {
    Sprite* board = m_pBoard.get();
    if (!board || m_pMenu) return;
    const Size bs = board->getContentSize();
    const float hw = static_cast<float>(m_iHalfWidth);
    const bool video =
        (m_iGameMode == ModeChallenge ? m_iNewestLevel > 1 : m_iNewestLevel >= kVideoFromLevel) &&
        QueryVideoAdStatus() == 1;

    MenuItemImage* play = MenuItemImage::create("New_RestartBtn_1.png", "New_RestartBtn_2.png",
                                                [this](Ref* sender) { SpecialToolCallBack(sender); });
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { ReturnMenuCallBack(sender); });
    if (!play || !close) return;
    if (video)
        play->setPosition(100, -160);
    else
        play->setPosition(hw, -155);
    play->setTag(kPlayTag);
    close->setPosition(2 * hw - 10, bs.height / 2 - 10);
    close->setTag(kCloseTag);
    Menu* menu = Menu::create(play, close);
    if (!menu) return;
    m_pMenu = menu;
    menu->setPosition(0, bs.height / 2 - 50);
    board->addChild(menu, 1, kMenuTag);
    InitBoosterSlots();
    if (video) {
        if (MenuItemImage* item = CreateBoosterVideoItem()) {
            item->setPosition(300, -160);
            menu->addChild(item, 0, kVideoTag);
            m_pVideoItem = item;
        }
    }
}

Menu* BeginLevelLayer::GetMenu() const {
    return m_pMenu.get();
}
Node* BeginLevelLayer::GetBoard() const {
    return m_pBoard.get();
}
Node* BeginLevelLayer::GetInfoBoard() const {
    return m_pInfoBoard.get();
}

void BeginLevelLayer::SpecialToolCallBack(Ref* sender) {
    if (m_iLeaving) return;
    // The booster tutorial wants its booster tapped first.
    if (getChildByTag(kTutorialTag)) return;
    m_iLeaving = 1;
    ChargeBoostersAtPlay(sender == nullptr);
    // The target panel takes the dialog tag, so this board leaves first.
    LeaveThen([this] {
        if (BoardDialogCalls* board = Opener()) board->ShowTargetLayer(0);
    });
}

void BeginLevelLayer::ReturnMenuCallBack(Ref*) {
    if (m_iLeaving) return;
    m_iLeaving = 1;
    TakeBackUnlockGift();
    Routes::ReturnToMap();
}

void BeginLevelLayer::SetCoinNewNum() {
    if (BoardDialogCalls* board = Opener()) board->ToolFreshNumCall();
}

void BeginLevelLayer::BonusCloseCallBack(Ref*) {
    Sprite* info = m_pInfoBoard.get();
    if (!info || m_bInfoClosing) return;
    m_bInfoClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    info->stopAllActions();
    info->runAction(Sequence::create(ScaleTo::create(0.16f, 1.11f), ScaleTo::create(0.15f, 0.6f),
                                     CallFuncN::create([this](Node* node) { BonusRemoveItself(node); })));
}

void BeginLevelLayer::BonusRemoveItself(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
    m_pInfoBoard = nullptr;
    m_bInfoClosing = false;
    InitSpecialToolNum();
    CreditUnlockGift();
}
