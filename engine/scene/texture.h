#pragma once
// Textures, headless: a texture is the picture a sprite shows (its name and size); nothing is
// uploaded anywhere. A sprite's texture names exactly what the sprite shows, so that
// Sprite::createWithTexture(other->getTexture()) makes a sprite with the other one's picture.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // `isFrame` marks a texture that stands for a sprite-sheet frame rather than a picture file.
    static Texture2D* create(const std::string& name, const Size& size, bool isFrame = false);
    const std::string& getName() const { return name_; }
    const Size& getContentSize() const { return size_; }
    float getPixelsWide() const { return size_.width; }
    float getPixelsHigh() const { return size_.height; }
    bool isFrame() const { return isFrame_; }

private:
    Texture2D() = default;
    std::string name_;
    Size size_;
    bool isFrame_ = false;
};

// Textures of picture files by name, loaded once. A name's answer is kept while the asset
// catalogue and the file lookups stay as they were (AssetCatalogue::generation()); any change
// there, a name marked missing included, makes the next call look the name up again.
class TextureCache {
public:
    static TextureCache* getInstance();
    // A real picture file under the asset roots or a catalogue "pictures" entry; null and one
    // log line when the name is neither.
    Texture2D* addImage(const std::string& file);
    // The cached texture, without loading (null when not loaded).
    Texture2D* getTextureForKey(const std::string& file) const;
    void removeTextureForKey(const std::string& file);
    void removeAllTextures();
    void removeUnusedTextures();

private:
    struct Entry {
        RefPtr<Texture2D> texture;
        std::uint64_t generation = 0;  // of the catalogue when the name was last looked up
    };
    std::unordered_map<std::string, Entry> textures_;
};

}  // namespace engine
