/*
 * Shows a modal prompt with a rate and a close button over a fading backdrop, and takes itself off
 * the scene when dismissed. init builds the panel and wires the two buttons; both lead into
 * GuanbiCallback, where m_bClosing lets the closing motion start once. The last step of that
 * motion calls RemoveitselfCallBack, which removes the layer with its children.
 */
#include "game/level_boards/rate_stars_layer.h"

#include "engine/action/actions.h"
#include "engine/director/director.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/level_boards/win_backdrop.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

bool RateStarsLayer::init() {
    // Nothing under the prompt takes a touch; the back key does nothing.
    if (!InitModal(ModalStyle{})) return false;
    m_VisibleSize = Director::getInstance()->getVisibleSize();
    const float vw = m_VisibleSize.width, vh = m_VisibleSize.height;

    m_pBackdrop = AddWinBackdrop(this, m_VisibleSize, 1.0f, 200);
    Sprite* panel = Sprite::create("RANK_Board.png");
    if (!panel) return false;
    panel->setPosition(vw / 2, vh / 2 + 60);
    addChild(panel, 1, kPanelTag);
    // The panel pops from 0.7 past full size to 1.05 and settles at 1.0, 0.27 s in all.
    panel->setScale(0.7f);
    panel->runAction(Sequence::create(ScaleTo::create(0.17f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
    m_pPanel = panel;
    const Size ps = panel->getContentSize();

    Menu* menu = Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    panel->addChild(menu, 1, kMenuTag);
    if (MenuItemImage* close = MenuItemImage::create("QV_CloseBtn_1.png", "QV_CloseBtn_2.png",
                                                     [this](Ref* sender) { GuanbiCallback(sender); })) {
        close->setPosition(ps.width - 20, ps.height - 50);
        menu->addChild(close, 0, kCloseTag);
    }
    if (MenuItemImage* rate = MenuItemImage::create("RANK_Button_1.png", "RANK_Button_2.png",
                                                    [this](Ref* sender) { RateCallback(sender); })) {
        rate->setPosition(ps.width / 2, ps.height / 2 - 180);
        menu->addChild(rate, 0, kRateTag);
    }
    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    return true;
}

void RateStarsLayer::GuanbiCallback(Ref*) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // One closing motion: a second press while it runs only clicks.
    if (m_bClosing) return;
    m_bClosing = true;
    // The panel is held weakly and can read as null; no motion would then end in the removal, so
    // the layer is removed directly.
    if (Node* panel = m_pPanel) {
        panel->runAction(
            Sequence::create(ScaleTo::create(0.16f, 1.2f), ScaleTo::create(0.15f, 0.6f),
                             CallFuncN::create([this](Node* node) { RemoveitselfCallBack(node); })));
    } else {
        RemoveitselfCallBack(nullptr);
        return;
    }
    // The fade takes 0.3 s and the panel's motion 0.31 s, so the backdrop is clear just before the
    // layer goes.
    if (Node* back = m_pBackdrop) back->runAction(FadeTo::create(0.3f, 0));
}

void RateStarsLayer::RateCallback(Ref* sender) {
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // Read before GuanbiCallback sets m_bClosing, so that a repeated press does not open the store
    // page again.
    const bool first = !m_bClosing;
    if (first) PelmoraJava::GoogleLike();
    GuanbiCallback(sender);
    // Touches no member, as GuanbiCallback may already have removed the layer.
    GlobalData::instance()->SeRateFlag(1);
}

void RateStarsLayer::RemoveitselfCallBack(Node*) {
    removeFromParentAndCleanup(true);
}
