// The board's frame: background, top panel, target icons, the heads-up menu and its boosters,
// pause and quit, and the small call-backs that end action sequences.
#include <algorithm>

#include "engine/action/actions.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/level_dialogs/pause_play_layer.h"
#include "game/level_dialogs/quit_level_layer.h"
#include "game/level_dialogs/show_level_time.h"
#include "game/level_dialogs/target_icon.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/screen_layout.h"

using namespace engine;

namespace {

// One row of the booster table. The disabled picture shows while the booster is locked, because
// InitHudMenu disables the button then.
struct BoosterButton {
    const char* normal;
    const char* selected;
    const char* disabled;
    int x;               // plus the horizontal fit offset
    int unlockAbove;     // unlocked when the newest level is above this
    int tutorialNewest;  // the booster's tutorial: this newest level playing index newest - 1
};

// The row order is the booster numbering: booster b reads row b - 1, and the same b serves as the
// menu tag and as the index into m_iBoosterCount and m_pBoosterItem. Reordering the rows would
// change which count and unlock level belong to which button.
constexpr BoosterButton kBoosterButtons[3] = {
    {"Booster_lollipop_1.png", "Booster_lollipop_1.png", "Booster_lollipop_0.png", 140, 5,
     kBoosterTutorialLevel[0] + 1},
    {"Booster_Rainbow_1.png", "Booster_Rainbow_1.png", "Booster_Rainbow_0.png", 240, 18,
     kBoosterTutorialLevel[1] + 1},
    {"Booster_Reorder_1.png", "Booster_Reorder_1.png", "Booster_Reorder_0.png", 340, 26,
     kBoosterTutorialLevel[2] + 1},
};

}  // namespace

// The pause button.
struct PlayingGameScene::FramePart {
    engine::NodeHandle<engine::MenuItemImage> m_pPauseItem;
};

// Defined here because FramePart is complete only in this file, and delete needs the complete type
// to run its destructor.
void PlayingGameScene::PartDeleter::operator()(FramePart* part) const {
    delete part;
}

// Goes through MadeOnFirstUse, so callers use the reference without a null check.
PlayingGameScene::FramePart& PlayingGameScene::Frame() {
    return MadeOnFirstUse(m_pFramePart);
}

// Kinds 7 to 9 take the frame named by their own number, so kind 8 loads Fruit8.png, and the
// others go through CreateTargetIcon. The result can be null, so the caller has to check it.
Sprite* PlayingGameScene::CreateBoardTargetIcon(int kind) {
    // The board names its fruit icons by the kind itself, also for 7..9.
    if (kind >= 7 && kind <= 9) return Sprite::createWithSpriteFrameName(formatName64("Fruit%d.png", kind));
    return CreateTargetIcon(kind, false, false);
}

// Spaces the icons around a point 100 to the right of the panel's left edge. With two targets they
// stand 65 and 135 from that edge, with three 46, 100 and 154. A row of four centres at 92, since
// only the step between icons shrinks from 70 to 54 once there are more than two. Slots count from
// 0.
Vec2 PlayingGameScene::TargetIconPosition(float panelX, float panelWidth, float panelY, int count, int slot) {
    const float x0 = panelX - panelWidth / 2 + 78 - 35.0f * static_cast<float>(count);
    const float x =
        count <= 2 ? x0 + 57 + 70.0f * static_cast<float>(slot) : x0 + 73 + 54.0f * static_cast<float>(slot);
    return Vec2(x, panelY + 10);
}

// Takes the 1-based booster number and answers false outside 1 to 3, so the table is never read
// out of bounds. Challenge mode opens all three. In normal mode the comparison is strict: booster
// 1, with 5 in the table, opens when the newest level reaches 6.
bool PlayingGameScene::IsBoosterUnlocked(int booster) const {
    if (booster < 1 || booster > 3) return false;
    return m_iGameMode == ModeChallenge || m_iNewestLevel > kBoosterButtons[booster - 1].unlockAbove;
}

