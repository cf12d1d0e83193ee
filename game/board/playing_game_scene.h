#pragma once
// The board layer of a level: the board, its pieces, the heads-up display over it and every
// dialog of the level. One class, the face the game and its dialogs know; its behaviour is
// split by theme over several source files (playing_game_scene_<theme>.cpp). Its state lives in
// parts: the board model (board_model.h), and the level facts, the built board's content, the
// chain, the turn, the goals and the HUD's nodes (board_parts.h), each a base so that the rules
// keep their member names. What one theme alone uses is private to that theme's file. The
// public face is what the game, its dialogs, the host, the benchmark and the tests call; the
// board's own steps are private, grouped by theme.
#include <array>
#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/armature/armature.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/base/value.h"
#include "engine/input/event_listener.h"
#include "engine/scene/layer.h"
#include "game/board/bee_rules.h"
#include "game/board/board_codes.h"
#include "game/board/board_dialog_calls.h"
#include "game/board/board_model.h"
#include "game/board/board_parts.h"
#include "game/board/cube_data.h"
#include "game/board/energy_rules.h"
#include "game/board/fruit_data.h"
#include "game/shell/game_constants.h"
#include "game/shell/level_data.h"
#include "game/shell/screen_create.h"
#include "game/shop/coin_shop_calls.h"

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

