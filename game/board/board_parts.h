#pragma once
// The board layer's state, in parts grouped by who reads and writes them. PlayingGameScene owns
// one of each (as bases, so the rules keep their member names); the board model is in
// board_model.h. State that only one source file uses lives in that file.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/assets/plist.h"
#include "engine/base/value.h"
#include "engine/scene/node.h"
#include "game/board/board_codes.h"
#include "game/board/cube_data.h"
#include "game/shell/game_constants.h"
#include "game/shell/level_data.h"

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemImage;
class ProgressTimer;
class Sprite;
}  // namespace engine
class ShowLevelTime;

// What the level record and the saved state say about this level: written by the loading,
// read by the build, the refill and the tutorial.
struct BoardLevelFacts {
    LevelData m_LevelData;
    std::shared_ptr<const engine::PlistDictionaryFile> m_pLevelList;  // the level list, kept until the board goes
    engine::ValueVector m_pLevelEntry;                     // the level's entry in it
    engine::ValueMap m_pLevelRecord;                       // the LevelRecord
    bool m_bLevelRefused = false;                          // loading sent the player back to the map
    int m_iGameMode = 1;
    int m_iCurrentLevel = 0;
    int m_iNewestLevel = 0;
    int m_iHardLevel = 0;
    int m_iWinStreak = 0;
    int m_iBestScore = 0;
    int m_iStatLevel = 0;
    int m_iDifficultyLevel = 0;
    std::vector<int> m_vTargetList;
    std::vector<int> m_vLineData;
    std::vector<int> m_vScores;
    std::vector<int> m_vTips;
    std::vector<int> m_vTips2;
    std::vector<int> m_vTips3;
    std::vector<int> m_vGenerate;
    int m_iTargetIntCount = 0;
    int m_iGenerateWeight[10] = {};
    int m_iCoconutChance = -1;
    int m_iChameleonChance = 0;
    int m_iEggChance = -1;
    int m_iColorMachineNeed = 0;
    int m_iTipStepsLeft = 0;
    int m_iTipStepsTotal = 0;
};

// What the built board holds beyond its cells: the kinds of obstacles and creatures, their
// counters, and where the board stands on the layer. Written by the build, read by the turn.
struct BoardContent {
    std::array<int, 15> m_iHoneyMonsterCells = FilledCells<15>(-1);
    std::map<int, int> m_MonsterHits;
    int m_iHasMonster = 0;
    int m_iHasSpawners = 0;
    int m_iObstacleFlag = 0;
    int m_iHasHoney = 0;
    int m_iHasSnails = 0;
    int m_iHasBombs = 0;
    int m_iHasBrambles = 0;
    int m_iBramblesMayGrow = 0;
    int m_iHasFlyers = 0;
    unsigned char m_bHasSticks = 0;
    int m_iIceNum = 0;
    unsigned char m_bHasRoads = 0;
    // The colour machines by colour 1..6: what each collected, needs (0: none or fired) and where.
    ColorMachineRecord m_ColorMachine[6];
    int m_CellSize[2] = {kCellSpan, kCellSpan};
    int m_BoardOrigin[2] = {};
    int m_iBoardOffsetX = 0;
    int m_iBoardOffsetY = 0;
    int m_iBaseShiftY = -35;
    // The louver pictures by cell (their tags can equal the red warning lights').
    std::array<engine::NodeHandle<>, kBoardCells> m_Louvers{};
    // The bee energy: the colours that feed it, the one it takes, and how much it needs.
    std::vector<int> m_vEnergy;
    int m_iEnergyColor = 0;
    int m_iBeeEnergyNeed = 0;
    // Conveyor roads: the paths their pieces travel along, in the order the build found them.
    std::vector<std::vector<int>> m_vRoadPaths;
    int m_iRoadPathNum = 0;
    // energy meters and flyers: bee-making flyers per swarm while the win-streak bee event runs
    int m_iSwarmSize = 0;
};

