#pragma once
// The board layer of a level: the board, its pieces, the heads-up display over it and every
// dialog of the level. One class; its behaviour is split by theme over several source files
// (playing_game_scene_<theme>.cpp), and the board model lives in files of its own.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/base/geometry.h"
#include "engine/base/value.h"
#include "engine/scene/layer.h"
#include "game/board/board_codes.h"
#include "game/board/board_dialog_calls.h"
#include "game/board/cube_data.h"
#include "game/board/fruit_data.h"
#include "game/shell/game_constants.h"
#include "game/shell/level_data.h"
#include "game/shell/screen_create.h"

namespace engine {
class Event;
class Label;
class Menu;
class MenuItemImage;
class PlistDictionaryFile;
class ProgressTimer;
class Scene;
class Sprite;
class Touch;
}

class PlayingGameScene : public engine::Layer, public BoardDialogCalls {
public:
    // A scene with a new board layer at z -1, tag 88.
    static engine::Scene* scene();
    GAME_CREATE_FUNC(PlayingGameScene)

    bool init() override;

    // ==== level loading, board model, building, chain, clearing, refill (board-a) ====
    // --- Level loading. The frame's initialisation calls ReadLevelFacts, then LoadLevel (which
    // calls Init_LevelTarget_Positon once the record is read), then nothing more of this group:
    // LoadLevel hands the LevelData over itself. A false answer means the level was refused: the
    // fade to the level map is under way and the layer must stay empty (init still succeeds).
    void ReadLevelFacts();
    bool LoadLevel();
    // Splits at the separator; empty pieces are kept except a trailing one.
    static void SeperateStringArr(const std::string& text, std::vector<std::string>& pieces, char separator);
    // Appends the decimal value of every comma-separated piece (no digits read as 0).
    static void TransferStringToIntArr(const std::string& text, std::vector<int>& values);
    // The moves of a normal level after the progress and streak adjustments.
    static int MovesAfterRule(int moves, int index, int winStreak, int coins);
    // The entry a level index plays: past the end the entries from 50 on repeat. -1 when the
    // index cannot be served (negative, or a list of 50 entries or fewer that it runs past).
    static int LevelEntryIndex(int index, int entryCount);
    // 0 when the dynamic difficulty stays below the level's threshold, else 1..5.
    static int DifficultyLevelOf(int difficult, int dynamic);
    // Sends the player to the level map through the 0.2 s fade (a level that cannot be played).
    void BackToLevelMap();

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
    int m_iCoinsAtLoad = 0;
    int m_iMovesLeft = 0;
    int m_iStartMoves = 0;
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

    // --- Board model. The piece of cell c is the board child tagged c; its record is
    // m_FruitMap[piece]; the cell record is m_Cubes[c]. Whatever moves a piece moves all of them
    // together with the cell's bomb countdown and parameter (MovePieceTo).
    CubeData m_Cubes[kBoardCells];
    std::map<engine::Node*, FruitData> m_FruitMap;
    std::array<int, kBoardCells> m_iBombCount = FilledCells<kBoardCells>(-1);
    int m_iLevelColors[6] = {};
    int m_iLevelColorNum = 0;
    int m_PortalPair[20][2] = {};  // (entrance, exit) by portal number 1..19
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
    int m_iStoneNum = 0;
    int m_iStone2Num = 0;
    int m_iStone3Num = 0;
    int m_iIceNum = 0;
    int m_iStickNum = 0;
    unsigned char m_bHasRoads = 0;
    ColorMachineRecord m_ColorMachine[6];
    int m_CellSize[2] = {kCellSpan, kCellSpan};
    int m_BoardOrigin[2] = {};
    int m_iBoardOffsetX = 0;
    int m_iBoardOffsetY = 0;
    int m_iBaseShiftY = -35;

    // Model helpers: the record of a picture (null without one), a cell's picture, its link
    // colour (-1 without a record), the neighbours test of chains, and the one way a piece
    // changes cells.
    FruitData* FruitRecordOf(engine::Node* piece);
    engine::Node* PieceAt(int cell) const;
    int LinkColorAt(int cell);
    static bool AreNeighbours(int a, int b);
    void MovePieceTo(int from, int to);
    // Removes a piece picture and erases its record (the cell record is left to the caller).
    void RemovePiece(engine::Node* piece);
    // Empties a cell record: state 0, no picture, code 0, no countdown.
    void EmptyCell(int cell);
    // Centre of a cell on this board (board offsets and base shift applied).
    engine::Vec2 CellCentre(int cell) const;