void PlayingGameScene::InitBackground() {
    // The picture alternates every hundred levels by zero-based index: 0 to 99 use number 1, 100
    // to 199 number 2, 200 to 299 number 1 again. The overlay below shares the number so that the
    // two match.
    const int number = (m_iCurrentLevel / 100) % 2 == 0 ? 1 : 2;
    Sprite* background = m_iGameMode == ModeChallenge
                             ? Sprite::create("ChallengeLevel/Challenge_PlayBg.jpg")
                             : Sprite::create(formatName64("play_bg_%d.jpg", number));
    if (!background) return;
    background->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height / 2);
    addChild(background, -5, board_tag::kBackground);
    if (m_iGameMode != ModeChallenge) {
        const std::string overlay = formatName64("play_bg_add%d.png", number);
        // The overlay is optional: ask before making it, so that its absence logs nothing.
        if (AssetCatalogue::instance().pictureSize(overlay)) {
            if (Sprite* add = Sprite::create(overlay)) {
                const Size& size = background->getContentSize();
                add->setAnchorPoint(Vec2(0.5f, 0.1f));
                // The overlay is a child of the background, so this is in the background's own
                // coordinates: horizontally centred, at the bottom edge of the visible area as it
                // lies before scaling. The anchor at 0.1 leaves a tenth of the overlay's height
                // below that edge.
                add->setPosition(size.width / 2, size.height / 2 - m_VisibleSize.height / 2);
                background->addChild(add, 1);
            }
        }
    }
    // Scaled last, on the parent, so the overlay grows with the background and stays aligned to
    // it.
    ScaleToCover(background, m_VisibleSize);
}

// Builds the top panel with its labels, energy ring and score bar, then the target icons.
// LoadLevel must have filled m_vTargetList, m_vScores, m_iMovesLeft and the target count before
// this runs, and it hands m_LevelData on only afterwards, because the target slots are written
// here.
void PlayingGameScene::Init_LevelTarget_Positon() {
    // Hard level 0 uses the plain board. Others add one to the number, so hard level 1 loads
    // QV_Game_Board_2.png; the booster background follows the same numbering.
    const std::string panelName = m_iHardLevel == 0 ? std::string("QV_Game_Board.png")
                                                    : formatName64("QV_Game_Board_%d.png", m_iHardLevel + 1);
    m_pTopPanel = Sprite::createWithSpriteFrameName(panelName);
    float panelX = m_VisibleSize.width / 2;
    float panelY = m_VisibleSize.height - static_cast<float>(m_iFitY / 5);
    // Stays 0 when the panel picture is missing, and the target icons are then laid out from the
    // middle of the screen instead of from the panel's left edge.
    float panelWidth = 0;
    if (m_pTopPanel) {
        const Size panel = m_pTopPanel->getContentSize();
        panelWidth = panel.width;
        // From here on panelY is the panel's centre, half its height below the top line, and the
        // target icons are placed relative to it.
        panelY -= panel.height / 2;
        m_pTopPanel->setPosition(panelX, panelY);
        addChild(m_pTopPanel, -1);

        m_pGirl = Armature::create("tx_girl");
        if (m_pGirl) {
            m_pGirl->setPosition(panel.width / 2 + 10, panel.height / 2);
            m_pTopPanel->addChild(m_pGirl, 0);
            // The callback is set before the first movement starts, so that HelloOverCallback gets
            // to choose the follow-up when it ends. It captures this, so the armature must not
            // outlive the board.
            m_pGirl->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType t, const std::string& n) {
                    HelloOverCallback(a, t, n);
                });
            m_pGirl->getAnimation()->playWithIndex(0);
        }
        // Level indexes start at 0 while players count from 1, hence the + 1, here and in the log
        // texts.
        m_pLevelLabel =
            Label::createWithBMFont("Game_Font_LevelNo.fnt", formatName64("%d", m_iCurrentLevel + 1));
        if (m_pLevelLabel) {
            m_pLevelLabel->setPosition(20, 125);
            m_pLevelLabel->setRotation(-30);
            m_pTopPanel->addChild(m_pLevelLabel, 0);
        }
        m_pMovesLabel = Label::createWithBMFont("Game_Font_Moves.fnt", formatName64("%d", m_iMovesLeft));
        if (m_pMovesLabel) {
            m_pMovesLabel->setPosition(120, 30);
            m_pTopPanel->addChild(m_pMovesLabel, 1);
        }

        // The back circle, the progress ring and the armature share this one point and the same z
        // order, so they are added from back to front.
        const Vec2 energyAt(panel.width * 4 / 5 + 10, 75);
        if (Sprite* circleBack = Sprite::createWithFileOrFrame("EnergyCircle0.png")) {
            circleBack->setPosition(energyAt);
            m_pTopPanel->addChild(circleBack, 1);
        }
        if (Sprite* circle = Sprite::createWithFileOrFrame("EnergyCircle.png")) {
            m_pEnergyCircle = ProgressTimer::create(circle);
            if (m_pEnergyCircle) {
                m_pEnergyCircle->setType(ProgressTimer::Type::RADIAL);
                m_pEnergyCircle->setMidpoint(Vec2(0.5f, 0.5f));
                m_pEnergyCircle->setReverseDirection(false);
                // The ring starts empty except on the third normal level, index 2, where it starts
                // at 90 percent and needs only a little more to fill.
                m_pEnergyCircle->setPercentage(m_iGameMode == ModeNormal && m_iCurrentLevel == 2 ? 90 : 0);
                m_pEnergyCircle->setPosition(energyAt);
                m_pTopPanel->addChild(m_pEnergyCircle, 1);
            }
        }
        m_pEnergyArmature = Armature::create("BeeEnergy");
        if (m_pEnergyArmature) {
            m_pEnergyArmature->setPosition(energyAt);
            m_pTopPanel->addChild(m_pEnergyArmature, 1);
            m_pEnergyArmature->getAnimation()->setMovementEventCallFunc(
                [this](Armature* a, MovementEventType t, const std::string& n) {
                    EnergyBallNormal(a, t, n);
                });
            m_pEnergyArmature->getAnimation()->playWithIndex(5);
        }
        ProgressLongWay(m_pTopPanel, Vec2(395, 20));
    } else {
        log("board: level %d has no top panel (\"%s\"); it plays without one", m_iCurrentLevel + 1,
            panelName.c_str());
    }
    m_iScore = 0;
    // Challenge mode starts with all three stars, normal mode with none.
    m_iStarNum = m_iGameMode == ModeChallenge ? 3 : 0;

    // The target icons wait at scale 0 for the target panel's flight.
    const int count = std::min(m_LevelData.m_iTargetCount, 4);
    // The target list holds pairs of kind and needed amount, so slot k reads entries 2k and 2k +
    // 1. The size check stops the loop if the list is shorter than the count promises.
    for (int k = 0; k < count; ++k) {
        const std::size_t at = static_cast<std::size_t>(2 * k);
        if (at + 1 >= m_vTargetList.size()) break;
        const int kind = m_vTargetList[at];
        const int need = m_vTargetList[at + 1];
        Sprite* icon = CreateBoardTargetIcon(kind);
        if (!icon) continue;
        const Vec2 position = TargetIconPosition(panelX, panelWidth, panelY, count, k);
        icon->setScale(0);
        icon->setPosition(position);
        addChild(icon, -1, board_tag::kTargetIcon + k);
        m_LevelData.m_iTargetType[k] = kind;
        m_LevelData.m_iTargetNum[k] = need;
        // LevelData stores the position as whole numbers, x and y side by side, while
        // m_TargetIconPos keeps the unrounded one. The casts cut off the fraction.
        m_LevelData.m_iTargetPos[2 * k] = static_cast<int>(position.x);
        m_LevelData.m_iTargetPos[2 * k + 1] = static_cast<int>(position.y);
        m_TargetIconPos[k] = position;
        m_iTargetLeft[k] = need;
    }
}

