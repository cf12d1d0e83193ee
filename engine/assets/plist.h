#pragma once
// Reads XML property lists (dict, array, string, integer, real, true, false) into Values.
// A missing or malformed file gives an empty result and one log line naming the file and the
// fault; data and date elements are skipped (with their key) and one log line says so.
// Integers outside the 32-bit range are kept as reals. A value's or key's text is read whole,
// across comments, processing instructions and CDATA sections, and whitespace-only text is kept;
// a file nested deeper than 256 levels is refused as malformed.
#include <cstddef>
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
// missing file is not kept, so a file that appears later is read then (once FileUtils no longer
// keeps the answer that it was missing).
std::shared_ptr<const ValueMap> readPlistDictionaryShared(const std::string& name);
// The root object of a plist text; Value::Null on failure.
Value parsePlistString(const std::string& xml, const std::string& nameForErrors);

// A dictionary plist read and checked whole once, whose values are converted only when asked:
// for a large file of which a caller needs one part at a time, such as a level list (a
// megabyte, of which a level needs one entry). Faults are those of readPlistDictionary.
class PlistDictionaryFile {
public:
    // Null, with the one log line, when the file is missing or malformed or its root is not a
    // <dict>.
    static std::shared_ptr<const PlistDictionaryFile> read(const std::string& name);
    // The same file shared while it stays as it is (as readPlistDictionaryShared).
    static std::shared_ptr<const PlistDictionaryFile> readShared(const std::string& name);
    ~PlistDictionaryFile();

    // The value of a key of the root dictionary; Value::Null when there is none.
    Value value(const std::string& key) const;
    // Whether the key's value is an array; its element count (0 when it is not an array); one of
    // its elements (Value::Null past the end). Skipped data/date elements do not count.
    bool hasArray(const std::string& key) const;
    std::size_t arraySize(const std::string& key) const;
    Value arrayElement(const std::string& key, std::size_t index) const;

private:
    PlistDictionaryFile();
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Geometry written as text in plists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}" (blanks allowed).
std::optional<Vec2> parsePointText(const std::string& text);
std::optional<Size> parseSizeText(const std::string& text);
std::optional<Rect> parseRectText(const std::string& text);

}  // namespace engine
