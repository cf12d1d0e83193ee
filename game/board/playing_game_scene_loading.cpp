// Level loading: the level list, the record of the level, the moves and difficulty adjustments,
// and the LevelData handed to GlobalData.
#include <cstdlib>

#include "engine/assets/plist.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/transition.h"
#include "game/board/level_record_ranges.h"
#include "game/board/playing_game_scene.h"
#include "game/map/level_choose_layer.h"
#include "game/shell/global_data.h"
#include "game/shell/java_side.h"
#include "game/shell/level_list.h"

using namespace engine;

namespace {

// A normal list this short cannot be the shipped one; levels past the end replay from entry 50.
constexpr int kNormalListFloor = 549;
constexpr int kWrapEntry = 50;

// Tells an absent key from one with an empty value, which ListOf alone cannot do since it returns
// an empty list for both.
bool HasKey(const ValueMap& record, const char* key) {
    return record.find(key) != record.end();
}

int IntOf(const ValueMap& record, const char* key, int fallback) {
    const Value& v = valueAt(record, key);
    return v.isNull() ? fallback : v.asInt();
}

std::vector<int> ListOf(const ValueMap& record, const char* key) {
    std::vector<int> values;
    const Value& v = valueAt(record, key);
    if (!v.isNull()) PlayingGameScene::TransferStringToIntArr(v.asString(), values);
    return values;
}

// A colour the refill can draw from: plain, locked, countdown-bomb, chameleon and egg pieces.
int BuildColourOf(int code) {
    // Each special piece carries its colour as an offset from its group's base, so a countdown
    // bomb coded 93 gives 93 - 90 = 3.
    int colour = 0;
    if (IsPlainFruit(code))
        colour = code;
    else if (IsLockedFruit(code))
        colour = code - 6;
    else if (IsCountdownBomb(code))
        colour = code - 90;
    else if (IsChameleon(code))
        colour = code - 40;
    else if (IsPaintedEgg(code))
        colour = code - 60;
    // Only colours 1 to 6 count. Other codes, and pieces whose offset falls outside that range,
    // return 0 for no colour.
    return colour >= 1 && colour <= 6 ? colour : 0;
}

// The level's rules that the board relies on; the name of the first one broken, or nullptr.
const char* BrokenRecordRule(const ValueMap& record) {
    // The texts returned are string literals, so the pointer stays valid after the call. Later
    // code in LoadLevel indexes the lists without further checks and relies on these rules having
    // passed.
    if (!HasKey(record, "Moves")) return "\"Moves\" is missing";
    if (!HasKey(record, "LineData")) return "\"LineData\" is missing";
    const std::vector<int> scores = ListOf(record, "Scores");
    if (!HasKey(record, "Scores") || scores.size() != 3 || scores[2] <= 0)
        return "\"Scores\" must be three integers, the third above 0";
    const std::vector<int> targets = ListOf(record, "NumOfTarget");
    // Integer division lets a stray last number through: seven integers count as three pairs, and
    // LoadLevel drops the seventh.
    if (targets.size() < 2 || targets.size() / 2 > 3) return "\"NumOfTarget\" must hold one to three pairs";
    // Nine is the limit because LoadLevel sums the weights into slots 1 to 9 of m_iGenerateWeight.
    if (ListOf(record, "Generate").size() / 2 > 9) return "\"Generate\" holds more than nine pairs";
    static const struct {
        const char* key;
        std::size_t count;
        const char* rule;
    } kFixed[] = {{"Barrel", 3, "\"Barrel\" must hold 3 integers"},
                  {"Box", 3, "\"Box\" must hold 3 integers"},
                  {"RadishBox", 3, "\"RadishBox\" must hold 3 integers"},
                  {"LevelReward", 6, "\"LevelReward\" must hold 6 integers"}};
    for (const auto& fixed : kFixed) {
        // These keys are optional; the length matters only when the key is present.
        if (HasKey(record, fixed.key) && ListOf(record, fixed.key).size() != fixed.count) return fixed.rule;
    }
    // Every refill draws from the board's colours: a board without one cannot be played.
    const std::vector<int> line = ListOf(record, "LineData");
    bool colour = false;
    // The line data comes in groups of five integers, with the cell first and the piece code
    // fourth. The search ends at the first group whose cell is not on the board, at an incomplete
    // group, or as soon as one colour is found.
    for (std::size_t i = 0; i + 4 < line.size() && !colour; i += 5) {
        if (!IsBoardCell(line[i])) break;
        colour = BuildColourOf(line[i + 3]) > 0;
    }
    if (!colour) return "\"LineData\" places no fruit colour";
    return nullptr;
}

// The amount of one drawn reward pair: mostly 3, else 4 or 2.
int DrawRewardAmount() {
    // The result is 3 in 0.8 x 0.6 = 48 percent of draws. The rest splits six to four between 2
    // and 4, about 31 and 21 percent.
    const int a = rand() % 10;
    if (a >= 2) {
        const int b = rand() % 10;
        if (b < 6) return 3;
    }
    const int c = rand() % 10;
    return c > 5 ? 4 : 2;
}

// Moves a clashing id up by one or two, and draws from 1 to 3 if that passes z. With z = 6, id 5
// becomes 6 or wraps. Since z is at least 6 here, wrapping starts only from id 5 upward, so the
// result always differs from the id passed in.
int RewardIdAfterClash(int id, int z) {
    id = id + 1 + rand() % 2;
    if (id > z) id = rand() % 3 + 1;
    return id;
}

}  // namespace

