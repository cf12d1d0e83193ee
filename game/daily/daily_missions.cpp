/*
 * Holds the mission type table and the arithmetic on it: drawing and refreshing missions, their
 * targets, the cycle's countdown, and the key bar with its boxes. A draw picks a group, takes a
 * random type between that group's bounds and may swap it for a newcomer; the caller then gets the
 * target from DailyMissionTarget. Nothing is saved here, and the only state behind the results is
 * the sequence of std::rand. Stored kinds and keys pass through DailyMissionKindOf and
 * DailyMissionKeysOf before the key functions calculate with them.
 */
#include "game/daily/daily_missions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The row index is the mission type, so the order must match MissionGroupBounds: rows 0..2 are
// group 0, 3..22 group 1, 23..27 group 2, 28..34 group 3, 35..38 group 4 and 39..45 group 5.
// Moving a row changes both its type number and perhaps its group.
constexpr DailyMissionTypeRow kTypes[kDailyMissionTypes] = {
    {"DailyQuest_Type_ReachLv.png", "DailyQuest_Type_ReachLvText.png", 2, 4, 65},
    {"DailyQuest_Type_Lv.png", "DailyQuest_Type_LvText.png", 5, 10, 17},
    {"DailyQuest_Type_Star.png", "DailyQuest_Type_StarText.png", 2, 5, 9},
    {"DailyQuest_Type_Fruit1.png", "DailyQuest_Type_FruitText.png", 200, 300, 0},
    {"DailyQuest_Type_Fruit2.png", "DailyQuest_Type_FruitText.png", 200, 300, 0},
    {"DailyQuest_Type_Fruit3.png", "DailyQuest_Type_FruitText.png", 200, 300, 0},
    {"DailyQuest_Type_Fruit4.png", "DailyQuest_Type_FruitText.png", 200, 300, 0},
    {"DailyQuest_Type_Fruit5.png", "DailyQuest_Type_FruitText.png", 200, 300, 0},
    {"DailyQuest_Type_Fruit6.png", "DailyQuest_Type_FruitText.png", 200, 300, 0},
    {"DailyQuest_Type_arrow.png", "DailyQuest_Type_arrowText.png", 15, 20, -5},
    {"DailyQuest_Type_Ice.png", "DailyQuest_Type_IceText.png", 30, 50, 13},
    {"DailyQuest_Type_storms.png", "DailyQuest_Type_stormsText.png", 10, 15, -3},
    {"DailyQuest_Type_rainbow.png", "DailyQuest_Type_rainbowText.png", 10, 15, -31},
    {"DailyQuest_Type_bees.png", "DailyQuest_Type_beesText.png", 10, 15, 0},
    {"DailyQuest_Type_stub.png", "DailyQuest_Type_stubText.png", 30, 50, 3},
    {"DailyQuest_Type_Flower.png", "DailyQuest_Type_FlowerText.png", 5, 10, -2},
    {"DailyQuest_Type_Medal.png", "DailyQuest_Type_MedalText.png", 10, 15, 10},
    {"DailyQuest_Type_box.png", "DailyQuest_Type_boxText.png", 30, 50, -7},
    {"DailyQuest_Type_frame.png", "DailyQuest_Type_frameText.png", 10, 20, -7},
    {"DailyQuest_Type_cane.png", "DailyQuest_Type_caneText.png", 20, 30, -11},
    {"DailyQuest_Type_butterflyies.png", "DailyQuest_Type_butterflyiesText.png", 20, 30, 5},
    {"DailyQuest_Type_bomb.png", "DailyQuest_Type_bombText.png", 20, 30, -6},
    {"DailyQuest_Type_venom.png", "DailyQuest_Type_venomText.png", 20, 30, -9},
    {"DailyQuest_Type_video.png", "DailyQuest_Type_videoText.png", 5, 10, 4},
    {"DailyQuest_Type_FreeLives.png", "DailyQuest_Type_FreeLivesText.png", 2, 4, -25},
    {"DailyQuest_Type_wheel.png", "DailyQuest_Type_wheelText.png", 2, 3, 31},
    {"DailyQuest_Type_FreeBooster.png", "DailyQuest_Type_FreeBoosterText.png", 2, 4, -40},
    {"DailyQuest_Type_coins.png", "DailyQuest_Type_coinsText.png", 500, 800, -6},
    {"DailyQuest_Type_drink.png", "DailyQuest_Type_drinkText.png", 5, 10, -3},
    {"DailyQuest_Type_dessert.png", "DailyQuest_Type_dessertText.png", 5, 10, -12},
    {"DailyQuest_Type_order.png", "DailyQuest_Type_orderText.png", 2, 5, 13},
    {"DailyQuest_Type_ingredients.png", "DailyQuest_Type_ingredientsText.png", 20, 30, -21},
    {"DailyQuest_Type_exchangeOrder.png", "DailyQuest_Type_exchangeOrderText.png", 2, 3, 19},
    {"DailyQuest_Type_videoOrder.png", "DailyQuest_Type_videoOrderText.png", 2, 3, 50},
    {"DailyQuest_Type_specialOrder.png", "DailyQuest_Type_specialOrderText.png", 1, 2, -34},
    {"DailyQuest_Type_CompleteSecretLv.png", "DailyQuest_Type_CompleteSecretLvText.png", 3, 5, -6},
    {"DailyQuest_Type_secretArea.png", "DailyQuest_Type_secretAreaText.png", 1, 2, -25},
    {"DailyQuest_Type_secretGift.png", "DailyQuest_Type_secretGiftText.png", 1, 2, -29},
    {"DailyQuest_Type_ReachSecretLv.png", "DailyQuest_Type_ReachSecretLvText.png", 3, 5, -25},
    {"DailyQuest_Type_Booster1.png", "DailyQuest_Type_BoosterText.png", 2, 3, 28},
    {"DailyQuest_Type_Booster2.png", "DailyQuest_Type_BoosterText.png", 2, 3, 28},
    {"DailyQuest_Type_Booster3.png", "DailyQuest_Type_BoosterText.png", 2, 3, 28},
    {"DailyQuest_Type_Booster4.png", "DailyQuest_Type_BoosterText.png", 2, 3, 28},
    {"DailyQuest_Type_Booster5.png", "DailyQuest_Type_BoosterText.png", 2, 3, 28},
    {"DailyQuest_Type_Booster6.png", "DailyQuest_Type_BoosterText.png", 2, 3, 28},
    {"DailyQuest_Type_buyBooster.png", "DailyQuest_Type_buyBoosterText.png", 1, 2, 31},
};

