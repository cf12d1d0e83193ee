/*
 * Runs the win streak, the level event (cake or strawberry feast) and the season pass as one node
 * on the end board, found again by tag. StartBadges schedules a step that builds the badge and
 * counts the win, and that step schedules a second one that moves the event bar. FinishStepNow
 * stores what either step still owes, so leaving early loses neither. A filled feast stage opens
 * an overlay whose reward flies in, is tapped and makes way for the next stage; m_iPassStops holds
 * that overlay back while a filled season-pass level opens its own board.
 */
#include "game/level_boards/end_board_events.h"

#include <algorithm>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/ui_button.h"
#include "engine/services/clock.h"
#include "game/level_boards/board_part.h"
#include "game/level_boards/strawberry_feast_stages.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"

using namespace engine;

namespace {
long long Now() {
    return static_cast<long long>(Clock::instance().now());
}
// These keys name the timers, so a waiting step can be found, cancelled or kept from being
// scheduled twice.
constexpr const char* kBadgeKey = "EndBoardEvents::ContinueWinCall";
constexpr const char* kStepKey = "EndBoardEvents::ContinueWinProgressCall";
constexpr const char* kTickKey = "EndBoardEvents::CheckOfferTime";
constexpr const char* kPassNextKey = "EndBoardEvents::ZeltPassUpdateNext";

Node* ChildAt(Node* node, int tag) {
    return node ? node->getChildByTag(tag) : nullptr;
}

void SetText(Label* label, const std::string& text) {
    if (label) label->setString(text);
}
}  // namespace

EndBoardEvents* EndBoardEvents::AttachTo(Node* layer, Board board) {
    if (EndBoardEvents* made = Of(layer)) return made;
    EndBoardEvents* events = AttachBoardPart<EndBoardEvents>(layer, kTag);
    if (!events) return nullptr;
    events->m_Board = std::move(board);
    return events;
}

EndBoardEvents* EndBoardEvents::Of(Node* layer) {
    return BoardPartOf<EndBoardEvents>(layer, kTag);
}

void EndBoardEvents::StartBadges() {
    GlobalData* data = GlobalData::instance();
    if (data->GetModeOfCurrent() != ModeNormal) return;
    // A streak of -1 means none is running, so 0 still counts and starts the badge. The points are
    // taken now for the progress step, which runs seconds later.
    m_iStreak = data->GetContinueWin();
    m_iLevelPoints = data->GetRewardNum();
    if (m_iStreak >= 0 && m_Board.wonNewest)
        scheduleOnce([this](float dt) { ContinueWinCall(dt); }, 1.8f, kBadgeKey);
}

void EndBoardEvents::StartSeasonPass() {
    m_iPassState = m_Board.passState;
    if (PassRuns()) ShowZeltPassStar();
}

bool EndBoardEvents::StepPending() const {
    return isScheduled(kBadgeKey) || isScheduled(kStepKey);
}

// The step test keeps an empty progress out: 0 of 0 would otherwise count as full.
bool EndBoardEvents::CakeStageFull() const {
    return m_iLevelEvent >= 0 && LevelEventIsCake(m_iCycle) && m_Progress.step >= 1 &&
           m_Progress.current == m_Progress.step;
}

