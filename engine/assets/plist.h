#pragma once
// Reads XML property lists (dict, array, string, integer, real, true, false) into Values.
// A missing or malformed file gives an empty result and one log line naming the file and the
// fault; data and date elements are skipped (with their key) and one log line says so.
// Integers outside the 32-bit range are kept as reals. A value's or key's text is read whole,
// across comments, processing instructions and CDATA sections, and whitespace-only text is kept;
// a file nested deeper than 256 levels is refused as malformed.
#include <memory>
#include <optional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/value.h"

namespace engine {

// The file is looked up under the asset roots (FileUtils). A root of the other kind counts as
// malformed.
ValueMap readPlistDictionary(const std::string& name);
ValueVector readPlistArray(const std::string& name);
// The same dictionary, parsed once and shared while the file stays as it is (same path, size
// and modification time): for large files read again and again, such as the level lists. A
// file that fails is kept as empty while it stays as it is (one log line, not one per read); a
// missing file is not kept, so a file that appears later is read then.
std::shared_ptr<const ValueMap> readPlistDictionaryShared(const std::string& name);
// The root object of a plist text; Value::Null on failure.
Value parsePlistString(const std::string& xml, const std::string& nameForErrors);

// Geometry written as text in plists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}" (blanks allowed).
std::optional<Vec2> parsePointText(const std::string& text);
std::optional<Size> parseSizeText(const std::string& text);
std::optional<Rect> parseRectText(const std::string& text);

}  // namespace engine
