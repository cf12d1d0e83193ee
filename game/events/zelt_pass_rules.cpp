/*
 * Turns plain season numbers into what the board displays and keeps no state between calls. Points
 * become a level by walking the thresholds, and that level then decides bar, lock and percent
 * together. Touches run the other way, from an action tag back to a track and level, then through
 * the reward tables and the caller's flags to an outcome. Nothing here records a claim or a shown
 * level; that stays with the caller.
 */
#include "game/events/zelt_pass_rules.h"

#include <algorithm>

#include "engine/base/format.h"
#include "game/level_boards/event_rules.h"

namespace zelt_pass {

int Threshold(int level) {
    return ZeltPassLevelThresholds[std::clamp(level, 0, kTopLevel)];
}

// Stops at the first threshold not met, so the table has to rise. Looking one entry ahead ends the
// walk at kTopLevel, and points below the first step give 0.
int ReachedLevel(int points) {
    int level = 0;
    while (level < kTopLevel && points >= ZeltPassLevelThresholds[level + 1]) ++level;
    return level;
}

namespace {

int Percent(int cur, int need) {
    if (need <= 0) return 100;
    return std::min(100, static_cast<int>(static_cast<long long>(cur) * 100 / need));
}

// The bar of level `level`'s step as the board reads it, cur points into it; the top level has
// no step after it and shows full.
Bar StepBar(int level, int cur) {
    if (level >= kTopLevel) return TopBar();
    Bar bar;
    bar.cur = cur;
    bar.need = Threshold(level + 1) - Threshold(level);
    bar.lock = level + 1;
    bar.percent = Percent(bar.cur, bar.need);
    return bar;
}

}  // namespace

Bar TopBar() {
    Bar bar;
    bar.need = Threshold(kTopLevel) - Threshold(kTopLevel - 1);
    bar.cur = bar.need;
    bar.lock = kTopLevel;
    bar.percent = 100;
    return bar;
}

Bar ReachedBar(int points) {
    const int level = ReachedLevel(points);
    return StepBar(level, points - Threshold(level));
}

Opening OpeningOf(int points, int shown) {
    // The level strictly passed: the largest k with P > T[k].
    int passed = 0;
    // The strict comparison is what separates this from ReachedLevel: 310 points reach level 30
    // but pass only 29, so the bar can open full at 15 of 15 before the board moves on.
    for (int k = kTopLevel; k >= 0; --k) {
        if (points > Threshold(k)) {
            passed = k;
            break;
        }
    }
    Opening opening;
    if (passed >= kTopLevel) {
        opening.bar = TopBar();
    } else if (passed > shown && shown >= 1) {
        // The level shown last time, full, until the animation moves the board on.
        opening.bar = StepBar(shown, Threshold(shown + 1) - Threshold(shown));
        // StepBar put shown + 1 on the lock. With shown 3 and passed 5 the bar is level 3's full
        // step while the lock reads 6.
        opening.bar.lock = passed + 1;
    } else {
        opening.bar = StepBar(passed, points - Threshold(passed));
    }
    const bool full = opening.bar.percent >= 100;
    // Landing exactly on the next threshold counts too: passed equals shown and the bar is full,
    // so the reached level is one higher and the animation runs.
    if (passed > shown || (passed >= shown && full)) {
        opening.animate = ReachedLevel(points) > shown;
        if (!opening.animate && passed < kTopLevel) opening.bar = ReachedBar(points);
    } else if (passed <= kTopLevel - 1 && full) {
        // The points sit exactly on the next threshold, which was shown already.
        opening.bar = ReachedBar(points);
    }
    return opening;
}

float ScrollOffsetY(int level, int tableHeight) {
    if (level >= kTopLevel || level < 1) return 0;
    return static_cast<float>(level * 150 + tableHeight + tableHeight / 5 - 5000 - 156);
}

Countdown CountdownOf(long long elapsed) {
    Countdown c;
    if (elapsed > kSeasonSeconds) {
        c.over = true;
        return c;
    }
    const long long left = kSeasonSeconds - elapsed;
    // 90000 s is 25 hours, so the clock's hours run up to 24 (89999 s gives 24, 59, 59) and the
    // day form starts at 1d 1h, never at 0 days.
    if (left < 90000) {
        c.clock = true;
        c.a = engine::formatName64("%d", static_cast<int>(left / 3600));
        c.b = TwoDigits(static_cast<unsigned>(left % 3600 / 60));
        c.c = TwoDigits(static_cast<unsigned>(left % 60));
    } else {
        c.days = engine::formatName64("%d%s", static_cast<int>(left / 86400), "d");
        c.hours = engine::formatName64("%d%s", static_cast<int>(left / 3600 % 24), "h");
    }
    return c;
}

GlobalData::ZeltReward RewardOf(int track, int level) {
    if (level < 0 || level > kTopLevel) return {0, 0};
    // Both tables run from the top level down: free level 0 is index 30, activated level 1 is
    // index 29.
    if (track == 0) return GlobalData::ZeltPassFreeRewards()[kTopLevel - level];
    if (track == 1 && level >= 1) return GlobalData::ZeltPassActivatedRewards()[kTopLevel - level];
    return {0, 0};
}

bool IsBox(int kind) {
    return kind >= 9 && kind <= 16;
}

int BundleOf(int kind, int count) {
    return kind == 9 ? count : kind;
}

const char* RewardPicture(int kind) {
    static const char* const kPictures[15] = {
        "ZeltPass/ZeltPass_Board_Reward_Arrow.png",       "ZeltPass/ZeltPass_Board_Reward_RainbowBall.png",
        "ZeltPass/ZeltPass_Board_Reward_DoubleBees.png",  "ZeltPass/ZeltPass_Board_Reward_Hammer.png",
        "ZeltPass/ZeltPass_Board_Reward_RainbowBomb.png", "ZeltPass/ZeltPass_Board_Reward_Rearange.png",
        "ZeltPass/ZeltPass_Board_Reward_Coins.png",       "ZeltPass/ZeltPass_Board_Reward_LimitLife.png",
        "ZeltPass/ZeltPass_Board_Box0.png",               "ZeltPass/ZeltPass_Board_Box1.png",
        "ZeltPass/ZeltPass_Board_Box2.png",               "ZeltPass/ZeltPass_Board_Box3.png",
        "ZeltPass/ZeltPass_Board_Box4.png",               "ZeltPass/ZeltPass_Board_Box5.png",
        "ZeltPass/ZeltPass_Board_Box6.png",
    };
    return kind >= 1 && kind <= 15 ? kPictures[kind - 1] : "";
}

std::string FlyLabel(int count) {
    if (count >= 11 && count <= 99) return engine::formatName64("%d%s", count, "m");
    return engine::formatName64("%s%d", "+", count);
}

bool ShowsMinutes(int kind, int count) {
    return kind == 8 || (kind >= 1 && kind <= 3 && count >= 11 && count <= 59);
}

std::string BoxOpenMovement(int kind, int bundle) {
    if (kind == 9) return engine::formatName64("%d-%dopen", 9, bundle);
    return engine::formatName64("%d-%dopen", kind, 0);
}

std::string BoxCloseMovement(int bundle) {
    // Reverses BundleOf: below 10 the bundle is a kind 9 count, otherwise it is the kind. 3 gives
    // 9-3slose and 12 gives 12-0slose, so a kind 9 count must stay below 10.
    if (bundle < 10) return engine::formatName64("9-%dslose", bundle);
    return engine::formatName64("%d-0slose", bundle);
}

Touch TouchOf(int actionTag, const SlotState& state) {
    Touch touch;
    if (actionTag == kBankTag) {
        touch.track = 1;
        touch.reward = {16, 0};
        if (state.flag[1][0] != 1) return touch;
        touch.outcome = !state.activated && state.shown == kTopLevel ? TouchOutcome::OpenBox : TouchOutcome::BankTip;
        return touch;
    }
    // Inverts FreeSlotTag and ActivatedSlotTag: 101 is free level 30, 131 free level 0, 151
    // activated level 30, 180 activated level 1. Tag 181 would be activated level 0, whose flag
    // belongs to the bank, so it is left out.
    if (actionTag >= 101 && actionTag <= 131) {
        touch.track = 0;
        touch.level = 131 - actionTag;
    } else if (actionTag >= 151 && actionTag <= 180) {
        touch.track = 1;
        touch.level = 181 - actionTag;
    } else {
        return touch;
    }
    touch.reward = RewardOf(touch.track, touch.level);
    // The lock is judged before the claimed flag, so a slot above the shown level gives a locked
    // tip whatever its flag holds.
    const bool open = touch.level <= state.shown && (touch.track == 0 || state.activated);
    const int flag = state.flag[touch.track][touch.level];
    if (open) {
        if (flag >= 1)
            touch.outcome = IsBox(touch.reward.kind) ? TouchOutcome::OpenBox : TouchOutcome::Claim;
        else
            touch.outcome = TouchOutcome::AlreadyClaimed;
    } else {
        touch.outcome = IsBox(touch.reward.kind) ? TouchOutcome::LockedBoxTip : TouchOutcome::LockedTip;
    }
    return touch;
}

}  // namespace zelt_pass
