// The board's chain search where the model's rules enter it: crossbars refuse the links they
// stand across, and a caller may cap the length it looks for. (Its plain search is covered
// through the host's autoplay tests.)
#include "game/board/chain_search.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "game/board/board_model.h"

namespace {

// Every step of the chain joins two touching cells that the crossbars let through.
void ExpectLinked(const std::vector<int>& chain, const BoardModel& model) {
    for (std::size_t i = 1; i < chain.size(); ++i) {
        EXPECT_TRUE(AreNeighbours(chain[i - 1], chain[i])) << chain[i - 1] << "-" << chain[i];
        EXPECT_FALSE(CrossbarRefuses(model, chain[i - 1], chain[i])) << chain[i - 1] << "-" << chain[i];
    }
}

}  // namespace

TEST(ChainSearch, CrossbarsSplitARow) {
    struct Case {
        const char* what;
        int barCell;
        int cover;
        std::size_t length;
    } cases[] = {
        {"no bar", -1, CoverNone, 6},
        // A bar on the right edge of cell 2 stands between cells 2 and 3 of the top row.
        {"a right-edge bar", 2, CoverCrossbar1, 3},
        // A bottom-edge bar under the row does not stand between its cells.
        {"a bottom-edge bar", 2, CoverCrossbar2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoardModel model;
        ChainField field;
        field.bars = &model;
        for (int cell = 0; cell < 6; ++cell) field.colour[cell] = 2;
        if (c.barCell >= 0) model.cubes[c.barCell].m_iCover = c.cover;
        const std::vector<int> chain = FindLongestChain(field, -1, 20000);
        EXPECT_EQ(chain.size(), c.length);
        ExpectLinked(chain, model);
        // Without the model's rules the bar is not seen.
        field.bars = nullptr;
        EXPECT_EQ(FindLongestChain(field, -1, 20000).size(), 6u);
    }
}

TEST(ChainSearch, ABarredForcedStartFindsItsOwnSide) {
    BoardModel model;
    ChainField field;
    field.bars = &model;
    for (int cell = 0; cell < 8; ++cell) field.colour[cell] = 5;
    model.cubes[4].m_iCover = CoverCrossbar1;  // between cells 4 and 5
    const std::vector<int> chain = FindLongestChain(field, 7, 20000);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain.front(), 7);
    ExpectLinked(chain, model);
    EXPECT_TRUE(FindLongestChain(field, 6, 20000).empty());  // the middle of a line of three
}

TEST(ChainSearch, AChainStopsAtTheLengthAsked) {
    ChainField field;
    for (int cell = 0; cell < 24; ++cell) field.colour[cell] = 1;  // three full rows
    ChainSearchLimits limits;
    limits.maxLength = 8;
    EXPECT_EQ(FindLongestChain(field, -1, 200000, {}, limits).size(), 8u);
    EXPECT_EQ(FindLongestChain(field, -1, 200000).size(), 24u);
}