// Builds the score bar on the given panel and places the three stars along it. Positions are in
// the panel's coordinates, and the bar is taken to reach 55 to either side of the given point.
void PlayingGameScene::ProgressLongWay(Node* panel, Vec2 position) {
    if (!panel) return;
    if (Sprite* back = Sprite::createWithSpriteFrameName("QV_Progress_BackColor.png")) {
        back->setPosition(position);
        panel->addChild(back, 0);
    }
    if (Sprite* fill = Sprite::createWithSpriteFrameName("QV_Progress_ProgressColor.png")) {
        m_pScoreBar = ProgressTimer::create(fill);
        if (m_pScoreBar) {
            m_pScoreBar->setType(ProgressTimer::Type::BAR);
            // Midpoint x 0 with a change rate of 1 in x and 0 in y makes the bar grow from its
            // left end, horizontally only.
            m_pScoreBar->setMidpoint(Vec2(0, 1));
            m_pScoreBar->setBarChangeRate(Vec2(1, 0));
            m_pScoreBar->setPosition(position);
            m_pScoreBar->setPercentage(0);
            panel->addChild(m_pScoreBar, 0);
        }
    }
    const int third = m_vScores.size() >= 3 ? m_vScores[2] : 0;
    // Panel units per point, so that the third score spans the full 110. For scores 1000, 2000 and
    // 4000 the scale is 0.0275, which puts the first star 27.5 from the left end and the second at
    // 55, the middle. Without a positive third score the scale is 0, which avoids dividing by
    // zero.
    m_fScoreBarScale = third > 0 ? 110.0f / static_cast<float>(third) : 0;
    for (int star = 0; star < 3; ++star) {
        // The third star sits at the right end whatever the scores are; only the first two are
        // placed by score.
        float x = position.x + 55;
        if (star < 2) {
            const int score = static_cast<std::size_t>(star) < m_vScores.size() ? m_vScores[star] : 0;
            x = position.x - 55 + m_fScoreBarScale * static_cast<float>(score);
        }
        m_StarPos[star] = Vec2(x, position.y);
        if (Sprite* empty = Sprite::createWithFileOrFrame("QV_Progress_EmptyStar.png")) {
            empty->setPosition(m_StarPos[star]);
            panel->addChild(empty, 1);
        }
    }
}

