/*
 * Builds the event badges that both level boards share and keeps their remaining time on display.
 * The win-streak badge hangs on the board layer, and the level-event picture hangs on that badge,
 * so the badge has to be built first and the picture moves with it. TimeCarrier then finds the
 * node under which the time is shown, ShowTimeOnMenuItem puts labels on it, and ShowClock fills
 * the clock labels afterwards. The clock labels are held by weak reference in the caller's
 * EventClocks. Two further helpers lay the dark cover of a reward overlay and open the matching
 * event board.
 */
#include "game/level_boards/event_badges.h"

#include <cmath>

#include "engine/action/actions.h"
#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/director/director.h"
#include "engine/input/event_listener.h"
#include "engine/scene/label.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "game/events/collect_win_layer.h"
#include "game/events/continue_level_layer.h"
#include "game/events/continue_win_bee.h"
#include "game/events/continue_win_layer.h"
#include "game/shell/screen_layout.h"

using namespace engine;

namespace {
constexpr const char* kTimeFont = "SpecialOffer_BtnTimeFont_0.fnt";

Label* AddLabel(Node* parent, const char* font, const std::string& text, const Vec2& at, int z,
                int tag = -1) {
    Label* label = Label::createWithBMFont(font, text);
    if (!label || !parent) return nullptr;
    label->setPosition(at);
    parent->addChild(label, z, tag);
    return label;
}
}  // namespace

// The returned badge is still moving: its two drop steps take 0.4 s together. If only the armature
// cannot be made, the badge is returned without armature and count, so callers must not assume
// that those children exist.
Node* BuildWinStreakBadge(Node* layer, BadgeBoard board, float panelLeft, int streak, int cycle,
                          bool levelEventRuns, int fitY) {
    if (!layer) return nullptr;
    Sprite* badge = Sprite::createWithFileOrFrame("LB_yuandi.png");
    if (!badge) return nullptr;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float h = badge->getContentSize().height;
    const float x = std::trunc(panelLeft + (board == BadgeBoard::PreLevel ? 45.0f : 75.0f));
    // The start height puts the centre half a badge above the visible top edge; the two moves
    // below bring it down to the heights from WinStreakBadgeDrop.
    badge->setPosition(x, visible.height + h / 2);
    layer->addChild(badge, board == BadgeBoard::PreLevel ? 2 : 3, kWinStreakBadgeTag);
    badge->setScale(1.1f);
    const BadgeDrop drop = WinStreakBadgeDrop(levelEventRuns, fitY, visible.height, h);
    badge->runAction(
        Sequence::create(MoveTo::create(0.25f, Vec2(x, drop.y1)), MoveTo::create(0.15f, Vec2(x, drop.y2))));

    const bool bee = WinStreakIsBee(cycle);
    if (Armature* armature = Armature::create(bee ? "Bees_Generator" : "Limit_BoxOpen")) {
        const float ah = armature->getContentSize().height;
        armature->setPosition(badge->getContentSize().width / 2, ah / 2 - (bee ? 30.0f : 60.0f));
        badge->addChild(armature, 1, kStreakArmatureTag);
        armature->getAnimation()->playWithIndex(StreakShowMovement(streak));
        // The end board gets the count even at streak 0, scaled to nothing, so the label can be
        // found by its tag there. The pre-level board leaves it out until the streak is at least
        // 1.
        if (board == BadgeBoard::End || streak > 0) {
            if (Label* count = AddLabel(armature, "Game_Font_BellaGift_Win.fnt", formatName64("%d", streak),
                                        Vec2(-18, -32), 5, kStreakCountTag)) {
                count->setScale(streak > 0 ? 1.0f : 0.0f);
            }
        }
    }
    return badge;
}

