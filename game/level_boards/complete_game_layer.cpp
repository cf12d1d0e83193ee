#include "game/level_boards/complete_game_layer.h"

#include "game/shell/game_constants.h"
#include "game/shell/global_data.h"

bool CompleteGameLayer::init() {
    // Nothing under the end board takes a touch; it does nothing on the back key.
    return InitModal(ModalStyle{});
}

void CompleteGameLayer::onExit() {
    GlobalData::instance()->SendLevelCountResult(LevelReportLevel);
    ModalLayer::onExit();
}