// First of the two timed steps. The badge is built from the counts before this win; the streak
// then goes up and is stored at once, and ContinueWinProgressCall plays the change.
void EndBoardEvents::ContinueWinCall(float) {
    GlobalData* data = GlobalData::instance();
    Node* layer = Layer();
    if (!layer) return;
    m_iLevelEvent = data->GetContinueLevel();
    m_iCycle = data->GetContinueLevelNum();
    const Size visible = Director::getInstance()->getVisibleSize();
    const float panelWidth = m_Board.panel ? m_Board.panel->getContentSize().width : 0;
    const long long now = Now();
    Node* badge = BuildWinStreakBadge(layer, BadgeBoard::End, visible.width / 2 - panelWidth / 2, m_iStreak,
                                      m_iCycle, m_iLevelEvent >= 0, data->GetSizeFit(1));
    m_llStart[TimerKindWinStreak] = data->getSecialOfferTimeRecord(0);
    // The level event runs on the streak's start time, so both clocks begin together.
    m_llStart[TimerKindLevelEvent] = m_llStart[TimerKindWinStreak];
    // At 0 wins the badge shows its clock where the count would stand; the progress step takes the
    // clock away once the first win is counted.
    if (m_iStreak == 0) {
        ShowTimeOnMenuItem(TimeCarrier(layer, TimerKindWinStreak), now, m_llStart[0], TimerKindWinStreak,
                           BadgeBoard::End, false, m_Clocks);
    }
    ++m_iStreak;
    data->SetContinueWin(m_iStreak);
    // Tells FinishStepNow that this win is already in the streak; without it, leaving before the
    // bar has moved would count it again.
    m_bStreakRaised = true;
    scheduleOnce([this](float dt) { ContinueWinProgressCall(dt); }, data->getHardLevel() > 0 ? 1.3f : 1.0f,
                 kStepKey);

    if (m_iLevelEvent >= 0) {
        m_Progress = LevelEventProgressOf(m_iCycle, m_iLevelEvent);
        BuildLevelEventBadge(badge, BadgeBoard::End, m_iCycle, m_Progress, &m_Parts);
        ShowTimeOnMenuItem(TimeCarrier(layer, TimerKindLevelEvent), now, m_llStart[1], TimerKindLevelEvent,
                           BadgeBoard::End, LevelEventIsCake(m_iCycle), m_Clocks);
    }
    if (badge) {
        Menu* menu = m_Board.menu;
        if (!menu && (menu = Menu::create())) {
            menu->setPosition(0, 0);
            layer->addChild(menu, 3);
        }
        const int fitY = data->GetSizeFit(1);
        if (menu) {
            if (auto* area = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                                   [this](Ref* s) { BoxBonusMenuCall(s); })) {
                area->setScale(0.5f);
                area->setPosition(30, fitY + 440);
                menu->addChild(area);
            }
            if (m_iLevelEvent >= 0) {
                if (auto* area = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                                       [this](Ref* s) { LevelBoxBonusMenuCall(s); })) {
                    area->setScale(0.5f);
                    area->setPosition(30, fitY + 300);
                    menu->addChild(area, 1, 31);
                }
            }
        }
    }
    if (m_iLevelEvent >= 0) CheckMenuItemTime(m_llStart[1], m_llLength, TimerKindLevelEvent);
    schedule([this](float dt) { CheckOfferTime(dt); }, kTickKey, 1.0f);
}

void EndBoardEvents::BoxBonusMenuCall(Ref*) {
    OpenEventBoard(Layer(), true, m_iCycle);
}

void EndBoardEvents::LevelBoxBonusMenuCall(Ref*) {
    OpenEventBoard(Layer(), false, m_iCycle);
}

// The bar hangs three tags deep, under badge and picture. When any of the three is absent, then
// runs at once, so what waits on the bar, such as the feast's reward, still happens.
void EndBoardEvents::RunBarTo(float seconds, int percent, std::function<void()> then) {
    Node* bar =
        ChildAt(ChildAt(ChildAt(Layer(), kWinStreakBadgeTag), kLevelEventPictureTag), kLevelEventBarTag);
    if (!bar) {
        if (then) then();
        return;
    }
    const float to = static_cast<float>(std::clamp(percent, 0, 100));
    if (then) {
        bar->runAction(Sequence::create(ProgressTo::create(seconds, to), CallFunc::create(std::move(then))));
    } else {
        bar->runAction(ProgressTo::create(seconds, to));
    }
}