class PlayingGameScene : public engine::Layer,
                         public BoardDialogCalls,
                         public CoinShopCalls,
                         public BoardLevelFacts,
                         public BoardContent,
                         public BoardChainState,
                         public BoardTurnState,
                         public BoardGoals,
                         public BoardHudNodes {
public:
    // ==== The face: what the game, its dialogs, the host, the benchmark and the tools call ====
    // A scene with a new board layer at z -1, tag 88.
    static engine::Scene* scene();
    GAME_CREATE_FUNC(PlayingGameScene)

    bool init() override;
    ~PlayingGameScene() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // --- The tutorial step on the board, as the host shows it to a person (read only)
    struct TutorialStepView {
        bool shown = false;  // a step's overlay or finger is up
        int type = 0;        // the finger step's list: 1 Tips, 2 Tips2, 3 Tips3 (0 for an instruction)
        // The cells the finger traces, in order (empty for an instruction, which any chain ends).
        std::vector<int> path;
        // The one cell a chain may start on while the finger waits for it; -1 once it started.
        int mustStart = -1;
        int booster = 0;  // the booster button the step points at (1..3), 0 for none
        int stepsLeft = 0, stepsTotal = 0;
    };
    TutorialStepView ShownTutorialStep() const;

    // --- What the dialogs call (BoardDialogCalls)
    void InitFruitPostion() override;
    void ShowTargetLayer(float dt) override;
    void TargetShowOut() override;
    void StartPlayGame() override;
    void PlayPauseShowQuit() override;
    void ContinuePlayGame() override;
    void ContinueGameStart(int moves) override;
    void LevelFailShow(float dt = 0) override;
    // The continue offer's hide toggle: 1 cuts windows over the board's cells into the dark
    // overlay, 2 closes them again.
    void RelifeLayerCallBack(int type) override;
    // Reloads the three booster counts and redraws their badges and HUD counts.
    void ToolFreshNumCall() override;
    // The booster shop's hand-backs: a pack bought, or coins too short (to the coin shop).
    void BuyOverContinuePlayGame(int count) override;
    void NoCoinContinuePlayGame() override;

    // --- The booster shop for booster 1..3 over the board, which takes no touch meanwhile, and
    // the coin shop's hand-back to it (CoinShopCalls).
    void OpenToolBuy(int booster);
    void GetCoinContinuePlayGame() override;

    // --- Level loading. The frame's initialisation calls ReadLevelFacts, then LoadLevel (which
    // calls Init_LevelTarget_Positon once the record is read), then nothing more of this group:
    // LoadLevel hands the LevelData over itself. A false answer means the level was refused: the
    // fade to the level map is under way and the layer must stay empty (init still succeeds).
    void ReadLevelFacts();
    bool LoadLevel();
    // Appends the decimal value of every comma-separated piece (no digits read as 0).
    static void TransferStringToIntArr(const std::string& text, std::vector<int>& values);
    // The moves of a normal level after the progress and streak adjustments.
    static int MovesAfterRule(int moves, int index, int winStreak, int coins);
    // The entry a level index plays: past the end the entries from 50 on repeat. -1 when the
    // index cannot be served (negative, or a list of 50 entries or fewer that it runs past).
    static int LevelEntryIndex(int index, int entryCount);
    // 0 when the dynamic difficulty stays below the level's threshold, else 1..5.
    static int DifficultyLevelOf(int difficult, int dynamic);

    // --- Board model. The piece of cell c is the board child tagged c, found through the model;
    // its record is m_FruitMap[piece]; the cell record is m_Cubes[c]. Whatever moves a piece
    // moves all of them together with the cell's bomb countdown and parameter (MovePieceTo).
    // The names below are the model's parts under the names the game's rules use.
    BoardModel m_Model;
    CubeData (&m_Cubes)[kBoardCells] = m_Model.cubes;
    PieceRecords& m_FruitMap = m_Model.fruits;
    std::array<int, kBoardCells>& m_iBombCount = m_Model.bombCount;
    int (&m_iLevelColors)[6] = m_Model.levelColors;
    int& m_iLevelColorNum = m_Model.levelColorNum;
    int (&m_PortalPair)[20][2] = m_Model.portalPair;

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
    bool CrossbarRefuses(int from, int to) const;
    // The entrance of the portal whose exit is `exitCell`, -1 when it is none.
    int PortalEntranceOf(int exitCell) const;

    // ==== The steps of play the frame's touches, schedules and call-backs run; the host, the
    // benchmark and the tests drive the board through them as the frame does ====
    // --- Chain input, the chain check, the release and the clearing
    bool BoardTouchBegan(engine::Touch* touch, engine::Event* event);
    void BoardTouchMoved(engine::Touch* touch, engine::Event* event);
    void BoardTouchEnded(engine::Touch* touch, engine::Event* event);
    void Check_Fruit_Cut(float dt);
    void UpdateTotalScore(float dt);
    void AddLineMark(engine::Node* piece, int tag);
    void AddLightOnFruit(int cell, int ringTag);
    void FruitCutedBow(engine::Node* node);

    // --- Refill and falling
    void Check_Blank_Data(float dt);
    void SetStartDrop(float dt);
    void TheKeyIsDown(int cell);
    void ShowGoodTip(float dt);
    void Switch_Check_Blank(float dt);
    static int NewBombCountdown(int movesLeft);

    // --- Reshuffle and move hints: the no-move check (Switch_Check_Blank above) and the hint
    // (Switch_Tip_Show); a reshuffle starts here, automatically or for the rearrange booster, the
    // pieces are recoloured at the middle of the screen and sent back when it ends.
    void Switch_The_Blank();
    void SwitchRemoveItself(engine::Node* node);
    void Switch_Over_Fly(float dt);
    // A cell whose piece is still on its way somewhere: the no-move check waits for it.
    bool PieceStillMoving(int cell) const;
    engine::Vec2 VisibleCentre() const;

    // --- Frame and start of play: the pause button, the girl's call-back, the level-start
    // rewards, the flyer targets and the monsters' entrance
    void PlayPause(engine::Ref* sender);
    void HelloOverCallback(engine::Armature* armature, engine::MovementEventType type,
                           const std::string& name);
    void RewardsRemoveItself(engine::Node* flyer);
    void LoadBeePosition(int cell);
    void TargetShowOver();
    int GetFlyDotNum();
    void HightLightFlyDot(engine::Node* flyer);
    void StartMonsterShow(float dt);
    // The four repeating play functions at the intervals of play_intervals.h, and the no-move
    // check when asked: what the start of play schedules.
    void SchedulePlayFunctions(bool withNoMoveCheck);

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
    // Out of moves: the failure is noted, and 1.2 s later play stops and the out-of-moves offer
    // opens (or the level fails).
    void LevelFaileShow(float dt = 0);
    void MovesZeroToOver(float dt);

    // --- The level's end. A loss for a reason (the moves, a butterfly that got away, the last
    // bramble gone) starts the out-of-moves sequence; a win runs the end bonus: the specials left
    // go off, every move left flies out as an arrow that marks a fruit, the marked fruits go off,
    // a touch skips the rest; then the win is recorded, the coin safe takes its share and the end
    // board comes.
    void LevelFaileShowFor(LevelEnd why);
    void LevelCompleteShow(float dt = 0);
    void BlastTimeStart(float dt);
    void BlastTimeBow(float dt);
    void BlastTimeCheck(float dt);
    void BlastTimeEachCheck1(float dt);
    void BlastTimeArr1(float dt);
    void BlastTimeEachBow1(float dt);
    void BlastTimeJump(engine::Ref* sender);
    void BlastTimeJumpWord(engine::Armature* armature, engine::MovementEventType type, const std::string& name);
    void LevelShowOver(float dt);
    void CompleteSafeShow(float dt = 0);
    void CompleteSafeShowStart(float dt);
    void CompleteSafeShowEnd(float dt);
    void TransToGameOver(float dt = 0);
    // The reward coins of a won level, and the coin safe's gain from them.
    static int WinRewardCoins(int mode, bool newest, int hardLevel);
    static int SafeGainOf(int rewardCoins, int hardLevel);
    // The continue's moves badge: the moves it shows and its delay, by the continues so far.
    static int ContinueBadgeMoves(int continues, int offered);
    static float ContinueBadgeDelay(int continues);

    // --- Boosters in play: the hint hand, the boosters' fly-in and its landing, the coin sound
    void ToolShinItself(engine::Node* node);
    void SetToolNewNum(int booster, int amount);
    void ToolFlyOverCall(engine::Node* node);

    // --- Obstacle hits: one hit on the obstacle of a cell, and a crossbar broken
    void setObscaleBow(int cell, int hit);
    void RemoveCrossBar(int cell);

    // --- Tutorial steps: showing step `step`, and the check that shows the next one when due
    void TeachTipShow(int step);
    void CheckTipShow(float dt);

    // --- Score and progress bar
    void Check_Update_Progress(float dt);
    // The bar goal for the score: whole percent of score * scale * 100 / 243.
    void UpdateScoreBarGoal();
    // At the recording of a win: the bar reaches its goal (at least what the score has earned) at
    // once and moves no more, so the stars recorded are the ones the panel and the end board show.
    void SettleScoreBar();

    // --- Energy meters and flyers: big effects send energy flyers to the circle (by value), a
    // full circle sends a colour-ball flyer; fruits of the energy colour send lights to the bee
    // board, a full board sends a swarm of bee-making flyers. Flyers choose their fruit with
    // GetFlyDotNum and line-mark flyers land with HightLightFlyDot (both above).
    void ColorBallFlyItself(engine::Vec2 from, int value);
    void LightRemoveItself(engine::Node* flyer);
    void ColorBallProgressTo(engine::Node* circle);
    void CreateColorBallFly(float dt);
    void ColorBallFlyDot(engine::Node* flyer);
    void ColorBallDotAgain(engine::Node* flyer);
    void BeeLightFly(engine::Vec2 from);
    void BeeLightRemoveItself(engine::Node* light);
    int UpdateBeeEnergyNum();
    void ActionZhuFireFly(float dt);
    void RocketFireFly(float dt);
    void RocketFireFlyDot(engine::Node* flyer);
    void RocketFireFlyDotAgain(engine::Node* flyer);
    // The energy circle's point E and a point of the bee board's row (B at -33, S at -40).
    engine::Vec2 EnergyCirclePoint() const;
    engine::Vec2 BeeBoardPoint(float dx) const;
    // Every flyer in the air: energy flyers (with their value), lights to the bee board, and
    // (with the cell they are aimed at) colour-ball and bee-making flyers, line-mark flyers
    // (fairies still waiting give their slot) and the level-start reward flyers.
    std::vector<BoardFlyer> FlyersInFlight() const;
    // --- colour ball: the first step of a ball set off (recolouring its neighbours) and one
    // recoloured piece, the second step (rays, or the flight into the pair's ball), a ray showing
    // its colour and reaching its piece, the rays' finale, the first ball arriving in the second,
    // two met balls clearing the board, and the reset of the turn's balls
    void ColorToSameType(engine::Node* ball);
    void ColorChangeSameType(engine::Node* piece);
    void ShootLightType(engine::Node* ball);
    void ColorBallShootLine(engine::Node* ray);
    void FlyToSameType(engine::Node* ray);
    void LightBowType(float dt);
    void ColorBallDoubleEffect(engine::Node* ball);
    void ColorBallBowAllScreen(engine::Node* ball, int pairCell);
    void SetColorballOver(float dt);
    // --- Bees and rockets: a bee's arrival, its new flights and its facing (scale x 1 left, -1
    // right); the cell a bee or a rocket goes to (72 for none), read from the board as the rule
    // sees it; one rocket from a point, its landing and its launch sound; what flies right now.
    void BeeFlyingOverUpdate(engine::Node* bee);
    void RetryBeeFlight(engine::Node* bee, int retries, engine::Vec2 from, int facing);
    void BeeFlyingBodyRotate(engine::Node* bee);
    void BeeFlyingBodyRotateReverse(engine::Node* bee);
    int MagicGetFlyDotNum();
    FlySnapshot FlyTargetSnapshot() const;
    void CreateRocket(int order, engine::Vec2 from);
    void RocketFlyOver(engine::Node* rocket);
    void CreateRocketSoundCall(float dt);
    std::vector<engine::Node*> BeesInFlight() const;
    std::vector<engine::Node*> RocketsInFlight() const;

protected:
    PlayingGameScene() { m_Model.layer = this; }

    // The booster hint; virtual so that a board can be watched for the hints it asks for.
    virtual void ToolFigerShow(int kind, int category);

private:
    // Loading: splits at the separator (empty pieces are kept except a trailing one), and sends
    // the player to the level map through the 0.2 s fade (a level that cannot be played).
    static void SeperateStringArr(const std::string& text, std::vector<std::string>& pieces, char separator);
    void BackToLevelMap();

    // Building the board: picture helpers shared by the build, the refill and the clears, then
    // the placement, the cells' element, ground and outline, and the creatures' positions.
    static engine::Sprite* MakeBoardSprite(const std::string& name, bool frame);
    void AddBombNumber(engine::Node* piece, int cell, int n, int z);
    void AddLock(engine::Node* piece);
    void AddLevelColor(int colour);
    void ComputeBoardPlacement(int entries);
    engine::Node* BuildElement(int cell, int code, int param);
    void BuildGround(int cell, engine::Node* tile);
    // The board's outline on a cell's tile, where its neighbours are not among `present`.
    void BuildOutline(int cell, engine::Node* tile, const std::bitset<kBoardCells>& present);
    // The checker tiles with the outline depend only on the cells the level lists and the
    // board's placement, a plain fruit's picture only on its code: they are made once the level
    // is read (MakePicturesAhead), off the board, and the build only adds them; tiles made for
    // other cells or places are dropped (KeepTilesAheadIfTheyFit), as is whatever the build did
    // not take. BoardTileOf is a cell's tile on the board: the one there, else the one made
    // ahead, else a new bare one, added; FruitPictureOf the picture of a plain fruit for a cell.
    void MakePicturesAhead();
    void KeepTilesAheadIfTheyFit(const std::bitset<kBoardCells>& present);
    void DropPicturesAhead();
    engine::Node* BoardTileOf(int cell);
    engine::Node* FruitPictureOf(int cell, int code);
    void Init_BeeEnergy_Positon();
    void HoneyMonsterCallback(engine::Armature* armature, engine::MovementEventType type,
                              const std::string& name);
    void CheckIceOnRoad(int cell);
    void SearchRiverRoadNum(int cell);

    // Chain input: the chain's cells, lines and lights, and the empty-cell count of the chain.
    int AddCutedTag(int cell, int colour);
    void PutLineOnFruit(int from, int to, int index);
    void CheckBlankCubeNum(int unused);
    void DrawBlankCubeNum(int cell, int direction);
    // Linking helpers: the storm's sweep over one piece, highlighting a new chain piece, undoing
    // chain entries after `keep` (a loop's repeated first cell only loses the loop), the storm
    // marker following the chain's head, the pending blasts following it.
    void StormSweepPiece(engine::Node* piece, int cell, int code);
    void HighlightChainPiece(engine::Node* piece, int cell, int index);
    void UndoChainPiece(int cell, bool loopEnd);
    void UndoChainFrom(int keep);
    // The line state the chain's remaining marks give (-1 once the last mark has left).
    int LineStateOfChain(int stateBefore);
    void RemoveRedMarker();
    void MarkerFollowHead(int index, int cell);
    void BlastsFollowHead();
    // An armature played once at a board point and removed when its movement completes.
    engine::Armature* PlayOnceAt(const std::string& armature, engine::Vec2 at, int z, int tag, int movement);

    // Releasing and clearing: the release, the clear of the chain, the overlays broken with a
    // piece and the pieces handed to their flight.
    void touchEnded(engine::Touch* touch, engine::Event* event);
    void SetBlankCube(int a, int b);
    void FruitStartBow();
    void BreakOverlayEffects(engine::Node* piece);
    void HandPieceToFlight(engine::Node* piece);
    // The first cell of a closed loop: a fruit there becomes a bee piece (true) instead of clearing.
    bool LoopBeePiece(engine::Node* piece, int cell, int code);
    void RingsToFairies(engine::Node* piece, int cell);
    void DispatchFairyFlyers();
    // What the n-th piece cleared since the last release scores (n counted with that piece).
    static int PieceScore(int cutCount);

    // Refill and falling: new pieces, falls, the key pieces and the drop flags.
    void CreateNewFruit(int cell, int source);
    void DropFruitDown(engine::Node* piece, int cell, int source);
    void DropSetBlank(engine::Node* node);
    void MoveOverSetBlank(engine::Node* node);
    int DynamicDropDown();
    void Set_Drop_Flag(float dt);
    int ChooseTheKeyTag();
    // One walk of the refill scan from empty cell `a`, and what it means for the scan. ColumnSpent
    // ends the column without filling anything (no spawner feeds it), so it does not keep the
    // refill awake.
    enum class RefillWalk { Blocked, ColumnDone, ColumnSpent, PortalMoved, TickOver };
    RefillWalk RefillWalkFrom(int a);
    bool KeyColumnClear(int cell) const;

    // The obstacle, creature, special and booster behaviour, named as those features name it.
    // Each does what is noted in its definition: mostly nothing, since the boards that can be
    // played hold nothing for it to act on.
    void CrossFruitBow(engine::Vec2 position, int cell, int direction);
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
    void UseToolOnFruit(engine::Node* piece);

    // Frame and heads-up display: the top panel with the girl, the level and moves labels, the
    // energy circle and the score bar, then the target icons and the target slots of the
    // LevelData (Init_LevelTarget_Positon, called by LoadLevel), and the HUD's call-backs.
    void Init_LevelTarget_Positon();
    void ProgressLongWay(engine::Node* panel, engine::Vec2 position);
    void RemoveItself(engine::Node* node);
    void ArmatureRemoveItself(engine::Armature* armature, engine::MovementEventType type,
                              const std::string& name);
    void SetPositionToZero(engine::Node* node);
    void EnergyBallNormal(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& name);
    // The three booster buttons: select, deselect, or the shop when the stock is out.
    void ToolSpecialCall(engine::Ref* sender);
    // The icon of a target kind as the board shows it (null for a kind without one).
    static engine::Sprite* CreateBoardTargetIcon(int kind);
    // Where target slot k of T stands on a top panel at (panelX, panelY) of width panelWidth.
    static engine::Vec2 TargetIconPosition(float panelX, float panelWidth, float panelY, int count, int slot);
    // Booster 1..3 is unlocked for this level.
    bool IsBoosterUnlocked(int booster) const;
    void InitBackground();
    void InitHudMenu();
    void SetBoosterBadge(int booster);

    // Start of play and level-start rewards.
    void StartMonsterStartSound(float dt);
    void BeginStartTipsShow(float dt);
    void ContinueWinReward(float dt);
    void RewardsAmatureRemove(float dt);
    void ContinueWinCreateFruit(engine::Sprite* picture, int kind, int index);
    void LoadGoogleInterstitial();
    void StartRewardFlyer(const char* picture, int tagBase, float startY);

    // Targets and moves. Slots of the target count whose counter is above 0.
    int TargetSlotsLeft() const;
    // A counter reached zero: closes an open continue offer as the win does.
    void CloseDialogForWin();

    // Continues, failure and the win: extra moves, the retry board and the hand-over to the end
    // board; the continue offer's calls and the end bonus's stages are public above.
    void RelifeMoveUpdate(int moves, engine::Vec2 point, float delay);
    // Stops the booster buttons' hint pulse and removes the hint hand.
    void StopToolHint();
    void AddQuestTallies();
    int LevelPoints() const;
    // The gifts of the continue ladder: a plain fruit given the storm mark, or made a colour ball
    // (both also what the level-start rewards land as).
    void AddStormMark(int cell);
    void TurnIntoColorBall(int cell);
    void RingAt(engine::Vec2 at);
    // The dark overlay's clipping node, made anew (with an empty stencil node tagged `stencilTag`).
    engine::Node* MakeDarkOverlay(int stencilTag);
    // One special set off by the end bonus after `delay`, once.
    void BonusSetOff(engine::Node* piece, float delay);
    void ShowSkipArmature();

    // Boosters in play: the selection and its overlay, dropping it, and the use on a piece.
    void SelectBooster(int booster);
    void DeselectBooster(int booster);
    void RemoveBoosterNodes();
    void SetBoosterBadgeFor(int booster, int stock);

    // Score and stars.
    void StarShinSetLevel(int star);

    // --- Tutorials and tips
    // The cell list of step type 1..3 (empty for any other type).
    const std::vector<int>& TipCells(int type) const;
    // Takes the step's overlay and finger off the board.
    void RemoveTipNodes();
    // The extra holes and pointers of the steps that show a button, a counter or the board's top.
    void AddTipHoles(engine::Node* overlay, engine::Node* stencil, int type);
    // The energy circle's place on the top panel (the origin without one).
    engine::Vec2 EnergyCircleOnPanel();

    // ==== obstacle hits (the hit table, colour obstacles and machines, bows, fruit trees, energy
    // drinks, street lights; setObscaleBow, FruitFlyToMachine and RemoveCrossBar above) ====
    // Removes a colour obstacle or a bear with its whole block (the picture is tagged with its anchor).
    void ColorObstaleRemoveItself(engine::Node* picture);
    // The rockets of a fed colour obstacle; they end by removing it.
    void ColorCreateRocket(engine::Node* obstacle);
    void FruitFlyToMachine(engine::Node* fruit, int machineCell, int colour);
    void ColorMachineUpdate(engine::Node* fruit);
    void ColorMachineMoveOver(engine::Node* machine);
    // Sets off, 0.1 s apart, the chain of bows connected to the destroyed bow at the cell.
    void BowCheckRemove(int cell);
    void GenerateFruitMove(int treeCell);
    void GenerateFruitMoveOver(engine::Node* flyer);
    void CanFlyToMove(engine::Node* drink, engine::Vec2 destination);

    // ==== conveyor roads and street lights (the path search and the road picture of a cell, the
    // roll after a move and its bookkeeping; CheckIceOnRoad, SearchRiverRoadNum and
    // RoadStartRollingSch above) ====
    // The road picture of a road cell, after the grounds it and its neighbours carry are split off.
    void DrawRoadPicture(int cell);
    bool AddRiverRoadNum(int cell);
    void RoadRotateToRolling(int unusedA, int unusedB);
    void RoadStartOverPosition(engine::Node* piece);
    void RoadWalkOver(engine::Node* piece);
    void RoadRollingOverSch(float dt);
    // Drops a roll that is due or about to start (the level has ended); a roll already moving
    // finishes.
    void CancelRoadRoll();
    void GetRoadLightTag();
    void RoadLightOver(engine::Node* light);

    // ==== painted eggs (the hatch, EggGenerateSpecial above) ====
    // The picture of a hatch of `kind` in colour `colour` for `cell`, with its children and the
    // board flags it sets; `code` gets the code both records take. Null when it cannot be made.
    engine::Node* MakeHatchPicture(int kind, int colour, int cell, int& code);
    // A bear hatched in `cell`: its block, louver, hit points and entrance; false when it is refused.
    bool HatchBear(int cell, bool big);
    // Adds a hatched picture at `cell` (grows in over 0.3 s) and, unless `recordless`, its records.
    void PlaceHatch(engine::Node* picture, int cell, int tag, int z, int code, bool recordless);

    // The state only one theme's file uses, made on first use and defined in that file.
    struct BuildingPart;
    struct ClearingPart;
    struct RefillPart;
    struct GoalsPart;
    struct FramePart;
    struct LoadingPart;
    struct PartDeleter {
        void operator()(BuildingPart* part) const;
        void operator()(ClearingPart* part) const;
        void operator()(RefillPart* part) const;
        void operator()(GoalsPart* part) const;
        void operator()(FramePart* part) const;
        void operator()(LoadingPart* part) const;
    };
    template <class Part>
    static Part& MadeOnFirstUse(std::unique_ptr<Part, PartDeleter>& part) {
        if (!part) part.reset(new Part);
        return *part;
    }
    BuildingPart& Building();
    ClearingPart& Clearing();
    RefillPart& Refill();
    GoalsPart& Goals();
    FramePart& Frame();
    LoadingPart& Loading();
    std::unique_ptr<BuildingPart, PartDeleter> m_pBuildingPart;
    std::unique_ptr<ClearingPart, PartDeleter> m_pClearingPart;
    std::unique_ptr<RefillPart, PartDeleter> m_pRefillPart;
    std::unique_ptr<GoalsPart, PartDeleter> m_pGoalsPart;
    std::unique_ptr<FramePart, PartDeleter> m_pFramePart;
    std::unique_ptr<LoadingPart, PartDeleter> m_pLoadingPart;
    engine::RefPtr<engine::EventListenerTouchOneByOne> m_pTouchListener;  // the board's own touches

    // A moves badge of `moves` is still on its way.
    bool MovesBadgeWaiting(int moves);

    // ---- obstacle hits: the steps of one hit
    void HitObstacle(int cell, engine::Node* piece, int code, int hit);
    void ColourObstacleHit(int cell, int colour);
    void FireColorMachine(int colour);
    void SetObstacleCode(int cell, engine::Node* piece, int code);
    // Erases the record, flies the picture to target slot `slot` (or removes it when -1) and
    // empties the cell; true when it flew.
    bool DestroyObstacle(int cell, engine::Node* piece, int slot, bool clearCountdown);
    engine::Sprite* TokenAt(const char* picture, engine::Vec2 at);
    void FlyToken(engine::Node* token, int slot);
    void ReleaseGem(engine::Vec2 at, int cell, bool boxFlew);
    // Lowers the first target counter of a kind in low..high that is not met (rule of counters
    // changed without a flight).
    void LowerTargetCounter(int low, int high);

    // ==== spreading and moving obstacles (honey, brambles, snails, chameleons, butterflies;
    // DiffussionTheCube, BarmbleTheCube, CheckTheCubeChange and ButterFlyColorSchedule above) ====
    void SnailOverCallback(engine::Armature* armature, engine::MovementEventType type, const std::string& name);
    void ColorChangeTheCube();
    void ButterFlyCreateSchedule(float dt);
    void ChooseTheButterFlyTag();
    void ButterFlyItself(engine::Node* butterfly);
    void ButterFlyOverItself(engine::Node* butterfly);
    // The honey counters show `honey` cells.
    void SetHoneyCounters(int honey);
    // The cells that carry a bramble picture.
    std::bitset<kBoardCells> BrambleCellsOnBoard() const;
    // No bramble is left while the bramble target is not met: the level is lost, once any
    // bramble still flying to its counter has landed.
    void CheckBramblesGone(float dt);
    // The level's end for a loss the board finds itself (a butterfly out, the last bramble
    // gone): touch off, the out-of-moves sequence, no road roll, once per level end.
    void LoseLevelBy(LevelEnd why);
    // The butterfly at `from` and the piece at `to` change places: pictures, tags, codes,
    // parameters and countdowns go together.
    void SwapButterfly(int from, int to);

    // ==== creatures (bears; StartMonsterShow, CheckMonsterTarget, FruitFlyToMonsterHit and
    // MonsterSpecialHit above) ====
    void MonsterBearAmaShow(engine::Node* anchorPicture);
    void MonsterBearCallback(engine::Armature* armature, engine::MovementEventType type, const std::string& name);
    void StartMonsterShowSound(float dt);
    void MonsterNumUpdate(engine::Node* fruit);
    void MonsterHurtUpdate(engine::Node* anchorPicture);
    void MonsterShowPower(float dt);
    // The released chain is aimed at the bear anchored at `anchor` (nothing for a value outside
    // the cells, or for a bear that is leaving).
    void AimChainAtMonster(int anchor);
    // The bear armature on the anchor picture (null without one).
    engine::Armature* BearArmatureOf(engine::Node* anchorPicture) const;
    // The bear leaves: its counter goes, it plays its leaving movement and is removed after `delay`.
    void BearLeaves(engine::Node* anchorPicture, engine::Armature* bear, float delay);
    // A hit effect on a bear at a board point.
    void BearHitEffect(engine::Vec2 at, bool small);
    // The board waits, shakes and comes back to its place.
    void ShakeBoard(float wait, float duration, float strength);
    // ---- energy meters and flyers: what the flyers' choice reads off the pictures, the bound on
    // sending a flyer on, the steps the landings share, the bee board's bar, the energy tutorial
    FlyDotBoard ReadFlyDotBoard();
    // One bee-making flyer, choosing its fruit on `view` (read for a whole swarm) or on the board.
    void LaunchBeeMaker(FlyDotBoard* view);
    void KeepMeterFlyer(engine::Node* flyer, const char* kind);
    bool FlyerMayRetarget(engine::Node* flyer);
    void MakeColorBallPiece(engine::Sprite* piece);
    void SendFlyerOn(engine::Node* flyer, engine::Node* target, int tag,
                     const std::function<void(engine::Node*)>& land);
    // Sends a colour-ball or bee-making flyer on to a new fruit, or drops it (and relaunches
    // after 1.5 s when no fruit is left).
    void RetargetMakerFlyer(engine::Node* flyer, const engine::Selector& relaunch,
                            const std::function<void(engine::Node*)>& land);
    void InitBeeEnergyBar();
    void EnergyTutorialFill();
    // The colour-ball pair's state, kept by the clearing.
    int ColorBallPairNow();
    // ---- colour ball: setting a ball off from a clear, the ball's flight into the pair's ball,
    // what a pair ending counts, and the watch that ends the balls' state once nothing works on it
    void SetOffColorBall(engine::Node* ball, int cell, bool highlighted);
    bool ColorBallSequenceRuns(const engine::Node* ball) const;
    bool IsOtherThanPairBall(const engine::Node* ball) const;
    void FlyIntoPairBall(engine::Node* ball, float seconds);
    void CountPairTargets();
    void PostponeOutOfMoves(float seconds);
    bool ColorBallAtWork() const;
    bool ColorBallResetHeld() const;
    void ColorBallWatch(float dt);
    // ---- line blasts, storms and buried sticks (CrossFruitBow, SpecialFreezeCallBack,
    // JudgeBigFlyBow, the preview and SetBlankCube above): the sweep of one blast, the end-bonus
    // coin it sends and its arrival, the storm's knife, a storm piece's storm and a storm's end.
    void CrossLineBow(engine::Vec2 position, int vertical, int firstBlocker, int secondBlocker, int cell);
    void CreateCoinReward(engine::Vec2 position);
    void RewardCoinFlyOver(engine::Node* coin);
    void MakeStormKnife(engine::Vec2 at, float scale);
    void StormFromPiece(engine::Node* piece);
    void SpecialFreezeEnd(float dt);
    // A lock and a wrapper on the piece break (a storm passing a key carrier, a loop's bee).
    void BreakLockAndWrapper(engine::Node* piece, int cell);
    // The coin sound of a landing end-bonus coin.
    void CoinSoundCall(float dt);
    // ---- bees and rockets: the out-of-moves loss put off for what is still in the air (1.7 s,
    // then the decision again)
    void HoldOutOfMovesLoss();
    // A bee that found nothing to hit goes; the board still drops, refills and ends the turn.
    void BeeGivesUp(engine::Node* bee);
    // One rocket, as CreateRocket launches it; null when none goes.
    engine::Node* LaunchRocket(int order, engine::Vec2 from);
};
