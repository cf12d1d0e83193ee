#pragma once
// Reads the frames of a texture-atlas plist: the "frames" dictionary, one entry per frame name,
// with the frame rectangle ("frame" or "textureRect" = "{{x,y},{w,h}}", or the numbers "x", "y",
// "width", "height" of the oldest layout), the untrimmed size ("sourceSize" or "spriteSourceSize",
// or "originalWidth"/"originalHeight"), the offset and the rotated flag.
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

struct SpriteSheetFrame {
    std::string name;
    Size size;  // the untrimmed size a sprite of this frame has (the frame's own size without one)
    Rect rect;  // where the frame lies in the texture
    Vec2 offset;
    bool rotated = false;
};

// The sheet's frames sorted by name; empty and one log line when the file is missing or has no
// usable "frames" dictionary. A frame entry without a readable rectangle is skipped (one log line
// for the sheet). `textureFileName`, when given, receives metadata's "textureFileName" (or
// "realTextureFileName"), else the plist name with ".png".
std::vector<SpriteSheetFrame> readSpriteSheet(const std::string& name,
                                              std::string* textureFileName = nullptr);

}  // namespace engine