// Second timed step, about a second after the badge. m_bStepDone goes up first, to mark the
// event's progress as dealt with for FinishStepNow.
void EndBoardEvents::ContinueWinProgressCall(float) {
    Node* layer = Layer();
    m_bStepDone = true;
    if (auto* armature = dynamic_cast<Armature*>(TimeCarrier(layer, TimerKindWinStreak))) {
        armature->removeChildByTag(kDaysLabelTag);
        armature->removeChildByTag(kHoursLabelTag);
        for (auto& label : m_Clocks.labels[TimerKindWinStreak]) {
            if (Label* l = label.get()) l->setScale(0);
        }
        armature->getAnimation()->playWithIndex(StreakGrowMovement(m_iStreak));
        if (auto* count = dynamic_cast<Label*>(armature->getChildByTag(kStreakCountTag));
            count && m_iStreak >= 1) {
            count->setString(formatName64("%d", m_iStreak));
            count->setScale(1);
        }
    }
    if (m_iLevelEvent < 0) return;
    Node* picture = ChildAt(ChildAt(layer, kWinStreakBadgeTag), kLevelEventPictureTag);
    if (LevelEventIsCake(m_iCycle)) {
        // Stored before it is drawn, as the store raises m_Progress.current: 2 of 5 becomes 3, and
        // the bar and label show 3.
        StoreLevelEventStep();
        RunBarTo(0.2f, BarPercent(m_Progress.current, m_Progress.step));
        SetText(m_Parts.current.get(), formatName64("%d", m_Progress.current));
        if (Node* box = ChildAt(picture, kCakeBoxTag); box && m_Progress.current == m_Progress.step) {
            box->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f))));
        }
        return;
    }
    // Feast points count several at once: 7 of 10 with 2 points shows 9 and is stored, while 5
    // points make 12, fill the stage and lead to the reward. From kStrawberryLastStage on nothing
    // fills, however high the sum.
    const int sum = m_Progress.current + m_iLevelPoints;
    if (m_Progress.stage >= kStrawberryLastStage || sum < m_Progress.step) {
        SetText(m_Parts.current.get(), formatName64("%d", std::min(sum, m_Progress.step)));
        RunBarTo(0.3f, BarPercent(sum, m_Progress.step));
        StoreLevelEventStep();
        return;
    }
    // The label stops at the goal; the points themselves are not stored yet and wait for
    // CollectRewardUpdate.
    SetText(m_Parts.current.get(), formatName64("%d", m_Progress.step));
    if (Node* reward = ChildAt(picture, kStrawberryRewardTag)) {
        if (Armature* light = Armature::create("StrawberryFeast_OpenBoard_Light")) {
            light->setPosition(reward->getPosition());
            light->setScale(0.6f);
            picture->addChild(light, 0);
            light->getAnimation()->play("Animation2");
        }
    }
    m_bFeastFilled = true;
    // A season-pass level that has just filled opens its own board, so the reward waits for
    // ShowHeldBackReward. m_bFeastShown keeps the two ways from opening it twice.
    if (m_iPassStops == 0) {
        m_bFeastShown = true;
        RunBarTo(0.2f, 100, [this] { CollectGiftReward(nullptr); });
    }
}

// m_iLevelEvent is the running total over the stages, m_Progress.current the part within this one,
// and both must move together: 27 and 7 with 2 points become 29 and 9. A cake win is worth one
// step.
void EndBoardEvents::StoreLevelEventStep() {
    GlobalData* data = GlobalData::instance();
    if (LevelEventIsCake(m_iCycle)) {
        ++m_iLevelEvent;
        ++m_Progress.current;
    } else {
        // The feast's points count once a stage's reward is collected when they fill it.
        if (m_Progress.stage < kStrawberryLastStage && m_Progress.current + m_iLevelPoints >= m_Progress.step)
            return;
        m_iLevelEvent += m_iLevelPoints;
        m_Progress.current += m_iLevelPoints;
    }
    data->SetContinueLevel(m_iLevelEvent);
}

// Stores at once what the two timed steps would have stored, without drawing. The flags show how
// far they got: with neither set, the streak and the event both move; with the streak raised, just
// the event. Once the timers are cancelled, a second call returns at the first line.
void EndBoardEvents::FinishStepNow() {
    if (!StepPending()) return;
    unschedule(kBadgeKey);
    unschedule(kStepKey);
    GlobalData* data = GlobalData::instance();
    if (!m_bStreakRaised) {
        m_bStreakRaised = true;
        data->SetContinueWin(m_iStreak + 1);
        m_iLevelEvent = data->GetContinueLevel();
        m_iCycle = data->GetContinueLevelNum();
        if (m_iLevelEvent >= 0) m_Progress = LevelEventProgressOf(m_iCycle, m_iLevelEvent);
    }
    if (!m_bStepDone && m_iLevelEvent >= 0) {
        m_bStepDone = true;
        StoreLevelEventStep();
    }
}

// A board left in the 1.8 seconds before the badge, or in the wait for the bar, still has its win
// counted.
void EndBoardEvents::onExit() {
    FinishStepNow();
    Node::onExit();
}

void EndBoardEvents::CheckOfferTime(float) {
    if (m_iLevelEvent >= 0)
        CheckMenuItemTime(m_llStart[TimerKindLevelEvent], m_llLength, TimerKindLevelEvent);
}

