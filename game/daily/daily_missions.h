#pragma once
// The rules of the daily missions, apart from their window: the 46 mission types and their
// targets, the draw of five missions and the refresh of one, the 86400 s cycle, the keys of a
// claim and the boxes of the key bar. The missions window carries them out; tests and the host
// call them directly.
#include <array>
#include <vector>

inline constexpr int kDailyMissionCount = 5;
inline constexpr int kDailyMissionTypes = 46;
inline constexpr int kDailyMissionCycleSeconds = 86400;
inline constexpr int kDailyMissionKeyMax = 100;
inline constexpr int kDailyMissionRefreshes = 2;
inline constexpr int kDailyMissionBoxes = 3;

// What a mission type shows and how high its targets are.
struct DailyMissionTypeRow {
    const char* picture;
    const char* textPicture;
    // Kind 1 and kind 2; for type 0 the levels added to the newest level.
    int target1;
    int target2;
    // The target number's shift on the text picture.
    int labelShift;
};
// The row of a type; type 0's row for a type outside 0..45.
const DailyMissionTypeRow& DailyMissionTypeOf(int type);

// The group bounds: group g holds the types from the bound before it (0 for group 0) up to its
// own bound minus 1.
inline constexpr std::array<int, 6> MissionGroupBounds = {3, 23, 28, 35, 39, 46};
// The group of a type (0..5); -1 outside 0..45.
int DailyMissionGroupOf(int type);

// The target of a mission: the column of its kind, or for type 0 the newest level plus 2 or 4.
// A kind other than 1 or 2 keeps `current`.
int DailyMissionTarget(int type, int kind, int newestLevel, int current);

// A type of group g (rand); below newest level 30 a tally type 21 or 22 becomes 15 or 16.
int DrawMissionOfGroup(int group, int newestLevel);

// A draw of five missions: the record of the first mission and each record's type.
struct DailyMissionDraw {
    int first = 0;
    std::array<int, kDailyMissionCount> types{};
};
// With the challenge open the first mission comes from types 0..22 and the next four records (in
// turn, modulo 5) from groups 2, 3, 4 and 5; with it closed from types 0..2 and groups 1, 2, 3, 5.
DailyMissionDraw DrawDailyMissions(bool challengeOpen, int newestLevel);
// The new type of one refreshed mission: any group, never the challenge's while it is closed.
int DrawRefreshedMission(bool challengeOpen, int newestLevel);

// The cycle: whether a cycle started at `start` has run out at `now` (more than 86400 s, the
// difference taken as a signed 32-bit number, as the stored start is), and the seconds left to
// show (more than a day when the clock was set back).
bool DailyMissionCycleOver(long long now, int start);
long long DailyMissionSecondsLeft(long long now, int start);
// The countdown's three texts: hours without a leading zero, minutes and seconds with two digits.
struct DailyMissionCountdown {
    int hours = 0, minutes = 0, seconds = 0;
};
DailyMissionCountdown DailyMissionCountdownOf(long long secondsLeft);

// The key bar as shown and reported: 20 keys 30 %, 40 keys 60 %, 100 keys 100 %; below 40 the
// keys, above 40 60 + (k - 40) / 2.
int DailyMissionKeyPercent(int keys);
// The keys after a claim of that kind (20 x kind, at most 100).
int DailyMissionKeysAfterClaim(int keys, int kind);
// The boxes reached at that many keys: box 0 from 20, box 1 from 40, box 2 at 100.
int DailyMissionBoxesReached(int keys);
// The boxes a step from `before` to `after` keys newly reaches, highest first: each opens once,
// one after the other, and pays its own reward.
std::vector<int> DailyMissionBoxesOpened(int before, int after);
// The number of kinds of order-shop material box 2 draws from, by the newest level.
int DailyMissionMaterialKinds(int newestLevel);

// Saved values as the missions read them: a type outside 0..45 is not a mission (the window
// draws one anew, as a refresh does), a kind other than 1 or 2 counts as 1, keys are held within
// 0..100.
bool DailyMissionTypeValid(int type);
int DailyMissionKindOf(int storedKind);
int DailyMissionKeysOf(int storedKeys);
