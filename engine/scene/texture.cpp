#include "engine/scene/texture.h"

#include <new>

#include "engine/assets/asset_catalogue.h"
#include "engine/base/log.h"

namespace engine {

Texture2D* Texture2D::create(const std::string& name, const Size& size, bool isFrame) {
    auto* t = new (std::nothrow) Texture2D();
    if (!t) return nullptr;
    t->name_ = name;
    t->size_ = size;
    t->isFrame_ = isFrame;
    t->autorelease();
    return t;
}

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    // A board makes some hundreds of sprites of a few pictures: the catalogue's answer for a
    // name is kept until the catalogue or the file lookups change (a name marked missing, as a
    // deleted file, is seen at the next call); the cached object keeps texture identity stable.
    const AssetCatalogue& catalogue = AssetCatalogue::instance();
    const std::uint64_t generation = catalogue.generation();
    auto it = textures_.find(file);
    if (it != textures_.end() && it->second.generation == generation) return it->second.texture.get();
    std::optional<Size> size = file.empty() ? std::nullopt : catalogue.pictureSize(file);
    if (!size) {
        if (it != textures_.end()) textures_.erase(it);
        log("TextureCache: no picture \"%s\"", file.c_str());
        return nullptr;
    }
    if (it != textures_.end() && it->second.texture->getContentSize() == *size) {
        it->second.generation = generation;
        return it->second.texture.get();
    }
    Texture2D* t = Texture2D::create(file, *size, false);
    if (!t) return nullptr;
    textures_[file] = Entry{RefPtr<Texture2D>(t), generation};
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    textures_.erase(file);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.texture->getReferenceCount() <= 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
