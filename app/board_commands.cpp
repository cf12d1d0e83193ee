#include "app/board_commands.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "app/tutorial_view.h"
#include "engine/armature/armature.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/director/scheduler.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/services/clock.h"
#include "engine/services/key_value_store.h"
#include "engine/testing/harness.h"
#include "engine/testing/host_registry.h"
#include "game/board/board_tags.h"
#include "game/board/chain_search.h"
#include "game/board/playing_game_scene.h"
#include "game/events/challenge_choose_level.h"
#include "game/events/challenge_fail_reward.h"
#include "game/events/challenge_rules.h"
#include "game/events/event_board_layer.h"
#include "game/level_boards/begin_level_layer.h"
#include "game/level_boards/complete_game_layer.h"
#include "game/level_boards/end_board_rewards.h"
#include "game/level_boards/rate_stars_layer.h"
#include "game/level_dialogs/relife_time_layer.h"
#include "game/map/choose_level_up_show.h"
#include "game/map/level_choose_layer.h"
#include "game/map/map_tags.h"
#include "game/shell/modal_layer.h"
#include "game/order_shop/bill_shop_layer.h"
#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"
#include "game/shell/music_play_manager.h"
#include "game/shell/preload_assets.h"
#include "game/shell/modal_layer.h"
#include "game/shell/routes.h"
#include "game/shop/remove_ads_layer.h"

using engine::CommandResult;
using engine::Harness;

namespace pelmora {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr int kCells = 72;
constexpr int kColumns = 8;
constexpr int kRows = 9;
// Seconds between two cells of a drag: the chain check runs every 0.02 s, slower than a frame,
// so a finger that jumps a cell every frame could pass a cell between two checks.
constexpr double kDragStep = 0.05;
constexpr int kFramesPerLevel = 60 * 60 * 6;
constexpr int kChainBudget = 40000;
// A level that offers no move for this long is stuck (a missing asset, a board without chains).
constexpr int kStallFrames = 60 * 60;
// The end bonus of a level won with many moves left pays them out one by one: the bot watches
// it to the end board for at most this long.
constexpr int kEndBonusFrames = 60 * 120;
// How long a still board with empty cells is given to fill them before the bot plays on.
constexpr int kHoleWaitFrames = 60;

// ---------------------------------------------------------------- board access

bool IsPiece(const PlayingGameScene& board, int cell) {
    return board.m_Cubes[cell].m_iState == 1 && board.m_Cubes[cell].m_pSprite != nullptr;
}

void WriteInt(Writer& w, const char* key, int v) {
    w.Key(key);
    w.Int(v);
}

int ChainLength(const PlayingGameScene& board) {
    return std::clamp(board.m_iChainLength, 0, kCells);
}

bool InChain(const PlayingGameScene& board, int cell) {
    const int n = ChainLength(board);
    for (int i = 0; i < n; ++i)
        if (board.m_iChainCell[static_cast<std::size_t>(i)] == cell) return true;
    return false;
}

// Link colours the bot may chain: plain colours of pieces, those that carry a lock only with
// `locked` (a chain through a locked piece only breaks its lock).
std::vector<int> LinkColours(PlayingGameScene& board, bool locked = false) {
    std::vector<int> colors(kCells, 0);
    for (int c = 0; c < kCells; ++c) {
        if (!IsPiece(board, c) || board.m_Cubes[c].m_iCover == CoverLouver) continue;
        if (!locked && board.m_Cubes[c].m_pSprite->getChildByTag(board_tag::kLock)) continue;
        const int col = board.LinkColorAt(c);
        if (col >= 1 && col <= 6) colors[static_cast<std::size_t>(c)] = col;
    }
    return colors;
}

// An empty cell that no piece can fall into: an obstacle above it in its column stops every fall
// (a hatched stone over a column, a bear's block). The refill leaves such a cell empty.
bool FallsStopAbove(const PlayingGameScene& board, int cell) {
    for (int above = cell - kColumns; above >= 0; above -= kColumns) {
        const CubeData& cube = board.m_Cubes[above];
        if (cube.m_iState != 1) continue;
        const int code = cube.m_iType;
        const bool passable = code == ElementFishbowl || IsFruitTree(code);
        if (IsObstacleBlock(code) || (code < 0 && !passable)) return true;
    }
    return false;
}

enum class Rest {
    Busy,   // the turn is still running
    Holes,  // all is still but some cells are empty (the refill may still reach them)
    Still,
};

Rest AtRest(PlayingGameScene& board) {
    if (board.m_iLevelOver || board.m_iMovesLeft < 1 || board.m_iClearing || board.m_iRefillIdle != 1)
        return Rest::Busy;
    if (board.m_iColorBallCount > 0 || board.m_pStormKnife || board.m_iRoadRolling || board.m_iBlastTime)
        return Rest::Busy;
    if (!board.isScheduled("PlayingGameScene::Check_Fruit_Cut")) return Rest::Busy;
    if (board.isScheduled("PlayingGameScene::SetStartDrop")) return Rest::Busy;
    // The praise after a turn ends the chain count: a drag begun before it would lose its chain.
    if (board.isScheduled("PlayingGameScene::ShowGoodTip")) return Rest::Busy;
    if (board.getChildByTag(DialogTag)) return Rest::Busy;
    if (board.getChildByTag(board_tag::kReshuffleSwirl)) return Rest::Busy;  // the pieces are away
    bool holes = false;
    for (int c = 0; c < kCells; ++c) {
        holes = holes || (board.m_Cubes[c].m_iState == 0 && !FallsStopAbove(board, c));
        if (IsPiece(board, c) && board.m_Cubes[c].m_pSprite->getNumberOfRunningActionsByTag(board_tag::kFallAction) > 0)
            return Rest::Busy;
    }
    return holes ? Rest::Holes : Rest::Still;
}

// What a player does at rest: follow the tutorial finger, save a bomb about to go off, else
// drag the longest chain (ties go to colours that targets still need).
std::vector<int> ChooseChain(PlayingGameScene& board) {
    if (board.m_pTipFinger && board.m_iTipState == -1) {
        const std::vector<int>* tips = board.m_iTipStep == 2   ? &board.m_vTips2
                                       : board.m_iTipStep == 3 ? &board.m_vTips3
                                                               : &board.m_vTips;
        std::vector<int> cells;
        for (int c : *tips) {
            if (c < 0 || c >= kCells) break;
            cells.push_back(c);
        }
        if (!cells.empty()) return cells;
    }
    const std::vector<int> colors = LinkColours(board);
    std::vector<std::pair<int, int>> urgent;
    for (int c = 0; c < kCells; ++c) {
        const int n = board.m_iBombCount[static_cast<std::size_t>(c)];
        if (n >= 1 && n <= 4 && colors[static_cast<std::size_t>(c)] > 0) urgent.push_back({n, c});
    }
    std::sort(urgent.begin(), urgent.end());
    for (const auto& u : urgent) {
        std::vector<int> chain = FindLongChain(colors, u.second, kChainBudget / 4, {}, &board.m_Model);
        if (chain.size() >= 3) return chain;
    }
    std::vector<int> preferred;
    for (int k = 0; k < board.m_LevelData.m_iTargetCount && k < 4; ++k) {
        const int kind = board.m_LevelData.m_iTargetType[k];
        if (kind >= 1 && kind <= 6 && board.m_iTargetLeft[k] > 0) preferred.push_back(kind);
    }
    std::vector<int> chain = FindLongChain(colors, -1, kChainBudget, preferred, &board.m_Model);
    // Without a chain of free pieces the locks are broken: the board sees a chain there and
    // would never reshuffle.
    if (chain.empty()) chain = FindLongChain(LinkColours(board, true), -1, kChainBudget, preferred, &board.m_Model);
    // A colour ball joins a chain of any colour: balls next to the chain's end go along, up to a
    // pair, as a player would take them (colour-ball targets count the balls of a pair).
    for (int taken = 0; taken < 2 && chain.size() >= 3; ++taken) {
        const int last = chain.back();
        const std::size_t before = chain.size();
        for (int d : {-9, -8, -7, -1, 1, 7, 8, 9}) {
            const int c = last + d;
            if (c < 0 || c >= kCells || std::abs(c % kColumns - last % kColumns) > 1) continue;
            if (!IsPiece(board, c) || board.LinkColorAt(c) != ElementColorBall ||
                board.m_Cubes[c].m_iCover == CoverLouver || CrossbarRefuses(board.m_Model, last, c) ||
                board.m_Cubes[c].m_pSprite->getChildByTag(board_tag::kLock))
                continue;
            if (std::find(chain.begin(), chain.end(), c) != chain.end()) continue;
            chain.push_back(c);
            break;
        }
        if (chain.size() == before) break;
    }
    return chain;
}

// A finger on the board. The board sees the finger only in its chain check, every 0.02 s, which
// leaves one frame in six without a check: a finger that lifted one frame after reaching a cell
// could lift before the board saw the cell. So each point is held until a check has run with
// the finger there, as a real finger rests long enough to be seen.
class BoardFinger {
public:
    BoardFinger(Harness& harness, PlayingGameScene& board) : harness_(harness), board_(&board) {}