// Cake and strawberry share the picture frame, the bar and the two numbers; they differ in label
// offsets and in what fills the middle. A missing bar, armature or sprite is left out and the rest
// is still built, but without the bar there are no numbers either.
Node* BuildLevelEventBadge(Node* badge, BadgeBoard board, int cycle, const EventProgress& progress,
                           LevelEventParts* parts) {
    if (!badge) return nullptr;
    const bool cake = LevelEventIsCake(cycle);
    const bool end = board == BadgeBoard::End;
    Sprite* picture =
        Sprite::createWithFileOrFrame(cake ? "LB_yuandi2.png" : "StrawBerry/StrawberryFeast_OpenBoard.png");
    if (!picture) return nullptr;
    // Anchored at its top edge, so the picture hangs down from y 8 of the badge whatever its own
    // height; z -1 draws it behind the badge.
    picture->setAnchorPoint(Vec2(0.5f, 1));
    picture->setPosition(badge->getContentSize().width / 2, 8);
    badge->addChild(picture, -1, kLevelEventPictureTag);
    const Size ps = picture->getContentSize();

    if (ProgressTimer* bar = ProgressTimer::create(Sprite::createWithFileOrFrame("LB_yuandi2_Full.png"))) {
        bar->setType(ProgressTimer::Type::BAR);
        // Midpoint x 0 with a change rate along x only makes the bar grow from left to right at
        // full height.
        bar->setMidpoint(Vec2(0, 1));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPosition(ps.width / 2, 113);
        bar->setPercentage(static_cast<float>(BarPercent(progress.current, progress.step)));
        // Only the end board gives the bar its tag, as it does with the cake box below; a lookup
        // by these tags on the pre-level board finds nothing.
        picture->addChild(bar, 1, end ? kLevelEventBarTag : -1);
        const float scale = ProgressLabelScale(progress.step);
        const float y = bar->getContentSize().height / 2 + 1;
        const float cx = cake ? (end ? 18.0f : 20.0f) : (end ? 28.0f : 27.0f);
        const float sx = cake ? (end ? 38.0f : 40.0f) : (end ? 55.0f : 53.0f);
        Label* current =
            AddLabel(bar, "LB_yuandi2_ProgressNum.fnt", formatName64("%d", progress.current), Vec2(cx, y), 0);
        Label* step = AddLabel(bar, "LB_yuandi2_ProgressNum.fnt", formatName64("%s%d", "/", progress.step),
                               Vec2(sx, y), 0);
        if (current) current->setScale(scale);
        if (step) step->setScale(scale);
        // Written only when the bar exists; otherwise the caller's parts keep what they held.
        // Either label may be null here, so users must test the references before moving the
        // numbers on.
        if (parts) {
            parts->current = current;
            parts->step = step;
        }
    }
    if (cake) {
        if (Armature* armature = Armature::create("Level_Cake_Upgrade")) {
            armature->setPosition(ps.width / 2, ps.height / 2 - 21);
            picture->addChild(armature, 1, kCakeArmatureTag);
            armature->getAnimation()->playWithIndex(progress.movement);
        }
        if (Sprite* box = Sprite::createWithFileOrFrame(formatName64("LB_yuandi2_Box%d.png", progress.box))) {
            box->setPosition(ps.width - 20, 115);
            picture->addChild(box, 1, end ? kCakeBoxTag : -1);
        }
    } else {
        if (Sprite* pieces =
                Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_OpenBoard_Pieces.png")) {
            pieces->setPosition(20, 115);
            picture->addChild(pieces, 1);
        }
        const float dy = end ? 8.0f : 10.0f;
        if (Sprite* reward = Sprite::createWithFileOrFrame(
                formatName64("StrawBerry/StrawberryFeast_Reward_%d.png", progress.stage))) {
            reward->setPosition(ps.width / 2, ps.height / 2 - dy);
            reward->setScale(0.85f);
            picture->addChild(reward, 1, kStrawberryRewardTag);
        }
        // Only the pre-level board lays this sprite over the reward. It has the same z as the
        // reward, so being added later is what puts it in front.
        if (!end) {
            if (Sprite* glass =
                    Sprite::createWithFileOrFrame("StrawBerry/StrawberryFeast_Reward_touming.png")) {
                glass->setPosition(ps.width / 2, ps.height / 2 - 10);
                picture->addChild(glass, 1);
            }
        }
    }
    return picture;
}

// The same tag values are reused at different depths: 222 is the badge on the layer and the
// picture on the badge, 223 the armature on the badge and the child of the picture. The search
// therefore has to go down one parent at a time.
Node* TimeCarrier(Node* layer, int kind) {
    Node* badge = layer ? layer->getChildByTag(kWinStreakBadgeTag) : nullptr;
    if (!badge) return nullptr;
    if (kind == TimerKindWinStreak) return badge->getChildByTag(kStreakArmatureTag);
    Node* picture = badge->getChildByTag(kLevelEventPictureTag);
    // The cake armature and the strawberry reward have the same tag value, 223, so this one lookup
    // serves both forms. Changing one of the two constants alone would lose the strawberry
    // carrier.
    return picture ? picture->getChildByTag(kCakeArmatureTag) : nullptr;
}

