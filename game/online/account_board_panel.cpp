/*
 * Builds and runs the shared frame of the account panels: a board that pops in over a dimmed
 * backdrop, with a menu, a close button, one short-lived tip and a loading cover. InitBoard must
 * succeed before the rest is of use, since the other methods work on the board and menu it
 * creates. Closing goes from CloseCallBack through Leave, which shrinks the board, to
 * RemoveItself, which takes the panel down; flags set on the way make repeated calls harmless to
 * that last step.
 */
#include "game/online/account_board_panel.h"

#include <functional>
#include <vector>

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/event_listener.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

constexpr GLubyte kPanelOpacity = 140;
constexpr float kBoardRaise = 100;

// A listener on `node` that claims the touches `began` claims and does nothing else with them.
void AddSwallower(Node* node, std::function<bool(Touch*, Event*)> began) {
    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

}  // namespace

// The frame is copied before anything is placed because the positions, the tip and the closing
// delay are read from it. The menu has to exist before AddButton is called.
bool AccountBoardPanel::InitBoard(const AccountPanelFrame& frame) {
    ModalStyle style;
    // The panel's own listener below swallows; the sign-in panel also clears its tip there.
    style.swallowTouches = false;
    style.backdropOpacity = kPanelOpacity;
    if (!InitModal(style)) return false;
    m_Frame = frame;
    m_VisibleSize = Director::getInstance()->getVisibleSize();

    Sprite* board = Sprite::create(frame.board);
    if (!board) return false;
    board->setPosition(m_VisibleSize.width * 0.5f, m_VisibleSize.height * 0.5f + kBoardRaise);
    addChild(board, 0, frame.boardTag);
    SetPanel(board);
    m_pBoard = board;
    // The board starts small, overshoots to 1.05 and settles at full size after 0.28 seconds.
    board->setScale(0.7f);
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.05f), ScaleTo::create(0.11f, 1.0f)));

    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(Vec2::ZERO);
    board->addChild(menu, 2, kMenuTag);
    m_pMenu = menu;
    const Size size = board->getContentSize();
    // The frame gives the close button's distance from the right and top edges, so on a board 400
    // wide a closeX of 30 puts it at x 370.
    AddButton("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
              Vec2(size.width - frame.closeX, size.height - frame.closeY), kCloseTag,
              &AccountBoardPanel::CloseCallBack);

    // Returning true claims every touch that reaches the panel, which keeps it from the screen
    // beneath. Buttons on the board are drawn above the panel and so get their touches first.
    AddSwallower(this, [this](Touch*, Event*) {
        if (m_Frame.tipClearedByTouch) TipRemoveItself(nullptr);
        return true;
    });
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

Node* AccountBoardPanel::Board() const {
    return m_pBoard.get();
}

// The handler is a member pointer bound to this panel, and the position is in board coordinates.
// The result is null when the menu is gone or a picture fails to load, so check it before use.
MenuItem* AccountBoardPanel::AddButton(const char* normal, const char* pressed, const Vec2& at, int tag,
                                       void (AccountBoardPanel::*handler)(Ref*)) {
    Menu* menu = m_pMenu.get();
    if (!menu) return nullptr;
    MenuItemImage* item =
        MenuItemImage::create(normal, pressed, [this, handler](Ref* sender) { (this->*handler)(sender); });
    if (!item) return nullptr;
    item->setPosition(at);
    menu->addChild(item, 0, tag);
    return item;
}

// Gives the close button only while pressing it would simply close the panel; during a closing
// animation or a pending reply the answer is null.
Node* AccountBoardPanel::PlainWayOut() {
    if (m_bClosing || m_pLoading) return nullptr;
    Menu* menu = m_pMenu.get();
    return menu ? menu->getChildByTag(kCloseTag) : nullptr;
}