void EndBoardEvents::CheckMenuItemTime(long long start, long long length, int kind) {
    const TimerState state = CheckTimerSigned(Now(), start, length);
    if (state.over) {
        unschedule(kTickKey);
        CloseMenuItemTime(start + length, kind);
        return;
    }
    Node* carrier = TimeCarrier(Layer(), kind);
    if (carrier && carrier->getChildByTag(kDaysLabelTag)) return;
    ShowClock(m_Clocks, kind, state);
}

void EndBoardEvents::CloseMenuItemTime(long long endTime, int kind) {
    if (kind < 0 || kind > 3) return;
    m_llStart[kind] = 0;
    auto& hours = m_Clocks.labels[kind][EventClocks::Hours];
    if (Label* label = hours.get()) label->removeFromParent();
    hours = nullptr;
    if (kind != TimerKindWinStreak) return;
    if (Node* badge = ChildAt(Layer(), kWinStreakBadgeTag)) {
        const float h = badge->getContentSize().height;
        badge->runAction(Sequence::create(MoveTo::create(0.15f, Vec2(60, badge->getPositionY() + 20)),
                                          MoveTo::create(0.25f, Vec2(60, h / 2 + 770)),
                                          RemoveSelf::create()));
    }
    if (m_iStreak >= 0) {
        GlobalData* data = GlobalData::instance();
        // -1 marks both counts as closed, in memory and in the stored data: StartBadges then
        // starts no badge, and the event branches test for 0 or more.
        m_iStreak = -1;
        data->SetContinueWin(-1);
        data->setOverTimeRecord(0, static_cast<unsigned>(endTime));
        if (m_iLevelEvent >= 0) {
            m_iLevelEvent = -1;
            data->SetContinueLevel(-1);
        }
    }
}

// --- Strawberry feast rewards --------------------------------------------------------------

Vec2 EndBoardEvents::FeastStartPoint() const {
    // The centre of the event picture in the layer's coordinates, 16 below the badge: a badge at y
    // 800 and 200 high over a picture 160 high gives 800 - 100 - 80 - 16 = 604. Rewards leave from
    // here, and the next stage's one comes back here.
    Node* panel = ChildAt(Layer(), kWinStreakBadgeTag);
    Node* frame = ChildAt(panel, kLevelEventPictureTag);
    if (!panel || !frame) return Vec2::ZERO;
    return Vec2(panel->getPositionX(), panel->getPositionY() - panel->getContentSize().height / 2 -
                                           frame->getContentSize().height / 2 - 16);
}

// Opens the reward overlay once the bar is full: an event board still open is removed, the cover
// takes the taps, and the reward flies from the picture to the middle of the screen.
void EndBoardEvents::CollectGiftReward(Node*) {
    Node* layer = Layer();
    if (!layer) return;
    layer->removeChildByTag(kEventBoardTag);
    const Size visible = Director::getInstance()->getVisibleSize();
    // Cleared for each stage; GrantStrawberryFeastReward sets it on the first tap that counts.
    m_bFeastGranted = false;
    AddRewardCover(layer, kFeastDimTag,
                   [this](Touch* t, Event* e) { return GrantStrawberryFeastReward(t, e); });
    if (Armature* light = Armature::create("StrawberryFeast_OpenBoard_Light")) {
        light->setPosition(visible.width / 2, visible.height / 2 + 20);
        layer->addChild(light, 2, kFeastLightTag);
        light->getAnimation()->play("Animation1");
    }
    Node* frame = ChildAt(ChildAt(layer, kWinStreakBadgeTag), kLevelEventPictureTag);
    Node* icon = ChildAt(frame, kStrawberryRewardTag);
    if (!icon) return;
    icon->setScale(0);
    const Vec2 start = FeastStartPoint();
    const int stage = m_Progress.stage;
    if (Sprite* reward =
            Sprite::createWithFileOrFrame(formatName64("StrawBerry/StrawberryFeast_Reward_%d.png", stage))) {
        reward->setPosition(start);
        layer->addChild(reward, 3, kFeastRewardTag);
        FiniteTimeAction* flight =
            Spawn::create(MoveTo::create(0.4f, Vec2(visible.width / 2, visible.height / 2 + 20)),
                          ScaleTo::create(0.4f, 1.3f));
        // A box changes on arrival into its opening animation. The new node takes kFeastRewardTag
        // too, so the tap handler finds whichever of them is there.
        if (StrawberryRewardIsBox(stage)) {
            reward->runAction(
                Sequence::create(flight, CallFuncN::create([this](Node* n) { CollectBoxOpen(n); })));
        } else {
            reward->runAction(flight);
        }
    }
    if (Sprite* upper = Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_GetReward_Title0.png")) {
        upper->setPosition(visible.width / 2, start.y + 120);
        upper->setScale(0);
        layer->addChild(upper, 3, kFeastTitleTag);
        upper->runAction(ScaleTo::create(0.3f, 1.0f));
    }
    if (Sprite* lower = Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_GetReward_Title1.png")) {
        lower->setPosition(visible.width / 2, start.y - 280);
        lower->setScale(0);
        layer->addChild(lower, 3, kFeastLowerTitleTag);
        lower->runAction(ScaleTo::create(0.3f, 1.1f));
    }
}

