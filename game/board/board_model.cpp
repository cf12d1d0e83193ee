#include "game/board/board_model.h"

#include <algorithm>
#include <utility>

BoardModel::CarriedPiece BoardModel::LiftPiece(int cell) {
    CubeData& source = cubes[cell];
    CarriedPiece piece{std::move(source.m_pSprite), source.m_iType, source.m_iParam,
                       bombCount[static_cast<std::size_t>(cell)]};
    source.m_iState = 0;
    source.m_pSprite = nullptr;
    source.m_iType = 0;
    source.m_iParam = 0;
    bombCount[static_cast<std::size_t>(cell)] = -1;
    return piece;
}

engine::Node* BoardModel::PlacePiece(int cell, CarriedPiece piece) {
    CubeData& target = cubes[cell];
    target.m_iState = 1;
    target.m_pSprite = std::move(piece.sprite);
    target.m_iType = piece.type;
    target.m_iParam = piece.param;
    bombCount[static_cast<std::size_t>(cell)] = piece.countdown;
    if (target.m_pSprite) TagPiece(target.m_pSprite, cell);
    return target.m_pSprite;
}

engine::Node* BoardModel::MovePiece(int from, int to) {
    if (!IsBoardCell(from) || !IsBoardCell(to) || from == to) return nullptr;
    return PlacePiece(to, LiftPiece(from));
}

void BoardModel::SwapPieces(int a, int b) {
    if (!IsBoardCell(a) || !IsBoardCell(b) || a == b) return;
    CarriedPiece first = LiftPiece(a);
    PlacePiece(a, LiftPiece(b));
    PlacePiece(b, std::move(first));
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
    const int dr = CellRow(a) - CellRow(b);
    const int dc = CellColumn(a) - CellColumn(b);
    return dr >= -1 && dr <= 1 && dc >= -1 && dc <= 1;
}

int PieceScore(int cutCount) {
    return 10 + 10 * std::min(cutCount / 5, 5);
}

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