// The chain under the finger: written by the touches and the chain check, read by the release.
struct BoardChainState {
    engine::Vec2 m_TouchPoint;
    std::array<int, kBoardCells> m_iChainCell = FilledCells<kBoardCells>(-1);
    int m_iChainLength = 0;
    int m_iChainColor = 0;
    int m_iFingerCell = -1;
    int m_iLineState = -2;
    std::array<int, 8> m_iRowBlastCell = FilledCells<8>(-1);
    std::array<int, 9> m_iColumnBlastCell = FilledCells<9>(-1);
    engine::NodeHandle<> m_pRedMarker;  // the storm marker following the chain's head
    engine::NodeHandle<> m_pRedRotate;
    int m_iRedMarkerIndex = -1;
    int m_iTurnBlastNum = 0;
    unsigned char m_bMoveMade = 0;
    int m_iLoopCell = -1;
    int m_iCutCount = 0;
};

// One turn after the release: clearing, fairies, the refill and its falls, the specials still
// in flight and the tutorial's hand. Written by the clearing and the refill, read by the frame.
struct BoardTurnState {
    int m_iMovesUsed = 0;
    int m_iFairyWaiting = 0;
    // Every node given a row or column mark flyer's tag on the layer (fairies and reward flyers),
    // so that the fairies' dispatch can tell whether one is still on its way without trying
    // every target's tag.
    std::vector<engine::NodeHandle<>> m_vMarkFlyers;
    int m_iClearing = 0;
    int m_iQuestTally[kMissionQuestCount] = {};
    int m_iRefillIdle = 1;
    int m_iFlyerStepDone = 0;
    int m_iLanded = 0;
    int m_iNextKeyColumn = -1;
    int m_iKeysToRelease = 0;
    int m_iKeysInFlight = 0;
    int m_iRoadRollDue = 0;
    int m_iRoadRolling = 0;
    int m_iHoneyMaySpread = 0;
    int m_iBlastTime = 0;       // the end-of-level bonus is running
    int m_iColorBallCount = 0;  // colour balls set off and not finished
    engine::NodeHandle<> m_pStormKnife;
    int m_iToolInUse = 0;
    // Reshuffle and move hints: the automatic reshuffles since the last move, and the cells of
    // the chain the hint shows.
    int m_iAutoShuffleNum = 0;
    std::vector<int> m_vHintCells;
    engine::NodeHandle<> m_pTipFinger;
    engine::NodeHandle<> m_pTipOverlay;
    int m_iTipStep = 0;
    int m_iTipState = 0;
    // Creatures: the bear anchor the current chain's fruits fly to (-1 for none, so that a bear
    // at cell 0 can be aimed at), the chains aimed at each bear and the fruits still flying.
    int m_iMonsterTarget = -1;
    std::map<int, int> m_MonsterTargeted;
    int m_iMonsterPendingHits = 0;
    // Conveyor roads: the end of a blasting phase that a roll held back, armed again after it.
    int m_iRoadDropFlagHeld = 0;
    // energy meters and flyers: the energy toward the next colour ball, the bee board's count,
    // 2 once the level's first swarm has flown, the swarm's repeats while colour balls work, the
    // launches put off for want of a picture, and how often each flyer was sent on
    int m_iEnergyNum = 0;
    int m_iBeeEnergyNum = 0;
    int m_iSwarmLaunched = 0;
    int m_iSwarmRepeats = 0;
    int m_iMakerWaits = 0;
    std::vector<std::pair<engine::NodeHandle<>, int>> m_vFlyerRetargets;
    // The meters' flyers by kind: energy flyers, lights to the bee board, colour-ball and
    // bee-making flyers.
    std::vector<std::pair<engine::NodeHandle<>, const char*>> m_vMeterFlyers;
    // colour ball: the cells of the turn's balls (-1 free), the cell of the pair's ball (+100 once
    // the two met, -1 none), the colour the balls clear (0 none), the ray sound's effect id, and
    // how often the reset of the balls' state has waited for the board.
    std::array<int, 4> m_iColorBallCells = FilledCells<4>(-1);
    int m_iColorBallPair = -1;
    int m_iColorBallColor = 0;
    unsigned int m_iRaySoundId = 0;
    int m_iColorBallResetWaits = 0;
    // Bees and rockets: arrivals of bees without a hit since the last launch (a colour ball
    // closing a loop sends its bee in m_iColorBallColor, the colour of the balls at work).
    int m_iBeeMissNum = 0;
};

