#pragma once
// The board's state that needs no scene: the cell records, the piece records, the bomb
// countdowns, the portal pairs and the level's colours, with the one way a piece changes cells,
// the one way a cell is emptied, and the adjacency and crossbar rules. The board layer owns one;
// rules, searches and tools read it without a scene.
#include <array>
#include <cstddef>
#include <unordered_map>

#include "engine/scene/node.h"
#include "game/board/board_codes.h"
#include "game/board/cube_data.h"
#include "game/board/fruit_data.h"

// The record of each piece picture, found by the picture. A record is held with a handle to its
// picture: once the picture is freed the record reads as absent, so a later picture made at the
// same address never inherits it.
class PieceRecords {
public:
    // The picture's record, made empty for a picture that has none.
    FruitData& operator[](engine::Node* piece) {
        Entry& entry = entries_[piece];
        if (entry.piece.get() != piece) entry = Entry{piece, FruitData{}};
        return entry.data;
    }
    FruitData* find(engine::Node* piece) {
        if (!piece) return nullptr;
        auto it = entries_.find(piece);
        return it != entries_.end() && it->second.piece.get() == piece ? &it->second.data : nullptr;
    }
    void erase(engine::Node* piece) { entries_.erase(piece); }
    void clear() { entries_.clear(); }
    // No picture that lives has a record.
    bool empty() const {
        for (const auto& entry : entries_)
            if (entry.second.piece) return false;
        return true;
    }
    // Calls f(picture, record) for every picture that lives.
    template <class F>
    void forEach(F&& f) const {
        for (const auto& entry : entries_)
            if (engine::Node* piece = entry.second.piece.get()) f(piece, entry.second.data);
    }

private:
    struct Entry {
        engine::NodeHandle<> piece;
        FruitData data;
    };
    std::unordered_map<const engine::Node*, Entry> entries_;
};

struct BoardModel {
    CubeData cubes[kBoardCells];
    // The record of each piece picture, added when the picture is made and erased when it goes.
    PieceRecords fruits;
    std::array<int, kBoardCells> bombCount = FilledCells<kBoardCells>(-1);
    int levelColors[6] = {};
    int levelColorNum = 0;
    int portalPair[20][2] = {};  // (entrance, exit) by portal number 1..19

    // The picture that carries each cell's tag on the board layer (a piece, a falling piece, a
    // key carrier), by handle: it reads as empty once the picture has gone or taken another tag.
    std::array<engine::NodeHandle<>, kBoardCells> tagged{};
    const engine::Node* layer = nullptr;  // the parent of the tagged pictures

    // The picture tagged with the cell, null without one.
    engine::Node* PieceAt(int cell) const {
        if (!IsBoardCell(cell)) return nullptr;
        engine::Node* piece = tagged[static_cast<std::size_t>(cell)].get();
        return piece && piece->getTag() == cell && piece->getParent() == layer ? piece : nullptr;
    }
    // Records that the picture now carries the cell's tag (the caller sets the tag).
    void TagPiece(engine::Node* piece, int cell) {
        if (IsBoardCell(cell)) tagged[static_cast<std::size_t>(cell)] = piece;
    }
    FruitData* FruitOf(engine::Node* piece) { return fruits.find(piece); }
    const FruitData* FruitOf(engine::Node* piece) const {
        return const_cast<BoardModel*>(this)->FruitOf(piece);
    }
    // The colour the cell's piece links by, -1 without a piece record.
    int LinkColorAt(int cell) const {
        const FruitData* fruit = FruitOf(PieceAt(cell));
        return fruit ? FruitLinkColor(fruit->m_iType) : -1;
    }

    // Moves the cell record's state, picture, code, parameter and countdown, and gives the
    // picture the target's tag; the source is left empty. Returns the picture moved (null for an
    // empty cell or a cell outside the board).
    engine::Node* MovePiece(int from, int to);
    // Two pieces change cells, each carried as a move carries it (the callers retag both).
    void SwapPieces(int a, int b);
    // Moves what each cell holds one place along the cells, as MovePiece does, the content of the
    // last cell coming round to the first. Every cell must be a distinct board cell.
    void RollCells(const int* cells, std::size_t count);
    // State 0 (a cell outside the board stays -1), no picture, code 0, no countdown.
    void EmptyCell(int cell);

private:
    // What travels with a piece from cell to cell.
    struct CellContent {
        int state = 0;
        engine::NodeHandle<> sprite;
        int type = 0;
        int param = 0;
        int bombCount = -1;
    };
    CellContent TakeContent(int cell);
    void PutContent(int cell, CellContent&& content);
};

// Two different board cells that touch, diagonals included.
bool AreNeighbours(int a, int b);
// A crossbar between the two neighbouring cells refuses the link from `from` to `to`.
bool CrossbarRefuses(const BoardModel& model, int from, int to);
// What the n-th piece cleared since the last release scores (n counted with that piece).
int PieceScore(int cutCount);