    // --- Building the board
    void InitFruitPostion() override;
    // Picture helpers shared by the build, the refill and the clears.
    static engine::Sprite* MakeBoardSprite(const std::string& name, bool frame);
    void AddBombNumber(engine::Node* piece, int cell, int n, int z);
    void AddLineMark(engine::Node* piece, int tag);
    void AddLock(engine::Node* piece);
    void AddLevelColor(int colour);
    void ComputeBoardPlacement(int entries);
    engine::Node* BuildElement(int cell, int code, int param);
    void BuildGround(int cell, engine::Node* tile);
    void BuildOutline(int cell, engine::Node* tile);
    void Init_BeeEnergy_Positon();
    void HoneyMonsterCallback(engine::Armature* armature, engine::MovementEventType type,
                              const std::string& name);
    void CheckIceOnRoad(int cell);
    void SearchRiverRoadNum(int cell);
    int m_iSwarmSize = 0;
    std::vector<int> m_vEnergy;
    int m_iEnergyColor = 0;
    int m_iBeeEnergyNeed = 0;
    int m_iBeeEnergyNum = 0;
    engine::Label* m_pBeeEnergyLabel = nullptr;
    int m_iRoadPathNum = 0;

    // --- Chain input
    bool BoardTouchBegan(engine::Touch* touch, engine::Event* event);
    void BoardTouchMoved(engine::Touch* touch, engine::Event* event);
    void BoardTouchEnded(engine::Touch* touch, engine::Event* event);
    void Check_Fruit_Cut(float dt);
    int AddCutedTag(int cell, int colour);
    void PutLineOnFruit(int from, int to, int index);
    void AddLightOnFruit(int cell, int ringTag);
    void UpdateTotalScore(float dt);
    void CheckBlankCubeNum(int unused);
    void DrawBlankCubeNum(int cell, int direction);
    // Linking helpers: the storm's sweep over one piece, highlighting a new chain piece, undoing
    // chain entries after `keep` (a loop's repeated first cell only loses the loop), the storm
    // marker following the chain's head, the pending blasts following it, and the crossbar rule.
    void StormSweepPiece(engine::Node* piece, int cell, int code);
    void HighlightChainPiece(engine::Node* piece, int cell, int index);
    void UndoChainPiece(int cell, bool loopEnd);
    void UndoChainFrom(int keep);
    // The line state the chain's remaining marks give (-1 once the last mark has left).
    int LineStateOfChain(int stateBefore);
    void RemoveRedMarker();
    void MarkerFollowHead(int index, int cell);
    void BlastsFollowHead();
    bool CrossbarRefuses(int from, int to) const;
    // An armature played once at a board point and removed when its movement completes.
    engine::Armature* PlayOnceAt(const std::string& armature, engine::Vec2 at, int z, int tag, int movement);
    engine::Vec2 m_TouchPoint;
    std::array<int, kBoardCells> m_iChainCell = FilledCells<kBoardCells>(-1);
    int m_iChainLength = 0;
    int m_iChainColor = 0;
    int m_iFingerCell = -1;
    int m_iLineState = -2;
    std::array<int, 8> m_iRowBlastCell = FilledCells<8>(-1);
    std::array<int, 9> m_iColumnBlastCell = FilledCells<9>(-1);
    engine::Node* m_pRedMarker = nullptr;
    engine::Node* m_pRedRotate = nullptr;
    int m_iRedMarkerIndex = -1;
    int m_iTurnBlastNum = 0;
    unsigned char m_bMoveMade = 0;

    // --- Releasing and clearing
    void touchEnded(engine::Touch* touch, engine::Event* event);
    void SetBlankCube(int a, int b);
    void FruitStartBow();
    void FruitCutedBow(engine::Node* node);
    void BreakOverlayEffects(engine::Node* piece);
    void HandPieceToFlight(engine::Node* piece);
    // The first cell of a closed loop: a fruit there becomes a bee piece (true) instead of clearing.
    bool LoopBeePiece(engine::Node* piece, int cell, int code);
    void RingsToFairies(engine::Node* piece, int cell);
    void DispatchFairyFlyers();
    int m_iLoopCell = -1;
    int m_iLastChainCell = -1;
    int m_iCutCount = 0;
    int m_iMovesUsed = 0;
    int m_iFairyWaiting = 0;
    int m_iClearing = 0;
    int m_iQuestTally[kMissionQuestCount] = {};

