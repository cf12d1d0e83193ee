/*
 * Turns a parsed atlas plist into a flat list of frames. readSpriteSheet walks the "frames"
 * dictionary, and readFrame fills one record from whichever key spellings the entry uses, with
 * firstOf choosing among them. A bad entry costs only that frame, while a missing "frames"
 * dictionary ends the read. The texture name is worked out last, so on the early returns the
 * caller's string keeps its old value.
 */
#include "engine/assets/sprite_sheet.h"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "engine/assets/plist.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// Keys are tried in the order given and the first non-null value wins, so an entry holding both
// "frame" and "textureRect" uses "frame".
const Value& firstOf(const ValueMap& dict, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const Value& v = valueAt(dict, k);
        if (!v.isNull()) return v;
    }
    return Value::Null;
}

// False means there is no usable rectangle; `out` may then be partly filled and must be dropped.
// Unreadable offset or source size text does not fail the frame.
bool readFrame(const std::string& name, const ValueMap& dict, SpriteSheetFrame& out) {
    out.name = name;
    const Value& rectText = firstOf(dict, {"frame", "textureRect"});
    if (!rectText.isNull()) {
        std::optional<Rect> r = parseRectText(rectText.asString());
        if (!r) return false;
        out.rect = *r;
    } else {
        const Value& w = valueAt(dict, "width");
        const Value& h = valueAt(dict, "height");
        if (w.isNull() || h.isNull()) return false;
        out.rect = Rect(valueAt(dict, "x").asFloat(), valueAt(dict, "y").asFloat(), w.asFloat(), h.asFloat());
    }
    out.rotated = firstOf(dict, {"rotated", "textureRotated"}).asBool();
    const Value& offsetText = firstOf(dict, {"offset", "spriteOffset"});
    if (!offsetText.isNull()) {
        // Unreadable text leaves the offset at (0,0); the separate number keys are not tried then.
        if (std::optional<Vec2> o = parsePointText(offsetText.asString())) out.offset = *o;
    } else {
        out.offset = Vec2(valueAt(dict, "offsetX").asFloat(), valueAt(dict, "offsetY").asFloat());
    }
    // Set before the source size is looked up, so that absent or unreadable size text leaves the
    // frame's own size.
    out.size = out.rect.size;
    const Value& sourceText = firstOf(dict, {"sourceSize", "spriteSourceSize"});
    if (!sourceText.isNull()) {
        if (std::optional<Size> s = parseSizeText(sourceText.asString())) out.size = *s;
    } else if (!valueAt(dict, "originalWidth").isNull()) {
        // The oldest layout may store the original size negated.
        out.size = Size(std::abs(valueAt(dict, "originalWidth").asFloat()),
                        std::abs(valueAt(dict, "originalHeight").asFloat()));
    }
    return true;
}

}  // namespace

std::vector<SpriteSheetFrame> readSpriteSheet(const std::string& name, std::string* textureFileName) {
    std::vector<SpriteSheetFrame> frames;
    ValueMap root = readPlistDictionary(name);
    if (root.empty()) return frames;  // the reader has logged why
    const Value& framesValue = valueAt(root, "frames");
    if (framesValue.getType() != Value::Type::MAP) {
        log("sprite sheet \"%s\": no \"frames\" dictionary", name.c_str());
        return frames;
    }
    int skipped = 0;
    std::string firstSkipped;
    for (const auto& [frameName, entry] : framesValue.asValueMap()) {
        SpriteSheetFrame f;
        if (entry.getType() != Value::Type::MAP || !readFrame(frameName, entry.asValueMap(), f)) {
            // The test sees the count before it is raised, so only the first bad name is kept for
            // the log line.
            if (skipped++ == 0) firstSkipped = frameName;
            continue;
        }
        frames.push_back(std::move(f));
    }
    if (skipped > 0) {
        log("sprite sheet \"%s\": skipped %d frame(s) without a readable rectangle, first \"%s\"",
            name.c_str(), skipped, firstSkipped.c_str());
    }
    if (textureFileName) {
        const ValueMap& meta = valueAt(root, "metadata").asValueMap();
        std::string tex = firstOf(meta, {"textureFileName", "realTextureFileName"}).asString();
        if (tex.empty()) {
            std::size_t dot = name.rfind('.');
            // The plist's directory stays in the name: "ui/a.plist" gives "ui/a.png". A metadata
            // name "b.png" becomes "ui/b.png" below, and one that already has a slash is kept as
            // it is.
            tex = (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
        } else if (std::size_t slash = name.rfind('/');
                   slash != std::string::npos && tex.find('/') == std::string::npos) {
            // The texture sits next to its plist.
            tex = name.substr(0, slash + 1) + tex;
        }
        *textureFileName = tex;
    }
    return frames;
}

}  // namespace engine
