#include "game/level_boards/begin_level_layer.h"

#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "game/level_boards/begin_board_events.h"
#include "game/shell/routes.h"

using namespace engine;

BeginLevelLayer* BeginLevelLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) BeginLevelLayer(), std::move(board));
}

bool BeginLevelLayer::init() {
    if (!InitModal(ModalStyle{})) return false;
    const Size visible = Director::getInstance()->getVisibleSize();

    MenuItemImage* play = MenuItemImage::create("New_RestartBtn_1.png", "New_RestartBtn_2.png",
                                                [this](Ref* sender) { SpecialToolCallBack(sender); });
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { ReturnMenuCallBack(sender); });
    if (!play || !close) return false;
    play->setPosition(visible.width / 2, visible.height / 2 - 100);
    play->setTag(kPlayTag);
    close->setPosition(visible.width - 60, visible.height / 2 + 250);
    close->setTag(kCloseTag);
    m_pMenu = Menu::create(play, close);
    if (!m_pMenu) return false;
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, 1);
    InitEventBadges();
    return true;
}

void BeginLevelLayer::InitEventBadges() {
    BeginBoardEvents::Board board;
    board.panelLeft = Director::getInstance()->getVisibleSize().width / 2 - 200;
    board.menu = m_pMenu;
    BeginBoardEvents::AttachTo(this, std::move(board));
}

void BeginLevelLayer::SpecialToolCallBack(Ref*) {
    if (m_iLeaving) return;
    m_iLeaving = 1;
    // The target panel takes the dialog tag, so this board leaves first.
    LeaveThen([this] {
        if (BoardDialogCalls* board = Opener()) board->ShowTargetLayer(0);
    });
}

void BeginLevelLayer::ReturnMenuCallBack(Ref*) {
    if (m_iLeaving) return;
    m_iLeaving = 1;
    Routes::ReturnToMap();
}

void BeginLevelLayer::SetCoinNewNum() {
    if (BoardDialogCalls* board = Opener()) board->ToolFreshNumCall();
}