// Grants the stage's goods on the first tap. The flag goes up before the grant and stays up while
// the next stage's reward flies off under the same tag, so further taps give nothing.
bool EndBoardEvents::GrantStrawberryFeastReward(Touch*, Event*) {
    Node* reward = ChildAt(Layer(), kFeastRewardTag);
    if (!reward || reward->getActionByTag(kCollectingActionTag) || m_bFeastGranted) return false;
    m_bFeastGranted = true;
    // A tap during the flight ends it where it is, along with the box opening that would have
    // followed.
    reward->stopAllActions();
    Action* collect = Sequence::create(ScaleTo::create(0.2f, 0.0f),
                                       CallFuncN::create([this](Node* n) { CollectRemoveItSelf(n); }));
    collect->setTag(kCollectingActionTag);
    reward->runAction(collect);
    GrantGoods(StrawberryFeastReward(m_Progress.stage));
    return true;
}

void EndBoardEvents::CollectBoxOpen(Node* node) {
    Node* layer = Layer();
    // A reward already being collected is not replaced: its box would be granted again.
    if (!layer || !node || m_bFeastGranted) return;
    const Vec2 at = node->getPosition();
    node->removeFromParent();
    if (Armature* box = Armature::create("StrawberryFeast_Box_Animation")) {
        box->setPosition(at);
        box->setScale(0.7f);
        layer->addChild(box, 3, kFeastRewardTag);
        box->getAnimation()->playWithIndex(StrawberryBoxMovement(m_Progress.stage));
    }
}

// Clears every tag from kFeastDimTag to kFeastLowerTitleTag, so a new overlay piece needs a tag in
// that range. The inner loop also takes nodes that share a tag.
void EndBoardEvents::RemoveFeastOverlay() {
    Node* layer = Layer();
    if (!layer) return;
    for (int tag = kFeastDimTag; tag <= kFeastLowerTitleTag; ++tag) {
        while (layer->getChildByTag(tag)) layer->removeChildByTag(tag);
    }
}

void EndBoardEvents::CollectRemoveItSelf(Node* node) {
    Node* layer = Layer();
    if (!layer || !node) return;
    // This runs from the node's own action, and the removals below may drop its last owner; the
    // extra reference keeps it alive to the end.
    RefPtr<Node> keep(node);
    const Vec2 at = node->getPosition();
    // Collecting the last reward ends the feast: the count becomes -1 and the picture goes. This
    // win's points are not added, as no stage is left to hold them.
    if (m_Progress.stage >= kStrawberryLastStage - 1) {
        RemoveFeastOverlay();
        m_iLevelEvent = -1;
        GlobalData::instance()->SetContinueLevel(-1);
        if (Node* panel = ChildAt(layer, kWinStreakBadgeTag)) panel->removeChildByTag(kLevelEventPictureTag);
        node->removeFromParent();
        return;
    }
    node->removeFromParent();
    if (Sprite* next = Sprite::createWithFileOrFrame(
            formatName64("StrawBerry/StrawberryFeast_Reward_%d.png", m_Progress.stage + 1))) {
        next->setPosition(at);
        next->setScale(0);
        layer->addChild(next, 3, kFeastRewardTag);
        RunBarTo(0, 0);
        next->runAction(Sequence::create(ScaleTo::create(0.2f, 0.85f),
                                         MoveTo::create(0.4f, FeastStartPoint()),
                                         CallFuncN::create([this](Node* n) { CollectRewardUpdate(n); })));
    }
}

