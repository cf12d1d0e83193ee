/*
 * Builds the missing-food notice and runs its two ways out. init takes up to three dish numbers
 * from GlobalData, drops what has no picture, and lays the rest out in one row on a board that
 * pops in. The close and the OK both call GuanbiCallback, which shrinks the board and then leaves.
 * m_bClosing goes up with the first press and is never lowered, so a second press does nothing.
 * The board and the close item are held weakly and are checked or handed on as they are.
 */
#include "game/order_shop/bill_lack_layer.h"

#include <new>

#include "engine/action/actions.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/order_shop/bill_shop_rules.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

BillLackLayer* BillLackLayer::create() {
    return CreateModal(new (std::nothrow) BillLackLayer(), [](BillLackLayer&) {});
}

bool BillLackLayer::init() {
    ModalStyle style;
    style.backdropOpacity = 140;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* board = Sprite::createWithFileOrFrame("OrderShop/Order1_FoodLack_Board.png");
    if (!board) return false;
    board->setPosition(visible.width / 2, visible.height / 2 + 40);
    addChild(board, 1, kBoardTag);
    m_pBoard = board;
    const Size bs = board->getContentSize();
    if (Sprite* title = Sprite::createWithFileOrFrame("OrderShop/Order1_FoodLack_Txt.png")) {
        title->setPosition(bs.width / 2, 330);
        board->addChild(title, 1);
    }
    const GlobalData* data = GlobalData::instance();
    int shown = 0;
    // The places are numbered from 1 in GlobalData and from 0 in m_iLack, hence p + 1.
    for (int p = 0; p < 3; ++p) {
        m_iLack[p] = data->getFoodLackNum(p + 1);
        // Only a dish of the tables has a picture; anything else shows nothing.
        if (m_iLack[p] > 0 && !BillDishValid(m_iLack[p])) m_iLack[p] = 0;
        shown += m_iLack[p] > 0 ? 1 : 0;
    }
    // The row is laid out for the number of dishes left after the filter, so an empty place in the
    // middle leaves no gap. With lacks 5, 0 and 23, both valid, two places are asked for.
    const std::vector<float> xs = BillLackPlaces(shown);
    std::size_t next = 0;
    for (int dish : m_iLack) {
        if (dish <= 0 || next >= xs.size()) continue;
        // Dishes below 21 are drinks and use their own number; from 21 on the food pictures count
        // from 1 again, so dish 23 loads Order2_Food_3.png.
        const std::string name = dish < 21 ? formatName64("OrderShop/Order2_Drink_%d.png", dish)
                                           : formatName64("OrderShop/Order2_Food_%d.png", dish - 20);
        if (Sprite* picture = Sprite::createWithFileOrFrame(name)) {
            picture->setScale(0.7f);
            picture->setPosition(xs[next], 200);
            board->addChild(picture, 1);
        }
        // The place is used up even when the picture could not be loaded, so the other dishes stay
        // where the row was planned for them.
        ++next;
    }
    MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                 [this](Ref* sender) { GuanbiCallback(sender); });
    MenuItemImage* ok =
        MenuItemImage::create("OrderShop/Order1_FoodLackBtn_1.png", "OrderShop/Order1_FoodLackBtn_2.png",
                              [this](Ref* sender) { GuanbiCallback(sender); });
    if (!close || !ok) return false;
    close->setTag(kCloseTag);
    close->setPosition(bs.width - 20, bs.height - 30);
    ok->setTag(kOkTag);
    ok->setPosition(bs.width / 2, bs.height / 2 - 140);
    m_pCloseItem = close;
    Menu* menu = Menu::create(close, ok);
    if (!menu) return false;
    menu->setPosition(0, 0);
    board->addChild(menu, 1, kMenuTag);
    board->setScale(0.6f);
    board->runAction(Sequence::create(ScaleTo::create(0.19f, 1.11f), ScaleTo::create(0.1f, 1.0f)));
    MusicPlayManager::instance()->PlaySoundEffect("OrderShop/Music/Order2_Switch.mp3");
    return true;
}

// Once the notice is closing there is nothing left to press, so null is returned instead of the
// close item.
Node* BillLackLayer::PlainWayOut() {
    return m_bClosing ? nullptr : m_pCloseItem.get();
}

void BillLackLayer::GuanbiCallback(Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    Node* board = m_pBoard.get();
    // The leave hangs on the board's action below; without a board nothing would ever run it, so
    // the notice leaves at once.
    if (!board) {
        LeaveThen();
        return;
    }
    // LeaveThen is the last step of the sequence, so the layer stays up for the 0.31 s of the
    // shrink.
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.11f), ScaleTo::create(0.15f, 0.6f),
                                      CallFunc::create([this] { LeaveThen(); })));
}