    void down(const engine::Vec2& p) {
        frame([&] { harness_.touchDown(p); }, true);
    }
    void move(const engine::Vec2& p) {
        hold();
        frame([&] { harness_.touchMove(p); }, true);
    }
    // Returns the cells of the board's chain as the finger lifts.
    std::vector<int> up(const engine::Vec2& p) {
        hold();
        std::vector<int> linked;
        for (int i = 0; i < ChainLength(*board_); ++i) {
            const int cell = board_->m_iChainCell[static_cast<std::size_t>(i)];
            if (cell >= 0) linked.push_back(cell);
        }
        harness_.touchUp(p);
        return linked;
    }
    void rest(int frames) {
        for (int i = 0; i < frames; ++i) frame([&] { harness_.step(1); }, false);
    }

private:
    // No more than this: a paused board (or one whose check is stopped) never looks.
    static constexpr int kMaxHoldFrames = 6;

    // Seconds to the next chain check; negative when the board runs none.
    double nextCheck() const {
        static const std::string kCheck = "PlayingGameScene::Check_Fruit_Cut";
        return engine::Director::getInstance()->getScheduler()->timeToNext(board_.get(), kCheck);
    }
    // Runs one frame through `run` and notes whether the check ran in it: the time to the next
    // check grows only when a check ran.
    template <class Run>
    void frame(Run&& run, bool newPoint) {
        if (newPoint) seen_ = false;
        const double before = nextCheck();
        run();
        const double after = nextCheck();
        if (after < 0 || (before >= 0 && after > before)) seen_ = true;
    }
    void hold() {
        for (int i = 0; i < kMaxHoldFrames && !seen_ && !harness_.isStopRequested(); ++i) rest(1);
    }

    Harness& harness_;
    engine::RefPtr<PlayingGameScene> board_;
    bool seen_ = true;
};

// Drags through the cell centres as a finger would: down on the first, `every` seconds (at the
// least one frame) on each, up on the last.
// Returns the cells the board had linked when the finger lifted.
std::vector<int> DragCells(Harness& harness, PlayingGameScene& board, const std::vector<int>& cells,
                           double every) {
    std::vector<engine::Vec2> points;
    for (int c : cells) points.push_back(board.convertToWorldSpace(board.CellCentre(c)));
    if (points.empty()) return {};
    if (points.size() == 1) points.push_back(points.front());
    const int gap = std::max(1, static_cast<int>(std::llround(every * 60)));
    BoardFinger finger(harness, board);
    finger.down(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        finger.rest(gap - 1);
        finger.move(points[i]);
    }
    return finger.up(points.back());
}

bool ParseInt(const std::string& text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out >= 0 && out <= 10;
}

}  // namespace

// Starts a level as a level button does, with the record's hard level. The level is unlocked
// first when it is beyond the newest one, so that any level can be played from the host.
bool StartLevel(Harness& harness, int index, int mode, std::string* error) {
    GlobalData* data = GlobalData::instance();
    // A level button is reached only after the cold start has loaded the saved state and
    // registered the armatures; a script that starts a level at once gets that loading first.
    if (!data->IsPlayerDataLoaded()) {
        engine::KeyValueStore::Transaction loading;
        data->LoadPlayerData();
        PreloadGameAssets();
        PreloadMapArmatures();
    }
    if (mode == ModeNormal && data->GetLevelOfCurrent() < index + 1) data->SetLevelOfCurrent(index + 1);
    // A challenge level is the run's next level of an open period, as the challenge map starts it.
    if (mode == ModeChallenge) {
        const unsigned now = static_cast<unsigned>(engine::Clock::instance().now());
        if (data->GetChallengeLevel(ChallengeRules::ChallengeStatePeriod) < 0) ChallengeRules::ApplyOpenPeriod(now);
        if (data->GetChallengeLevel(ChallengeRules::ChallengeStateNextLevel) != index + 1) {
            data->SetChallengeLevel(ChallengeRules::ChallengeStateNextLevel, index + 1);
            data->SetChallengeLevel(ChallengeRules::ChallengeStateHearts, ChallengeRules::kHearts);
        }
    }
    if (!Routes::StartLevel(LevelStart{mode, index, Routes::HardLevelOf(mode, index)})) {
        if (error) *error = "the loading scene could not be made";
        return false;
    }
    harness.step(1);
    return true;
}

namespace {

// The end board opens on the running scene itself under its own tag, where nothing else stands
// then; one look-up, as this runs every frame of the end bonus.
bool HasEndBoard(engine::Scene* scene) {
    return scene && dynamic_cast<CompleteGameLayer*>(scene->getChildByTag(OverLayerTag)) != nullptr;
}

// The running board when it is another one than `old`. By handle, not by address: the next
// board is commonly made at the freed old one's address.
PlayingGameScene* NewBoard(Harness& harness, const engine::WeakRef<PlayingGameScene>& old) {
    PlayingGameScene* board = RunningBoard(harness);
    return board && board != old.get() ? board : nullptr;
}

// The close button of a dialog that the end board has opened over itself (the rate prompt, the
// ad-removal offer, the order shop, an event or season-pass board); null for anything else.
engine::Node* EndBoardDialogClose(engine::Node* dialog) {
    const auto at = [dialog](std::initializer_list<int> tags) {
        engine::Node* node = dialog;
        for (int tag : tags) node = node ? node->getChildByTag(tag) : nullptr;
        return node;
    };
    // A screen that names its own way out (the season-pass board) is left by it.
    if (auto* modal = dynamic_cast<ModalLayer*>(dialog))
        if (engine::Node* out = modal->PlainWayOut()) return out;
    if (dynamic_cast<RateStarsLayer*>(dialog))
        return at({RateStarsLayer::kPanelTag, RateStarsLayer::kMenuTag, RateStarsLayer::kCloseTag});
    if (dynamic_cast<RemoveAdsLayer*>(dialog))
        return at({RemoveAdsLayer::kBoardTag, RemoveAdsLayer::kMenuTag, RemoveAdsLayer::kCloseTag});
    // The shop names its way out above; while it is busy (coins fly, a gift waits) there is none.
    if (dynamic_cast<BillShopLayer*>(dialog)) return nullptr;
    return nullptr;
}

}  // namespace

// A dialog that the end board opens over Next (the rate prompt or the ad-removal offer on some
// levels, the season-pass board) is closed first, as a player who never pays closes it.
bool GoOnByNext(Harness& harness) {
    engine::Scene* scene = harness.runningScene();
    const engine::WeakRef<PlayingGameScene> old = RunningBoard(harness);
    auto* end = scene ? dynamic_cast<CompleteGameLayer*>(scene->getChildByTag(OverLayerTag)) : nullptr;
    if (!end || !old) return false;
    GlobalData* data = GlobalData::instance();
    const int before = data->getTotalCoin();
    const int reward = data->getLevelRewardCoin();
    const int level = end->m_iCurrentLevel;
    {
        engine::RefPtr<CompleteGameLayer> keep(end);
        for (int attempt = 0; attempt < 60 * 5 && end->m_iPressCount < 1 && !harness.isStopRequested(); ++attempt) {
            // Next grows in with the stars when the double-coins button stands beside it; under the
            // order shop's first hint the hint's own button stands for it.
            engine::Node* hint = end->getChildByTag(CompleteGameLayer::kHintMenuTag);
            engine::Node* next = hint ? hint->getChildByTag(CompleteGameLayer::kHintButtonTag) : end->NextItem();
            if (engine::Node* dialog = end->getChildByTag(CompleteGameLayer::kDialogTag)) {
                if (engine::Node* close = EndBoardDialogClose(dialog)) next = close;
            }
            if (attempt % 30 == 0 && next) harness.tapNode(next);
            if (end->m_iPressCount < 1) harness.step(1);
        }
        if (end->m_iPressCount < 1) {
            engine::log("autoplay: the end board's Next could not be pressed; pressing it directly");
            end->NextSceneCallBack(nullptr);
        }
    }
    for (int frame = 0; frame < 60 * 30 && !harness.isStopRequested(); ++frame) {
        if (NewBoard(harness, old)) {
            if (data->getTotalCoin() != before + reward)
                engine::log("autoplay: level %d: %d coins stored after the end board, %d expected", level + 1,
                            data->getTotalCoin(), before + reward);
            return true;
        }
        harness.step(1);
    }
    return false;
}