// Moves the feast to its next stage once the new reward has landed on the badge. Here the points
// held since the bar filled are finally stored.
void EndBoardEvents::CollectRewardUpdate(Node*) {
    Node* layer = Layer();
    Node* panel = ChildAt(layer, kWinStreakBadgeTag);
    if (!panel) return;
    if (Node* frame = panel->getChildByTag(kLevelEventPictureTag)) {
        frame->removeChildByTag(kStrawberryRewardTag);
        ++m_Progress.stage;
        if (Sprite* icon = Sprite::createWithFileOrFrame(
                formatName64("StrawBerry/StrawberryFeast_Reward_%d.png", m_Progress.stage))) {
            icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2 - 8);
            icon->setScale(0.85f);
            frame->addChild(icon, 1, kStrawberryRewardTag);
            ShowTimeOnMenuItem(icon, Now(), m_llStart[TimerKindWinStreak], TimerKindLevelEvent,
                               BadgeBoard::End, false, m_Clocks);
        }
    }
    m_iLevelEvent += m_iLevelPoints;
    GlobalData::instance()->SetContinueLevel(m_iLevelEvent);
    // The bar stays in the stage just reached: points that carry past its end show it full.
    const int stage = std::min(m_Progress.stage, kStrawberryLastStage - 1);
    // Say the stage reached runs from 20 to 35: a total of 18 plus 5 points makes 23, so the step
    // is 15, the current count 3, and the labels read 3 and /15.
    m_Progress.step = StrawberryFeastThresholds[stage + 1] - StrawberryFeastThresholds[stage];
    m_Progress.current = m_iLevelEvent - StrawberryFeastThresholds[stage];
    RunBarTo(0.2f, BarPercent(m_Progress.current, m_Progress.step));
    SetText(m_Parts.current.get(), formatName64("%d", m_Progress.current));
    SetText(m_Parts.step.get(), formatName64("%s%d", "/", m_Progress.step));
    RemoveFeastOverlay();
}

void EndBoardEvents::ShowHeldBackReward() {
    // Cleared before the tests, so that a bar that fills later finds no stop and opens its reward
    // itself.
    m_iPassStops = 0;
    if (!m_bFeastFilled || m_bFeastShown || m_iLevelEvent < 0 || LevelEventIsCake(m_iCycle)) return;
    if (!ChildAt(ChildAt(Layer(), kWinStreakBadgeTag), kLevelEventPictureTag)) return;
    m_bFeastShown = true;
    RunBarTo(0.2f, 100, [this] { CollectGiftReward(nullptr); });
}

void EndBoardEvents::SetCoinNewNum() {
    // The board's own SetCoinNewNum ends in ShowHeldBackReward, so the part calls that itself just
    // when no hook is set.
    if (m_Board.SetCoinNewNum) {
        m_Board.SetCoinNewNum();
    } else {
        ShowHeldBackReward();
    }
}

// --- Season pass -------------------------------------------------------------------------

namespace {
// Tags are looked up under one parent at a time: the bar reuses kZeltPassButtonTag inside the
// button, and the level label reuses kPassBadgeTag inside the badge.
constexpr int kPassProgressTag = 212;
constexpr int kPassGoalTag = 213;
constexpr int kPassBadgeTag = 214;
}  // namespace

