#pragma once
// The level lists of the two modes. A list is a megabyte: it is read and checked once per process
// (the loading scene does that in a stage of its own, before the board is made), and a level
// converts only its own entry.
#include <memory>

#include "engine/assets/plist.h"

namespace LevelList {

// The list file of a mode (ModeChallenge's, else the normal one).
const char* FileOf(int mode);
// The mode's list, shared while its file stays the same; null (with one log line) when the file
// is missing or malformed.
std::shared_ptr<const engine::PlistDictionaryFile> Read(int mode);
// The key of the array of entries in a list.
inline constexpr const char* kEntries = "LevelDataList";

}  // namespace LevelList
