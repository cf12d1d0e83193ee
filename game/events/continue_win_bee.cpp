/*
 * Describes the bee look of the win streak's board and hands it, with the stage worked out from
 * the current streak, to the shared builder.
 */
#include "game/events/continue_win_bee.h"

#include "game/events/event_board_rules.h"
#include "game/events/win_streak_board.h"
#include "game/shell/global_data.h"

ContinueWinBee* ContinueWinBee::create(OpenerLink<MapDisplayCalls> display) {
    return MakeBoard(new (std::nothrow) ContinueWinBee(), std::move(display));
}

bool ContinueWinBee::init() {
    WinStreakLook look;
    look.board = "ContinueWinBee/Limit_Activities_BeesGenerator_Board.png";
    look.character = "Limit_Activities_fox";
    look.characterOffset = engine::Vec2(-140, 52);
    look.stagePicture = "ContinueWinBee/BeesGenerator_State%d.png";
    look.stageOffset = engine::Vec2(20, 270);
    look.closeFromTopRight = engine::Vec2(20, 60);
    look.playY = 90;
    // Read once and kept, so Stage() reports the same stage that the board was built with.
    m_iStage = event_board::WinStreakStageOf(GlobalData::instance()->GetContinueWin());
    return BuildWinStreakBoard(*this, look, m_iStage);
}