    // --- Refill and falling
    void Check_Blank_Data(float dt);
    void CreateNewFruit(int cell, int source);
    void DropFruitDown(engine::Node* piece, int cell, int source);
    void DropSetBlank(engine::Node* node);
    void MoveOverSetBlank(engine::Node* node);
    int DynamicDropDown();
    void SetStartDrop(float dt);
    void Set_Drop_Flag(float dt);
    void TheKeyIsDown(int cell);
    int ChooseTheKeyTag();
    void ShowGoodTip(float dt);
    // One walk of the refill scan from empty cell `a`, and what it means for the scan. ColumnSpent
    // ends the column without filling anything (no spawner feeds it), so it does not keep the
    // refill awake.
    enum class RefillWalk { Blocked, ColumnDone, ColumnSpent, PortalMoved, TickOver };
    RefillWalk RefillWalkFrom(int a);
    // The entrance of the portal whose exit is `exitCell`, -1 when it is none.
    int PortalEntranceOf(int exitCell) const;
    static int NewBombCountdown(int movesLeft);
    bool KeyColumnClear(int cell) const;
    int m_iAdsAsked = 0;
    int m_iRefillIdle = 1;
    int m_iRefillFollowUp = 0;
    int m_iFlyerStepDone = 0;
    int m_iLanded = 0;
    int m_iNextKeyColumn = -1;
    int m_iKeysToRelease = 0;
    int m_iKeysInFlight = 0;
    int m_iAutoShuffleNum = 0;
    int m_iRoadRollDue = 0;
    int m_iRoadRolling = 0;
    int m_iHoneyMaySpread = 0;

    // --- Seams for the obstacle, creature, special and booster behaviour that comes later.
    // Each is named as those features name it; until they come it does what is noted in its
    // definition (mostly nothing, since the boards that can be played hold nothing to act on).
    void CrossFruitBow(engine::Vec2 position, int cell, int direction);
    void RemoveCrossBar(int cell);
    void setObscaleBow(int cell, int hit);
    void MonsterSpecialHit(int cell);
    int CheckMonsterTarget();
    void FruitFlyToMonsterHit(engine::Node* node, int endCode);
    bool FruitFlyToMachine(engine::Node* node);
    void CheckTheCubeChange(float dt);
    void createBeeFly(engine::Vec2 position, int code);
    void EggGenerateSpecial(int cell);
    void SpecialFreezeCallBack(engine::Vec2 position);
    void JudgeBigFlyBow();
    void DiffussionTheCube();
    void BarmbleTheCube(int seed);
    void RoadStartRollingSch(float dt);
    void ButterFlyColorSchedule(float dt);
    void Switch_Tip_Show(float dt);
    void Switch_Check_Blank(float dt);
    void CheckTipShow(float dt);
    // The booster hint; virtual so that a board can be watched for the hints it asks for.
    virtual void ToolFigerShow(int kind, int category);
    void UseToolOnFruit(engine::Node* piece);
    int m_iBlastTime = 0;       // the end-of-level bonus is running
    int m_iColorBallCount = 0;  // colour balls set off and not finished
    int m_iColorBallPair = 0;
    engine::Node* m_pStormKnife = nullptr;
    int m_iToolInUse = 0;
    engine::Node* m_pTipFinger = nullptr;
    engine::Node* m_pTipOverlay = nullptr;
    int m_iTipStep = 0;
    int m_iTipState = 0;
    int m_iMonsterTarget = 0;

    // ==== frame, HUD, start of play, targets and moves, score (board-b)
    ~PlayingGameScene() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // --- Frame and heads-up display
    // The top panel with the girl, the level and moves labels, the energy circle and the score
    // bar, then the target icons and the target slots of the LevelData. Called by LoadLevel.
    void Init_LevelTarget_Positon();
    void ProgressLongWay(engine::Node* panel, engine::Vec2 position);
    void PlayPause(engine::Ref* sender);
    void PlayPauseShowQuit() override;
    void ContinuePlayGame() override;
    void RemoveItself(engine::Node* node);
    void ArmatureRemoveItself(engine::Armature* armature, engine::MovementEventType type,
                              const std::string& name);
    void SetPositionToZero(engine::Node* node);
    void HelloOverCallback(engine::Armature* armature, engine::MovementEventType type,
                           const std::string& name);
    void EnergyBallNormal(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& name);
    // The three booster buttons (their in-play use comes with the boosters).
    void ToolSpecialCall(engine::Ref* sender);
    // Reloads the three booster counts and redraws their badges and HUD counts.
    void ToolFreshNumCall() override;
    // The icon of a target kind as the board shows it (null for a kind without one).
    static engine::Sprite* CreateBoardTargetIcon(int kind);
    // Where target slot k of T stands on a top panel at (panelX, panelY) of width panelWidth.
    static engine::Vec2 TargetIconPosition(float panelX, float panelWidth, float panelY, int count, int slot);
    // Booster 1..3 is unlocked for this level.
    bool IsBoosterUnlocked(int booster) const;
    void InitBackground();
    void InitHudMenu();
    void SetBoosterBadge(int booster);

