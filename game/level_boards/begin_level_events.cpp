// The event badges on the pre-level board: placeholders until the event rules are in. The board
// shows no badge and leaves the event window as it is.
#include "game/level_boards/begin_level_layer.h"

void BeginLevelLayer::InitEventBadges() {}

void BeginLevelLayer::ContinueWinCall(float) {}

void BeginLevelLayer::ContinueWinChange(float) {}
