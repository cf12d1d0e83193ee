#include "game/level_boards/complete_game_layer.h"

bool CompleteGameLayer::init() {
    // Nothing under the end board takes a touch; it does nothing on the back key.
    return InitModal(ModalStyle{});
}