// The challenge's group, which no draw takes while the challenge is closed.
constexpr int kChallengeGroup = 4;
// The tally group and its two types that a newcomer cannot meet yet, with their stand-ins.
constexpr int kTallyGroup = 1;
constexpr int kNewcomerLevel = 30;
// Moves 21 to 15 and 22 to 16, which are still types of the tally group.
constexpr int kSubstituteShift = 6;

// Gives the first type of a group, which is the bound of the group before it: group 4 starts at
// 35. The group must already be within 0..5.
int GroupLower(int group) {
    return group == 0 ? 0 : MissionGroupBounds[static_cast<std::size_t>(group) - 1];
}

int SubstituteForNewcomer(int type, int newestLevel) {
    if (newestLevel < kNewcomerLevel && (type == 21 || type == 22)) return type - kSubstituteShift;
    return type;
}

}  // namespace

const DailyMissionTypeRow& DailyMissionTypeOf(int type) {
    return DailyMissionTypeValid(type) ? kTypes[type] : kTypes[0];
}

// The bounds rise, so the first one above the type names its group. Type 3 is not below 3 but is
// below 23, which gives group 1.
int DailyMissionGroupOf(int type) {
    if (!DailyMissionTypeValid(type)) return -1;
    for (int g = 0; g < static_cast<int>(MissionGroupBounds.size()); ++g)
        if (type < MissionGroupBounds[static_cast<std::size_t>(g)]) return g;
    return -1;
}

int DailyMissionTarget(int type, int kind, int newestLevel, int current) {
    // This test comes first so that an unknown kind keeps its target for type 0 as well.
    if (kind != 1 && kind != 2) return current;
    const DailyMissionTypeRow& row = DailyMissionTypeOf(type);
    const int column = kind == 1 ? row.target1 : row.target2;
    // At newest level 50, type 0 asks for level 52 with kind 1 and 54 with kind 2.
    return type == 0 ? newestLevel + column : column;
}

int DrawMissionOfGroup(int group, int newestLevel) {
    // The clamp keeps both bound lookups inside the array.
    group = std::clamp(group, 0, static_cast<int>(MissionGroupBounds.size()) - 1);
    const int lower = GroupLower(group);
    const int upper = MissionGroupBounds[static_cast<std::size_t>(group)];
    // Group 3 runs from 28 up to but not including 35, so rand() % 7 yields types 28..34.
    const int type = lower + std::rand() % (upper - lower);
    return group == kTallyGroup ? SubstituteForNewcomer(type, newestLevel) : type;
}

