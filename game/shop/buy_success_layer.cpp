/*
 * Builds a modal board that confirms a purchase and, once closed, tells its opener how to go on.
 * init() copies the window type and buy type from GlobalData; the buy type picks the picture, and
 * both decide the call made at the end. Either button leads to GuanbiCallback(), which plays the
 * closing motion, and that motion ends in RemoveitselfCallBack(). AddCompleteBoard() stands apart
 * from the layer and knows nothing of its state, so other screens can use it with their own close
 * function.
 */
#include "game/shop/buy_success_layer.h"

#include <new>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"

using namespace engine;

namespace {

constexpr int kSafePayOutBuyType = 7;
constexpr std::uint8_t kBackdropOpacity = 200;

}  // namespace

Sprite* AddCompleteBoard(Node* parent, const Vec2& pos, int z, int tag, const CompleteBoardLook& look,
                         const std::function<void(Ref*)>& close) {
    Sprite* board = Sprite::createWithFileOrFrame("Shop_Complete_Board.png");
    if (!board) return nullptr;
    board->setPosition(pos);
    parent->addChild(board, z, tag);
    board->setScale(0.7f);
    // Grows from 0.7 past full size to 1.1 and settles at 1.0, 0.29 s in all.
    board->runAction(Sequence::create(ScaleTo::create(0.17f, 1.1f), ScaleTo::create(0.12f, 1.0f)));
    const Size bs = board->getContentSize();
    // The light and the goods share this point, 70 above the middle of the board; the light's
    // lower z keeps it behind.
    const Vec2 centre(bs.width / 2, bs.height / 2 + 70);
    if (Armature* light = Armature::create("Light")) {
        light->setPosition(centre);
        light->setScale(0.8f);
        board->addChild(light, 0);
        light->getAnimation()->playWithIndex(0);
    }
    if (Sprite* goods = Sprite::createWithFileOrFrame(look.goodsPicture)) {
        goods->setPosition(centre);
        goods->setScale(look.baseScale);
        board->addChild(goods, 1, BuySuccessGoodsTag);
        goods->runAction(Sequence::create(DelayTime::create(0.25f), ScaleTo::create(0.2f, look.pulse[0]),
                                          ScaleTo::create(0.1f, look.pulse[1]),
                                          ScaleTo::create(0.1f, look.pulse[2])));
    }
    MenuItemImage* ok =
        MenuItemImage::create("Shop_Complete_OKBtn_0.png", "Shop_Complete_OKBtn_1.png", close);
    MenuItemImage* shut = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png", close);
    if (ok && shut) {
        ok->setTag(BuySuccessOkTag);
        ok->setPosition(bs.width / 2, 80);
        shut->setTag(BuySuccessCloseTag);
        shut->setPosition(bs.width - 10, bs.height - 50);
        if (Menu* menu = Menu::create(ok, shut, nullptr)) {
            menu->setPosition(0, 0);
            board->addChild(menu, 1, BuySuccessMenuTag);
        }
    }
    return board;
}

BuySuccessLayer* BuySuccessLayer::create(OpenerLink<BuySuccessCalls> opener) {
    return CreateFor(new (std::nothrow) BuySuccessLayer(), std::move(opener));
}

bool BuySuccessLayer::init() {
    if (!InitModal(ModalStyle{})) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* data = GlobalData::instance();

    if (Sprite* dark = Sprite::createWithFileOrFrame("QV_Win_Black.png")) {
        dark->setPosition(visible.width / 2, visible.height / 2);
        ScaleToCover(dark, visible);
        dark->setOpacity(0);
        addChild(dark, 0);
        dark->runAction(FadeTo::create(1.0f, kBackdropOpacity));
        m_pBackdrop = dark;
    }
    // This value and the buy type below are copies, because the shared ones can change while the
    // board is up; the closing steps go by what was set when it opened.
    m_iWindowType = data->getWindowType();

    m_iBuyType = data->getBuyType();
    CompleteBoardLook look;
    if (m_iBuyType == kSafePayOutBuyType) {
        look = {"Safe/Safe_Tip_1.png", 0.7f, {0.95f, 0.7f, 0.8f}};
    } else {
        look = {"Shop_Complete_Type5.png", 0.9f, {1.15f, 0.9f, 1.0f}};
    }
    Sprite* board =
        AddCompleteBoard(this, Vec2(visible.width / 2, visible.height / 2 + 40), 1, BuySuccessBoardTag, look,
                         [this](Ref* sender) { GuanbiCallback(sender); });
    // Without the board there is no button to close the layer with, so init() fails.
    if (!board) return false;
    m_pBoard = board;

    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

void BuySuccessLayer::GuanbiCallback(Ref*) {
    // Both buttons come here and the motion takes 0.31 s, so a second press must not start it
    // again or hand back twice.
    if (m_bClosing) return;
    m_bClosing = true;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (Sprite* dark = m_pBackdrop.get()) dark->runAction(FadeTo::create(0.32f, 0));
    Sprite* board = m_pBoard.get();
    // The board is held weakly; if it is gone there is nothing to animate, and the last step runs
    // directly.
    if (!board) {
        RemoveitselfCallBack(nullptr);
        return;
    }
    board->runAction(Sequence::create(ScaleTo::create(0.16f, 1.12f), ScaleTo::create(0.15f, 0.7f),
                                      CallFunc::create([this, board] { RemoveitselfCallBack(board); })));
}

void BuySuccessLayer::RemoveitselfCallBack(Node*) {
    // The safe's tip is shown once: a later purchase must neither show it nor reopen the safe.
    if (m_iBuyType == kSafePayOutBuyType) GlobalData::instance()->setBuyType(0);
    LeaveThen([this] {
        BuySuccessCalls* display = Opener();
        if (!display) return;
        // With another window type the opener gets no call. Otherwise the kept buy type chooses
        // between the safe and the side columns, which is why resetting the shared one above does
        // no harm here.
        if (m_iWindowType != WindowTypeMap && m_iWindowType != WindowTypeDailyPopup) return;
        if (m_iBuyType == kSafePayOutBuyType) {
            display->ShowSafeCoinback();
        } else {
            display->ButtonShowMove();
        }
    });
}