// Creates the pause button, the booster row and its number display, then joins the buttons in one
// menu. The number display has to exist before the booster loop, because SetBoosterBadge hides a
// number through it when a booster is unlimited.
void PlayingGameScene::InitHudMenu() {
    Frame().m_pPauseItem = MenuItemImage::create("QV_Game_StopBtn_1.png", "QV_Game_StopBtn_2.png",
                                                 [this](Ref* sender) { PlayPause(sender); });
    if (Frame().m_pPauseItem) {
        Frame().m_pPauseItem->setPosition(static_cast<float>(m_iFitX + 40),
                                          static_cast<float>(m_iFitY / 2 + 95));
        Frame().m_pPauseItem->setScale(0.8f);
        Frame().m_pPauseItem->setTag(board_tag::kPauseItem);
    }

    const std::string backName = m_iHardLevel == 0
                                     ? std::string("Booster_Background.png")
                                     : formatName64("Booster_Background_%d.png", m_iHardLevel + 1);
    if (Sprite* back = Sprite::createWithFileOrFrame(backName)) {
        back->setPosition(m_VisibleSize.width / 2, static_cast<float>(m_iBoosterRowY - 2));
        back->setScale(0.9f);
        addChild(back, -1);
    }

    m_pLevelHud = ShowLevelTime::create();
    if (m_pLevelHud) {
        m_pLevelHud->setPosition(0, 0);
        addChild(m_pLevelHud, 1);
        m_pLevelHud->UpdateToolNumPositionY(m_iBoosterRowY);
    }

    for (int b = 1; b <= 3; ++b) {
        const BoosterButton& button = kBoosterButtons[b - 1];
        MenuItemImage* item = MenuItemImage::create(button.normal, button.selected, button.disabled,
                                                    [this](Ref* sender) { ToolSpecialCall(sender); });
        m_pBoosterItem[b - 1] = item;
        if (!item) continue;
        item->setTag(b);
        item->setPosition(static_cast<float>(m_iFitX + button.x), static_cast<float>(m_iBoosterRowY));
        // True only on the first play of the booster's tutorial level, when the newest level is
        // the one just after the current index. The count of -1 means unlimited, and
        // m_iBoosterTutorial remembers the booster so that ToolFreshNumCall does not overwrite it
        // with the stored count.
        if (IsBoosterUnlocked(b) && m_iGameMode == ModeNormal && m_iNewestLevel == button.tutorialNewest &&
            m_iCurrentLevel == button.tutorialNewest - 1) {
            m_iBoosterCount[b - 1] = -1;
            m_iBoosterTutorial = b;
        }
        SetBoosterBadge(b);
        if (!IsBoosterUnlocked(b)) item->setEnabled(false);
    }

    m_pHudMenu = Menu::create(Frame().m_pPauseItem, m_pBoosterItem[0], m_pBoosterItem[1], m_pBoosterItem[2]);
    if (m_pHudMenu) {
        m_pHudMenu->setPosition(0, 0);
        addChild(m_pHudMenu, 0, board_tag::kHudMenu);
        // The menu starts disabled, so no button reacts until ContinuePlayGame enables it.
        m_pHudMenu->setEnabled(false);
    }
}

// Replaces the badge on a booster button according to its count and lock state. It can be called
// repeatedly, since the old badge is removed by tag first. A missing button or a number outside 1
// to 3 is ignored.
void PlayingGameScene::SetBoosterBadge(int b) {
    if (b < 1 || b > 3) return;
    MenuItemImage* item = m_pBoosterItem[b - 1];
    if (!item) return;
    item->removeChildByTag(board_tag::kBoosterBadge);
    const int count = m_iBoosterCount[b - 1];
    const Size size = item->getContentSize();
    std::string badge;
    Vec2 at(size.width / 2, size.height / 2 + 3);
    if (!IsBoosterUnlocked(b)) {
        // A locked booster shows the number board only if the player already owns some; with a
        // count of 0 the name stays empty and no badge is added.
        if (count >= 1) badge = "Booster_Num_Board.png";
        if (b >= 2) at = Vec2(size.width / 2, size.height / 2);
    } else if (count == -1) {
        badge = "Booster_Num_Infinite.png";
        if (m_pLevelHud) m_pLevelHud->SetToolNumUnvisible(b);
    } else if (count == 0) {
        badge = formatName64("Booster_Num_%d.png", 0);
    } else {
        badge = "Booster_Num_Board.png";
    }
    if (badge.empty()) return;
    if (Sprite* sprite = Sprite::createWithFileOrFrame(badge)) {
        sprite->setPosition(at);
        item->addChild(sprite, 1, board_tag::kBoosterBadge);
    }
}

