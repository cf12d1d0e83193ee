// Event counters, the challenge draw, the season pass with its collect-all, and the video
// chest's prize layout.
#include <cstdlib>
#include <iterator>

#include "engine/services/key_value_store.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_internal.h"
#include "game/shell/global_data_keys.h"

using namespace engine;
using namespace global_data_detail;

namespace {

// From level 30 down to level 0 (free) or 1 (activated).
constexpr std::array<GlobalData::ZeltReward, GlobalData::kZeltPassSlots> kFreeRewards = {{
    {9, 6},  {4, 1}, {2, 2},   {7, 200}, {6, 1},   {9, 5}, {2, 1},  {5, 1},   {1, 1}, {8, 30}, {9, 4},
    {4, 1},  {3, 1}, {7, 100}, {2, 1},   {9, 3},   {1, 1}, {8, 15}, {7, 100}, {5, 1}, {9, 2},  {1, 1},
    {3, 15}, {2, 1}, {4, 1},   {9, 1},   {7, 100}, {4, 1}, {1, 1},  {3, 1},   {2, 1},
}};
// Entries are {kind, amount} as GrantZeltReward takes them, and the index is 30 minus the level:
// {15, 0} is level 30, {8, 15} level 1. Level 0 has no entry, which makes this table one shorter
// than the free one. Kinds 10 to 15 name a bundle by themselves, so their amount stays 0.
constexpr std::array<GlobalData::ZeltReward, GlobalData::kZeltPassSlots - 1> kActivatedRewards = {{
    {15, 0}, {5, 3}, {7, 900}, {8, 60}, {3, 3}, {14, 0}, {1, 3}, {3, 30},  {2, 2}, {7, 600},
    {13, 0}, {1, 2}, {4, 2},   {2, 30}, {5, 2}, {12, 0}, {2, 2}, {7, 600}, {4, 2}, {1, 30},
    {11, 0}, {4, 2}, {7, 600}, {1, 2},  {3, 2}, {10, 0}, {5, 1}, {7, 300}, {4, 1}, {8, 15},
}};

}  // namespace

// Callers index this by 30 minus the level, not by the level. The reference is to a constant table
// and stays valid for the whole run.
const std::array<GlobalData::ZeltReward, GlobalData::kZeltPassSlots>& GlobalData::ZeltPassFreeRewards() {
    return kFreeRewards;
}

const std::array<GlobalData::ZeltReward, GlobalData::kZeltPassSlots - 1>&
GlobalData::ZeltPassActivatedRewards() {
    return kActivatedRewards;
}

// --- Event counters -----------------------------------------------------------------------

void GlobalData::SetContinueWin(int value) {
    Save(SavedKeyOf("m_ContinueWin"), value);
}

void GlobalData::SetContinueLevel(int value) {
    Save(SavedKeyOf("m_ContinueLevel"), value);
}

// Takes a step, not a new value. Starting from the default -1, steps of 1 give 0, 1 and so on up
// to 5; the next call then stores 0, whatever its delta.
void GlobalData::SetContinueLevelNum(int delta) {
    Save(SavedKeyOf("m_ContinueLevelNum"),
         m_ContinueLevelNum >= 5 ? 0 : AddClamped(m_ContinueLevelNum, delta));
}

// --- Challenge ----------------------------------------------------------------------------

int GlobalData::GetChallengeLevel(int index) const {
    return IndexOk(index, 0, 6, "m_iChallengeLevel") ? m_iChallengeLevel[index] : 0;
}

void GlobalData::SetChallengeLevel(int index, int value) {
    Save(SavedKeyOf("m_iChallengeLevel_%d"), index, value);
}

int GlobalData::GetChallengeLevelData(int slot) const {
    return IndexOk(slot, 0, 11, "m_iChallengeLevelData") ? m_iChallengeLevelData[slot] : 0;
}

// Unlike GetChallengeLevelData, a number outside the slots is an accepted input: it comes back
// unchanged and nothing is logged, so 50 gives 50 and -1 gives -1.
int GlobalData::GetChallengeReportLevel(int level) const {
    return level >= 0 && level < static_cast<int>(std::size(m_iChallengeLevelData))
               ? m_iChallengeLevelData[level]
               : level;
}

