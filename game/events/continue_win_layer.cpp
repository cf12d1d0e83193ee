/*
 * Describes the box look of the win streak's board, with an armature for the stage instead of a
 * picture, and hands it to the shared builder.
 */
#include "game/events/continue_win_layer.h"

#include "game/events/event_board_rules.h"
#include "game/events/win_streak_board.h"
#include "game/shell/global_data.h"

ContinueWinLayer* ContinueWinLayer::create(OpenerLink<MapDisplayCalls> display) {
    return MakeBoard(new (std::nothrow) ContinueWinLayer(), std::move(display));
}

bool ContinueWinLayer::init() {
    WinStreakLook look;
    look.board = "Limit_Activities_Btn_Board.png";
    look.character = "Limit_Activities_Girl";
    look.characterOffset = engine::Vec2(-73, -23);
    look.characterScale = 1.1f;
    look.stageArmature = "Limit_Activities_Box";
    look.stageOffset = engine::Vec2(0, 258);
    look.closeFromTopRight = engine::Vec2(35, 95);
    look.playY = 60;
    // Set before building, so the board drawn and Stage() go by the same reading.
    m_iStage = event_board::WinStreakStageOf(GlobalData::instance()->GetContinueWin());
    return BuildWinStreakBoard(*this, look, m_iStage);
}