namespace {

// Presses the pre-level board's Play when it is up; true when the board is up (pressed, or
// waited for while its entrance still hides the button). A player without lives waits for them
// to come back: the map display that counts them back is not on the bot's way, so the bot's
// wait is the full stock at once. A button that cannot be touched (its picture is missing from
// the assets) is pressed through its call-back, so that a run with incomplete assets goes on
// rather than waiting for ever.
bool PressPlay(Harness& harness, PlayingGameScene& board) {
    auto* begin = dynamic_cast<BeginLevelLayer*>(board.getChildByTag(DialogTag));
    if (!begin) return false;
    // An unlock gift is taken first; its tutorial then points at the gift's booster, which the
    // bot taps as told and taps again to keep it for later: it plays no level with a booster,
    // so the board alone decides its levels. Until the gift's board has come and settled, and
    // while its tutorial is on its way, the bot waits.
    const bool tutorialDue = begin->isScheduled("BeginLevelLayer::ShowTipBlack");
    engine::Node* gift = begin->getChildByTag(UnlockBoardTag);
    const bool giftSettling = gift && gift->getNumberOfRunningActions() > 0;
    if (tutorialDue || giftSettling) {
        harness.step(1);
        return true;
    }
    if (gift) {
        engine::Node* take = harness.find("88/102/" + std::to_string(UnlockBoardTag) + "/" +
                                          std::to_string(UnlockBoardMenuTag) + "/" + std::to_string(UnlockBoardTakeTag));
        if (!take || !harness.tapNode(take)) {
            begin->BonusCloseCallBack(take);
            harness.step(1);
        }
        return true;
    }
    if (begin->getChildByTag(BeginLevelLayer::kTutorialTag) && begin->GetMenu()) {
        engine::Node* item = begin->GetMenu()->getChildByTag(begin->m_iUnlockGiftCode - ToolArrow);
        for (int tap = 0; tap < 2; ++tap) {
            if (!item || !harness.tapNode(item)) {
                begin->OpenToolCallBack(item);
                harness.step(1);
            }
        }
        return true;
    }
    engine::Node* play = begin->GetMenu() ? begin->GetMenu()->getChildByTag(BeginLevelLayer::kPlayTag) : nullptr;
    engine::Node* panel = begin->GetBoard();
    const bool shown = play && panel && play->getScale() > 0.9f && panel->getScale() > 0.99f &&
                       !panel->getActionByTag(BeginLevelLayer::kLeaveActionTag);
    if (!shown) {
        harness.step(1);
        return true;
    }
    GlobalData* data = GlobalData::instance();
    if (begin->m_iGameMode == ModeNormal && data->getLifeNum() == 0) data->setLifeNum(data->getLifeMax());
    // A run past the day's free ones asks its fee; the bot that never pays is handed the coins
    // it lacks, as it is handed lives, so that the coin shop does not hold it up.
    if (begin->EntryFeeDue()) {
        const int fee = ChallengeRules::EntryFee(begin->m_iRunsLeft);
        if (data->getTotalCoin() < fee) {
            data->setTotalCoin(fee - data->getTotalCoin());
            begin->m_iCoinCopy = data->getTotalCoin();
        }
    }
    if (harness.tapNode(play)) return true;
    engine::log("autoplay: the pre-level Play button cannot be touched; pressing it directly");
    begin->SpecialToolCallBack(play);
    harness.step(1);
    return true;
}

// The continue offer is up: the bot gives up, as a player who never pays. The give-up button
// may first show what is lost (the newest level); it is pressed until the board is replaced.
// True when the level was given up.
bool DeclineContinue(Harness& harness, PlayingGameScene& board) {
    if (!dynamic_cast<RelifeTimeLayer*>(board.getChildByTag(DialogTag))) return false;
    engine::RefPtr<PlayingGameScene> keep(&board);
    const std::string giveUp = "88/102/" + std::to_string(RelifeTimeLayer::kBoardTag) + "/" +
                               std::to_string(RelifeTimeLayer::kMenuTag) + "/" +
                               std::to_string(RelifeTimeLayer::kCloseButtonTag);
    for (int attempt = 0; attempt < 60 * 10 && !harness.isStopRequested(); ++attempt) {
        if (RunningBoard(harness) != &board) return true;
        // The offer slides in first and takes no press until it has landed.
        if (attempt % 30 == 29) harness.press(giveUp);
        harness.step(1);
    }
    return RunningBoard(harness) != &board;
}

void Remember(const PlayingGameScene& board, LevelRun& run) {
    run.level = board.m_iCurrentLevel;
    run.mode = board.m_iGameMode;
    run.score = board.m_iScore;
    run.stars = board.m_iStarNum;
    if (!run.won) run.moves = board.m_iMovesUsed;
    run.targets = std::clamp(board.m_LevelData.m_iTargetCount, 0, 3);
    for (int k = 0; k < run.targets; ++k) run.targetLeft[static_cast<std::size_t>(k)] = board.m_iTargetLeft[k];
}

}  // namespace

// Plays the running level to its end through touches.
LevelRun PlayRunningLevel(Harness& harness) {
    LevelRun run;
    const std::uint64_t start = harness.frameCount();
    int restFrames = 0, overFrames = 0, wonFrames = -1, holeFrames = 0;
    std::uint64_t lastMove = start;
    auto elapsed = [&] { return harness.frameCount() - start; };
    while (elapsed() < static_cast<std::uint64_t>(kFramesPerLevel) && !harness.isStopRequested()) {
        PlayingGameScene* board = RunningBoard(harness);
        // The board never came, never started, or takes no chain.
        if (wonFrames < 0 && overFrames == 0 &&
            harness.frameCount() - lastMove > static_cast<std::uint64_t>(kStallFrames)) {
            engine::log("autoplay: level %d stalled: no chain taken for %d s of game time; giving up on it",
                        run.level + 1, kStallFrames / 60);
            run.end = "stalled";
            break;
        }
        if (wonFrames >= 0) {
            // After the win: the end bonus runs, then the end board comes.
            if (board) Remember(*board, run);
            if (!board || HasEndBoard(harness.runningScene()) || ++wonFrames > kEndBonusFrames) break;
            harness.step(1);
            continue;
        }
        if (!board) {
            if (run.level >= 0) {
                run.end = "map";  // the board went away (back to the map)
                break;
            }
            harness.step(1);
            continue;
        }
        Remember(*board, run);
        if (board->m_bLevelRefused) {
            run.end = "refused";
            break;
        }
        if (GlobalData::instance()->GetChance() == ChanceWon) {
            run.won = true;
            run.end = LevelEndName(LevelEnd::Won);
            run.moves = board->m_iMovesUsed;
            wonFrames = 0;
            continue;
        }
        if (PressPlay(harness, *board)) continue;
        if (board->m_iLevelOver) {
            if (board->m_iLevelEnd != LevelEnd::None && board->m_iLevelEnd != LevelEnd::Won &&
                board->getChildByTag(DialogTag)) {
                const LevelEnd why = board->m_iLevelEnd;
                if (DeclineContinue(harness, *board)) {
                    run.end = LevelEndName(why);
                    break;
                }
            }
            // A loss can still turn into a win while counted pieces land.
            if (++overFrames > 60 * 5) break;
            harness.step(1);
            continue;
        }
        overFrames = 0;
        // Empty cells are waited for while the refill may still fill them; cells that nothing
        // can fall into (under a piece that stays put) stay empty, and the board takes chains.
        const Rest rest = AtRest(*board);
        holeFrames = rest == Rest::Holes ? holeFrames + 1 : 0;
        if (rest == Rest::Busy || (rest == Rest::Holes && holeFrames <= kHoleWaitFrames)) {
            restFrames = 0;
            harness.step(1);
            continue;
        }
        if (++restFrames < 3) {
            harness.step(1);
            continue;
        }
        restFrames = 0;
        const std::vector<int> chain = ChooseChain(*board);
        if (chain.empty()) {
            harness.step(1);  // nothing to link: the board reshuffles
            continue;
        }
        engine::RefPtr<PlayingGameScene> keep(board);
        const int movesBefore = board->m_iMovesUsed;
        DragCells(harness, *board, chain, kDragStep);
        if (board->m_iMovesUsed != movesBefore) lastMove = harness.frameCount();
    }
    run.frames = elapsed();
    return run;
}