// Picks the display form by elapsed time. The days form writes its text at once and is complete;
// the clock form only lays out labels and stores them in `clocks`, and its digits stay empty until
// ShowClock runs for the same kind.
void ShowTimeOnMenuItem(Node* carrier, long long now, long long start, int kind, BadgeBoard board, bool cake,
                        EventClocks& clocks) {
    // `kind` indexes the four rows of the clock table, so it is checked before any use.
    if (!carrier || kind < 0 || kind > 3) return;
    const bool end = board == BadgeBoard::End;
    Vec2 base(0, -35);
    if (kind == TimerKindLevelEvent) base = cake ? Vec2(0, -38) : Vec2(57, end ? -7.0f : -4.0f);
    const long long elapsed = now - start;
    const long long left = kEventWindowSeconds - elapsed;
    if (UsesDaysForm(elapsed)) {
        const DaysForm form = DaysFormOf(left);
        // A repeated call finds the labels by tag and changes their text, so days labels do not
        // pile up on the carrier.
        if (auto* days = dynamic_cast<Label*>(carrier->getChildByTag(kDaysLabelTag))) {
            days->setString(form.days);
            if (auto* hours = dynamic_cast<Label*>(carrier->getChildByTag(kHoursLabelTag)))
                hours->setString(form.hours);
            return;
        }
        AddLabel(carrier, kTimeFont, form.days, Vec2(base.x - 15, base.y + 2), 1, kDaysLabelTag);
        AddLabel(carrier, kTimeFont, form.hours, Vec2(base.x + 13, base.y + 2), 1, kHoursLabelTag);
        return;
    }
    // The clock is laid out from the hours label to the right, at x offsets 0, 10, 21, 33 and 45;
    // moving the hours moves the whole row.
    auto& set = clocks.labels[kind];
    const Vec2 hours(base.x - 25, base.y + (end ? 3.0f : 2.0f));
    set[EventClocks::Hours] = AddLabel(carrier, kTimeFont, "", hours, 0);
    set[EventClocks::Colon1] = AddLabel(carrier, kTimeFont, ":", Vec2(hours.x + 10, hours.y), 0);
    set[EventClocks::Minutes] = AddLabel(carrier, kTimeFont, "", Vec2(hours.x + 21, hours.y), 0);
    set[EventClocks::Colon2] = AddLabel(carrier, kTimeFont, ":", Vec2(hours.x + 33, hours.y), 0);
    set[EventClocks::Seconds] = AddLabel(carrier, kTimeFont, "", Vec2(hours.x + 45, hours.y), 0);
}

// Hours are written without padding and minutes and seconds with two digits, so 3725 s left reads
// 1:02:05.
void ShowClock(EventClocks& clocks, int kind, const TimerState& left) {
    if (kind < 0 || kind > 3) return;
    auto& set = clocks.labels[kind];
    Label* hours = set[EventClocks::Hours].get();
    // A null hours label means that the kind has no clock, because it was never laid out, shows
    // the days form or its node is gone. The tick may then call this without harm to the other
    // kinds.
    if (!hours) return;
    hours->setString(formatName64("%d", static_cast<int>(left.hours)));
    if (Label* minutes = set[EventClocks::Minutes].get()) {
        minutes->setString(TwoDigits(left.minutes));
        minutes->setScale(1);
    }
    if (Label* colon = set[EventClocks::Colon2].get()) colon->setScale(1);
    if (Label* seconds = set[EventClocks::Seconds].get()) {
        seconds->setString(TwoDigits(left.seconds));
        seconds->setScale(1);
    }
}

// Returns null when the layer or the sprite frame is missing, and then no listener is registered
// either, so the caller must test the result before adding content.
Node* AddRewardCover(Node* layer, int tag, std::function<bool(Touch*, Event*)> began, int z) {
    Sprite* dim = layer ? Sprite::createWithSpriteFrameName("QV_Win_Black.png") : nullptr;
    if (!dim) return nullptr;
    const Size visible = Director::getInstance()->getVisibleSize();
    dim->setPosition(visible.width / 2, visible.height / 2);
    ScaleToCover(dim, visible);
    layer->addChild(dim, z, tag);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    // The listener is tied to the cover node, so its priority follows the cover's place in the
    // scene and not a fixed number.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim);
    return dim;
}

void OpenEventBoard(Node* layer, bool winStreak, int cycle) {
    if (!layer) return;
    // A level board takes no call-back of an event board: the board closes back to it alone.
    EventBoardLayer* board = nullptr;
    if (winStreak) {
        // The casts to the common base are needed because the two branches of the conditional have
        // unrelated pointer types.
        board = WinStreakIsBee(cycle) ? static_cast<EventBoardLayer*>(ContinueWinBee::create())
                                      : static_cast<EventBoardLayer*>(ContinueWinLayer::create());
    } else {
        board = LevelEventIsCake(cycle) ? static_cast<EventBoardLayer*>(ContinueLevelLayer::create())
                                        : static_cast<EventBoardLayer*>(CollectWinLayer::create());
    }
    OpenEventBoardOn(layer, board);
}