void PlayingGameScene::ToolFreshNumCall() {
    GlobalData* data = GlobalData::instance();
    for (int b = 1; b <= 3; ++b) {
        // The booster of a tutorial level stays unlimited for the whole level.
        m_iBoosterCount[b - 1] = m_iBoosterTutorial == b ? -1 : data->getToolNum(b);
        SetBoosterBadge(b);
        if (m_pLevelHud && m_iBoosterCount[b - 1] != -1) m_pLevelHud->UpdateToolUsedNum(b, 0);
    }
}

// The position is in the top panel's coordinates, not the board's, so a caller that works in
// another node's space has to convert it. Without a ring it is a default Vec2.
Vec2 PlayingGameScene::EnergyCircleOnPanel() {
    return m_pEnergyCircle ? m_pEnergyCircle->getPosition() : Vec2();
}

// Ignored while m_iBlastTime or m_iLevelOver is 1. Otherwise it stores the remaining targets and
// current points in GlobalData before creating the dialog, so they are up to date when it opens.
void PlayingGameScene::PlayPause(Ref*) {
    if (m_iBlastTime == 1 || m_iLevelOver == 1) return;
    // One dialog at a time: a second pause over an open one would hide it under the same tag.
    if (getChildByTag(DialogTag)) return;
    MusicPlayManager::instance()->PlaySoundEffect("Music/buttonSub.mp3");
    GlobalData* data = GlobalData::instance();
    for (int k = 0; k < m_LevelData.m_iTargetCount && k < 3; ++k) data->setTargetNumArr(k, m_iTargetLeft[k]);
    data->SetRewardNum(LevelPoints());
    if (PausePlayLayer* pause = PausePlayLayer::create(this)) pause->OpenOn(this, 5, DialogTag);
}

// Uses the same tag as the pause dialog, so PlayPause also declines while this one is open.
void PlayingGameScene::PlayPauseShowQuit() {
    if (QuitLevelLayer* quit = QuitLevelLayer::create(this)) quit->OpenOn(this, 5, DialogTag);
}

// Turns touches and the menu back on. The shake setting is read again so that a change made while
// play was stopped takes effect.
void PlayingGameScene::ContinuePlayGame() {
    setTouchEnabled(true);
    if (m_pHudMenu) m_pHudMenu->setEnabled(true);
    m_iShakeOn = GlobalData::instance()->GetGameShake();
}

void PlayingGameScene::RemoveItself(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

// Acts only on COMPLETE; a start or loop event leaves the armature in place so that it can play to
// its end.
void PlayingGameScene::ArmatureRemoveItself(Armature* armature, MovementEventType type, const std::string&) {
    if (armature && type == COMPLETE) armature->removeFromParentAndCleanup(true);
}

void PlayingGameScene::SetPositionToZero(Node* node) {
    if (node) node->setPosition(0, 0);
}

// Chains the panel figure's movements: the name of the one that just ended picks the index of the
// next. For example, dangerous_1 leads to index 5, dangerous_2 to index 6, and dangerous_3 back to
// index 0. A name not listed here gives -1 and starts nothing.
void PlayingGameScene::HelloOverCallback(Armature* armature, MovementEventType type,
                                         const std::string& name) {
    if (!armature || type != COMPLETE) return;
    int next = -1;
    if (name == "good" || name == "good_2" || name == "wait_2" || name == "dangerous_3") {
        next = 0;
    } else if (name == "dangerous_1") {
        next = 5;
    } else if (name == "dangerous_2") {
        next = 6;
    } else if (name == "fail_1") {
        next = 8;
    } else if (name == "win_1") {
        next = 10;
    }
    if (next >= 0) armature->getAnimation()->playWithIndex(next);
}

// Restarts index 5 whenever any movement completes, so the energy ball repeats it and also falls
// back to it after a different movement has played once.
void PlayingGameScene::EnergyBallNormal(Armature* armature, MovementEventType type, const std::string&) {
    if (armature && type == COMPLETE) armature->getAnimation()->playWithIndex(5);
}