std::string RunLine(const LevelRun& run) {
    char line[200];
    // "stalled" only on a stalled level, so that the lines of levels played to their end keep
    // one form.
    std::snprintf(
        line, sizeof line,
        "{\"level\": %d, \"won\": %s, \"end\": \"%s\", \"moves\": %d, \"score\": %d, \"stars\": %d, "
        "\"frames\": %llu%s}",
        run.level, run.won ? "true" : "false", run.end.c_str(), run.moves, run.score, run.stars,
        static_cast<unsigned long long>(run.frames), run.end == "stalled" ? ", \"stalled\": true" : "");
    return line;
}

namespace {

CommandResult ChainCommand(Harness& harness, const std::vector<std::string>& args) {
    const char* usage = "usage: chain C1 C2 ... [every S]";
    std::size_t count = args.size();
    double every = kDragStep;
    if (count >= 2 && args[count - 2] == "every") {
        if (!ParseSeconds(args[count - 1], every)) return CommandResult::failure(usage);
        count -= 2;
    }
    if (count == 0) return CommandResult::failure(usage);
    std::vector<int> cells;
    for (std::size_t i = 0; i < count; ++i) {
        int c = -1;
        if (!ParseInt(args[i], c) || c < 0 || c >= kCells)
            return CommandResult::failure("cell '" + args[i] + "' is not 0..71; " + usage);
        cells.push_back(c);
    }
    PlayingGameScene* board = RunningBoard(harness);
    if (!board) return CommandResult::failure("no board is running");
    // The touches would reach the panel over the board, or nothing at all.
    if (board->getChildByTag(DialogTag))
        return CommandResult::failure("the board takes no input now: a panel is up over it");
    if (!board->isScheduled("PlayingGameScene::Check_Fruit_Cut") || board->m_iMovesLeft < 1)
        return CommandResult::failure("the board takes no input now (play has not started, or is over)");
    // A booster in hand or the storm takes touches without spending a move.
    const bool spendsAMove = board->m_iToolInUse == 0 && !board->m_pStormKnife;
    // Fewer pieces link nothing: the drag would only light them up and let go.
    if (spendsAMove) {
        std::vector<int> distinct = cells;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        if (distinct.size() < 3)
            return CommandResult::failure("a chain needs three pieces at the least, and " +
                                          std::to_string(distinct.size()) + " cell(s) were given; " + usage);
    }
    const int movesBefore = board->m_iMovesUsed;
    engine::RefPtr<PlayingGameScene> keep(board);
    const bool busy = board->m_iClearing != 0;
    const std::vector<int> linked = DragCells(harness, *board, cells, every);
    if (spendsAMove && board->m_iMovesUsed == movesBefore) {
        std::size_t taken = 0;
        for (int c : cells) taken += std::find(linked.begin(), linked.end(), c) != linked.end();
        return CommandResult::failure("the board did not take the chain: " + std::to_string(taken) +
                                      " of the " + std::to_string(cells.size()) +
                                      " cells were linked when the finger lifted, and no move was spent" +
                                      (busy ? " (the board was still busy with the last move)" : ""));
    }
    return CommandResult::success();
}

CommandResult LevelCommand(Harness& harness, const std::vector<std::string>& args) {
    const char* usage = "usage: level N [MODE]   (N the 0-based level index, MODE 1 normal or 2 challenge)";
    int index = -1, mode = ModeNormal;
    if (args.empty() || args.size() > 2 || !ParseInt(args[0], index) || index < 0 || index > 100000)
        return CommandResult::failure(usage);
    if (args.size() == 2 && (!ParseInt(args[1], mode) || (mode != ModeNormal && mode != ModeChallenge)))
        return CommandResult::failure(usage);
    std::string error;
    if (!StartLevel(harness, index, mode, &error)) return CommandResult::failure(error);
    return CommandResult::success();
}

// ---------------------------------------------------------------- through the level map

LevelChooseLayer* RunningMap(Harness& harness) {
    engine::Scene* scene = harness.runningScene();
    return scene ? dynamic_cast<LevelChooseLayer*>(scene->getChildByTag(MainLayerTag)) : nullptr;
}

ChooseLevelUpShow* RunningDisplay(Harness& harness) {
    engine::Scene* scene = harness.runningScene();
    return scene ? dynamic_cast<ChooseLevelUpShow*>(scene->getChildByTag(OverLayerTag)) : nullptr;
}

// Steps frames until `done` holds, at most `seconds` of game time; true when it held.
template <class Done>
bool StepUntil(Harness& harness, double seconds, Done&& done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !harness.isStopRequested(); ++frame) {
        if (done()) return true;
        harness.step(1);
    }
    return done();
}

// Taps `node` every half second until `done` holds, at most `seconds`; true when it held.
template <class Find, class Done>
bool TapUntil(Harness& harness, double seconds, Find&& find, Done&& done) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !harness.isStopRequested(); ++frame) {
        if (done()) return true;
        if (frame % 30 == 0)
            if (engine::Node* node = find()) harness.tapNode(node);
        harness.step(1);
    }
    return done();
}