// How a level ended (or is ending): a win, or what lost it. A continue takes a loss back.
enum class LevelEnd { None, Won, Moves, Bomb, Butterfly, Bramble, Quit };
// The word the host reports for it ("won", "moves", "bomb", ...; "" for None).
const char* LevelEndName(LevelEnd end);

// The targets, the moves and the score: written by the clearing and the targets, read by the
// HUD and the decision won, lost or go on.
struct BoardGoals {
    int m_iMovesLeft = 0;
    int m_iStartMoves = 0;
    int m_iTargetLeft[4] = {};
    engine::Vec2 m_TargetIconPos[4];
    int m_iLevelOver = 0;
    int m_iOutOfMovesGrace = 0;
    int m_iPestsInFlight = 0;
    int m_iContinueNum = 0;
    int m_iBeginReward[3] = {};
    int m_iRewardCoin = 0;  // the level's reward coins, raised by the end bonus
    int m_iScore = 0;
    int m_iStarNum = 0;
    int m_iScoreBarGoal = 0;
    int m_iFeastCount = -1;
    // Spreading: butterflies still to bring in.
    int m_iPestsToCreate = 0;
    // The level's end: why it ended, the moves left at the win, the cells the end bonus sets off
    // next, and the coin safe's gain with its label.
    LevelEnd m_iLevelEnd = LevelEnd::None;
    // A loss the board found itself (a butterfly out, the last bramble gone): no late landing
    // calls it off.
    bool BoardFoundLoss() const { return m_iLevelEnd == LevelEnd::Butterfly || m_iLevelEnd == LevelEnd::Bramble; }
    int m_iCompleteMovesLeft = 0;
    std::vector<int> m_vBonusCells;
    int m_iSafeGain = 0;
    engine::NodeHandle<engine::Label> m_pSafeGainLabel;
};

// The heads-up display's nodes and the screen fit they are placed by. The nodes belong to the
// scene tree; the board holds them by handle.
struct BoardHudNodes {
    engine::Size m_VisibleSize;
    int m_iFitX = 0;
    int m_iFitY = 0;
    int m_iBoosterRowY = 103;
    engine::NodeHandle<engine::Sprite> m_pTopPanel;
    engine::NodeHandle<engine::Label> m_pMovesLabel;
    engine::NodeHandle<engine::Label> m_pLevelLabel;
    engine::NodeHandle<engine::Armature> m_pGirl;
    engine::NodeHandle<engine::Armature> m_pEnergyArmature;
    engine::NodeHandle<engine::ProgressTimer> m_pScoreBar;
    float m_fScoreBarScale = 0;
    engine::Vec2 m_StarPos[3];
    engine::NodeHandle<ShowLevelTime> m_pLevelHud;
    engine::NodeHandle<engine::Menu> m_pHudMenu;
    engine::NodeHandle<engine::MenuItemImage> m_pBoosterItem[3];
    int m_iBoosterCount[3] = {};
    int m_iBoosterTutorial = 0;
    engine::NodeHandle<engine::Armature> m_pTargetEffect;
    int m_iShakeOn = 0;
    engine::NodeHandle<engine::Label> m_pRewardCoinLabel;
    engine::NodeHandle<> m_RedLights[2];  // a creature level's warning lights, top and bottom
    engine::NodeHandle<> m_pDarkOverlay;
    // energy meters and flyers: the circle, the bee board's bar and count
    engine::NodeHandle<engine::ProgressTimer> m_pEnergyCircle;
    engine::NodeHandle<engine::ProgressTimer> m_pBeeEnergyBar;
    engine::NodeHandle<engine::Label> m_pBeeEnergyLabel;
    // blasts: the win-coins panel the end-bonus coins shake when they land
    engine::NodeHandle<> m_pRewardCoinPanel;
};
