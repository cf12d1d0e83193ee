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
#include "game/board/board_codes.h"
#include "game/board/board_dialog_calls.h"
#include "game/board/board_model.h"
#include "game/board/board_parts.h"
#include "game/board/cube_data.h"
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
    void CoinSoundCall(float dt);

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
    void BuildOutline(int cell, engine::Node* tile);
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
    // The four repeating play functions, and the no-move check when asked.
    void SchedulePlayFunctions(bool withNoMoveCheck);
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
    // The storm's end and the energy flyer the boosters send (seams of the blast and energy rules).
    void SpecialFreezeEnd(float dt);
    void ColorBallFlyItself(engine::Vec2 from, int worth);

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
    void GetRoadLightTag();
    void RoadLightOver(engine::Node* light);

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
};