// Fills twelve slots with level numbers. Each is a base from 0 to 11 plus 12 times a random band,
// and no base is used twice, so no two slots hold the same level. Up to level 100 the results lie
// in 0..23, up to 200 in 0..35, above that in 0..47. Both arguments are ignored.
void GlobalData::SetChallengeLevelData(int /*unused1*/, int /*unused2*/) {
    const int bands = m_iLevelOfCurrent <= 100 ? 2 : m_iLevelOfCurrent <= 200 ? 3 : 4;
    // The order of the rand calls is part of the result: moving, adding or dropping one gives a
    // different layout for the same seed.
    const int rotation = rand() % 5;
    const int swap = rand() % 2;
    (void)rand();  // drawn and not used, so the sequence of draws stays the game's
    const auto put = [this](int slot, int value) {
        Save(SavedKeyOf("m_iChallengeLevelData_%d"), slot, value);
    };
    for (int row = 0; row < 2; ++row) {
        const int base = row * 5;
        // Rotating keeps the five bases of a row distinct. With rotation 3, row 1 and j 4: (3 + 4)
        // % 5 = 2, plus 5 is 7, and band 1 makes it 19.
        for (int j = 0; j < 5; ++j) put(base + j, (rotation + j) % 5 + base + 12 * (rand() % bands));
        // Slots 10 and 11 share the bases 10 and 11, and swap decides which gets which; adding it
        // in one slot and subtracting it in the other keeps them different.
        if (row == 0)
            put(10, 10 + swap + 12 * (rand() % bands));
        else
            put(11, 11 - swap + 12 * (rand() % bands));
    }
}

void GlobalData::setChallengCiShu(int value) {
    Save(SavedKeyOf("ChallengCishu"), value);
}

// --- Season pass --------------------------------------------------------------------------

int GlobalData::getZeltPassData(int index) const {
    // A bad index is logged and gives the default of entry 0, which is -1.
    return IndexOk(index, 0, 2, "ZeltPass") ? m_iZeltPassData[index]
                                            : GlobalDataKeys::At(SavedKeyOf("ZeltPass_%d")).def.At(0, 0);
}

void GlobalData::setZeltPassData(int index, int value) {
    Save(SavedKeyOf("ZeltPass_%d"), index, value);
}

// A bad track or slot is logged and gives 1, the same value an absent key takes.
int GlobalData::getZeltPassReward(int track, int slot) const {
    if (!IndexOk(track, 0, 1, "ZeltPassGetReward track") ||
        !IndexOk(slot, 0, kZeltPassSlots - 1, "ZeltPassGetReward"))
        return 1;
    return m_iZeltPassReward[track][slot];
}

void GlobalData::setZeltPassReward(int track, int slot, int value) {
    Save(SavedKeyOf("ZeltPassGetReward_%d_%d"), track, slot, value);
}

// Returns true only when a new period starts. A longer limit already set is kept with its start:
// with 3600 set, a grant of 900 returns false. An equal limit is started again from now. The life
// count is set to -1 in both cases.
bool GlobalData::GrantUnlimitedLives(unsigned int seconds) {
    setLifeNum(-1);
    if (getLifeLimitTime() > seconds) return false;
    setLifeInfiniteRecord(NowSeconds());
    setLifeLimitTime(seconds);
    return true;
}

// Field 0 takes the length in seconds and field 1 the start. The old values are not read, so a
// second grant is not added to a window still running, nor is a longer one kept.
void GlobalData::GrantSpecialToolWindow(int index, unsigned int seconds) {
    setSpecialToolLimit(index, 0, seconds);
    setSpecialToolLimit(index, 1, NowSeconds());
}

// The result tells only whether an unlimited-lives period was started, not whether the bundle held
// anything: bundle 2 gives boosters and returns false, and so does bundle 5 when a limit longer
// than 1800 seconds is set.
bool GlobalData::GrantZeltBundle(int bundle) {
    bool lives = false;
    // The setters take the new total, so these helpers read, add and write back, stopping at the
    // int limit. Special tools count from 0 to 2, the other tools from 1 to 3.
    const auto addSpecial = [this](int index, int n) {
        setSpecialToolNum(index, AddClamped(getSpecialToolNum(index), n));
    };
    const auto addTool = [this](int type, int n) { setToolNum(type, AddClamped(getToolNum(type), n)); };
    switch (bundle) {
        case 1:
            addSpecial(0, 1);
            lives = GrantUnlimitedLives(900);
            break;
        case 2:
            addSpecial(0, 1);
            addSpecial(2, 1);
            addTool(1, 1);
            break;
        case 3:
            addSpecial(1, 1);
            addTool(2, 1);
            break;
        case 4:
            addSpecial(0, 1);
            addSpecial(1, 1);
            addTool(3, 1);
            break;
        case 5:
            addSpecial(2, 1);
            addTool(1, 1);
            lives = GrantUnlimitedLives(1800);
            break;
        case 6:
            addSpecial(0, 1);
            addSpecial(1, 1);
            addSpecial(2, 1);
            addTool(1, 1);
            break;
        case 10:
            setTotalCoin(200);
            GrantSpecialToolWindow(1, 900);
            addTool(1, 1);
            break;
        case 11:
            setTotalCoin(200);
            for (int i = 0; i < 3; ++i) addSpecial(i, 2);
            addTool(1, 1);
            break;
        case 12:
            setTotalCoin(300);
            addSpecial(0, 2);
            addTool(3, 2);
            lives = GrantUnlimitedLives(3600);
            break;
        case 13:
            setTotalCoin(400);
            addSpecial(0, 2);
            addSpecial(1, 2);
            addTool(1, 2);
            addTool(2, 2);
            break;
        case 14:
            setTotalCoin(400);
            GrantSpecialToolWindow(0, 1800);
            GrantSpecialToolWindow(1, 1800);
            addTool(1, 3);
            break;
        case 15:
            setTotalCoin(1000);
            for (int i = 0; i < 3; ++i) GrantSpecialToolWindow(i, 3600);
            addTool(1, 5);
            lives = GrantUnlimitedLives(3600);
            break;
        default:
            break;  // bundles 7, 8 and 9 hold nothing
    }
    return lives;
}

