#pragma once
// The season-pass board's rules as plain functions of the season state: the level the points
// reach, what the progress button shows, the list's offsets, the countdown, the reward slots'
// tags and labels, and what a touch on a slot does. The board applies them; tests table them.
#include <string>

#include "game/shell/global_data.h"

namespace zelt_pass {

inline constexpr int kSeasonSeconds = 2592000;
inline constexpr int kTopLevel = GlobalData::kZeltPassTopLevel;  // 30
inline constexpr int kLevels = kTopLevel + 1;                    // 0..30

// The point threshold of level 0..30; a level above the top answers the top's threshold.
int Threshold(int level);
// The largest level L with points >= T[L] (0 below every threshold, 30 from 310 points).
int ReachedLevel(int points);

// What the progress button shows: cur points of a level's need, the next level on the lock,
// and the bar's percent. From the top level on there is no next threshold: the bar is full at
// the top level's own step (15 of 15) and the lock shows 30.
struct Bar {
    int cur = 0;
    int need = 1;
    int lock = 1;
    int percent = 0;
};
// The top level's full bar.
Bar TopBar();
// The bar of the reached level: P - T[L] of T[L+1] - T[L], the lock L + 1.
Bar ReachedBar(int points);
// The bar the board opens with, for the points and the level it last animated (S), and whether
// the reach animation runs (exactly when the reached level lies above S).
struct Opening {
    Bar bar;
    bool animate = false;
};
Opening OpeningOf(int points, int shown);

// The list's vertical content offset that brings level `level` (1..29) into view in a table
// `tableHeight` tall; 0 for the top level (the bonus bank in view).
float ScrollOffsetY(int level, int tableHeight);

// One step of the season countdown, `elapsed` seconds (signed) after the season's start.
struct Countdown {
    bool over = false;      // more than the season's length: the board closes
    bool clock = false;     // under 90000 s left: hours, minutes and seconds
    std::string a, b, c;    // clock form: "%d" hours, two-digit minutes and seconds
    std::string days, hours;  // day form: "%dd" and "%dh"
};
Countdown CountdownOf(long long elapsed);

// Action tags of the reward slots and their claim buttons, and the bonus bank's.
inline constexpr int kBankTag = 150;
inline int FreeSlotTag(int level) { return 131 - level; }
inline int ActivatedSlotTag(int level) { return 181 - level; }
// The row of a level in the list (31 for level 0, 1 for level 30); the bank's row is 0.
inline int RowTagOf(int level) { return 31 - level; }

// A level's reward on a track (0 free for levels 0..30, 1 activated for 1..30); kind 0 when the
// track has no reward there.
GlobalData::ZeltReward RewardOf(int track, int level);
bool IsBox(int kind);
// The box's bundle: the count of a free box, the kind of an activated box or the bank (16).
int BundleOf(int kind, int count);
// Reward kinds 1..15 have pictures; "" for any other.
const char* RewardPicture(int kind);
// The count label of a flying reward: "15m" for 11..99, else "+3".
std::string FlyLabel(int count);
// Whether a row's count label shows minutes (lives, or a pre-level booster from 11 to 59).
bool ShowsMinutes(int kind, int count);
// The movement the box armature plays when a box opens and when its claim closes it.
std::string BoxOpenMovement(int kind, int bundle);
std::string BoxCloseMovement(int bundle);

// What a touch on a reward slot (by its action tag) does, given the season state.
struct SlotState {
    int shown = 0;         // S, the level the board shows reached
    bool activated = false;
    // The claimed flags of both tracks by level (1 unclaimed, 0 claimed); level 0 of track 1 is
    // the bonus bank's.
    int flag[2][kLevels] = {};
};
enum class TouchOutcome {
    Nothing,        // a tag that names no slot, or the claimed bank
    Claim,          // a plain reward is granted
    OpenBox,        // a box (or the bank) opens its box scene
    AlreadyClaimed, // the tip says so
    LockedTip,      // a closed slot: collect-to-unlock or buy-to-unlock
    LockedBoxTip,   // a closed slot holding a box: the box's own tip
    BankTip,        // the bonus bank's tip
};
struct Touch {
    TouchOutcome outcome = TouchOutcome::Nothing;
    int track = 0;
    int level = 0;
    GlobalData::ZeltReward reward{};
};
Touch TouchOf(int actionTag, const SlotState& state);

}  // namespace zelt_pass
