/*
 * Decides how challenge periods, runs, rewards and gifts progress, and writes the results to the
 * saved state. The calculating functions work on their arguments alone, so they can be asked
 * without side effects; the Apply functions read GlobalData, use those calculations and store the
 * outcome. A period holds many runs: opening one resets everything, while a run's end resets only
 * hearts, next level and draw, so wins and claimed gifts carry over to the next run.
 */
#include "game/events/challenge_rules.h"

#include <algorithm>

#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"

namespace ChallengeRules {

PeriodStep StepOnArrival(const Period& period, int newest, unsigned now) {
    // The comparison is strict: at exactly 259200 s the period stays open though TimeLeft is
    // already 0, and it closes from 259201 s on.
    if (period.state >= 0) return now - period.start > kPeriodLength ? PeriodStep::Close : PeriodStep::Stay;
    if (newest >= kOpenFromLevel && now - period.closed > kClosedLength) return PeriodStep::Open;
    return PeriodStep::Stay;
}

long long TimeLeft(const Period& period, unsigned now) {
    // Widened before the subtraction, so an overdue period gives a negative number instead of a
    // huge unsigned one: start 1000 and now 260300 give -100.
    if (period.state >= 0) return static_cast<long long>(period.start) + kPeriodLength - now;
    return static_cast<long long>(period.closed) + kClosedLength - now;
}

int EntryFee(int runsLeft) {
    if (runsLeft > 0) return 0;
    return runsLeft >= -1 ? 800 : 1200;
}

bool EntryFeeDue(int nextLevel, int hearts, int runsLeft, bool retryForm) {
    return nextLevel == 1 && hearts == kHearts && runsLeft < 1 && !retryForm;
}

int HeartsAfterLoss(int hearts) {
    return hearts > 0 ? hearts - 1 : 0;
}

int NextLevelAfterWin(int nextLevel, int levelNumber) {
    // Replaying an earlier level changes nothing. A win moves the run by one level at most, and 13
    // is the ceiling.
    if (levelNumber < nextLevel) return nextLevel;
    return std::min(nextLevel + 1, kLevels + 1);
}

bool RunOver(int hearts, int nextLevel) {
    return hearts < 1 || nextLevel == kLevels + 1;
}

// The next level is one above the last one won, so 5 means four wins and tier 1, 6 means five wins
// and tier 2, and 11 is the first value of tier 3.
int RewardTier(int nextLevel) {
    if (nextLevel < 2) return 0;
    if (nextLevel <= 5) return 1;
    if (nextLevel <= 10) return 2;
    return 3;
}

int RewardCoins(int tier) {
    switch (tier) {
        case 1:
            return 100;
        case 2:
            return 150;
        case 3:
            return 300;
        default:
            return 0;
    }
}

int RunsLeftAfterRun(int runsLeft) {
    // The last step down is from -1 to -2; -2 stays as it is.
    return runsLeft >= kLowestRunsLeft + 1 ? runsLeft - 1 : runsLeft;
}

int BoardOfLevel(int nextLevel) {
    if (nextLevel < 6) return 1;
    if (nextLevel > 10) return 3;
    return 2;
}

int GiftsReached(int levelsWon) {
    int reached = 0;
    for (int threshold : kGiftThresholds)
        if (levelsWon >= threshold) ++reached;
    return reached;
}

bool GiftDue(int levelsWon, int giftsClaimed) {
    return giftsClaimed < GiftsReached(levelsWon);
}

const PeriodGift* PeriodGiftOf(int n) {
    static const PeriodGift kGifts[kGiftCount] = {
        {{1, 1, 0}, 0, 0, 0},
        {{1, 1, 1}, 1, 0, 0},
        {{2, 2, 2}, 2, 0, 108000},
        {{2, 2, 2}, 2, 2, 216000},
        {{3, 3, 3}, 3, 3, 432000},
    };
    if (n < 1 || n > kGiftCount) return nullptr;
    return &kGifts[n - 1];
}

int ProgressPercent(int levelsWon) {
    const int n = levelsWon;
    if (n <= 4) return 3 * std::max(n, 0);
    if (n >= kGiftThresholds[kGiftCount - 1]) return 100;
    for (int e = 0; e + 1 < kGiftCount; ++e) {
        if (n < kGiftThresholds[e] || n >= kGiftThresholds[e + 1]) continue;
        // q is the share of the next threshold reached, and p the same share of that gift's
        // position. With 7 wins, q is 70 and p is 29 - 29 * 30 / 100 = 21 in whole numbers.
        const int q = 100 * n / kGiftThresholds[e + 1];
        const int p = kGiftPositions[e + 1] - kGiftPositions[e + 1] * (100 - q) / 100;
        // The share counts from zero, so it can fall behind a gift already reached: 10 wins give
        // 25, short of the icon at 29, and 31 is returned instead.
        return p < kGiftPositions[e] ? kGiftPositions[e] + 2 : p;
    }
    return 100;
}

// Hours are not split into days: 259199 s gives 71:59:59.
Clock3 SplitTime(long long secondsLeft) {
    Clock3 c;
    if (secondsLeft <= 0) return c;
    c.hours = static_cast<int>(secondsLeft / 3600);
    c.minutes = static_cast<int>(secondsLeft % 3600 / 60);
    c.seconds = static_cast<int>(secondsLeft % 60);
    return c;
}

Period SavedPeriod() {
    GlobalData* data = GlobalData::instance();
    Period p;
    p.state = data->GetChallengeLevel(ChallengeStatePeriod);
    // Both record indices are 3, but start and closing time go through different accessors;
    // swapping these would mix up the two times.
    p.start = data->getSecialOfferTimeRecord(ChallengePeriodStart);
    p.closed = data->getOverTimeRecord(ChallengePeriodClosed);
    return p;
}

void ApplyOpenPeriod(unsigned now) {
    GlobalData* data = GlobalData::instance();
    data->SetChallengeLevel(ChallengeStatePeriod, 0);
    data->setSecialOfferTimeRecord(ChallengePeriodStart, now);
    data->SetChallengeLevelData(0, 0);
    data->SetChallengeLevel(ChallengeStateHearts, kHearts);
    data->SetChallengeLevel(ChallengeStateNextLevel, 1);
    data->SetChallengeLevel(ChallengeStateLevelsWon, 0);
    data->SetChallengeLevel(ChallengeStateGiftsClaimed, 0);
    data->SetChallengeLevel(ChallengeStateRunsLeft, kFreeRuns);
}

void ApplyClosePeriod(unsigned now, unsigned start) {
    GlobalData* data = GlobalData::instance();
    data->SetChallengeLevel(ChallengeStatePeriod, -1);
    data->setOverTimeRecord(ChallengePeriodClosed, now);
    data->setSecialOfferTimeRecord(ChallengePeriodStart, start);
}

void ApplyNewDay() {
    GlobalData::instance()->SetChallengeLevel(ChallengeStateRunsLeft, kFreeRuns);
}

bool ApplyLevelWon(int levelIndex) {
    GlobalData* data = GlobalData::instance();
    const int number = levelIndex + 1;
    const int next = data->GetChallengeLevel(ChallengeStateNextLevel);
    // Compared with the next level as it was before this win, since the lines below change it.
    const bool advanced = number >= next;
    if (advanced) {
        data->SetChallengeLevel(ChallengeStateNextLevel, NextLevelAfterWin(next, number));
        // Keeps the highest level reached; a lower one in a later run does not reduce it.
        if (number >= data->getDailyLevelQuest(MissionQuestReachSecretLv))
            data->setDailyLevelQuest(MissionQuestReachSecretLv, number);
    }
    data->setDailyLevelQuest(MissionQuestCompleteSecretLv, data->getDailyLevelQuest(MissionQuestCompleteSecretLv) + 1);
    // Counts replayed levels too, so a win that returns false still brings the next gift closer.
    data->SetChallengeLevel(ChallengeStateLevelsWon, data->GetChallengeLevel(ChallengeStateLevelsWon) + 1);
    PelmoraJava::UmengPressCount(11, 1);
    return advanced;
}

void ApplyRunEndAndStartNext() {
    GlobalData* data = GlobalData::instance();
    data->SetChallengeLevel(ChallengeStateRunsLeft, RunsLeftAfterRun(data->GetChallengeLevel(ChallengeStateRunsLeft)));
    data->setDailyLevelQuest(MissionQuestSecretArea, data->getDailyLevelQuest(MissionQuestSecretArea) + 1);
    // Has to come before the reset below, or the report would give level 1 for every run.
    PelmoraJava::UmengPressCount(10, data->GetChallengeLevel(ChallengeStateNextLevel));
    data->SetChallengeLevel(ChallengeStateHearts, kHearts);
    data->SetChallengeLevel(ChallengeStateNextLevel, 1);
    data->SetChallengeLevelData(0, 0);
}

// Hands out one gift per call, in order. With 20 wins and one claimed, three are reached: this
// call gives gift 2, the next gives gift 3, and the one after returns false.
bool ApplyClaimGift() {
    GlobalData* data = GlobalData::instance();
    const int claimed = data->GetChallengeLevel(ChallengeStateGiftsClaimed);
    if (!GiftDue(data->GetChallengeLevel(ChallengeStateLevelsWon), claimed)) return false;
    const PeriodGift* gift = PeriodGiftOf(claimed + 1);
    if (!gift) return false;
    for (int i = 0; i < 3; ++i) data->setSpecialToolNum(i, data->getSpecialToolNum(i) + gift->special[i]);
    data->setToolNum(ToolHammer, data->getToolNum(ToolHammer) + gift->hammers);
    data->setToolNum(ToolRainbowBomb, data->getToolNum(ToolRainbowBomb) + gift->rainbowBombs);
    if (gift->lifeSeconds >= 60) data->GrantUnlimitedLives(gift->lifeSeconds);
    // The raised count is what stops the same gift from being given again, and it selects the next
    // one.
    data->SetChallengeLevel(ChallengeStateGiftsClaimed, claimed + 1);
    data->setDailyLevelQuest(MissionQuestSecretGift, data->getDailyLevelQuest(MissionQuestSecretGift) + 1);
    return true;
}

}  // namespace ChallengeRules
