/*
 * Moves, swaps, rolls and empties cell contents, and answers the adjacency, crossbar and score
 * questions. Moves, swaps and rolls all go through TakeContent and PutContent, so state, picture,
 * code, parameter and countdown stay together while covers remain with their cells. Callers pass
 * cell numbers; a mutator given one off the board changes nothing.
 */
#include "game/board/board_model.h"

#include <algorithm>
#include <utility>

BoardModel::CellContent BoardModel::TakeContent(int cell) {
    CubeData& cube = cubes[cell];
    // State 1 travels as 1; any other state travels as 0.
    CellContent content{cube.m_iState == 1 ? 1 : 0, std::move(cube.m_pSprite), cube.m_iType, cube.m_iParam,
                        bombCount[static_cast<std::size_t>(cell)]};
    cube.m_iState = 0;
    cube.m_pSprite = nullptr;
    cube.m_iType = 0;
    cube.m_iParam = 0;
    bombCount[static_cast<std::size_t>(cell)] = -1;
    return content;
}

void BoardModel::PutContent(int cell, CellContent&& content) {
    CubeData& cube = cubes[cell];
    cube.m_iState = content.state;
    cube.m_pSprite = std::move(content.sprite);
    cube.m_iType = content.type;
    cube.m_iParam = content.param;
    bombCount[static_cast<std::size_t>(cell)] = content.bombCount;
    if (engine::Node* piece = cube.m_pSprite.get()) {
        // PieceAt checks the picture's tag, so retagging also makes the old cell's stale entry in
        // tagged read as empty.
        piece->setTag(cell);
        TagPiece(piece, cell);
    }
}

engine::Node* BoardModel::MovePiece(int from, int to) {
    if (!IsBoardCell(from) || !IsBoardCell(to) || from == to) return nullptr;
    PutContent(to, TakeContent(from));
    return cubes[to].m_pSprite.get();
}

void BoardModel::RollCells(const int* cells, std::size_t count) {
    if (!cells || count < 2) return;
    // All cells are checked before the first move, so a bad one leaves the board untouched.
    for (std::size_t k = 0; k < count; ++k)
        if (!IsBoardCell(cells[k])) return;
    CellContent last = TakeContent(cells[count - 1]);
    // Runs from the end so each target is already emptied: for 3, 4, 5, the content of 5 is held,
    // 4 goes to 5, 3 to 4, then 5's to 3.
    for (std::size_t k = count - 1; k > 0; --k) PutContent(cells[k], TakeContent(cells[k - 1]));
    PutContent(cells[0], std::move(last));
}

void BoardModel::SwapPieces(int a, int b) {
    if (!IsBoardCell(a) || !IsBoardCell(b) || a == b) return;
    CellContent first = TakeContent(a);
    PutContent(a, TakeContent(b));
    PutContent(b, std::move(first));
}

void BoardModel::EmptyCell(int cell) {
    if (!IsBoardCell(cell)) return;
    CubeData& cube = cubes[cell];
    if (cube.m_iState != -1) cube.m_iState = 0;
    cube.m_pSprite = nullptr;
    cube.m_iType = 0;
    bombCount[static_cast<std::size_t>(cell)] = -1;
}

bool AreNeighbours(int a, int b) {
    if (!IsBoardCell(a) || !IsBoardCell(b) || a == b) return false;
    // Rows and columns are compared because consecutive numbers can lie on different rows, as 7
    // and 8 do.
    const int dr = CellRow(a) - CellRow(b);
    const int dc = CellColumn(a) - CellColumn(b);
    return dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
}

int PieceScore(int cutCount) {
    // Integer division steps the score every five pieces: 4 gives 10, 12 gives 30, 25 and above
    // 60.
    return 10 + 10 * std::min(cutCount / 5, 5);
}

// Expects neighbouring cells, since offsets alone don't notice a row's end. A diagonal is refused
// only when two crossbars in line close it.
bool CrossbarRefuses(const BoardModel& model, int p, int cell) {
    const auto cover = [&model](int c) { return IsBoardCell(c) ? model.cubes[c].m_iCover : CoverNone; };
    if (cover(p) == CoverCrossbar1) {
        if (cell == p + 1) return true;
        if (cell == p - 7 && cover(p - 8) == CoverCrossbar1) return true;
        if (cell == p + 9 && cover(p + 8) == CoverCrossbar1) return true;
    }
    if (cover(p) == CoverCrossbar2) {
        if (cell == p + 8) return true;
        if (cell == p + 9 && cover(p + 1) == CoverCrossbar2) return true;
        if (cell == p + 7 && cover(p - 1) == CoverCrossbar2) return true;
    }
    if (cover(cell) == CoverCrossbar2) {
        if (cell == p - 8) return true;
        if (cell == p - 7 && cover(cell - 1) == CoverCrossbar2) return true;
        if (cell == p - 9 && cover(cell + 1) == CoverCrossbar2) return true;
    }
    if (cover(cell) == CoverCrossbar1) {
        if (cell == p - 1) return true;
        if ((cell == p + 7 || cell == p - 9) && cover(p - 1) == CoverCrossbar1) return true;
    }
    return false;
}