// The coins the player had when the level loaded.
struct PlayingGameScene::LoadingPart {
    int m_iCoinsAtLoad = 0;
};

// Defined here because LoadingPart is complete only in this file.
void PlayingGameScene::PartDeleter::operator()(LoadingPart* part) const {
    delete part;
}

PlayingGameScene::LoadingPart& PlayingGameScene::Loading() {
    return MadeOnFirstUse(m_pLoadingPart);
}

// Clears the output first. Empty pieces in the middle are kept but one after a final separator is
// not: "1,,2" gives three pieces, "1,2," gives two, and an empty text none.
void PlayingGameScene::SeperateStringArr(const std::string& text, std::vector<std::string>& pieces,
                                         char separator) {
    pieces.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            if (start < text.size()) pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Appends to the list without clearing it, so pass an empty one to get only the numbers of this
// text.
void PlayingGameScene::TransferStringToIntArr(const std::string& text, std::vector<int>& values) {
    std::vector<std::string> pieces;
    SeperateStringArr(text, pieces, ',');
    for (const std::string& piece : pieces) values.push_back(Value(piece).asInt());
}

// Adjusts the record's moves in a fixed order: level range, win streak, the cut on every fourth
// index, then the floor. For 20 moves at index 40 with a streak of 8 and 600 coins: 18 after the
// range, no streak bonus, 16 after the cut, and 17 from the floor.
int PlayingGameScene::MovesAfterRule(int moves, int index, int winStreak, int coins) {
    int m = moves;
    if ((index >= 26 && index <= 199) || (index >= 201 && index <= 599)) m -= 2;
    if (winStreak >= 1 && winStreak <= 3)
        m += 3;
    else if (winStreak == 4 || winStreak == 5)
        m += 2;
    // The cut is 2 while the streak is at most 15 and the coins at most 900, and 3 once either is
    // exceeded.
    if (index % 4 == 0 && (winStreak > 7 || coins > 550)) m -= (winStreak <= 15 && coins <= 900) ? 2 : 3;
    // Has to come last, so that no earlier deduction leaves fewer than 17 moves from index 31 on.
    // It also raises a record that asks for fewer.
    if (index >= 31 && m <= 16) m = 17;
    return m;
}

// Maps a level index to an entry of the list, or -1 if there is none. With 600 entries the
// repeating span is 550 long: index 600 maps to entry 50, 1149 to 599, and 1150 to 50 again.
int PlayingGameScene::LevelEntryIndex(int index, int entryCount) {
    if (index < 0 || entryCount <= 0) return -1;
    if (index < entryCount) return index;
    // Past the end the entries from 50 on repeat; a list that has no entry 50 cannot repeat them.
    if (entryCount <= kWrapEntry) return -1;
    const long long span = entryCount - kWrapEntry;
    return static_cast<int>(kWrapEntry + (static_cast<long long>(index) - entryCount) % span);
}

// Returns 0 while the dynamic value is below the record's threshold, then rises by one for every
// two points, up to 5. With threshold 3 and dynamic 7 the difference is 4, giving level 3. The
// wider type keeps the subtraction from overflowing.
int PlayingGameScene::DifficultyLevelOf(int difficult, int dynamic) {
    if (dynamic < difficult) return 0;
    const long long d = static_cast<long long>(dynamic) - difficult;
    return d >= 10 ? 5 : static_cast<int>(d / 2 + 1);
}

// The refusal is flagged first, so it holds even when no map scene can be made. This does not end
// the caller, which still has to return by itself.
void PlayingGameScene::BackToLevelMap() {
    m_bLevelRefused = true;
    Scene* map = LevelChooseLayer::createScene();
    if (!map) {
        log("board: the level map could not be made; the board stays empty");
        return;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(0.2f, map));
}

// Has to run before LoadLevel, which uses the mode, level, win streak and coins read here to pick
// the entry and work out the moves.
void PlayingGameScene::ReadLevelFacts() {
    GlobalData* data = GlobalData::instance();
    // Every mode other than challenge is treated as normal.
    m_iGameMode = data->GetModeOfCurrent() == ModeChallenge ? ModeChallenge : ModeNormal;
    m_iCurrentLevel = data->GetCurrentLevel();
    m_iHardLevel = data->getHardLevel();
    m_iNewestLevel = m_iGameMode == ModeChallenge ? data->GetChallengeLevel(2) : data->GetLevelOfCurrent();
    m_iBestScore = data->GetLevelRecordScore();
    m_iWinStreak = data->GetContinueWin();
    Loading().m_iCoinsAtLoad = data->getTotalCoin();
    m_iStatLevel = m_iCurrentLevel;
    data->SetLevelCountResult(LevelCountTotalCoin, Loading().m_iCoinsAtLoad);
}

// Returns false after each refusal, with the return to the map already requested. The record is
// checked in full before its values are spread over the board's fields, and the panel is built
// only after the lists it reads are filled.
bool PlayingGameScene::LoadLevel() {
    GlobalData* data = GlobalData::instance();
    const char* file = LevelList::FileOf(m_iGameMode);
    if (m_iGameMode == ModeChallenge) {
        m_iStatLevel = data->GetChallengeReportLevel(m_iCurrentLevel);
        data->SetLevelCountResult(LevelCountContinueWin, m_iStatLevel);
    }

    // Read once per process (the loading scene has done it by now); only this level's entry is
    // converted.
    m_pLevelList = LevelList::Read(m_iGameMode);
    if (!m_pLevelList || !m_pLevelList->hasArray(LevelList::kEntries)) {
        log("board: level list \"%s\" cannot be loaded (level %d): no \"LevelDataList\" array", file,
            m_iCurrentLevel + 1);
        BackToLevelMap();
        return false;
    }
    const int n = static_cast<int>(m_pLevelList->arraySize(LevelList::kEntries));
    PelmoraJava::UserDataSet(2, m_iCurrentLevel + 1);
    // Exactly 549 entries are still refused; 550 is the smallest normal list accepted.
    if (m_iGameMode == ModeNormal && n <= kNormalListFloor) {
        log("board: level list \"%s\" refused (level %d): %d entries, more than %d needed", file,
            m_iCurrentLevel + 1, n, kNormalListFloor);
        BackToLevelMap();
        return false;
    }
    const int j = LevelEntryIndex(m_iCurrentLevel, n);
    if (j < 0) {
        log("board: level list \"%s\" has no entry for level %d (%d entries)", file, m_iCurrentLevel + 1, n);
        BackToLevelMap();
        return false;
    }
    m_pLevelEntry = std::move(m_pLevelList->arrayElement(LevelList::kEntries, j).asValueVector());
    if (m_pLevelEntry.empty() || m_pLevelEntry[0].getType() != Value::Type::MAP) {
        log("board: level list \"%s\", level %d: entry %d holds no level dictionary", file,
            m_iCurrentLevel + 1, j);
        BackToLevelMap();
        return false;
    }
    m_pLevelRecord = m_pLevelEntry[0].asValueMap();
    const ValueMap& record = m_pLevelRecord;
    const std::string outOfRange = LevelRecordRangeFault(record);
    const char* broken = BrokenRecordRule(record);
    // Both checks have run by now. If both found something, the log names the broken rule rather
    // than the range fault.
    if (broken || !outOfRange.empty()) {
        log("board: level list \"%s\", level %d (entry %d) refused: %s", file, m_iCurrentLevel + 1, j,
            broken ? broken : outOfRange.c_str());
        BackToLevelMap();
        return false;
    }

    // Tutorial steps only on a first play of an early normal level.
    m_iTipStepsLeft = m_iTipStepsTotal = 0;
    if (m_iGameMode == ModeNormal && m_iNewestLevel == m_iCurrentLevel + 1 && m_iNewestLevel <= 1499) {
        const struct {
            const char* key;
            std::vector<int>* list;
        } kTips[] = {{"Tips", &m_vTips}, {"Tips2", &m_vTips2}, {"Tips3", &m_vTips3}};
        for (const auto& tip : kTips) {
            if (!HasKey(record, tip.key)) continue;
            TransferStringToIntArr(valueAt(record, tip.key).asString(), *tip.list);
            // Each key present counts as one step, whatever its list holds.
            ++m_iTipStepsLeft;
            ++m_iTipStepsTotal;
        }
    }

    const int moves = IntOf(record, "Moves", 0);
    // Only normal levels go through MovesAfterRule; challenge levels keep the record's number.
    m_iMovesLeft = m_iGameMode == ModeNormal
                       ? MovesAfterRule(moves, m_iCurrentLevel, m_iWinStreak, Loading().m_iCoinsAtLoad)
                       : moves;
    // Below index 31 the rule has no floor, so a very small number could turn negative: 1 move at
    // index 28 with no streak and few coins gives -1, which becomes 0.
    if (m_iMovesLeft < 0) m_iMovesLeft = 0;
    m_iStartMoves = m_iMovesLeft;
    m_LevelData.m_iMoves = m_iMovesLeft;
    m_LevelData.m_iScoreGoal = 0;

    // The fallback is -1 rather than 0, because the difficulty step below raises any value from 0
    // up and must leave a level without this key alone.
    m_LevelData.m_iBomb = IntOf(record, "Bomb", -1);
    m_LevelData.m_iFruitLock = IntOf(record, "FruitLock", 0);
    const struct {
        const char* key;
        int* tiers;
    } kTiers[] = {{"Barrel", m_LevelData.m_iBarrel},
                  {"Box", m_LevelData.m_iBox},
                  {"RadishBox", m_LevelData.m_iRadishBox}};
    for (const auto& tier : kTiers) {
        const std::vector<int> values = ListOf(record, tier.key);
        // Without the key all three tiers become 0.
        for (int t = 0; t < 3; ++t) tier.tiers[t] = values.size() == 3 ? values[t] : 0;
    }
    m_iCoconutChance = IntOf(record, "Coconut", -1);
    m_iChameleonChance = IntOf(record, "Chameleon", 0);
    m_iEggChance = IntOf(record, "EggGenerate", -1);
    m_iColorMachineNeed = IntOf(record, "ColorMachine", 0);

    if (HasKey(record, "LevelReward")) {
        const std::vector<int> reward = ListOf(record, "LevelReward");
        for (int k = 0; k < 6; ++k) m_LevelData.m_iLevelReward[k] = reward[k];
    } else {
        // The newest level widens the range of reward ids: at newest level 12, z is 7 and the ids
        // are drawn from 1 to 7.
        const int z = m_iNewestLevel <= 9     ? 6
                      : m_iNewestLevel <= 14  ? 7
                      : m_iNewestLevel <= 39  ? 8
                      : m_iNewestLevel <= 99  ? 9
                      : m_iNewestLevel <= 149 ? 10
                                              : 11;
        const int id1 = rand() % z + 1;
        const int amount1 = DrawRewardAmount();
        int id2 = rand() % z + 1;
        if (id2 == id1) id2 = RewardIdAfterClash(id2, z);
        const int amount2 = DrawRewardAmount();
        int id3 = rand() % z + 1;
        if (id3 == id1) id3 = RewardIdAfterClash(id3, z);
        if (id3 == id2) id3 = RewardIdAfterClash(id3, z);
        const int amount3 = DrawRewardAmount();
        const int drawn[6] = {id1, amount1, id2, amount2, id3, amount3};
        for (int k = 0; k < 6; ++k) m_LevelData.m_iLevelReward[k] = drawn[k];
    }

    m_vTargetList = ListOf(record, "NumOfTarget");
    m_vLineData = ListOf(record, "LineData");
    m_vScores = ListOf(record, "Scores");
    m_vGenerate = ListOf(record, "Generate");
    m_iGenerateWeight[0] = 0;
    // Turns the pair weights into running sums. Weights 5, 3 and 2 give 0, 5, 8, 10, and the slots
    // after the last pair repeat 10, so they add no width and slot 9 always holds the total.
    for (int k = 1; k < 10; ++k) {
        const std::size_t weightAt = static_cast<std::size_t>(2 * (k - 1) + 1);
        m_iGenerateWeight[k] =
            m_iGenerateWeight[k - 1] + (weightAt < m_vGenerate.size() ? m_vGenerate[weightAt] : 0);
    }

    // Dynamic difficulty: recent losses make the level gentler through its bomb chance.
    const int difficult = IntOf(record, "Difficult", 3);
    m_iDifficultyLevel = DifficultyLevelOf(difficult, data->getDynamicDifficult());
    // The raise is a flat 3 for any difficulty level above 0.
    if (m_iDifficultyLevel > 0 && m_LevelData.m_iBomb >= 0) m_LevelData.m_iBomb += 3;

    // Drops an unpaired last number, so that the integer count is even and half of it is exactly
    // the number of targets.
    if (m_vTargetList.size() % 2 != 0) m_vTargetList.pop_back();
    m_iTargetIntCount = static_cast<int>(m_vTargetList.size());
    m_LevelData.m_iTargetCount = m_iTargetIntCount / 2;

    // The panel, the target icons and the target slots of the LevelData.
    Init_LevelTarget_Positon();

    // Handed over only now, because Init_LevelTarget_Positon has just written the target types,
    // amounts and positions into it.
    data->setCurrentLevelData(m_LevelData);
    data->SetLimitMoves(m_iMovesLeft);
    // Off the board until the build: the frame that brings the pieces only adds them.
    MakePicturesAhead();
    return true;
}
