#pragma once
// What the two forms of the win-streak board differ in: the board picture, the character and
// how the stage (the streak held to 0..3) is shown, and where the buttons sit. Both forms build
// their content from it on the event board frame.
#include "engine/base/geometry.h"

class EventBoardLayer;

struct WinStreakLook {
    const char* board = nullptr;
    const char* character = nullptr;
    engine::Vec2 characterOffset;  // from the board's centre
    float characterScale = 1.0f;
    // The stage as a picture ("%d" of the stage), or as the movement of an armature.
    const char* stagePicture = nullptr;
    const char* stageArmature = nullptr;
    engine::Vec2 stageOffset;  // x from the board's centre, y from its bottom
    engine::Vec2 closeFromTopRight;
    float playY = 0;
};

// Tags on the board: the character (22) and the stage display (23).
inline constexpr int kWinStreakCharacterTag = 22;
inline constexpr int kWinStreakStageTag = 23;

// Builds the board's content for the stage read now; false when the frame cannot be made.
bool BuildWinStreakBoard(EventBoardLayer& layer, const WinStreakLook& look, int stage);
