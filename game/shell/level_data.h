#pragma once
// The record of the level in play: 40 ints that the board assembles and hands whole to
// GlobalData; the dialogs and boards around the level read a copy back.

struct LevelData {
    int m_iMoves = 0;          // moves after the moves rule
    int m_iScoreGoal = 0;      // always 0
    int m_iBomb = 0;           // 1-in-N countdown-bomb chance after the dynamic difficulty
    int m_iFruitLock = 0;      // 1-in-N wrapper chance
    int m_iTargetCount = 0;    // number of targets
    int m_iBarrel[3] = {};     // drop-obstacle chances per tier
    int m_iBox[3] = {};        // gem-box chances per tier
    int m_iRadishBox[3] = {};  // radish-box chances per tier
    int m_iTargetType[4] = {};
    int m_iTargetNum[4] = {};
    int m_iEnergyColor = 0;
    int m_iEnergyNeed = 0;
    int m_iTargetPos[8] = {};    // x, y of each target icon, screen units
    int m_iLevelReward[6] = {};  // three (material id, amount) pairs for the first win
    int m_iUnused[2] = {};
};

static_assert(sizeof(LevelData) == 40 * sizeof(int), "LevelData is a record of 40 ints");