// The five types of one draw always differ, because the first mission and the four groups after it
// cover separate ranges and the newcomer swap stays inside group 1.
DailyMissionDraw DrawDailyMissions(bool challengeOpen, int newestLevel) {
    DailyMissionDraw draw;
    draw.first = std::rand() % kDailyMissionCount;
    // Open: the first mission is any level or tally type (groups 0 and 1 together).
    const int firstType = challengeOpen ? std::rand() % MissionGroupBounds[kTallyGroup] : std::rand() % 3;
    draw.types[static_cast<std::size_t>(draw.first)] = SubstituteForNewcomer(firstType, newestLevel);
    static constexpr int kOpen[4] = {2, 3, 4, 5};
    static constexpr int kClosed[4] = {1, 2, 3, 5};
    const int* groups = challengeOpen ? kOpen : kClosed;
    for (int k = 1; k < kDailyMissionCount; ++k) {
        // Steps on from the first record and wraps. With first = 3 the records 4, 0, 1 and 2
        // follow, so each record is filled exactly once.
        const int record = (draw.first + k) % kDailyMissionCount;
        draw.types[static_cast<std::size_t>(record)] = DrawMissionOfGroup(groups[k - 1], newestLevel);
    }
    return draw;
}

int DrawRefreshedMission(bool challengeOpen, int newestLevel) {
    int group = std::rand() % 6;
    // With the challenge closed, a roll of group 4 is rolled again among groups 0..3. The new roll
    // can be 0, so the test for group 0 has to come after it.
    if (!challengeOpen && group == kChallengeGroup) group = std::rand() % 4;
    if (group == 0) return std::rand() % 3;
    return DrawMissionOfGroup(group, newestLevel);
}

namespace {
// Subtracting as unsigned avoids signed overflow, and the cast back gives a negative number when
// now lies before start. A clock set back 100 s behind the start gives -100.
std::int32_t Elapsed(long long now, int start) {
    // The stored start is a 32-bit number of seconds; the difference wraps as one.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}
}  // namespace

bool DailyMissionCycleOver(long long now, int start) {
    // The comparison is strict: at exactly 86400 s the cycle still runs, with 0 seconds left.
    return Elapsed(now, start) > kDailyMissionCycleSeconds;
}

long long DailyMissionSecondsLeft(long long now, int start) {
    // Widened before the subtraction, since a strongly negative elapsed time would overflow an
    // int. An elapsed time of -100 leaves 86500 s.
    return static_cast<long long>(kDailyMissionCycleSeconds) - Elapsed(now, start);
}

DailyMissionCountdown DailyMissionCountdownOf(long long secondsLeft) {
    DailyMissionCountdown c;
    // A cycle that has run out shows zeros instead of negative parts.
    if (secondsLeft < 0) secondsLeft = 0;
    // Hours are not wrapped at 24: 86500 s becomes 24 hours, 1 minute and 40 seconds.
    c.hours = static_cast<int>(secondsLeft / 3600);
    c.minutes = static_cast<int>(secondsLeft % 3600 / 60);
    c.seconds = static_cast<int>(secondsLeft % 60);
    return c;
}

int DailyMissionKeyPercent(int keys) {
    keys = DailyMissionKeysOf(keys);
    // The three marks must be tested before the general rules, which would give 20 keys 20 % and
    // 100 keys 90 %. Between the marks, 30 keys give 30 % and 60 keys give 70 %.
    if (keys == 20) return 30;
    if (keys == 40) return 60;
    if (keys == 100) return 100;
    if (keys < 40) return keys;
    return 60 + (keys - 40) / 2;
}

int DailyMissionKeysAfterClaim(int keys, int kind) {
    // The sum is cut at the maximum: 70 keys and a claim of kind 2 make 110, stored as 100.
    return std::min(DailyMissionKeysOf(keys) + 20 * DailyMissionKindOf(kind), kDailyMissionKeyMax);
}

// Returns a count, not a box index, so the highest box reached is this number minus 1. The tests
// run from the top down, so the first match is the right one.
int DailyMissionBoxesReached(int keys) {
    keys = DailyMissionKeysOf(keys);
    if (keys >= kDailyMissionKeyMax) return 3;
    if (keys >= 40) return 2;
    if (keys >= 20) return 1;
    return 0;
}

std::vector<int> DailyMissionBoxesOpened(int before, int after) {
    std::vector<int> boxes;
    // Going from 0 to 40 keys raises the count from 0 to 2 and lists boxes 1 and 0. An equal or
    // lower count lists nothing, so a claim at full keys opens no box again.
    for (int box = DailyMissionBoxesReached(after) - 1; box >= DailyMissionBoxesReached(before); --box)
        boxes.push_back(box);
    return boxes;
}

// Each limit belongs to the next step: level 39 gives 8 kinds and level 40 gives 9.
int DailyMissionMaterialKinds(int newestLevel) {
    if (newestLevel < 40) return 8;
    if (newestLevel < 100) return 9;
    if (newestLevel < 150) return 10;
    return 11;
}

bool DailyMissionTypeValid(int type) {
    // DailyMissionTypeOf relies on this before it indexes the table.
    return type >= 0 && type < kDailyMissionTypes;
}

int DailyMissionKindOf(int storedKind) {
    return storedKind == 2 ? 2 : 1;
}

int DailyMissionKeysOf(int storedKeys) {
    return std::clamp(storedKeys, 0, kDailyMissionKeyMax);
}
