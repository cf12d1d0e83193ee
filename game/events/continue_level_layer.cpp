/*
 * Builds a one-page activity board from a single reading of the level count: stage and percentage
 * decide the cake picture, the height of the bar and which boxes are finished. Tapping an
 * unfinished box opens its tip, and a touch on the board shrinks an open tip away. At most one tip
 * is tracked; m_pTip and m_bTipClosing together say whether it is open, closing or gone, and they
 * have to change together. The frame, close and Play come from the base layer.
 */
#include "game/events/continue_level_layer.h"

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

ContinueLevelLayer* ContinueLevelLayer::create(OpenerLink<MapDisplayCalls> display) {
    return MakeBoard(new (std::nothrow) ContinueLevelLayer(), std::move(display));
}

bool ContinueLevelLayer::init() {
    if (!InitFrame("Level_Activity_Board.png", 30, 1.15f, 1.1f)) return false;
    Sprite* board = Board();
    const Size bs = board->getContentSize();
    if (Armature* cook = Armature::create("Order_Cook")) {
        // Placed by the armature's own width, not the board's.
        cook->setPosition(cook->getContentSize().width / 2 - 35, bs.height / 2 + 45);
        cook->setScale(0.8f);
        board->addChild(cook, 1, kCookTag);
        cook->getAnimation()->playWithIndex(4);
    }
    // Filled before the cake, the bar and the boxes below, which all read it.
    m_Shown = event_board::CakeBoardOf(GlobalData::instance()->GetContinueLevel());

    if (Sprite* cake =
            Sprite::createWithFileOrFrame(formatName64("Level_Activity_Cake_%d.png", m_Shown.stage))) {
        cake->setPosition(bs.width / 2 + 5, 292);
        board->addChild(cake, 1, kCakeTag);
    }
    if (Sprite* empty = Sprite::createWithFileOrFrame("Level_Activity_Progress_Empty.png")) {
        empty->setPosition(bs.width / 2 + 120, 300);
        board->addChild(empty, 1, kEmptyBarTag);
        const Size es = empty->getContentSize();
        if (ProgressTimer* bar =
                ProgressTimer::create(Sprite::createWithFileOrFrame("Level_Activity_Progress_Full.png"))) {
            bar->setType(ProgressTimer::Type::BAR);
            // A midpoint at y 0 with change along y only makes the bar fill from the bottom up.
            bar->setMidpoint(Vec2(0, 0));
            bar->setBarChangeRate(Vec2(0, 1));
            bar->setPosition(es.width / 2 - 6, es.height / 2 + 2);
            bar->setPercentage(static_cast<float>(m_Shown.percentage));
            empty->addChild(bar, 1, kBarTag);
            const Size fs = bar->getContentSize();
            if (Sprite* pointer = Sprite::createWithFileOrFrame("Level_Activity_Pointer.png")) {
                // Follows the top of the fill: on a bar 200 high at 50 percent the pointer stands
                // at 100.
                pointer->setPosition(fs.width / 2 - 8,
                                     fs.height * static_cast<float>(m_Shown.percentage) / 100);
                bar->addChild(pointer, 2, kPointerTag);
            }
        }
    }

    const bool fromMap = BuiltWindowType() == WindowTypeMap;
    // Off the map Play is left at scale 0 and so stays hidden.
    Menu* menu = AddButtons(Vec2(400, bs.height - 50), Vec2(bs.width / 2, 55), 2, fromMap ? 0.75f : 0.0f);
    if (menu) {
        static const Vec2 kBoxAt[3] = {Vec2(355, 265), Vec2(355, 325), Vec2(355, 395)};
        // With stage 1, box 1 is disabled and shows the complete picture, while boxes 2 and 3 stay
        // open to taps. At stage 3 or above all three are finished.
        for (int k = 1; k <= 3; ++k) {
            const std::string picture = formatName64("Level_Activity_Box_%d.png", k);
            MenuItemImage* box = MenuItemImage::create(picture, picture, "Level_Activity_Complete.png",
                                                       [this](Ref* sender) { RewardGiftCall(sender); });
            if (!box) continue;
            box->setPosition(kBoxAt[k - 1]);
            // A finished box shows its mark and takes no taps.
            box->setEnabled(m_Shown.stage < k);
            menu->addChild(box, 1, kBoxTagBase + k);
        }
    }
    return true;
}

Node* ContinueLevelLayer::Box(int k) const {
    Sprite* board = Board();
    Node* menu = board ? board->getChildByTag(kMenuTag) : nullptr;
    return menu ? menu->getChildByTag(kBoxTagBase + k) : nullptr;
}

void ContinueLevelLayer::RewardGiftCall(Ref* sender) {
    auto* box = dynamic_cast<Node*>(sender);
    Sprite* board = Board();
    if (!box || !board || IsClosing()) return;
    // The tag gives the box number back: 12 - 10 = 2. Anything outside 1 to 3 is ignored.
    const int k = box->getTag() - kBoxTagBase;
    if (k < 1 || k > 3) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    // The old tip is removed with its running actions, so a pending end of its closing motion goes
    // too. The flag is reset because the new tip must be able to close in its turn.
    if (Node* open = m_pTip.get()) open->removeFromParentAndCleanup(true);
    m_pTip = nullptr;
    m_bTipClosing = false;
    Sprite* tip = Sprite::createWithFileOrFrame(formatName64("Level_Activity_Reward_%d.png", k));
    if (!tip) return;
    tip->setAnchorPoint(Vec2(0.5f + 0.05f * static_cast<float>(k), 0.5f));
    // The box's position can be used on the board as it is, because AddButtons puts the menu at
    // the board's origin. Half the tip's height plus 8 sets its lower edge just above the box's
    // centre.
    tip->setPosition(box->getPositionX(), box->getPositionY() + tip->getContentSize().height / 2 + 8);
    board->addChild(tip, 2, kTipTag);
    m_pTip = tip;
    tip->setScale(0);
    tip->runAction(Sequence::create(ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.1f, 1.0f)));
}

void ContinueLevelLayer::OnBoardTouch() {
    Node* tip = m_pTip.get();
    if (!tip || m_bTipClosing) return;
    m_bTipClosing = true;
    // Ends an opening motion that may still be running, which would otherwise work on the same
    // scale as the closing one.
    tip->stopAllActions();
    tip->runAction(Sequence::create(ScaleTo::create(0.15f, 1.2f), ScaleTo::create(0.1f, 0.4f),
                                    CallFunc::create([this, tip] { TipShowRemoveItself(tip); })));
}

void ContinueLevelLayer::TipShowRemoveItself(Node* tip) {
    // Only the tip still being tracked is removed; a call for one already replaced does nothing.
    if (!tip || tip != m_pTip.get()) return;
    m_pTip = nullptr;
    m_bTipClosing = false;
    tip->removeFromParentAndCleanup(true);
}