void EndBoardEvents::ShowZeltPassStar() {
    Node* panel = m_Board.panel;
    if (!panel) return;
    m_iPassPoints = GlobalData::instance()->getZeltPassData(2);
    m_Pass = ZeltPassProgressOf(m_iPassPoints);
    const Size visible = Director::getInstance()->getVisibleSize();
    ui::Button* button =
        ui::Button::create("ZeltPass/WinBoard_Progress_Empty.png", "ZeltPass/WinBoard_Progress_Empty.png");
    if (!button) return;
    const Size ps = panel->getContentSize();
    // Halfway between the panel's top and the screen's, less 25, in panel coordinates: on a screen
    // 1136 high, a panel 600 high centred at 568 ends at 868, so the button sits 134 - 25 = 109
    // above it.
    button->setPosition(Vec2(
        ps.width - 100, ps.height + (visible.height - (panel->getPositionY() + ps.height / 2)) / 2 - 25));
    button->setScale(0.9f);
    button->addTouchEventListener(
        [this](Ref* s, ui::Widget::TouchEventType t) { ButtonShowZeltPassBoard(s, static_cast<int>(t)); });
    panel->addChild(button, 3, kZeltPassButtonTag);
    const Size bs = button->getContentSize();
    if (ProgressTimer* bar =
            ProgressTimer::create(Sprite::createWithFileOrFrame("ZeltPass/WinBoard_Progress_Full.png"))) {
        bar->setType(ProgressTimer::Type::BAR);
        // With the midpoint at the left and change in x alone, the bar grows from left to right.
        bar->setMidpoint(Vec2(0, 1));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPosition(bs.width / 2, bs.height / 2);
        bar->setPercentage(static_cast<float>(BarPercent(m_Pass.progress, m_Pass.goal)));
        button->addChild(bar, 1, kZeltPassButtonTag);
    }
    const char* font = "ZeltPass/ZeltPass_Board_Level_Unlock_Num.fnt";
    if (Label* l = Label::createWithBMFont(font, formatName64("%d", m_Pass.progress))) {
        l->setPosition(bs.width / 2 - 20, bs.height / 2);
        button->addChild(l, 2, kPassProgressTag);
    }
    if (Label* l = Label::createWithBMFont(font, "/")) {
        l->setPosition(bs.width / 2, bs.height / 2);
        button->addChild(l, 2);
    }
    if (Label* l = Label::createWithBMFont(font, formatName64("%d", m_Pass.goal))) {
        l->setPosition(bs.width / 2 + 20, bs.height / 2);
        button->addChild(l, 2, kPassGoalTag);
    }
    if (Sprite* coin = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_SeasonCoins.png")) {
        coin->setPosition(0, bs.height / 2);
        button->addChild(coin, 3);
    }
    if (ui::Button* badge = ui::Button::create("ZeltPass/ZeltPass_Board_Level_Lock.png",
                                               "ZeltPass/ZeltPass_Board_Level_Lock.png")) {
        badge->setPosition(Vec2(bs.width, bs.height / 2));
        badge->addTouchEventListener([this](Ref* s, ui::Widget::TouchEventType t) {
            ButtonShowZeltPassBoard(s, static_cast<int>(t));
        });
        button->addChild(badge, 3, kPassBadgeTag);
        if (Label* l = Label::createWithBMFont("ZeltPass/ZeltPass_Board_Level_Lock_Nu.fnt",
                                               formatName64("%d", m_Pass.level))) {
            l->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
            badge->addChild(l, 2, kPassBadgeTag);
        }
    }
}

void EndBoardEvents::ShowZeltPassStarFly(int count) {
    Node* panel = m_Board.panel;
    Node* button = ChildAt(panel, kZeltPassButtonTag);
    if (!button || count < 1) return;
    const Size ps = panel->getContentSize();
    const Vec2 target(button->getPositionX() - button->getContentSize().width / 2, button->getPositionY());
    for (int i = 0; i < count; ++i) {
        Sprite* coin = Sprite::createWithFileOrFrame("ZeltPass/ZeltPass_Board_SeasonCoins.png");
        if (!coin) return;
        const Vec2 from(ps.width / 2 + SeasonCoinOffset(i), ps.height - 40);
        coin->setPosition(from);
        coin->setScale(0);
        panel->addChild(coin, 3);
        PointArray* path = PointArray::create(2);
        path->addControlPoint(from);
        path->addControlPoint(target);
        // Each coin waits 0.25 seconds longer than the one before: the first lands after 0.8 + 0.4
        // + 0.5 = 1.7 seconds, the third after 2.2.
        coin->runAction(Sequence::create(DelayTime::create(0.8f + 0.25f * i), ScaleTo::create(0.4f, 1.2f),
                                         EaseOut::create(CardinalSplineTo::create(0.5f, path, 0.5f), 0.5f),
                                         CallFuncN::create([this](Node* n) { ZeltPassUpdate(n); })));
    }
}

