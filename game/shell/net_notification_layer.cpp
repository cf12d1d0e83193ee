/*
 * Shows a notice board that pops up after a delay and shrinks away when its button is pressed.
 * init builds everything and schedules PopUpShow; the button runs GuanbiCallback, whose last step
 * calls RemoveitselfCallBack. The board's motions are its own, so the style passed to InitModal
 * names no entrance or exit.
 */
#include "game/shell/net_notification_layer.h"

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

bool NetNotificationLayer::init() {
    Sprite* board = Sprite::create("NetNotification.png");
    // Without its board the notice stays empty: no button, no listener, no sound, no pop-up.
    // With it, it is modal from the moment it is added, also before the board has popped up.
    ModalStyle style;
    style.swallowTouches = board != nullptr;
    if (!InitModal(style)) return false;
    m_visibleSize = Director::getInstance()->getVisibleSize();
    m_pBoard = board;
    if (!m_pBoard) return true;
    m_pBoard->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + 50);
    // Being a child is what keeps the board alive; m_pBoard is a plain pointer, valid only as long
    // as the board stays attached.
    addChild(m_pBoard, 1);
    // Scale 0 keeps the board out of sight until PopUpShow sets it to 0.6.
    m_pBoard->setScale(0);

    const Size size = m_pBoard->getContentSize();
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* s) { GuanbiCallback(s); })) {
        // Measured in the board's own unscaled space, so the button follows the board's scaling. A
        // 600 by 800 board puts it at (570, 740), near the top right corner.
        close->setPosition(size.width - 30, size.height - 60);
        if (Menu* menu = Menu::create(close)) {
            menu->setPosition(Vec2::ZERO);
            m_pBoard->addChild(menu, 1);
        }
    }

    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    scheduleOnce(SCHEDULE_SELECTOR(NetNotificationLayer::PopUpShow), 0.65f);
    return true;
}

void NetNotificationLayer::onEnter() { Layer::onEnter(); }

void NetNotificationLayer::onExit() { Layer::onExit(); }

void NetNotificationLayer::PopUpShow(float) {
    if (!m_pBoard) return;
    m_pBoard->setScale(0.6f);
    // The board comes to rest at 0.9, not at full size, after overshooting to 0.95.
    m_pBoard->runAction(Sequence::create(ScaleTo::create(0.17f, 0.95f), ScaleTo::create(0.1f, 0.9f)));
}

void NetNotificationLayer::GuanbiCallback(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    if (!m_pBoard) return;
    // Removal is the last step of the sequence, so the screen goes 0.31 s after the press, once
    // the shrink has been seen.
    m_pBoard->runAction(Sequence::create(ScaleTo::create(0.16f, 1.1f), ScaleTo::create(0.15f, 0.6f),
                                         CallFunc::create([this] { RemoveitselfCallBack(); })));
}

void NetNotificationLayer::RemoveitselfCallBack() { removeFromParentAndCleanup(true); }
