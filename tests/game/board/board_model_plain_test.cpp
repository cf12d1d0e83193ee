// The board model without a scene: the one move, the one empty, and the piece index that
// stands in for looking pieces up by tag.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "game/board/board_model.h"
#include "tests/game/board/board_model_env.h"

using BoardModelPlain = BoardTest;

TEST_F(BoardModelPlain, MovingAPieceTakesItsRecordCountdownAndIndex) {
    engine::Node* layer = engine::Node::create();
    engine::Node* piece = engine::Node::create();
    layer->addChild(piece, -1, 10);
    BoardModel model;
    model.layer = layer;
    model.cubes[10] = CubeData{1, piece, 3, 0, 0, 0, 0, 7};
    model.cubes[18] = CubeData{0, nullptr, 0, 0, 0, 0, 0, 0};
    model.bombCount[10] = 4;
    model.fruits[piece] = FruitData{93, 0, 0, 0};
    model.TagPiece(piece, 10);
    EXPECT_EQ(model.PieceAt(10), piece);
    EXPECT_EQ(model.LinkColorAt(10), 3);

    EXPECT_EQ(model.MovePiece(10, 18), piece);
    piece->setTag(18);
    EXPECT_EQ(model.cubes[18].m_pSprite, piece);
    EXPECT_EQ(model.cubes[18].m_iType, 3);
    EXPECT_EQ(model.cubes[18].m_iParam, 7);
    EXPECT_EQ(model.bombCount[18], 4);
    EXPECT_EQ(model.cubes[10].m_iState, 0);
    EXPECT_EQ(model.cubes[10].m_pSprite, nullptr);
    EXPECT_EQ(model.bombCount[10], -1);
    EXPECT_EQ(model.PieceAt(10), nullptr);
    EXPECT_EQ(model.PieceAt(18), piece);

    // A picture that takes another tag or leaves the layer is no longer the cell's piece.
    piece->setTag(-1);
    EXPECT_EQ(model.PieceAt(18), nullptr);
    piece->setTag(18);
    piece->removeFromParent();
    EXPECT_EQ(model.PieceAt(18), nullptr);
    EXPECT_EQ(model.MovePiece(18, 18), nullptr);
    EXPECT_EQ(model.PieceAt(-1), nullptr);
    EXPECT_EQ(model.PieceAt(kBoardCells), nullptr);
}

TEST_F(BoardModelPlain, EmptyingACellKeepsCellsOutsideTheBoardOut) {
    BoardModel model;
    model.cubes[5] = CubeData{1, nullptr, 2, 0, 0, 0, 0, 3};
    model.bombCount[5] = 2;
    model.EmptyCell(5);
    EXPECT_EQ(model.cubes[5].m_iState, 0);
    EXPECT_EQ(model.cubes[5].m_iType, 0);
    EXPECT_EQ(model.bombCount[5], -1);
    model.EmptyCell(6);  // never listed
    EXPECT_EQ(model.cubes[6].m_iState, -1);
    model.EmptyCell(-3);  // ignored
}

// A record outlives nothing: once its picture is freed it reads as absent, so a picture made
// later at the same address starts without one.
TEST_F(BoardModelPlain, APieceRecordGoesWithItsPicture) {
    PieceRecords records;
    engine::RefPtr<engine::Node> kept(engine::Node::create());
    engine::Node* raw = kept.get();
    records[raw] = FruitData{4, 1, 0, 0};
    ASSERT_NE(records.find(raw), nullptr);
    EXPECT_EQ(records.find(raw)->m_iType, 4);
    EXPECT_FALSE(records.empty());
    int seen = 0;
    records.forEach([&](engine::Node* piece, const FruitData& record) {
        EXPECT_EQ(piece, raw);
        EXPECT_EQ(record.m_iType, 4);
        ++seen;
    });
    EXPECT_EQ(seen, 1);

    engine::AutoreleasePool::instance().clear();  // the creation's reference
    kept.reset();                                 // the last one: the picture is freed
    EXPECT_EQ(records.find(raw), nullptr);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(records.find(nullptr), nullptr);
}
