/*
 * Fills the shared event board frame with the content that a look describes. The frame has to be
 * made first, because it creates the board picture on which the character, the stage display and
 * the buttons are placed. Only a failed frame gives false; a character or stage that can't be
 * created is left out.
 */
#include "game/events/win_streak_board.h"

#include "engine/armature/armature.h"
#include "engine/base/format.h"
#include "engine/scene/sprite.h"
#include "game/events/event_board_layer.h"
#include "game/shell/game_constants.h"

using namespace engine;

bool BuildWinStreakBoard(EventBoardLayer& layer, const WinStreakLook& look, int stage) {
    if (!layer.InitFrame(look.board, 50)) return false;
    Sprite* board = layer.Board();
    const Size bs = board->getContentSize();
    if (Armature* character = Armature::create(look.character)) {
        character->setPosition(bs.width / 2 + look.characterOffset.x, bs.height / 2 + look.characterOffset.y);
        character->setScale(look.characterScale);
        board->addChild(character, 1, kWinStreakCharacterTag);
        character->getAnimation()->playWithIndex(0);
    }
    const Vec2 stageAt(bs.width / 2 + look.stageOffset.x, look.stageOffset.y);
    // The picture wins if a look sets both. Stage 2 puts 2 into the picture's name, or plays
    // movement 2 of the armature.
    if (look.stagePicture) {
        if (Sprite* shown = Sprite::createWithFileOrFrame(formatName64(look.stagePicture, stage))) {
            shown->setPosition(stageAt);
            board->addChild(shown, 1, kWinStreakStageTag);
        }
    } else if (look.stageArmature) {
        if (Armature* shown = Armature::create(look.stageArmature)) {
            shown->setPosition(stageAt);
            board->addChild(shown, 1, kWinStreakStageTag);
            shown->getAnimation()->playWithIndex(stage);
        }
    }
    // Opened from anywhere but the map, Play gets scale 0.
    const bool fromMap = layer.BuiltWindowType() == WindowTypeMap;
    layer.AddButtons(Vec2(bs.width - look.closeFromTopRight.x, bs.height - look.closeFromTopRight.y),
                     Vec2(bs.width / 2, look.playY), 2, fromMap ? 1.0f : 0.0f);
    return true;
}
