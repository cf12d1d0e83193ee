#pragma once
// Reads XML property lists (dict, array, string, integer, real, true, false) into Values.
// A missing or malformed file gives an empty result and one log line naming the file and the
// fault; data and date elements are skipped with a log line.
#include <string>

#include "engine/base/value.h"

namespace engine {

// The file is looked up under the asset roots (FileUtils).
ValueMap readPlistDictionary(const std::string& name);
ValueVector readPlistArray(const std::string& name);
// The root object of a plist text; Value::Null on failure.
Value parsePlistString(const std::string& xml, const std::string& nameForErrors);

}  // namespace engine
