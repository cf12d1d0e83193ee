/*
 * Gives event boards their common frame: the backdrop, a board that pops in, the close and Play
 * buttons, and the ways out. A derived board calls InitFrame first, then AddButtons, and hooks in
 * through OnBoardTouch and OnLeaving. Closing runs from GuanbiCallback through a shrinking motion
 * to RemoveitselfCallBack; Play goes to the level instead, or closes the board when no lives are
 * left. m_bClosing keeps these two paths from overlapping.
 */
#include "game/events/event_board_layer.h"

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/routes.h"

using namespace engine;

namespace {

void Click() {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
}

}  // namespace

bool EventBoardLayer::InitFrame(const char* boardPicture, float dy, float peak, float rest) {
    ModalStyle style;
    style.backdropOpacity = 150;
    // The board's own listener claims every touch (and closes an open tip on the way).
    style.swallowTouches = false;
    if (!InitModal(style)) return false;
    // Kept from the moment of opening, so the way out still knows where the board was opened from
    // if the global value changes meanwhile.
    m_iWindowType = GlobalData::instance()->getWindowType();
    const Size visible = Director::getInstance()->getVisibleSize();

    Sprite* board = Sprite::createWithFileOrFrame(boardPicture);
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + dy);
    addChild(board, 0, kBoardTag);
    m_pBoard = board;
    SetPanel(board);
    board->setScale(0.7f);
    // The board pops in from 0.7 past its resting size to peak, then settles at rest.
    board->runAction(Sequence::create(ScaleTo::create(0.17f, peak), ScaleTo::create(0.12f, rest)));

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        OnBoardTouch();
        // Claiming the touch on a swallowing listener keeps it from whatever lies under the board.
        return true;
    };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    // Scene graph priority asks nodes drawn on top first, so the buttons get their touches before
    // this listener.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

// Both positions are in the board's coordinates, as the menu sits at its origin. A playScale of 0
// creates the button hidden, for a derived board to reveal later. Returns null if there is no
// board or no menu.
Menu* EventBoardLayer::AddButtons(Vec2 closeAt, Vec2 playAt, int menuZ, float playScale) {
    Sprite* board = m_pBoard.get();
    Menu* menu = board ? Menu::create() : nullptr;
    if (!menu) return nullptr;
    menu->setPosition(0, 0);
    board->addChild(menu, menuZ, kMenuTag);
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { GuanbiCallback(sender); })) {
        close->setPosition(closeAt);
        menu->addChild(close, 0, kCloseTag);
        m_pClose = close;
    }
    if (MenuItemImage* play =
            MenuItemImage::create("Limit_Activities_Btn_0.png", "Limit_Activities_Btn_1.png",
                                  [this](Ref* sender) { EnterLevelBeginCall(sender); })) {
        play->setPosition(playAt);
        play->setScale(playScale);
        menu->addChild(play, 0, kPlayTag);
        m_pPlay = play;
    }
    return menu;
}

void EventBoardLayer::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    // Set before anything else, so a second press or a time check during the motion cannot start
    // another closing.
    m_bClosing = true;
    Click();
    OnLeaving();
    if (Node* dark = Backdrop()) dark->runAction(FadeTo::create(0.3f, 0));
    Sprite* board = m_pBoard.get();
    if (!board) {
        // Without a board there is no motion to wait for, so the removal follows at once.
        RemoveitselfCallBack(nullptr);
        return;
    }
    // Stops the opening motion, which would fight the closing one over the scale. Closing takes
    // 0.17 + 0.14 = 0.31 seconds, just longer than the backdrop's fade of 0.3.
    board->stopAllActions();
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.12f), ScaleTo::create(0.14f, 0.7f),
                                      CallFunc::create([this] { RemoveitselfCallBack(m_pBoard.get()); })));
}

void EventBoardLayer::RemoveitselfCallBack(Node*) {
    // The leaving step runs once, however often this is called.
    if (m_bRemoved) return;
    m_bRemoved = true;
    const bool fromMap = m_iWindowType == WindowTypeMap;
    LeaveThen([this, fromMap] {
        if (!fromMap) return;
        // Only a board opened from the map calls back, and only if the display is still there when
        // the leaving is done.
        if (MapDisplayCalls* display = m_Display.get()) display->ButtonShowMove();
    });
}

void EventBoardLayer::EnterLevelBeginCall(Ref* sender) {
    if (m_bClosing) return;
    Click();
    GlobalData* data = GlobalData::instance();
    // -1 is unlimited lives, which count as lives.
    if (data->getLifeNum() == 0) {
        // Has to come before m_bClosing is set below, or GuanbiCallback would return without
        // closing.
        GuanbiCallback(sender);
        return;
    }
    // One press: the board waits for the fade to the level and answers nothing more.
    m_bClosing = true;
    OnLeaving();
    Click();
    // Levels count from 1 and the index from 0, so level 12 starts as index 11.
    const int index = data->GetLevelOfCurrent() - 1;
    if (!Routes::StartLevel(LevelStart{ModeNormal, index, Routes::HardLevelOf(ModeNormal, index)})) {
        // Nothing changed screen: the board is still the player's to close.
        m_bClosing = false;
    }
}

// Offers the close button as the way out, and nothing once the board is already leaving.
Node* EventBoardLayer::PlainWayOut() {
    if (m_bClosing) return nullptr;
    return m_pClose.get();
}

// Opens each board at the same z and tag, so it can be found under its parent by that tag. False
// means that the parent or the board was null and nothing was opened.
bool OpenEventBoardOn(Node* parent, EventBoardLayer* board) {
    if (!parent || !board) return false;
    board->OpenOn(parent, EventBoardLayer::kZ, EventBoardLayer::kTag);
    return true;
}