// Counts one point for each coin that lands and stores it at once; then either the buttons are
// revealed or, on a filled level, the pass board is called up.
void EndBoardEvents::ZeltPassUpdate(Node* coin) {
    Node* panel = m_Board.panel;
    Node* button = ChildAt(panel, kZeltPassButtonTag);
    MusicPlayManager::instance()->PlaySoundEffect("Music/GetReward.mp3");
    if (coin && panel) {
        if (Armature* arrow = Armature::create("Moves_Arrow")) {
            arrow->setPosition(coin->getPosition());
            panel->addChild(arrow, 2);
            arrow->getAnimation()->playWithIndex(1);
        }
    }
    // The last pass level has no goal: points still count, nothing fills any more.
    const bool top = ZeltPassIsTopLevel(m_iPassPoints);
    ++m_iPassPoints;
    if (!top) ++m_Pass.progress;
    GlobalData::instance()->setZeltPassData(2, m_iPassPoints);
    if (button) {
        // Coins landing past the goal are counted but not shown: with a goal of 5, a sixth still
        // reads 5 until ZeltPassUpdateNext changes the level.
        SetText(dynamic_cast<Label*>(button->getChildByTag(kPassProgressTag)),
                formatName64("%d", std::min(m_Pass.progress, m_Pass.goal)));
        if (Armature* light = Armature::create("ZeltPass_ActivateReward_Light")) {
            light->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
            button->addChild(light, 3);
            light->getAnimation()->play("Animation10");
        }
    }
    Node* bar = ChildAt(button, kZeltPassButtonTag);
    const int percent = BarPercent(m_Pass.progress, m_Pass.goal);
    if (top || m_Pass.progress < m_Pass.goal) {
        if (m_Board.RevealWayOn) m_Board.RevealWayOn();
        // Coins land a quarter second apart, so several can come within this 0.8 second wait; the
        // test leaves a single call waiting for them.
        if (GlobalData::instance()->GetLevelOfCurrent() >= 10 && m_Board.SuperValuePackShow &&
            !isScheduled("EndBoardEvents::SuperValuePackShow")) {
            scheduleOnce([this](float) { m_Board.SuperValuePackShow(); }, 0.8f,
                         "EndBoardEvents::SuperValuePackShow");
        }
    } else {
        // The pass board is about to open, so the ad-removal offer is called off and the stop
        // count holds back the feast's reward.
        if (m_Board.CancelAdsRemoveShow) m_Board.CancelAdsRemoveShow();
        ++m_iPassStops;
        if (!isScheduled(kPassNextKey))
            scheduleOnce([this](float dt) { ZeltPassUpdateNext(dt); }, 0.5f, kPassNextKey);
    }
    if (bar) bar->runAction(ProgressTo::create(0.3f, static_cast<float>(percent)));
    if (coin) coin->removeFromParent();
}

void EndBoardEvents::ZeltPassUpdateNext(float) {
    if (m_Board.RevealWayOn) m_Board.RevealWayOn();
    // The total is read back and split afresh, since progress was left at or past its goal; level,
    // progress and goal then belong together again. The buttons, not revealed by the coin that
    // filled the level, have just been revealed above.
    m_iPassPoints = GlobalData::instance()->getZeltPassData(2);
    m_Pass = ZeltPassProgressOf(m_iPassPoints);
    if (Node* button = ChildAt(m_Board.panel, kZeltPassButtonTag)) {
        SetText(dynamic_cast<Label*>(button->getChildByTag(kPassProgressTag)),
                formatName64("%d", m_Pass.progress));
        SetText(dynamic_cast<Label*>(button->getChildByTag(kPassGoalTag)), formatName64("%d", m_Pass.goal));
        if (Node* bar = button->getChildByTag(kZeltPassButtonTag))
            bar->runAction(
                ProgressTo::create(0.3f, static_cast<float>(BarPercent(m_Pass.progress, m_Pass.goal))));
        if (Node* badge = button->getChildByTag(kPassBadgeTag))
            SetText(dynamic_cast<Label*>(badge->getChildByTag(kPassBadgeTag)),
                    formatName64("%d", m_Pass.level));
    }
    ButtonShowZeltPassBoard(nullptr, 2);
}

// Value 2 is the only touch type acted on; ZeltPassUpdateNext passes it with no sender to open the
// board the way a touch does.
void EndBoardEvents::ButtonShowZeltPassBoard(Ref*, int touchType) {
    if (touchType != 2) return;
    Node* layer = Layer();
    if (!layer) return;
    GlobalData::instance()->setWindowType(WindowTypeLevelBoard);
    if (layer->getChildByTag(kEventBoardTag)) return;
    OpenZeltPassBoard(layer, ZeltPassLayer::create(OpenerLink<ZeltPassCalls>(this)));
}
