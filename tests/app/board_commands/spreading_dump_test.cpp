// `dump board` shows the state of honey, brambles, butterflies and bears under their members'
// names, board-wide and per cell.
#include "board_commands_env.h"

// Writes known values into the members of a running board and reads them back from the dump's
// JSON, where per-cell values are keyed by the cell number as a string.
TEST_F(BoardCommands, DumpBoardShowsSpreadingAndCreatureState) {
    ASSERT_TRUE(Run("level 0").ok);
    harness.wait(6.0);
    PlayingGameScene* board = Board();
    ASSERT_NE(board, nullptr);
    board->m_MonsterHits[0] = 12;
    board->m_MonsterTargeted[0] = 2;
    // Cell 0 is the edge case: a dump that took 0 for "no target" would lose it.
    board->m_iMonsterTarget = 0;
    board->m_iPestsToCreate = 1;
    rapidjson::Document doc = DumpBoard();
    ASSERT_TRUE(doc.IsObject());
    // These members aren't set by the test, so only their presence is checked.
    for (const char* key :
         {"m_iHasHoney", "m_iHoneyMaySpread", "m_iHasBrambles", "m_iBramblesMayGrow", "m_iHasSnails",
          "m_iHasFlyers", "m_iPestsInFlight", "m_iHasMonster", "m_iMonsterPendingHits", "m_iLevelEnd"})
        EXPECT_TRUE(doc.HasMember(key)) << key;
    EXPECT_EQ(doc["m_iMonsterTarget"].GetInt(), 0) << "a bear at cell 0 is a target, not none";
    EXPECT_EQ(doc["m_MonsterHits"]["0"].GetInt(), 12);
    EXPECT_EQ(doc["m_MonsterTargeted"]["0"].GetInt(), 2);
    EXPECT_EQ(doc["m_iPestsToCreate"].GetInt(), 1);
    EXPECT_STREQ(doc["m_iLevelEnd"].GetString(), "");
    EXPECT_FALSE(doc["cells"][9].HasMember("bramble")) << "only cells with a bramble say so";
}
