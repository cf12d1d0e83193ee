#pragma once
// The asset catalogue (assets/catalogue.json): what the engine knows of the pictures, sprite
// frames, fonts, particle effects, armatures and sounds that the game names but that are not
// shipped as files. A name that is neither a file under an asset root nor in the catalogue
// fails to load, as a missing file does on a phone.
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

    // Reads a catalogue file (JSON). Entries of a later load override earlier ones. Returns false
    // and logs once on a missing or malformed file.
    bool loadFile(const std::string& path);
    bool loadFromString(const std::string& json, const std::string& nameForErrors);
    void clear();

    // Pictures that are files (also real PNG files under the asset roots, read from their header).
    std::optional<Size> pictureSize(const std::string& name) const;
    // Sprite-sheet frames: in the catalogue under "frames", or registered by a loaded sheet.
    std::optional<Size> frameSize(const std::string& name) const;
    void addFrame(const std::string& name, const Size& size);
    std::optional<FontInfo> font(const std::string& name) const;
    std::optional<ParticleInfo> particle(const std::string& name) const;
    std::optional<ArmatureInfo> armature(const std::string& name) const;
    std::optional<SoundInfo> sound(const std::string& name) const;
    bool contains(const std::string& name) const;
    // Every name the catalogue lists (for the test that checks names the code uses).
    std::vector<std::string> allNames() const;

    // Tests can make a listed name fail as if the file were missing.
    void markMissing(const std::string& name) { missing_.insert(name); }
    void clearMissing() { missing_.clear(); }
    bool isMarkedMissing(const std::string& name) const { return missing_.count(name) != 0; }

private:
    std::unordered_map<std::string, Size> pictures_;
    std::unordered_map<std::string, Size> frames_;
    std::unordered_map<std::string, FontInfo> fonts_;
    std::unordered_map<std::string, ParticleInfo> particles_;
    std::unordered_map<std::string, ArmatureInfo> armatures_;
    std::unordered_map<std::string, SoundInfo> sounds_;
    std::set<std::string> missing_;
};

}  // namespace engine
