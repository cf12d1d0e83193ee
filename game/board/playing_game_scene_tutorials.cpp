// The tutorial steps of the first levels: a dark overlay with holes over what the player should
// use, a finger that traces the chain to draw or a pulsing instruction, and the course armature
// of the level and step. The chain check lets a finger step's chain start only on its first cell;
// a release or a booster press takes the step down, and the turn end asks for the next one.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/clipping_node.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/sprite.h"
#include "game/board/board_helpers.h"
#include "game/board/board_tags.h"
#include "game/board/playing_game_scene.h"
#include "game/board/tutorial_tips.h"

using namespace engine;

// ---- the rules without a scene ---------------------------------------------------------------

namespace tutorial_tips {

// Gives back a reference, so the fallback is a static empty list that outlives the call. A type
// outside 1 to 3 therefore reads as a step without cells, which IsFingerStep is then asked about
// like the others.
const std::vector<int>& StepCells(int type, const std::vector<int>& tips, const std::vector<int>& tips2,
                                  const std::vector<int>& tips3) {
    static const std::vector<int> kNone;
    switch (type) {
        case 1:
            return tips;
        case 2:
            return tips2;
        case 3:
            return tips3;
        default:
            return kNone;
    }
}

// The length test runs first, so front() is read only once the list has more cells than a text
// step may have. A true result also means FingerPath returns at least one cell.
bool IsFingerStep(const std::vector<int>& cells) {
    return static_cast<int>(cells.size()) > kTextStepMaxCells && IsBoardCell(cells.front());
}

// The first entry off the board ends the path, and board cells after it are dropped too: {30, 31,
// -1, 32} gives {30, 31}.
std::vector<int> FingerPath(const std::vector<int>& cells) {
    std::vector<int> path;
    for (int c : cells) {
        if (!IsBoardCell(c)) break;
        path.push_back(c);
    }
    return path;
}

// Counts the entire list, including entries that FingerPath leaves out.
float FingerTraceSeconds(const std::vector<int>& cells) {
    return kFingerSecondsPerCell * static_cast<float>(cells.size());
}

bool StartsTheAskedChain(const std::vector<int>& cells, int cell) {
    return !cells.empty() && cells.front() == cell;
}

// Turns the countdown into a step type. With three steps in total, two left gives type 2 and one
// left gives type 3, so the last step takes the highest type.
int NextStepType(int stepsLeft, int stepsTotal) {
    return stepsLeft == 1 ? stepsTotal : stepsLeft;
}

}  // namespace tutorial_tips

// ---- the steps on the board ------------------------------------------------------------------

namespace {

// The level whose only step points at the top of the board with an arrow.
constexpr int kArrowTutorialLevel = 72;
// Alpha out of 255, so the board stays faintly visible through the overlay.
constexpr GLubyte kOverlayDarkness = 150;
constexpr GLubyte kArmatureFadeFrom = 50;

// An armature of the course, fading in from faint over the overlay.
Armature* AddCourseArmature(Node* overlay, const Vec2& at, const char* movement, int z) {
    Armature* course = Armature::create("Newbies_Course");
    // The caller gets null when the armature cannot be created, and must check before using the
    // result.
    if (!course) return nullptr;
    course->setPosition(at);
    course->setOpacity(kArmatureFadeFrom);
    overlay->addChild(course, z);
    course->runAction(FadeTo::create(0.3f, 255));
    course->getAnimation()->play(movement);
    return course;
}

// The sprite goes into the stencil, not onto the screen: with the overlay inverted, its opaque
// pixels are where the darkness is left out. Null when the picture cannot be loaded.
Sprite* AddHole(Node* stencil, const char* picture, const Vec2& at) {
    Sprite* hole = Sprite::createWithFileOrFrame(picture);
    if (!hole) return nullptr;
    hole->setPosition(at);
    stencil->addChild(hole);
    return hole;
}

}  // namespace

const std::vector<int>& PlayingGameScene::TipCells(int type) const {
    return tutorial_tips::StepCells(type, m_vTips, m_vTips2, m_vTips3);
}

