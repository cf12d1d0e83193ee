#pragma once
// Sprite frames and the sprite-frame cache.
//
// A frame is a named picture: either a frame of a sprite sheet (known from a loaded sheet plist
// or from the asset catalogue's "frames"), or a whole picture file used as a frame (frame
// animations made of separate files). Sheets and files are strict: a frame name is never looked
// up as a file, nor a file name as a frame.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/texture.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // A sheet frame of that name and size; `textureName` is the sheet's picture (may be empty).
    static SpriteFrame* create(const std::string& name, const Size& size,
                               const std::string& textureName = "");
    // A whole picture file as a frame; null and one log line when the file is unknown.
    static SpriteFrame* createWithFile(const std::string& file);
    static SpriteFrame* createWithTexture(Texture2D* texture);

    const std::string& getName() const { return name_; }
    const Size& getOriginalSize() const { return size_; }
    Rect getRect() const { return Rect(Vec2::ZERO, size_); }
    // True for a whole picture file, false for a sheet frame.
    bool isFromFile() const { return fromFile_; }
    const std::string& getTextureName() const { return textureName_; }
    // The texture a sprite showing this frame has (made once per frame object; a file's comes
    // from the texture cache).
    Texture2D* getTexture() const;

private:
    SpriteFrame() = default;
    std::string name_;
    Size size_;
    bool fromFile_ = false;
    std::string textureName_;
    mutable RefPtr<Texture2D> texture_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of a sheet plist (looked up under the asset roots). False and one log
    // line when the plist is missing or holds no frames; loading the same sheet again is a no-op.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // A frame from a loaded sheet, else from the catalogue's "frames"; null and one log line
    // when unknown (or marked missing).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The same question without a log line.
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

private:
    SpriteFrame* find(const std::string& name) const;
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedSheets_;
    // Frames made from the catalogue's entries, with the catalogue's generation then.
    struct CatalogueFrame {
        RefPtr<SpriteFrame> frame;
        std::uint64_t generation = 0;
    };
    mutable std::unordered_map<std::string, CatalogueFrame> catalogueFrames_;
};

}  // namespace engine