// The level has ended on its board: the bot goes back to the map as a player would, by Close on
// the end board after a win and by Close on the retry board after a loss. A Close that cannot be
// touched (something stands over it) is pressed through its call-back. True once the map is up,
// or, when the order shop's first hint on the end board leads on, once the next level's board runs.
// In challenge mode the same Closes lead to the challenge map: `arrived` says when it is up.
bool BackToMap(Harness& harness, const std::function<bool()>& arrived = {}) {
    const std::function<bool()> mapUp =
        arrived ? arrived : std::function<bool()>([&] { return RunningMap(harness) && RunningDisplay(harness); });
    engine::Scene* scene = harness.runningScene();
    if (auto* end = scene ? dynamic_cast<CompleteGameLayer*>(scene->getChildByTag(OverLayerTag)) : nullptr) {
        engine::RefPtr<CompleteGameLayer> keep(end);
        // Level 4's board shows the order shop's first hint a while after it opens, while the
        // hint's flag is up; its buttons wait for it.
        if (end->m_iCurrentLevel == 3 && GlobalData::instance()->getOrderTipShow() == 1)
            StepUntil(harness, 3,
                      [&] { return end->getChildByTag(CompleteGameLayer::kHintMenuTag) != nullptr; });
        if (engine::Node* hint = end->getChildByTag(CompleteGameLayer::kHintMenuTag)) {
            // The order shop's first hint holds the board's menu and stands for Next: the next
            // level comes straight on.
            const engine::WeakRef<PlayingGameScene> old = RunningBoard(harness);
            engine::Node* next = hint->getChildByTag(CompleteGameLayer::kHintButtonTag);
            if (!next || !harness.tapNode(next)) end->NextSceneCallBack(nullptr);
            return StepUntil(harness, 30, [&] { return NewBoard(harness, old) != nullptr; });
        }
        const std::string close = std::to_string(OverLayerTag) + "/" + std::to_string(CompleteGameLayer::kBoardTag) + "/" +
                                  std::to_string(CompleteGameLayer::kMenuTag) + "/" +
                                  std::to_string(CompleteGameLayer::kCloseTag);
        // A dialog the board has opened over itself is closed first.
        auto find = [&]() -> engine::Node* {
            if (engine::Node* dialog = end->getChildByTag(CompleteGameLayer::kDialogTag))
                if (engine::Node* shut = EndBoardDialogClose(dialog)) return shut;
            // A challenge level gift covers the board until it is claimed.
            if (engine::Node* gift = end->getChildByTag(EndBoardRewards::kGiftTag)) {
                for (engine::Node* menu : gift->getChildren())
                    if (dynamic_cast<engine::Menu*>(menu) && !menu->getChildren().empty()) {
                        engine::Node* claim = menu->getChildren().front();
                        return claim->getNumberOfRunningActions() == 0 ? claim : nullptr;
                    }
                return nullptr;
            }
            return harness.find(close);
        };
        if (!TapUntil(harness, 8, find, [&] { return end->m_iPressCount > 0 || mapUp(); })) {
            engine::log("autoplay: the end board's Close could not be pressed; pressing it directly");
            end->ReturnToolCallBack(nullptr);
        }
    } else if (PlayingGameScene* board = RunningBoard(harness)) {
        engine::RefPtr<PlayingGameScene> keep(board);
        auto* begin = dynamic_cast<BeginLevelLayer*>(board->getChildByTag(DialogTag));
        if (begin) {
            engine::RefPtr<BeginLevelLayer> hold(begin);
            // The stuck offer comes first on some retries; its close brings the board's buttons.
            auto find = [&]() -> engine::Node* {
                if (engine::Node* offer = begin->getChildByTag(BeginLevelLayer::kStuckOfferTag)) {
                    engine::Node* menu = offer->getChildByTag(BeginLevelLayer::kOfferMenuTag);
                    return menu ? menu->getChildByTag(BeginLevelLayer::kOfferCloseTag) : nullptr;
                }
                engine::Node* panel = begin->GetBoard();
                engine::Node* item = begin->GetMenu() ? begin->GetMenu()->getChildByTag(BeginLevelLayer::kCloseTag) : nullptr;
                const bool shown = item && panel && panel->getScale() > 0.99f &&
                                   !panel->getActionByTag(BeginLevelLayer::kLeaveActionTag);
                return shown ? item : nullptr;
            };
            if (!TapUntil(harness, 8, find, [&] { return RunningBoard(harness) != board; })) {
                engine::log("autoplay: the retry board's Close could not be pressed; pressing it directly");
                begin->ReturnMenuCallBack(nullptr);
            }
        }
    }
    return StepUntil(harness, 10, mapUp);
}

// The pop-up on the map display that a player would answer first: the one drawn last among the
// display's pop-up tags (the lives dialog 8, 800 to 803).
ModalLayer* TopMapPopup(ChooseLevelUpShow& show) {
    ModalLayer* top = nullptr;
    for (engine::Node* child : show.getChildren()) {
        const int tag = child->getTag();
        if (tag != HudPopupTagLifeBuy && (tag < HudPopupTag || tag > HudPopupTagChallenge)) continue;
        auto* modal = dynamic_cast<ModalLayer*>(child);
        if (modal && (!top || child->getLocalZOrder() >= top->getLocalZOrder())) top = modal;
    }
    return top;
}

// The day's pop-ups come 0.8 s after the map: the bot meets them as a player who never pays,
// pressing each screen's plain way out (a free claim, then the close) until none is up. A screen
// that offers no way out for a while is left with one log line; false then, as the map's buttons
// stay covered.
bool MeetMapPopups(Harness& harness, ChooseLevelUpShow& show) {
    constexpr double kSettle = 1.0;  // the day check and a chain's next pop-up come within it
    constexpr int kStuckFrames = 60 * 20;
    StepUntil(harness, kSettle, [&] { return TopMapPopup(show) != nullptr; });
    engine::WeakRef<ModalLayer> current;
    int still = 0;
    for (int guard = 0; guard < 60 * 300 && !harness.isStopRequested(); ++guard) {
        ModalLayer* top = TopMapPopup(show);
        if (!top) {
            // A chain hands over from one screen to the next within a few frames.
            if (!StepUntil(harness, kSettle, [&] { return TopMapPopup(show) != nullptr; })) return true;
            continue;
        }
        engine::RefPtr<ModalLayer> keep(top);
        if (current.get() != top) {
            current = top;
            still = 0;
        }
        if (engine::Node* out = top->PlainWayOut()) harness.tapNode(out);
        harness.step(1);
        if (++still > kStuckFrames) {
            engine::log("autoplay: the map's pop-up at tag %d offers no way out; leaving it", top->getTag());
            return false;
        }
    }
    return TopMapPopup(show) == nullptr;
}

// The map is up: the bot plays the newest level from it. The order shop's first hint is followed
// into the shop and out again (it holds the display's buttons); with no lives left the bot waits
// for the display to count one back, moving the clock on a period at a time; then it presses
// the display's newest-level button (below level 2, that level's button on the map). True once
// a board runs.
bool StartFromMap(Harness& harness) {
    ChooseLevelUpShow* show = RunningDisplay(harness);
    if (!RunningMap(harness) || !show) return false;
    engine::RefPtr<ChooseLevelUpShow> keep(show);
    if (show->getChildByTag(HudTagOrderTipMenu)) {
        const std::string hint =
            std::to_string(OverLayerTag) + "/" + std::to_string(HudTagOrderTipMenu) + "/1";
        TapUntil(harness, 2, [&] { return harness.find(hint); }, [&] { return !show->getChildByTag(HudTagOrderTipMenu); });
        // The shop's way out: the close of what stands on top (a notice, the making menu), then the
        // shop's own close, once its coins have landed.
        const auto wayOut = [&]() -> engine::Node* {
            auto* shop = dynamic_cast<ModalLayer*>(show->getChildByTag(HudPopupTag));
            if (!shop) return nullptr;
            ModalLayer* top = shop;
            for (ModalLayer* over = top; over;) {
                top = over;
                over = dynamic_cast<ModalLayer*>(top->getChildByTag(HudPopupTag));
                if (!over) over = dynamic_cast<ModalLayer*>(top->getChildByTag(BillShopLayer::kGiftTag));
            }
            return top->PlainWayOut();
        };
        TapUntil(harness, 30, wayOut, [&] { return !show->getChildByTag(HudPopupTag); });
        harness.wait(0.5);
    }
    if (!MeetMapPopups(harness, *show)) return false;
    for (int period = 0; period < 10 && show->LivesShown() == 0 && !harness.isStopRequested(); ++period) {
        harness.advanceClock(1800);
        harness.wait(1.1);
    }
    const int newest = GlobalData::instance()->GetLevelOfCurrent();
    auto button = [&]() -> engine::Node* {
        if (engine::Menu* menu = show->MainMenu())
            for (int hard = 0; hard <= 2; ++hard)
                if (engine::Node* current = menu->getChildByTag(HudTagCurrentLevel + hard)) return current;
        LevelChooseLayer* map = RunningMap(harness);
        std::vector<engine::Node*> todo = {map};
        while (!todo.empty()) {
            engine::Node* node = todo.back();
            todo.pop_back();
            if (!node) continue;
            if (node->getTag() == MapLevelTagBase + newest - 1) return node;
            for (engine::Node* child : node->getChildren()) todo.push_back(child);
        }
        return nullptr;
    };
    if (!button()) {
        engine::log("autoplay: the map shows no button of level %d", newest);
        return false;
    }
    TapUntil(harness, 3, button, [&] { return RunningMap(harness) == nullptr || RunningMap(harness)->IsBusy(); });
    return StepUntil(harness, 10, [&] { return RunningBoard(harness) != nullptr; });
}

ChallengeChooseLevel* RunningChallengeMap(Harness& harness) {
    engine::Scene* scene = harness.runningScene();
    return scene ? dynamic_cast<ChallengeChooseLevel*>(scene->getChildByTag(ChallengeMapTag)) : nullptr;
}