PlayingGameScene::TutorialStepView PlayingGameScene::ShownTutorialStep() const {
    TutorialStepView view;
    view.stepsLeft = m_iTipStepsLeft;
    view.stepsTotal = m_iTipStepsTotal;
    // Either node counts as a shown step, because the finger hangs on the scene and can be up
    // without the overlay.
    view.shown = m_pTipOverlay || m_pTipFinger;
    if (!view.shown) return view;
    if (m_pTipFinger) {
        view.type = m_iTipStep;
        view.path = tutorial_tips::FingerPath(TipCells(m_iTipStep));
        // The chain is bound to its first cell only while the state is -1, which TeachTipShow sets
        // once the finger exists.
        if (m_iTipState == -1 && !view.path.empty()) view.mustStart = view.path.front();
    }
    const int* booster =
        std::find(std::begin(kBoosterTutorialLevel), std::end(kBoosterTutorialLevel), m_iCurrentLevel);
    // The position in the level table is the offset from ToolHammer, so the third entry gives
    // ToolHammer + 2. The table and the tool codes must keep the same order.
    if (booster != std::end(kBoosterTutorialLevel))
        view.booster = ToolHammer + static_cast<int>(booster - std::begin(kBoosterTutorialLevel));
    return view;
}

// Clearing the pointers matters as much as removing the nodes: TeachTipShow refuses to start while
// the overlay pointer is set, and ShownTutorialStep reports from both. The tip state and the step
// count stay as they are.
void PlayingGameScene::RemoveTipNodes() {
    if (m_pTipOverlay) m_pTipOverlay->removeFromParent();
    m_pTipOverlay = nullptr;
    if (m_pTipFinger) m_pTipFinger->removeFromParent();
    m_pTipFinger = nullptr;
}

void PlayingGameScene::CheckTipShow(float) {
    TeachTipShow(tutorial_tips::NextStepType(m_iTipStepsLeft, m_iTipStepsTotal));
}

void PlayingGameScene::TeachTipShow(int type) {
    // A step waits for a later turn while the finger waits for its chain or an overlay is up.
    if (m_iTipState == -1 || m_pTipOverlay) return;

    // Both nodes are made before anything changes, so a failure here leaves the step count and
    // state untouched.
    Node* stencil = Node::create();
    ClippingNode* overlay = ClippingNode::create();
    if (!stencil || !overlay) return;
    // Inverted, the overlay draws its children everywhere except where the stencil has pixels. The
    // alpha threshold makes each hole follow the shape of its picture instead of its rectangle.
    overlay->setInverted(true);
    overlay->setAlphaThreshold(0.5f);
    addChild(overlay, 3);
    if (LayerColor* dark = LayerColor::create(Color4B(0, 0, 0, kOverlayDarkness))) overlay->addChild(dark, 1);
    m_pTipOverlay = overlay;
    m_iTipState = 1;

    if (m_pTipFinger) m_pTipFinger->removeFromParent();
    m_pTipFinger = nullptr;
    const std::vector<int>& cells = TipCells(type);
    if (tutorial_tips::IsFingerStep(cells)) {
        m_iTipStep = type;
        const std::vector<int> path = tutorial_tips::FingerPath(cells);
        PointArray* points = PointArray::create(path.size());
        for (int c : path) {
            // A cell without a piece sprite gets no hole, but its centre still joins the finger's
            // route below, so the trace has no gap.
            if (m_Cubes[c].m_iState >= 1) {
                auto* tile = dynamic_cast<Sprite*>(getChildByTag(board_tag::kTile + c));
                Texture2D* texture = tile ? tile->getTexture() : nullptr;
                if (Sprite* hole = texture ? Sprite::createWithTexture(texture) : nullptr) {
                    hole->setPosition(CellCentre(c));
                    stencil->addChild(hole);
                }
            }
            points->addControlPoint(CellCentre(c));
        }
        if (Sprite* finger = Sprite::createWithFileOrFrame("RC_Tutorial_Finger.png")) {
            // Starts invisible. Each round pops the finger in, traces the chain, shrinks it to
            // nothing and waits 1.6 seconds; the spline then begins again at the first cell.
            finger->setScale(0);
            // Puts a point near the upper left of the picture on the cell centre, so that point
            // follows the chain.
            finger->setAnchorPoint(Vec2(0.3f, 0.9f));
            finger->setPosition(CellCentre(path.front()));
            // A child of the scene and not of the overlay, otherwise the holes would cut the
            // finger away just where it points.
            addChild(finger, 3);
            finger->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.01f, 1),
                CardinalSplineTo::create(tutorial_tips::FingerTraceSeconds(cells), points, 0.3f),
                ScaleTo::create(0.01f, 0), DelayTime::create(1.6f))));
            m_pTipFinger = finger;
            // Without its finger the step ends at the next release, as an instruction does.
            m_iTipState = -1;
        }
    } else if (Sprite* text = Sprite::createWithFileOrFrame("Tutorial_Txt.png")) {
        text->setPosition(m_VisibleSize.width / 2, m_VisibleSize.height * 0.25f + 21);
        // The tag lets AddTipHoles take the text away again on booster levels.
        overlay->addChild(text, 1, board_tag::kTipText);
        text->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(2.5f, 1.1f), ScaleTo::create(2.5f, 1.0f))));
    }

    // Levels count from 0 while the movement names count from 1: level 0 with type 2 plays "1-2".
    if (type >= 1) {
        AddCourseArmature(overlay, Vec2(m_VisibleSize.width / 2, m_VisibleSize.height / 2),
                          formatName64("%d-%d", m_iCurrentLevel + 1, type).c_str(), 2);
    }
    AddTipHoles(overlay, stencil, type);
    overlay->setStencil(stencil);
    // Lowered only after AddTipHoles, which still counts the current step among those left.
    --m_iTipStepsLeft;
}

