/*
 * Runs the level's opening as a timed chain: init lays out the panel, one timer starts its
 * animation, and a later one sends icons and counts to the board's target positions. The first
 * landing tells the board to show its targets and starts the panel's exit, and the end of the exit
 * tells the board to start play. m_iFlightState moves from -1 (waiting) to 0 (flying) to 1
 * (landed) and never back, which lets the flight and the exit each start only once. Without a
 * board the calls to it are skipped and the animation still runs.
 */
#include "game/level_dialogs/target_show_layer.h"

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/level_dialogs/target_icon.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {

// Takes 0.84 seconds in all and settles at scale 0.9, so it is over well before the flight starts
// at 1.4 seconds.
FiniteTimeAction* Pop() {
    return Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.22f, 1.0f),
                            ScaleTo::create(0.12f, 0.9f));
}

// The start point is fixed when the action is built, so build it only once the node stands where
// it will take off.
ActionInterval* SplineTo(const Vec2& from, const Vec2& to) {
    PointArray* points = PointArray::create(2);
    points->addControlPoint(from);
    points->addControlPoint(to);
    return EaseOut::create(CardinalSplineTo::create(0.6f, points, 0.3f), 1.0f);
}

}  // namespace

TargetShowLayer* TargetShowLayer::create(OpenerLink<BoardDialogCalls> board) {
    return CreateFor(new (std::nothrow) TargetShowLayer(), std::move(board));
}

bool TargetShowLayer::init() {
    ModalStyle style;
    style.swallowTouches = false;  // the panel has no buttons and takes no touches
    style.entrance = ModalStyle::Entrance::SlideFromLeft;
    style.exit = ModalStyle::Exit::Rise;
    if (!InitModal(style)) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    m_iFlightState = -1;

    GlobalData* data = GlobalData::instance();
    // Below 1 the plain board is used; from 1 on the picture number is one higher, so hard level 1
    // loads "Game_TargetPanel_2.png".
    const int hard = data->getHardLevel();
    const std::string board =
        hard < 1 ? std::string("Game_TargetPanel.png") : formatName64("Game_TargetPanel_%d.png", hard + 1);
    m_pPanelBoard = Sprite::createWithSpriteFrameName(board);
    if (!m_pPanelBoard) return false;
    m_pPanelBoard->setPosition(visible.width / 2, visible.height / 2 + 40);
    addChild(m_pPanelBoard, -2);
    m_pPanelBoard->setScale(1.1f, 1.1f);

    m_pOpenningArmature = Armature::create("Openning_Target");
    if (m_pOpenningArmature) {
        const Size& size = m_pPanelBoard->getContentSize();
        m_pOpenningArmature->setPosition(size.width / 2 - 130, size.height / 2 + 59);
        m_pOpenningArmature->setScale(1.15f);
        m_pPanelBoard->addChild(m_pOpenningArmature, 1);
    }

    m_pIconLayer = Layer::create();
    if (!m_pIconLayer) return false;
    addChild(m_pIconLayer, 0);

    const LevelData level = data->GetCurrentLevelData();
    m_iTargetCount = level.m_iTargetCount;
    // Moves the row's start 35 left per target, half the 70 between icons, so the row keeps its
    // centre 35 right of the screen's middle. Three targets stand at -35, +35 and +105 from the
    // middle, a single one at +35.
    const float x0 = visible.width / 2 + 20 - 35.0f * static_cast<float>(m_iTargetCount);
    const float rowY = m_pPanelBoard->getPositionY();
    for (int slot = 0; slot < m_iTargetCount && slot < kSlots; ++slot) {
        Sprite* icon = CreateTargetIcon(level.m_iTargetType[slot], false, false);
        // A slot without an icon stays empty: it gets no count either, and the flight passes over
        // it. The other slots keep their places.
        if (!icon) continue;
        icon->setScale(0.7f);
        icon->setPosition(x0 + 50 + 70.0f * static_cast<float>(slot), rowY);
        m_pIconLayer->addChild(icon, -2, slot);
        icon->runAction(Pop());
        m_pIcon[slot] = icon;

        Label* label =
            Label::createWithBMFont("Game_Font_TargetNum.fnt", formatName64("%d", level.m_iTargetNum[slot]));
        if (label) {
            label->setScale(0.9f);
            label->setPosition(icon->getPositionX() + 10, icon->getPositionY() - 15);
            m_pIconLayer->addChild(label, 0);
            label->runAction(Pop());
            m_pCountLabel[slot] = label;
        }
        // Positions are stored as x, y pairs, so slot 1 reads entries 2 and 3. They are used
        // unchanged as positions inside the icon layer.
        m_Destination[slot] = Vec2(static_cast<float>(level.m_iTargetPos[2 * slot]),
                                   static_cast<float>(level.m_iTargetPos[2 * slot + 1]));
    }

    MusicPlayManager::instance()->PlaySoundEffect("Music/BoardSlide.mp3");
    scheduleOnce(SCHEDULE_SELECTOR(TargetShowLayer::ActorStartShow), 0.35f);
    scheduleOnce(SCHEDULE_SELECTOR(TargetShowLayer::TargetFlyStart), 1.4f);
    return true;
}