// After a challenge level: back to the challenge map by the boards' Close (the end board's
// coins checked on arrival), then on from there as a player who never pays: a gift or the
// run's reward is taken (its coins checked), and the run's next level is started. True once a
// board runs; false when the challenge map is not reached or leaves (the period ran out).
bool OnFromChallengeMap(Harness& harness, const LevelRun& run) {
    GlobalData* data = GlobalData::instance();
    const int before = data->getTotalCoin();
    const int reward = run.won ? data->getLevelRewardCoin() : 0;
    if (!RunningChallengeMap(harness) && !BackToMap(harness, [&] { return RunningChallengeMap(harness) != nullptr; }))
        return false;
    if (run.won && data->getTotalCoin() != before + reward)
        engine::log("autoplay: level %d: %d coins stored after the end board, %d expected", run.level + 1,
                    data->getTotalCoin(), before + reward);
    for (int frame = 0; frame < 60 * 60 && !harness.isStopRequested(); ++frame) {
        if (RunningBoard(harness)) return true;
        ChallengeChooseLevel* map = RunningChallengeMap(harness);
        if (!map) {
            if (RunningMap(harness)) return false;  // the period ran out
            harness.step(1);
            continue;
        }
        engine::RefPtr<ChallengeChooseLevel> keep(map);
        auto* reward = dynamic_cast<ChallengeFailReward*>(map->getChildByTag(ChallengeChooseLevel::kRewardTag));
        engine::Node* next = frame % 15 == 0 ? map->PlainWayOut() : nullptr;
        if (next) {
            const int coins = data->getTotalCoin();
            const int due = reward ? ChallengeRules::RewardCoins(reward->Tier()) : 0;
            harness.tapNode(next);
            if (reward) {
                StepUntil(harness, 2, [&] { return !map->getChildByTag(ChallengeChooseLevel::kRewardTag); });
                if (data->getTotalCoin() != coins + due)
                    engine::log("autoplay: level %d: %d coins stored after the run's reward, %d expected", run.level + 1,
                                data->getTotalCoin(), coins + due);
            }
        }
        harness.step(1);
    }
    return RunningBoard(harness) != nullptr;
}

CommandResult AutoplayCommand(Harness& harness, const std::vector<std::string>& given) {
    const char* usage = "usage: autoplay [map] [LEVELS]";
    std::vector<std::string> args = given;
    const bool viaMap = !args.empty() && args[0] == "map";
    if (viaMap) args.erase(args.begin());
    int levels = 1;
    if (args.size() > 1 || (args.size() == 1 && (!ParseInt(args[0], levels) || levels < 1 || levels > 5000)))
        return CommandResult::failure(usage);
    if (viaMap) {
        std::string out;
        for (int i = 0; i < levels && !harness.isStopRequested(); ++i) {
            // A level that is still loading counts as running.
            StepUntil(harness, 2, [&] { return RunningBoard(harness) || (RunningMap(harness) && RunningDisplay(harness)); });
            if (!RunningBoard(harness) && !StartFromMap(harness))
                return {false, out, "no level could be started from the map (open it with the title's Play)"};
            const LevelRun run = PlayRunningLevel(harness);
            if (!out.empty()) out += "\n";
            out += RunLine(run);
            if (run.level < 0) break;
            if (!BackToMap(harness)) {
                engine::log("autoplay: level %d did not lead back to the map; going there directly", run.level + 1);
                Routes::ReturnToMap();
            }
        }
        return CommandResult::success(out);
    }
    // A level that is still loading counts as running.
    for (int i = 0; i < 120 && !RunningBoard(harness); ++i) harness.step(1);
    if (!RunningBoard(harness))
        return CommandResult::failure("no board is running (start one with: level N)");
    std::string out;
    for (int i = 0; i < levels; ++i) {
        const LevelRun run = PlayRunningLevel(harness);
        if (!out.empty()) out += "\n";
        out += RunLine(run);
        if (i + 1 == levels || harness.isStopRequested() || run.level < 0) break;
        if (run.won && run.mode == ModeNormal) {
            if (GoOnByNext(harness)) continue;
            // A player goes on by Next: a won level whose end board leads nowhere is a fault.
            engine::log("autoplay: level %d: the end board's Next led to no next level; starting it directly",
                        run.level + 1);
        }
        if (run.mode == ModeChallenge) {
            if (OnFromChallengeMap(harness, run)) continue;
            engine::log("autoplay: level %d: the challenge map started no level; starting the next directly",
                        run.level + 1);
        }
        std::string error;
        if (!StartLevel(harness, run.level + 1, run.mode, &error)) return {false, out, error};
    }
    return CommandResult::success(out);
}

// The mark of a piece code in the grid (README, "The board grid"): a colour digit for what
// links by colour, a letter for the rest.
char PieceMark(int type, int colour) {
    struct Range {
        int low, high;
        char mark;
    };
    static const Range kMarks[] = {
        {13, 13, 'C'},   {14, 14, 'o'},   {15, 15, 'K'},   {16, 27, 'X'},   {-3, -1, 'D'},
        {-8, -5, 'S'},   {-9, -9, 'M'},   {-10, -10, 'H'}, {-13, -11, 'G'}, {-14, -14, 'g'},
        {-17, -15, 'R'}, {-19, -18, 'O'}, {-26, -21, 'm'}, {-36, -31, 'Q'}, {-38, -38, 'P'},
        {-40, -40, 'B'}, {-43, -41, 'T'}, {-44, -44, 'l'}, {-45, -45, 'F'}, {-46, -46, 'N'},
        {-47, -47, 'n'}, {-48, -48, 'E'}, {-56, -50, 'J'},
    };
    for (const Range& r : kMarks)
        if (type >= r.low && type <= r.high) return r.mark;
    if (colour >= 1 && colour <= 6) return static_cast<char>('0' + colour);
    return type < 0 ? 'X' : '?';
}

// Five characters per cell: chain mark, piece (PieceMark; # another picture without a record), then a
// bomb's countdown ("b12") or the piece's marks (- | + line specials, L lock, W wrapper) and the
// ground and cover under and over it (i ice, s stick, r brambles, = road, p portal, k key gate,
// v louver, ] crossbar).
std::string CellCode(PlayingGameScene& board, int c) {
    const CubeData& cube = board.m_Cubes[c];
    if (cube.m_iState < 0) return "     ";
    if (cube.m_iState == 0) return "  .  ";
    if (!cube.m_pSprite) return "  ?  ";
    std::string code(5, ' ');
    code[0] = InChain(board, c) ? '*' : TutorialCellMark(board, c);
    // A colour obstacle's corner and a colour machine have no record: their cell code tells.
    const FruitData* record = board.FruitRecordOf(cube.m_pSprite);
    code[1] = PieceMark(record ? record->m_iType : cube.m_iType, record ? board.LinkColorAt(c) : 0);
    if (!record && code[1] == '?') code[1] = '#';
    engine::Node* piece = cube.m_pSprite;
    const int bomb = board.m_iBombCount[static_cast<std::size_t>(c)];
    std::string deco;
    if (bomb >= 0 && bomb <= 99)
        deco = "b" + std::to_string(bomb);
    else if (piece->getChildByTag(board_tag::kRowMark) && piece->getChildByTag(board_tag::kColumnMark))
        deco = "+";
    else if (piece->getChildByTag(board_tag::kRowMark))
        deco = "-";
    else if (piece->getChildByTag(board_tag::kColumnMark))
        deco = "|";
    if (piece->getChildByTag(board_tag::kLock)) deco += "L";
    if (piece->getChildByTag(board_tag::kWrapper)) deco += "W";
    const int ground = cube.m_iGround;
    if (ground == GroundIce || ground == GroundDoubleIce) deco += "i";
    if (ground == GroundStickIce || ground == GroundStickDoubleIce) deco += "s";
    if (ground == GroundBramble) deco += "r";
    if ((ground >= GroundRoad && ground <= 20) || ground == 100 || ground >= GroundRoadIce) deco += "=";
    if (IsPortalGround(ground)) deco += "p";
    if (ground == GroundKeyGate) deco += "k";
    if (cube.m_iCover == CoverLouver) deco += "v";
    if (cube.m_iCover == CoverSpawner) deco += "^";
    if (cube.m_iCover == CoverCrossbar1 || cube.m_iCover == CoverCrossbar2) deco += "]";
    for (std::size_t i = 0; i < deco.size() && i < 3; ++i) code[2 + i] = deco[i];
    return code;
}

}  // namespace

