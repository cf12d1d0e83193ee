// The tutorial steps as the terminal shows them: the board grid names the chain a finger step
// takes and marks its cells, so that the first levels can be played by hand.
#include "app/tutorial_view.h"

#include <gtest/gtest.h>

#include <string>

#include "app/board_commands.h"
#include "game/board/playing_game_scene.h"
#include "tests/app/board_commands/board_commands_env.h"

namespace {

// Level 1's steps: a finger over 34 35 36 37, a finger over 50 59 52, then an instruction.
TEST_F(BoardCommands, TheGridNamesEachTutorialStepAndMarksTheFingersCells) {
    ASSERT_TRUE(Run("level 0").ok);
    harness.wait(8.0);
    ASSERT_NE(Board(), nullptr);
    std::string grid = pelmora::BoardGridText(harness);
    EXPECT_NE(
        grid.find("tutorial Tips (step 1 of 3): chain 34 35 36 37 (the finger's cells, > ~); only a chain "
                  "from 34 is taken\n"),
        std::string::npos)
        << grid;
    EXPECT_NE(grid.find("\n 32        2   >1   ~1   ~1   ~1    2\n"), std::string::npos) << grid;
    EXPECT_EQ(pelmora::TutorialCellMark(*Board(), 34), '>');
    EXPECT_EQ(pelmora::TutorialCellMark(*Board(), 37), '~');
    EXPECT_EQ(pelmora::TutorialCellMark(*Board(), 38), ' ');

    // Only the chain from the finger's first cell is taken, as the line says.
    EXPECT_FALSE(Run("chain 35 36 37").ok);
    ASSERT_TRUE(Run("chain 34 35 36 37").ok);
    harness.wait(4.0);
    grid = pelmora::BoardGridText(harness);
    EXPECT_NE(grid.find("tutorial Tips2 (step 2 of 3): chain 50 59 52"), std::string::npos) << grid;
    EXPECT_EQ(pelmora::TutorialCellMark(*Board(), 50), '>');

    ASSERT_TRUE(Run("chain 50 59 52").ok);
    harness.wait(4.0);
    grid = pelmora::BoardGridText(harness);
    EXPECT_NE(grid.find("tutorial (step 3 of 3): an instruction; the next chain takes it down"),
              std::string::npos)
        << grid;
    EXPECT_EQ(grid.find('>'), std::string::npos) << grid;
}

// A level without steps has no tutorial line and no marks.
TEST_F(BoardCommands, ALevelWithoutStepsShowsNoTutorial) {
    ASSERT_TRUE(Run("level 9").ok);
    harness.wait(8.0);
    ASSERT_NE(Board(), nullptr);
    const std::string grid = pelmora::BoardGridText(harness);
    EXPECT_EQ(grid.find("tutorial"), std::string::npos) << grid;
    EXPECT_TRUE(pelmora::TutorialTipLine(*Board()).empty());
}

}  // namespace
