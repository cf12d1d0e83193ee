#include "game/board/reshuffle_rules.h"

#include <algorithm>

#include "engine/base/format.h"
#include "game/board/board_model.h"
#include "game/board/chain_search.h"

namespace {

// Steps the search may take from one start: a chain of three needs at most the start, its eight
// neighbours and their seven others each.
constexpr int kStartBudget = 80;

bool HoldsPiece(const BoardModel& model, int cell) {
    return IsBoardCell(cell) && model.cubes[cell].m_iState == 1 && model.PieceAt(cell) != nullptr;
}

// The link colour of a held piece, -1 for a cell without one.
int ColourAt(const BoardModel& model, int cell) {
    return HoldsPiece(model, cell) ? model.LinkColorAt(cell) : -1;
}

bool CanStart(const BoardModel& model, int cell) {
    const CubeData& cube = model.cubes[cell];
    const int t = cube.m_iType;
    return HoldsPiece(model, cell) && (IsPlainFruit(t) || t == ElementColorBall || t >= 40) &&
           cube.m_iCover != CoverLouver;
}

// The neighbours of a cell, row above, same row, row below, left to right.
template <class F>
void ForEachNeighbour(int cell, F&& f) {
    for (int other = 0; other < kBoardCells; ++other)
        if (AreNeighbours(cell, other)) f(other);
}

// Fruits (colours 1..6) about `cell`, leaving out `skip`.
int FruitsAround(const BoardModel& model, int cell, int skip) {
    int n = 0;
    ForEachNeighbour(cell, [&](int other) {
        const int colour = ColourAt(model, other);
        n += other != skip && colour >= 1 && colour <= 6;
    });
    return n;
}

// The start counts as crowded when it has a fruit beside it or beside its first neighbour of its
// colour; without such a neighbour its own fruits count twice.
bool Crowded(const BoardModel& model, int start, int colour) {
    int q = -1;
    ForEachNeighbour(start, [&](int other) {
        if (q < 0 && ColourAt(model, other) == colour) q = other;
    });
    const int around = FruitsAround(model, start, -1);
    const int f = 1 + around + (q >= 0 ? FruitsAround(model, q, start) : around);
    return f > 2;
}

}  // namespace

PossibleChainCheck FindPossibleChain(const BoardModel& model, bool downward, const MovingCells& moving) {
    ChainField field;
    for (int c = 0; c < kBoardCells; ++c) field.colour[c] = std::max(0, ColourAt(model, c));
    ChainSearchLimits limits;
    limits.maxLength = kHintChainLength;

    PossibleChainCheck check;
    for (int i = 0; i < kBoardCells; ++i) {
        const int c0 = downward ? kBoardCells - 1 - i : i;
        if (!CanStart(model, c0)) continue;
        const int colour = model.LinkColorAt(c0);
        if (colour < 0) continue;  // a picture without a record has no colour
        if (colour == 0 || moving[c0]) {
            check.outcome = PossibleChainOutcome::Waiting;
            check.hint.clear();
            return check;
        }
        ++check.candidates;
        std::vector<int> chain = FindLongestChain(field, c0, kStartBudget, {}, limits);
        if (static_cast<int>(chain.size()) >= kHintChainLength) {
            chain.resize(kHintChainLength);
            check.outcome = PossibleChainOutcome::Found;
            check.hint = std::move(chain);
            return check;
        }
        check.crowded += Crowded(model, c0, colour);
    }
    check.outcome = PossibleChainOutcome::None;
    return check;
}

bool ReshuffleCannotHelp(const PossibleChainCheck& check) {
    return check.candidates < 8 || check.crowded == 0;
}

int ReshufflePaletteSize(int levelColorNum, int autoShuffleNum, bool booster) {
    const int drop = booster ? 1 : autoShuffleNum >= 5 ? 2 : autoShuffleNum >= 3 ? 1 : 0;
    return std::max(1, levelColorNum - drop);
}

bool IsReshuffledCode(int cellCode) {
    return IsPlainFruit(cellCode) || IsChameleon(cellCode) || cellCode >= ElementPaintedEgg;
}

int ReshuffledCode(int cellCode, int colour) {
    if (IsChameleon(cellCode)) return ElementChameleon - 1 + colour;
    if (cellCode >= ElementPaintedEgg) return ElementPaintedEgg - 1 + colour;
    return colour;
}

std::string ReshuffledFrame(int cellCode, int colour, bool bombFrame) {
    if (bombFrame) return engine::formatName64("Bomb%d.png", colour);
    if (IsChameleon(cellCode)) return engine::formatName64("Chameleon_%d.png", colour);
    if (cellCode >= ElementPaintedEgg) return engine::formatName64("PaintedEgg_%d.png", colour);
    return engine::formatName64("Fruit%d.png", colour);
}