// The kind picks the target: 1 to 3 are special tools 0 to 2, 4 to 6 are tools 1 to 3, 7 is coins,
// 8 is minutes of unlimited lives, 9 takes the bundle number from amount, and 10 to 15 are bundle
// numbers themselves. Other kinds do nothing. True means that unlimited lives were started.
bool GlobalData::GrantZeltReward(int kind, int amount) {
    if (kind >= 1 && kind <= 3) {
        // Here the amount also decides the unit: 11 to 59 are minutes, anything else is a count.
        // {3, 15} opens a 900-second window for special tool 2, while {3, 3} adds three of it. A
        // count of 11 to 59 therefore cannot be given for these kinds.
        if (amount >= 11 && amount <= 59)
            GrantSpecialToolWindow(kind - 1, static_cast<unsigned int>(amount) * 60u);
        else
            setSpecialToolNum(kind - 1, AddClamped(getSpecialToolNum(kind - 1), amount));
    } else if (kind >= 4 && kind <= 6) {
        setToolNum(kind - 3, AddClamped(getToolNum(kind - 3), amount));
    } else if (kind == 7) {
        setTotalCoin(amount);
    } else if (kind == 8) {
        return GrantUnlimitedLives(static_cast<unsigned int>(amount) * 60u);
    } else if (kind == 9) {
        return GrantZeltBundle(amount);
    } else if (kind >= 10 && kind <= 15) {
        return GrantZeltBundle(kind);
    }
    return false;
}

void GlobalData::getZeltPassAllReward() {
    // One commit for the writes below, made durable off the frame (see GlobalData::Write).
    KeyValueStore::Transaction saving;
    // Slots are the levels of the pass board: a reward is due when its level is at most the
    // level reached; the bonus bank once the top level is reached.
    const int reached = m_iZeltPassData[0];
    // The activated track is walked only when entry 1 is exactly 1; its default is -1.
    const int tracks = m_iZeltPassData[1] == 1 ? 2 : 1;
    for (int track = 0; track < tracks; ++track) {
        for (int level = 0; level < kZeltPassSlots; ++level) {
            const int state = m_iZeltPassReward[track][level];
            setZeltPassReward(track, level, 1);
            if (state != 1) continue;
            // This has to come before the table lookup: level 0 would give index 30, one past the
            // end of the activated table.
            if (track == 1 && level == 0) {
                if (reached >= kZeltPassTopLevel) setTotalCoin(kZeltPassBonusBankCoins);
                continue;
            }
            // With the default of -1 for the level reached, even level 0 is not yet due.
            if (level > reached) continue;
            const ZeltReward& reward = track == 0 ? kFreeRewards[kZeltPassTopLevel - level]
                                                  : kActivatedRewards[kZeltPassTopLevel - level];
            GrantZeltReward(reward.kind, reward.amount);
        }
    }
    KeyValueStore::instance().flush();
}

// --- Video chest --------------------------------------------------------------------------

int GlobalData::getCinemaData(int slot, int field) const {
    if (!IndexOk(slot, 0, 8, "Cinema") || !IndexOk(field, 0, 1, "Cinema field")) return 0;
    return m_iCinemaData[slot][field];
}

void GlobalData::setCinemaData(int slot, int field, int value) {
    Save(SavedKeyOf("Cinema_%d_%d"), slot, field, value);
}

void GlobalData::FreshCinemaData() {
    // One commit for the writes below, made durable off the frame (see GlobalData::Write).
    KeyValueStore::Transaction saving;
    // Zero marks a free slot for the draw below, so the old layout must go first. With five old
    // prizes left in place, four new ones would fill the board and the search for the fifth would
    // never end.
    for (auto& slot : m_iCinemaData) slot[0] = slot[1] = 0;
    for (int prize = 1; prize <= 5; ++prize) {
        int slot = rand() % 9;
        while (m_iCinemaData[slot][0] != 0) slot = rand() % 9;
        m_iCinemaData[slot][0] = prize;
    }
    // Empty slots are written too: the defaults of absent keys are a prize layout of their own, so
    // slot 0 without a stored 0 would load as prize 2.
    for (int slot = 0; slot < 9; ++slot)
        for (int field = 0; field < 2; ++field)
            Save(SavedKeyOf("Cinema_%d_%d"), slot, field, m_iCinemaData[slot][field]);
    KeyValueStore::instance().flush();
}
