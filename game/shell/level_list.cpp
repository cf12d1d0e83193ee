/*
 * Maps a mode to its plist path and reads that file through the engine's shared reader, keeping
 * nothing itself.
 */
#include "game/shell/level_list.h"

#include "game/shell/game_constants.h"

namespace LevelList {

const char* FileOf(int mode) {
    return mode == ModeChallenge ? "ChallengeLevel/LevelOfChallengeGuanKa.plist" : "LevelOfGuanKaList.plist";
}

std::shared_ptr<const engine::PlistDictionaryFile> Read(int mode) {
    return engine::PlistDictionaryFile::readShared(FileOf(mode));
}

}  // namespace LevelList