void AccountBoardPanel::TipShowOnBoard(const char* picture) {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    // One tip at a time: the older one has to go before m_pTipSprite is overwritten, or nothing
    // could clear it from the board early.
    TipRemoveItself(nullptr);
    Sprite* tip = Sprite::create(picture);
    if (!tip) return;
    const Size size = board->getContentSize();
    tip->setPosition(size.width / 2, size.height / 2 + m_Frame.tipRaise);
    board->addChild(tip, 3, kTipTag);
    m_pTipSprite = tip;
    tip->setScale(m_Frame.tipStartScale);
    tip->runAction(Sequence::create(ScaleTo::create(m_Frame.tipGrowTime, 1.0f),
                                    DelayTime::create(m_Frame.tipHoldTime),
                                    CallFuncN::create([this](Node* node) { TipRemoveItself(node); })));
}

// Works on the stored tip, not on the argument, so it may be called with null or when no tip is
// up. The cleanup also stops the tip's running sequence, so a removed tip cannot later take away
// its successor.
void AccountBoardPanel::TipRemoveItself(Node*) {
    if (Sprite* tip = m_pTipSprite.get()) tip->removeFromParentAndCleanup(true);
    m_pTipSprite.reset();
}

// A null sender means the code is closing the panel, not a button, and the board then waits for
// the frame's delay before it shrinks.
void AccountBoardPanel::CloseCallBack(Ref* sender) {
    if (m_bRemoved || !m_pBoard) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    OnClosing();
    Leave(sender ? 0.0f : m_Frame.closeDelay, true);
}

// The steps run one after another and removal comes last. With a delay of 0.5 and `grow` set, the
// board swells and shrinks for 0.31 seconds and is removed after about 0.81. The closing flag is
// set at once, so PlainWayOut stops offering the button during the delay too.
void AccountBoardPanel::Leave(float delay, bool grow) {
    Sprite* board = m_pBoard.get();
    if (!board || m_bRemoved) return;
    m_bClosing = true;
    std::vector<FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    if (grow) {
        steps.push_back(ScaleTo::create(0.16f, 1.11f));
        steps.push_back(ScaleTo::create(0.15f, 0.6f));
    } else {
        steps.push_back(ScaleTo::create(0.2f, 0.6f));
    }
    steps.push_back(CallFuncN::create([this](Node* node) { RemoveItself(node); }));
    board->runAction(Sequence::create(steps));
}

void AccountBoardPanel::RemoveItself(Node* board) {
    // A second close's shrink may still run; the first to finish removes board and panel once.
    if (m_bRemoved) return;
    // Set before the removals, so a call arriving during them returns at the check above.
    m_bRemoved = true;
    if (board) board->removeFromParentAndCleanup(true);
    LeaveThen([this] { OnBoardRemoved(); });
}

void AccountBoardPanel::ShowLoading() {
    Sprite* board = m_pBoard.get();
    if (!board) return;
    // Clears an earlier cover first, so repeated calls leave one spinner and m_pLoading refers to
    // it.
    RemoveLoading();
    Sprite* loading = Sprite::create("SignLayer/iap_loading.png");
    if (!loading) return;
    loading->setScale(0.5f);
    const Size size = board->getContentSize();
    loading->setPosition(size.width / 2, size.height / 2);
    // Above the menu and the boxes: nothing on the panel reacts until the reply is in.
    board->addChild(loading, 2, kLoadingTag);
    loading->runAction(RepeatForever::create(RotateBy::create(1.0f, 270.0f)));
    // The blocker is attached to the spinner itself, so RemoveLoading lifts it together with the
    // picture.
    AddSwallower(loading, [](Touch*, Event*) { return true; });
    m_pLoading = loading;
}

// May be called when nothing is loading. Emptying the pointer matters as well, since PlainWayOut
// reads it to tell whether a reply is pending.
void AccountBoardPanel::RemoveLoading() {
    if (Sprite* loading = m_pLoading.get()) loading->removeFromParentAndCleanup(true);
    m_pLoading.reset();
}
