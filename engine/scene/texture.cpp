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
    // Looked up every time, so that a catalogue reloaded or a name marked missing (as a deleted
    // file) is seen at once; the cached object only keeps texture identity stable.
    std::optional<Size> size = file.empty() ? std::nullopt : AssetCatalogue::instance().pictureSize(file);
    if (!size) {
        textures_.erase(file);
        log("TextureCache: no picture \"%s\"", file.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(file); it != textures_.end() && it->second->getContentSize() == *size) {
        return it->second.get();
    }
    Texture2D* t = Texture2D::create(file, *size, false);
    if (!t) return nullptr;
    textures_[file] = t;
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& file) {
    textures_.erase(file);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() <= 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