std::vector<int> FindLongChain(const std::vector<int>& colors, int mustStart, int budget,
                               const std::vector<int>& preferred, const BoardModel* bars) {
    if (colors.size() != static_cast<std::size_t>(kCells)) return {};
    ChainField field;
    field.bars = bars;
    std::copy(colors.begin(), colors.end(), field.colour.begin());
    return FindLongestChain(field, mustStart, budget, preferred, ChainSearchLimits{50, 8, 40});
}

PlayingGameScene* RunningBoard(Harness& harness) {
    engine::Scene* scene = harness.runningScene();
    if (!scene) return nullptr;
    return dynamic_cast<PlayingGameScene*>(scene->getChildByTag(MainLayerTag));
}

std::string DumpBoard(PlayingGameScene& board) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    WriteInt(w, "m_iCurrentLevel", board.m_iCurrentLevel);
    WriteInt(w, "m_iGameMode", board.m_iGameMode);
    w.Key("cells");
    w.StartArray();
    for (int c = 0; c < kCells; ++c) {
        const CubeData& cube = board.m_Cubes[c];
        w.StartObject();
        WriteInt(w, "cell", c);
        w.Key("CubeData");
        w.StartObject();
        WriteInt(w, "m_iState", cube.m_iState);
        w.Key("m_pSprite");  // the picture, by its tag
        if (cube.m_pSprite)
            w.Int(cube.m_pSprite->getTag());
        else
            w.Null();
        WriteInt(w, "m_iType", cube.m_iType);
        WriteInt(w, "m_iGround", cube.m_iGround);
        WriteInt(w, "m_iPosX", cube.m_iPosX);
        WriteInt(w, "m_iPosY", cube.m_iPosY);
        WriteInt(w, "m_iCover", cube.m_iCover);
        WriteInt(w, "m_iParam", cube.m_iParam);
        w.EndObject();
        w.Key("FruitData");
        const FruitData* record = cube.m_pSprite ? board.FruitRecordOf(cube.m_pSprite) : nullptr;
        if (record) {
            w.StartObject();
            WriteInt(w, "m_iType", record->m_iType);
            WriteInt(w, "m_iSubType", record->m_iSubType);
            WriteInt(w, "m_iPosX", record->m_iPosX);
            WriteInt(w, "m_iPosY", record->m_iPosY);
            w.EndObject();
        } else {
            w.Null();
        }
        WriteInt(w, "m_iBombCount", board.m_iBombCount[static_cast<std::size_t>(c)]);
        // Spreading and creatures: a bramble under the cell, a piece's bramble warning, a snail's
        // hit mark, a bear's movement.
        if (board.getChildByTag(board_tag::kBramble + c)) w.Key("bramble"), w.Bool(true);
        if (cube.m_pSprite && cube.m_pSprite->getChildByTag(board_tag::kBrambleWarning))
            w.Key("brambleWarning"), w.Bool(true);
        if (cube.m_pSprite && (cube.m_iType == ElementSnail || cube.m_iType == ElementSnailOut))
            WriteInt(w, "snailMark", cube.m_pSprite->getUserValue());
        if (cube.m_pSprite) {
            if (auto* bear = dynamic_cast<engine::Armature*>(cube.m_pSprite->getChildByTag(board_tag::kBearArmature))) {
                const std::string& movement = bear->getAnimation()->getCurrentMovementID();
                w.Key("bear");
                w.String(movement.c_str(), static_cast<rapidjson::SizeType>(movement.size()));
            }
        }
        // blasts: the piece's line and storm marks, and a buried stick anchored here
        {
            engine::Node* piece = board.PieceAt(c);
            w.Key("marks");
            w.StartArray();
            if (piece && piece->getChildByTag(board_tag::kRowMark)) w.String("SpecialLineH");
            if (piece && piece->getChildByTag(board_tag::kColumnMark)) w.String("SpecialLineV");
            if (piece && piece->getChildByTag(board_tag::kStorm)) w.String("StormPiece");
            w.EndArray();
            w.Key("stick");
            w.Bool(board.getChildByTag(board_tag::kStick + c) != nullptr);
        }
        w.EndObject();
    }
    w.EndArray();
    // Spreading and creatures.
    WriteInt(w, "m_iHasHoney", board.m_iHasHoney);
    WriteInt(w, "m_iHoneyMaySpread", board.m_iHoneyMaySpread);
    WriteInt(w, "m_iHasBrambles", board.m_iHasBrambles);
    WriteInt(w, "m_iBramblesMayGrow", board.m_iBramblesMayGrow);
    WriteInt(w, "m_iHasSnails", board.m_iHasSnails);
    WriteInt(w, "m_iHasFlyers", board.m_iHasFlyers);
    WriteInt(w, "m_iPestsToCreate", board.m_iPestsToCreate);
    WriteInt(w, "m_iPestsInFlight", board.m_iPestsInFlight);
    WriteInt(w, "m_iHasMonster", board.m_iHasMonster);
    const auto writeByCell = [&w](const char* key, const std::map<int, int>& values) {
        w.Key(key);
        w.StartObject();
        for (const auto& [cell, value] : values) {
            const std::string name = std::to_string(cell);
            w.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
            w.Int(value);
        }
        w.EndObject();
    };
    writeByCell("m_MonsterHits", board.m_MonsterHits);
    writeByCell("m_MonsterTargeted", board.m_MonsterTargeted);
    WriteInt(w, "m_iMonsterTarget", board.m_iMonsterTarget);
    WriteInt(w, "m_iMonsterPendingHits", board.m_iMonsterPendingHits);
    w.Key("m_iChainCell");
    w.StartArray();
    for (int i = 0; i < ChainLength(board); ++i) w.Int(board.m_iChainCell[static_cast<std::size_t>(i)]);
    w.EndArray();
    WriteInt(w, "m_iChainLength", board.m_iChainLength);
    WriteInt(w, "m_iChainColor", board.m_iChainColor);
    WriteInt(w, "m_iLineState", board.m_iLineState);
    WriteInt(w, "m_iMovesLeft", board.m_iMovesLeft);
    WriteInt(w, "m_iScore", board.m_iScore);
    WriteInt(w, "m_iStarNum", board.m_iStarNum);
    w.Key("targets");
    w.StartArray();
    for (int k = 0; k < board.m_LevelData.m_iTargetCount && k < 4; ++k) {
        w.StartObject();
        WriteInt(w, "slot", k);
        WriteInt(w, "m_iTargetType", board.m_LevelData.m_iTargetType[k]);
        WriteInt(w, "m_iTargetNum", board.m_LevelData.m_iTargetNum[k]);
        WriteInt(w, "m_iTargetLeft", board.m_iTargetLeft[k]);
        w.EndObject();
    }
    w.EndArray();
    WriteInt(w, "m_iRefillIdle", board.m_iRefillIdle);
    WriteInt(w, "m_iClearing", board.m_iClearing);
    WriteInt(w, "m_iLevelOver", board.m_iLevelOver);
    WriteInt(w, "m_iAutoShuffleNum", board.m_iAutoShuffleNum);
    // colour ball: the balls at work, the cells recorded for the turn, the pair and the colour
    WriteInt(w, "m_iColorBallCount", board.m_iColorBallCount);
    w.Key("m_iColorBallCells");
    w.StartArray();
    for (int cell : board.m_iColorBallCells) w.Int(cell);
    w.EndArray();
    WriteInt(w, "m_iColorBallPair", board.m_iColorBallPair);
    WriteInt(w, "m_iColorBallColor", board.m_iColorBallColor);
    // blasts: the pending blasts, the lines whose first wave still runs, the storm's knife
    {
        const auto writeList = [&w](const char* key, const auto& list) {
            w.Key(key);
            w.StartArray();
            for (int cell : list)
                if (cell >= 0) w.Int(cell);
            w.EndArray();
        };
        writeList("m_iRowBlastCell", board.m_iRowBlastCell);
        writeList("m_iColumnBlastCell", board.m_iColumnBlastCell);
        std::vector<int> rows, columns;
        for (int r = 0; r < kRows; ++r)
            if (board.getChildByTag(board_tag::kRowBlastGuard + r)) rows.push_back(r);
        for (int col = 0; col < kColumns; ++col)
            if (board.getChildByTag(board_tag::kColumnBlastGuard + col)) columns.push_back(col);
        writeList("blastRows", rows);
        writeList("blastColumns", columns);
        WriteInt(w, "m_iTurnBlastNum", board.m_iTurnBlastNum);
        w.Key("m_pStormKnife");
        if (engine::Node* knife = board.m_pStormKnife) {
            w.StartObject();
            w.Key("pos");
            w.StartArray();
            w.Double(knife->getPositionX());
            w.Double(knife->getPositionY());
            w.EndArray();
            w.Key("scale");
            w.Double(knife->getScale());
            w.EndObject();
        } else {
            w.Null();
        }
        WriteInt(w, "m_bHasSticks", board.m_bHasSticks);
        WriteInt(w, "m_iRewardCoin", board.m_iRewardCoin);
    }
    w.Key("m_vHintCells");
    w.StartArray();
    for (int cell : board.m_vHintCells) w.Int(cell);
    w.EndArray();
    // Conveyor roads, street lights and painted eggs.
    WriteInt(w, "m_bHasRoads", board.m_bHasRoads);
    WriteInt(w, "m_iRoadPathNum", board.m_iRoadPathNum);
    w.Key("m_vRoadPaths");
    w.StartArray();
    for (const std::vector<int>& path : board.m_vRoadPaths) {
        w.StartArray();
        for (int cell : path) w.Int(cell);
        w.EndArray();
    }
    w.EndArray();
    WriteInt(w, "m_iRoadRollDue", board.m_iRoadRollDue);
    WriteInt(w, "m_iRoadRolling", board.m_iRoadRolling);
    w.Key("streetLights");  // each light's cell and whether it is switched on (its cover gone or going)
    w.StartArray();
    for (int c = 0; c < kCells; ++c) {
        engine::Node* light = board.m_Cubes[c].m_iType == ElementStreetLight ? board.PieceAt(c) : nullptr;
        if (!light) continue;
        const engine::Node* cover = light->getChildByTag(board_tag::kLayer);
        w.StartObject();
        WriteInt(w, "cell", c);
        w.Key("switched");
        w.Bool(!cover || cover->getOpacity() != 255);
        w.EndObject();
    }
    w.EndArray();
    w.Key("m_vGenerate");
    w.StartArray();
    for (int value : board.m_vGenerate) w.Int(value);
    w.EndArray();
    w.Key("m_iGenerateWeight");
    w.StartArray();
    for (int weight : board.m_iGenerateWeight) w.Int(weight);
    w.EndArray();
    WriteInt(w, "m_iEggChance", board.m_iEggChance);
    w.Key("eggs");  // the cells holding a painted egg
    w.StartArray();
    for (int c = 0; c < kCells; ++c)
        if (board.m_Cubes[c].m_iState == 1 && IsPaintedEgg(board.m_Cubes[c].m_iType)) w.Int(c);
    w.EndArray();
    // energy meters and flyers: the circle, the bee board and every flyer still in the air
    WriteInt(w, "m_iEnergyNum", board.m_iEnergyNum);
    WriteInt(w, "m_iEnergyColor", board.m_iEnergyColor);
    WriteInt(w, "m_iBeeEnergyNum", board.m_iBeeEnergyNum);
    WriteInt(w, "m_iBeeEnergyNeed", board.m_iBeeEnergyNeed);
    WriteInt(w, "m_iSwarmSize", board.m_iSwarmSize);
    WriteInt(w, "m_iSwarmLaunched", board.m_iSwarmLaunched);
    w.Key("flyers");
    w.StartArray();
    for (const BoardFlyer& flyer : board.FlyersInFlight()) {
        w.StartObject();
        w.Key("kind");
        w.String(flyer.kind);
        WriteInt(w, flyer.cell >= 0 ? "cell" : "value", flyer.cell >= 0 ? flyer.cell : flyer.value);
        w.EndObject();
    }
    w.EndArray();
    // Bees and rockets: the cells holding a bee piece, and what flies with the cell it is aimed at.
    WriteInt(w, "m_iBeeMissNum", board.m_iBeeMissNum);
    w.Key("BeePiece");
    w.StartArray();
    for (int c = 0; c < kCells; ++c) {
        const engine::Node* piece = board.PieceAt(c);
        if (piece && piece->getOpacity() == kBeeOpacity) w.Int(c);
    }
    w.EndArray();
    const auto flights = [&w](const char* key, const std::vector<engine::Node*>& flyers, int base) {
        w.Key(key);
        w.StartArray();
        for (const engine::Node* flyer : flyers) {
            w.StartObject();
            WriteInt(w, "tag", flyer->getTag());
            WriteInt(w, "target", flyer->getTag() - base);
            w.EndObject();
        }
        w.EndArray();
    };
    flights("bees", board.BeesInFlight(), board_tag::kBeeFlyer);
    flights("rockets", board.RocketsInFlight(), board_tag::kRocketFlyer);
    // The level's end and the boosters in play.
    w.Key("m_iLevelEnd");
    w.String(LevelEndName(board.m_iLevelEnd));
    WriteInt(w, "m_iBlastTime", board.m_iBlastTime);
    WriteInt(w, "m_iContinueNum", board.m_iContinueNum);
    WriteInt(w, "m_iRewardCoin", board.m_iRewardCoin);
    WriteInt(w, "m_iSafeGain", board.m_iSafeGain);
    WriteInt(w, "m_iToolInUse", board.m_iToolInUse);
    w.Key("m_iBoosterCount");
    w.StartArray();
    for (int count : board.m_iBoosterCount) w.Int(count);
    w.EndArray();
    w.Key("scheduled");
    w.StartArray();
    for (const auto& timer : engine::Director::getInstance()->getScheduler()->getTimers(&board))
        w.String(timer.key.c_str(), static_cast<rapidjson::SizeType>(timer.key.size()));
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