    engine::Size m_VisibleSize;
    int m_iFitX = 0;
    int m_iFitY = 0;
    int m_iBoosterRowY = 103;
    engine::Sprite* m_pTopPanel = nullptr;
    engine::Label* m_pMovesLabel = nullptr;
    engine::Label* m_pLevelLabel = nullptr;
    engine::Armature* m_pGirl = nullptr;
    engine::ProgressTimer* m_pEnergyCircle = nullptr;
    engine::Armature* m_pEnergyArmature = nullptr;
    engine::ProgressTimer* m_pScoreBar = nullptr;
    float m_fScoreBarScale = 0;
    engine::Vec2 m_StarPos[3];
    class ShowLevelTime* m_pLevelHud = nullptr;
    engine::Menu* m_pHudMenu = nullptr;
    engine::MenuItemImage* m_pPauseItem = nullptr;
    engine::MenuItemImage* m_pBoosterItem[3] = {};
    int m_iBoosterCount[3] = {};
    int m_iBoosterTutorial = 0;
    int m_iTargetLeft[4] = {};
    engine::Vec2 m_TargetIconPos[4];
    engine::Armature* m_pTargetEffect = nullptr;
    int m_iFeastCount = -1;
    int m_iShakeOn = 0;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;

    // --- Start of play and level-start rewards
    void ShowTargetLayer(float dt) override;
    void TargetShowOut() override;
    void StartMonsterStartSound(float dt);
    void StartPlayGame() override;
    void BeginStartTipsShow(float dt);
    void ContinueWinReward(float dt);
    void RewardsAmatureRemove(float dt);
    void ContinueWinCreateFruit(engine::Sprite* picture, int kind, int index);
    void RewardsRemoveItself(engine::Node* flyer);
    void LoadBeePosition(int cell);
    void TargetShowOver();
    void LoadGoogleInterstitial();
    // The four repeating play functions, and the no-move check when asked.
    void SchedulePlayFunctions(bool withNoMoveCheck);
    void StartRewardFlyer(const char* picture, int tagBase, float startY);
    int m_iBeginReward[3] = {};
    int m_iRewardCoin = 0;  // the level's reward coins, raised by the end bonus
    engine::Label* m_pRewardCoinLabel = nullptr;

    // Seams of the start for the features that come later: tutorial steps, flyer targets, line
    // specials made by a flyer, the monsters' entrance. Each does what its definition notes.
    void TeachTipShow(int step);
    int GetFlyDotNum();
    void HightLightFlyDot(engine::Node* flyer);
    void StartMonsterShow(float dt);

    // --- Targets, moves and countdown bombs
    void TheCutFlyToTarget(engine::Node* node, int cell, int slot);
    void FruitFlyToTarget(engine::Node* node, int slot);
    void TargetUpdate(engine::Node* node);
    // The decision: won, lost or go on. Called after the last move and scheduled after a counter
    // reached zero.
    void CheckTargetOver(float dt = 0);
    void CheckTargetOverModified(float dt);
    int CheckTargetTool();
    void UpdateLimitMove(int delta);
    void MoveUpdate(engine::Node* node);
    void SetBombFruit(int cell, int count);
    void BombFruitBow(int cell);
    // Slots of the target count whose counter is above 0.
    int TargetSlotsLeft() const;
    // A counter reached zero: closes an open continue offer as the win does.
    void CloseDialogForWin();
    int m_iLevelOver = 0;
    int m_iOutOfMovesGrace = 0;
    int m_iPestsInFlight = 0;
    int m_iPestsToCreate = 0;

    // Out of moves, continues, failure and the win, as far as the main road needs them; the
    // continue ladder, the dark overlay's windows and the end bonus come later.
    void LevelFaileShow(float dt = 0);
    void MovesZeroToOver(float dt);
    void ContinueGameStart(int moves) override;
    void RelifeLayerCallBack(int type) override;
    void LevelFailShow(float dt = 0) override;
    void RelifeMoveUpdate(int moves, engine::Vec2 point, float delay);
    // Stops the booster buttons' hint pulse and removes the hint hand.
    void StopToolHint();
    void LevelCompleteShow(float dt = 0);
    void LevelShowOver(float dt);
    void TransToGameOver(float dt = 0);
    void AddQuestTallies();
    int LevelPoints() const;
    int m_iContinueNum = 0;
    int m_iCompleteMovesLeft = 0;
    engine::Node* m_pDarkOverlay = nullptr;

    // --- Score, stars and progress bar
    void Check_Update_Progress(float dt);
    void StarShinSetLevel(int star);
    // What the n-th piece cleared since the last release scores (n counted with that piece).
    static int PieceScore(int cutCount);
    // The bar goal for the score: whole percent of score * scale * 100 / 243.
    void UpdateScoreBarGoal();
    int m_iScore = 0;
    int m_iStarNum = 0;
    int m_iScoreBarGoal = 0;

protected:
    PlayingGameScene() = default;
};
