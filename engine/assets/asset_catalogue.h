#pragma once
// The asset catalogue (assets/catalogue.json): what the engine knows of the pictures, sprite
// frames, fonts, particle effects, armatures and sounds that the game names but that are not
// shipped as files. A name that is neither a file under an asset root nor in the catalogue
// fails to load, as a missing file does on a phone.
//
// Format (every section is optional; names are asset names as the game writes them):
//   {
//     "pictures":  {"Play_bg.png": [480, 800]},                       width, height
//     "frames":    {"Fruit_1.png": [60, 60]},                         sprite-sheet frames
//     "fonts":     {"Num.fnt": {"lineHeight": 24, "charWidth": 12}},
//     "particles": {"Smoke.plist": {"duration": 0.5, "life": 0.4, "lifeVar": 0.1}},
//     "armatures": {"Bear": {"size": [120, 160], "anchor": [0.5, 0.5],
//                            "movements": [{"name": "chuxian", "duration": 1.0, "loop": false}],
//                            "bones": ["head"]}},
//     "sounds":    {"Music/MainBGM.mp3": {"duration": 1.2}},
//     "notes":     "free text: what was assumed and why"
//   }
// Missing members take the defaults of the structs below (particle duration -1 = endless).
// A malformed entry is skipped with a log line; the rest of the file still loads.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/geometry.h"

namespace engine {

struct ParticleInfo {
    float duration = 1;  // emission time; -1 never ends
    float life = 0;
    float lifeVar = 0;
    // Time from start until the effect is done and removes itself (when auto-remove is on).
    float totalTime() const { return duration < 0 ? -1 : duration + life + lifeVar; }
};

struct MovementInfo {
    std::string name;
    float duration = 1;  // seconds of one play (one loop)
    bool loop = false;
};

struct ArmatureInfo {
    std::string name;
    Size size;
    Vec2 anchor{0.5f, 0.5f};
    std::vector<MovementInfo> movements;
    std::vector<std::string> bones;
};

struct FontInfo {
    float lineHeight = 24;
    float charWidth = 12;  // average advance, for plausible label sizes
};

struct SoundInfo {
    float duration = 1;
};

class AssetCatalogue {
public:
    static AssetCatalogue& instance();

    // Reads a catalogue file (JSON): the path as given, else looked up under the asset roots.
    // Entries of a later load override earlier ones. Returns false and logs once on a missing
    // or malformed file (nothing of it is loaded then).
    bool loadFile(const std::string& path);
    bool loadFromString(const std::string& json, const std::string& nameForErrors);
    // Forgets every entry and every name marked missing.
    void clear();

    // Pictures: a real PNG file under the asset roots gives its size from its header; else the
    // catalogue's "pictures" entry.
    std::optional<Size> pictureSize(const std::string& name) const;
    // Sprite-sheet frames: in the catalogue under "frames", or registered by a loaded sheet.
    std::optional<Size> frameSize(const std::string& name) const;
    void addFrame(const std::string& name, const Size& size);
    // Fonts, particles: a real file under the asset roots is read (.fnt "common lineHeight" and
    // the average "xadvance"; particle plist "duration", "particleLifespan",
    // "particleLifespanVariance"); else the catalogue entry.
    std::optional<FontInfo> font(const std::string& name) const;
    std::optional<ParticleInfo> particle(const std::string& name) const;
    std::optional<ArmatureInfo> armature(const std::string& name) const;
    std::optional<SoundInfo> sound(const std::string& name) const;
    // Whether any section lists the name (and it is not marked missing).
    bool contains(const std::string& name) const;
    // Every name the catalogue lists, sorted (for the test that checks names the code uses).
    std::vector<std::string> allNames() const;

    // Tests can make a listed name (or a real file) fail as if the file were missing.
    void markMissing(const std::string& name) {
        missing_.insert(name);
        ++generation_;
    }
    void clearMissing() {
        missing_.clear();
        ++generation_;
    }
    bool isMarkedMissing(const std::string& name) const { return missing_.count(name) != 0; }
    // Changes with every load, clear, added frame and name marked or unmarked missing (and with
    // the file lookups' own generation): an answer kept from earlier is still good while the
    // generation stays the same.
    std::uint64_t generation() const;

private:
    std::unordered_map<std::string, Size> pictures_;
    std::unordered_map<std::string, Size> frames_;
    std::unordered_map<std::string, FontInfo> fonts_;
    std::unordered_map<std::string, ParticleInfo> particles_;
    std::unordered_map<std::string, ArmatureInfo> armatures_;
    std::unordered_map<std::string, SoundInfo> sounds_;
    std::set<std::string> missing_;
    std::uint64_t generation_ = 0;
};

// Width and height from the IHDR chunk of PNG bytes (the first 24 bytes are enough); nothing
// when the bytes are not a PNG.
std::optional<Size> pngSizeFromHeader(const std::string& bytes);

}  // namespace engine