std::string BoardGridText(Harness& harness) {
    PlayingGameScene* board = RunningBoard(harness);
    if (!board || board->m_bLevelRefused) return {};
    char head[160];
    std::snprintf(head, sizeof head, "level %d  moves %d  score %d  stars %d%s\n", board->m_iCurrentLevel + 1,
                  board->m_iMovesLeft, board->m_iScore, board->m_iStarNum,
                  board->m_iLevelOver ? "  (over)" : "");
    std::string text = head + TutorialTipLine(*board);
    text += "targets:";
    for (int k = 0; k < board->m_LevelData.m_iTargetCount && k < 4; ++k)
        text += " " + std::to_string(board->m_LevelData.m_iTargetType[k]) + "x" +
                std::to_string(board->m_iTargetLeft[k]);
    text += "\n     ";
    for (int col = 0; col < kColumns; ++col) {
        char label[12];
        std::snprintf(label, sizeof label, " c%-3d", col);
        text += label;
    }
    while (text.back() == ' ') text.pop_back();
    text += "\n";
    for (int r = 0; r < kRows; ++r) {
        char label[8];
        std::snprintf(label, sizeof label, "%3d  ", r * kColumns);
        text += label;
        for (int col = 0; col < kColumns; ++col) text += CellCode(*board, r * kColumns + col);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += "\n";
    }
    return text;
}

}  // namespace pelmora

void RegisterBoardHostCommands() {
    engine::HostRegistry& registry = engine::HostRegistry::instance();
    registry.addDump("board", [] {
        Harness* harness = Harness::current();
        PlayingGameScene* board = harness ? pelmora::RunningBoard(*harness) : nullptr;
        return board ? pelmora::DumpBoard(*board) : std::string("null");
    });
    registry.addCommand("chain",
                        "chain C1 C2 ... [every S]        drag through cell centres (row * 8 + column)",
                        pelmora::ChainCommand);
    registry.addCommand("level",
                        "level N [MODE]                   start level index N (0-based), mode 1 or 2",
                        pelmora::LevelCommand);
    registry.addCommand(
        "autoplay", "autoplay [map] [LEVELS]          the bot plays the running level (and the next ones; with map, each from the level map)",
        pelmora::AutoplayCommand);
    registry.addView("board", [] {
        Harness* harness = Harness::current();
        return harness ? pelmora::BoardGridText(*harness) : std::string();
    });
}