// Adds the holes that belong to a level and step and not to a chain. Level numbers here count from
// 0, and several conditions can hold at once.
void PlayingGameScene::AddTipHoles(Node* overlay, Node* stencil, int type) {
    const bool hasFirstTarget = getChildByTag(board_tag::kTargetIcon) != nullptr;
    const Vec2 firstTarget = hasFirstTarget ? m_TargetIconPos[0] : Vec2();
    if (type == 3 && m_iCurrentLevel == 0) AddHole(stencil, "EnergyCircle.png", firstTarget);
    // One left means the last step is being shown now, since TeachTipShow lowers the count
    // afterwards.
    if (m_iCurrentLevel == 1 && m_iTipStepsLeft == 1)
        AddHole(stencil, "DailyQuest_Go_0.png", firstTarget - Vec2(0, 50));
    if (type == 2 && m_iCurrentLevel == 2 && m_pTopPanel) {
        const Vec2 circle = EnergyCircleOnPanel();
        // The circle's x is measured from the panel's left edge, so half the width is taken off
        // the panel's centre first. A panel at x 240 and 480 wide has its edge at 0, and the
        // circle's x is used unchanged.
        AddHole(stencil, "EnergyCircle.png",
                Vec2(m_pTopPanel->getPositionX() - m_pTopPanel->getContentSize().width / 2 + circle.x,
                     m_pTopPanel->getPositionY() + 5));
    }
    if (type == 2 && m_iCurrentLevel == 3) AddHole(stencil, "EnergyCircle.png", Vec2(395, 730));

    const int* booster =
        std::find(std::begin(kBoosterTutorialLevel), std::end(kBoosterTutorialLevel), m_iCurrentLevel);
    if (booster != std::end(kBoosterTutorialLevel)) {
        // The same index picks the level in the table and the button in m_pBoosterItem, so both
        // need the same order.
        const std::size_t b = static_cast<std::size_t>(booster - std::begin(kBoosterTutorialLevel));
        const Vec2 button = m_pBoosterItem[b] ? m_pBoosterItem[b]->getPosition() : Vec2();
        if (Sprite* hole = AddHole(stencil, "zhe_1.png", button)) hole->setScale(0.9f);
        // The arrow over the button replaces the general instruction here.
        overlay->removeChildByTag(board_tag::kTipText);
        if (Armature* arrow = AddCourseArmature(overlay, button + Vec2(0, 100), "jiantouxia", 2))
            arrow->setAnchorPoint(Vec2(0.5f, 0));
    }
    if (m_iCurrentLevel == kArrowTutorialLevel) {
        if (Armature* arrow = Armature::create("TutorialArrowAni")) {
            arrow->setPosition(240, 710);
            // Mirrors the arrow left to right.
            arrow->setScaleX(-1);
            overlay->addChild(arrow, 1);
            arrow->getAnimation()->playWithIndex(0);
        }
    }
}