void TargetShowLayer::ActorStartShow(float) {
    if (m_pOpenningArmature) m_pOpenningArmature->getAnimation()->playWithIndex(0);
}

void TargetShowLayer::TargetFlyStart(float) {
    SpecialToolCallBack(nullptr);
    // Puts the building of the pieces at about 1.7 seconds, while the 0.6 second flight is still
    // under way and before a landing starts the exit.
    scheduleOnce(SCHEDULE_SELECTOR(TargetShowLayer::ShowPlayFruit), 0.3f);
}

void TargetShowLayer::SpecialToolCallBack(Ref*) {
    // A second call during or after the flight would send the nodes off again, so it is ignored.
    if (m_iFlightState >= 0) return;
    m_iFlightState = 0;
    bool anyFlight = false;
    for (int slot = 0; slot < m_iTargetCount && slot < kSlots; ++slot) {
        if (Sprite* icon = m_pIcon[slot]) {
            icon->runAction(Sequence::create(SplineTo(icon->getPosition(), m_Destination[slot]),
                                             CallFuncN::create([this](Node* n) { FlyToTarget(n); })));
            anyFlight = true;
        }
        if (Label* label = m_pCountLabel[slot]) {
            // Icon and count fly as two separate nodes, each with its own landing. The count ends
            // 10 right of and 20 below the destination.
            label->runAction(
                Sequence::create(SplineTo(label->getPosition(), m_Destination[slot] + Vec2(10, -20)),
                                 CallFuncN::create([this](Node* n) { FlyToTarget(n); })));
            anyFlight = true;
        }
    }
    // Without a flight no landing would ever call FlyToTarget, so the panel would stay and the
    // board would never start play. The delay equals the length of a flight.
    if (!anyFlight) scheduleOnce(SCHEDULE_SELECTOR(TargetShowLayer::NothingToLand), 0.6f);
}

void TargetShowLayer::NothingToLand(float) {
    FlyToTarget(nullptr);
}

void TargetShowLayer::ShowPlayFruit(float) {
    if (BoardDialogCalls* board = Opener()) {
        board->InitFruitPostion();
    } else {
        log("TargetShowLayer: no board under the panel, the pieces are not built");
    }
}

// Called once per landing node. With two full targets four nodes arrive: the first starts the
// exit, and all four are cleared away below.
void TargetShowLayer::FlyToTarget(Node* node) {
    if (m_iFlightState == 0) {
        m_iFlightState = 1;
        MusicPlayManager::instance()->PlaySoundEffect("Music/TargetShow.mp3");
        if (BoardDialogCalls* board = Opener()) board->TargetShowOut();
        PlayExit([this] { RemoveItself(this); });
    }
    // NothingToLand passes null, as it only needs the exit started.
    if (!node) return;
    // A landed node is gone; the panel keeps no pointer to it.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (m_pIcon[slot] == node) m_pIcon[slot] = nullptr;
        if (m_pCountLabel[slot] == node) m_pCountLabel[slot] = nullptr;
    }
    node->removeFromParentAndCleanup(true);
}

void TargetShowLayer::RemoveItself(Node* node) {
    // The board is told first, because removing the panel may destroy it, and Opener() needs it
    // alive.
    if (BoardDialogCalls* board = Opener()) board->StartPlayGame();
    if (node) node->removeFromParentAndCleanup(true);
}
