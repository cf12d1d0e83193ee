#pragma once
// A board played through real touches with the assets that honey, brambles, snails, butterflies,
// chameleons and bears use, and moves made away from the cells a test watches.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "game/board/board_tags.h"
#include "tests/game/board/board_model_env.h"

class SpreadingBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        engine::AssetCatalogue& catalogue = engine::AssetCatalogue::instance();
        ASSERT_TRUE(catalogue.loadFile(std::string(PELMORA_ASSET_DIR) + "/catalogue.json"));
        ASSERT_TRUE(catalogue.loadFile(std::string(PELMORA_FIXTURE_DIR) + "/board/catalogue.json"));
        for (const char* name : {"SnailAnimation", "ColorChangeAni", "DropGemItemColor",
                                 "BearObstacleAnimation", "BrambleAnimation", "ObstacleSpiece"})
            engine::ArmatureDataManager::instance().addArmatureFileInfo(std::string("Export/") + name +
                                                                        ".ExportJson");
    }

    // A striped level with the given codes at the given cells.
    static LevelRecordText LevelWith(const std::vector<std::pair<int, int>>& codes,
                                     const std::string& targets,
                                     const std::vector<std::pair<int, int>>& grounds = {},
                                     const std::vector<std::pair<int, int>>& covers = {}) {
        const auto lookup = [](const std::vector<std::pair<int, int>>& list, int cell, int otherwise) {
            for (const auto& [c, v] : list)
                if (c == cell) return v;
            return otherwise;
        };
        LevelRecordText record = PlainLevel(BoardLine(
            [&](int c) { return lookup(codes, c, StripeColour(c)); },
            [&](int c) { return lookup(grounds, c, 0); }, [&](int c) { return lookup(covers, c, 0); }));
        record["NumOfTarget"] = targets;
        return record;
    }

    // Three linked pieces of one colour, none in the columns to avoid (so that nothing watched
    // falls or takes a hit), found on the board as it stands.
    std::vector<int> ChainOutside(const std::vector<int>& avoidColumns) {
        const auto free = [&](int c) {
            if (std::find(avoidColumns.begin(), avoidColumns.end(), CellColumn(c)) != avoidColumns.end())
                return false;
            engine::Node* piece = board_->PieceAt(c);
            const int colour = board_->LinkColorAt(c);
            return piece && colour >= 1 && colour <= 6 && board_->m_Cubes[c].m_iCover != CoverLouver &&
                   !piece->getChildByTag(board_tag::kLock) && IsPlainFruit(board_->m_Cubes[c].m_iType);
        };
        for (int a = 0; a < kBoardCells; ++a) {
            if (!free(a)) continue;
            for (int b = 0; b < kBoardCells; ++b) {
                if (!free(b) || !AreNeighbours(a, b) || board_->LinkColorAt(b) != board_->LinkColorAt(a))
                    continue;
                for (int c = 0; c < kBoardCells; ++c) {
                    if (c == a || !free(c) || !AreNeighbours(b, c) ||
                        board_->LinkColorAt(c) != board_->LinkColorAt(a))
                        continue;
                    return {a, b, c};
                }
            }
        }
        return {};
    }

    // One move away from the columns, and the board's turn after it.
    void MoveOutside(const std::vector<int>& avoidColumns, double settle = 3.0) {
        const std::vector<int> chain = ChainOutside(avoidColumns);
        ASSERT_EQ(chain.size(), 3u) << "no chain away from the watched cells";
        const int moves = board_->m_iMovesUsed;
        Chain(chain);
        harness_.wait(settle);
        ASSERT_EQ(board_->m_iMovesUsed, moves + 1);
    }

    int CountCells(int code) const {
        int n = 0;
        for (const CubeData& cube : board_->m_Cubes)
            if (cube.m_iState == 1 && cube.m_iType == code) ++n;
        return n;
    }
};
