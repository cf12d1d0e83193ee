/*
 * Shows the missing-material notice and lets the player close it or go on to the newest level.
 * init builds the board with both buttons and also takes down the tutorial flag from a certain
 * level on. GuanbiCallback shrinks the board and leaves, while TransToLevel starts a level, or
 * falls back to closing when no life is left. Both share m_bClosing, which lets one way out run at
 * a time and is lowered again if the level did not start.
 */
#include "game/order_shop/bill_quit_level.h"

#include <new>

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

BillQuitLevel* BillQuitLevel::create() {
    return CreateModal(new (std::nothrow) BillQuitLevel(), [](BillQuitLevel&) {});
}

bool BillQuitLevel::init() {
    ModalStyle style;
    style.backdropOpacity = 140;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* board = Sprite::createWithFileOrFrame("OrderShop/Order1_MaterialLack_Board.png");
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + 40);
    addChild(board, 1, kBoardTag);
    m_pBoard = board;
    GlobalData* data = GlobalData::instance();
    // From level 6 on the notice ends the order shop's tutorial for good.
    if (data->getOrderTipShow() >= 1 && data->GetLevelOfCurrent() >= 6) data->setOrderTipShow(0);
    const Size bs = board->getContentSize();
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    MenuItemImage* play = MenuItemImage::create("OrderShop/Order1_MaterialLackBtn_1.png",
                                                "OrderShop/Order1_MaterialLackBtn_2.png",
                                                [this](Ref* sender) { TransToLevel(sender); });
    if (!close || !play) return false;
    close->setTag(kCloseTag);
    close->setPosition(bs.width - 20, bs.height - 50);
    // The play button is always built and put in the menu; away from the map it is hidden below by
    // a scale of 0.
    play->setTag(kPlayTag);
    play->setPosition(bs.width / 2, bs.height / 2 - 160);
    // Only over the map display does the notice lead into a level.
    if (data->getWindowType() != WindowTypeMap) play->setScale(0);
    m_pCloseItem = close;
    Menu* menu = Menu::create(close, play);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.18f, 1.11f), ScaleTo::create(0.12f, 1.0f)));
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

Node* BillQuitLevel::PlainWayOut() {
    return m_bClosing ? nullptr : m_pCloseItem.get();
}

void BillQuitLevel::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    Node* board = m_pBoard.get();
    // The shrink ends in the leave, so without a board the leave has to be made here.
    if (!board) {
        LeaveThen();
        return;
    }
    board->runAction(
        Sequence::create(ScaleTo::create(0.15f, 0.7f), CallFunc::create([this] { LeaveThen(); })));
}

void BillQuitLevel::TransToLevel(Ref* sender) {
    if (m_bClosing) return;
    GlobalData* data = GlobalData::instance();
    // With no life left the press just closes the notice. This has to come before m_bClosing is
    // raised, because GuanbiCallback returns at once when it is up. Unlimited lives, -1, pass the
    // test.
    if (data->getLifeNum() == 0) {
        GuanbiCallback(sender);
        return;
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // Raised before the start, so a second press cannot start the level twice.
    m_bClosing = true;
    // Levels are counted from 1 and the index from 0: with newest level 12, index 11 is started.
    const int index = data->GetLevelOfCurrent() - 1;
    // If the start fails the notice is still on the screen, and lowering the flag makes both
    // buttons work again.
    if (!Routes::StartLevel(LevelStart{ModeNormal, index, Routes::HardLevelOf(ModeNormal, index)}))
        m_bClosing = false;
}
