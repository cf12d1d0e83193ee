/*
 * Makes sprite frames and keeps the shared store that finds them by name. A lookup goes through
 * find(), which tries frames from loaded sheets or added by hand first, and then makes a frame
 * from the catalogue's size for that name. Frames hold no texture at first in most paths;
 * getTexture() finds or makes one on first use and keeps it. Returned frames are borrowed, so a
 * caller that wants to keep one needs its own reference.
 */
#include "engine/scene/sprite_frame.h"

#include <new>

#include "engine/assets/asset_catalogue.h"
#include "engine/assets/sprite_sheet.h"
#include "engine/base/log.h"
#include "engine/scene/texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& name, const Size& size, const std::string& textureName) {
    auto* f = new (std::nothrow) SpriteFrame();
    if (!f) return nullptr;
    f->name_ = name;
    f->size_ = size;
    f->textureName_ = textureName;
    // The frame starts without a lasting owner; a RefPtr must take it before the autorelease pool
    // drains.
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::createWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;  // the cache logged
    // The frame takes its kind from the texture, so fromFile_ has to be checked before the texture
    // is stored.
    SpriteFrame* f = createWithTexture(texture);
    // The cache's own texture, which getTexture() would look up again by name.
    if (f && f->fromFile_) f->texture_.reset(texture);
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) {
        log("SpriteFrame: no texture");
        return nullptr;
    }
    SpriteFrame* f = create(texture->getName(), texture->getContentSize(), texture->getName());
    if (f) f->fromFile_ = !texture->isFrame();
    return f;
}

Texture2D* SpriteFrame::getTexture() const {
    if (texture_) return texture_.get();
    if (fromFile_) {
        Texture2D* cached = TextureCache::getInstance()->getTextureForKey(name_);
        // The cached texture is taken only if its size still matches. If this frame was made at
        // 64x64 and the cache now holds 128x128 under that name, the frame gets its own 64x64
        // texture, so texture and frame size agree.
        if (cached && cached->getContentSize() == size_) texture_.reset(cached);
    }
    if (!texture_) texture_.reset(Texture2D::create(name_, size_, !fromFile_));
    return texture_.get();
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (loadedSheets_.count(plist)) return true;
    std::string texture;
    std::vector<SpriteSheetFrame> frames = readSpriteSheet(plist, &texture);
    // A failed read is not recorded in loadedSheets_, so a later call tries the plist again.
    if (frames.empty()) return false;  // the reader logged
    AssetCatalogue& catalogue = AssetCatalogue::instance();
    for (const SpriteSheetFrame& sf : frames) {
        SpriteFrame* f = SpriteFrame::create(sf.name, sf.size, texture);
        if (!f) continue;
        // A frame of the same name from an earlier sheet is replaced; sprites showing the old one
        // keep it through their own reference.
        frames_[sf.name] = f;
        // The catalogue answers for every frame the game can show, loaded ones included.
        catalogue.addFrame(sf.name, sf.size);
    }
    loadedSheets_.insert(plist);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return loadedSheets_.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log("SpriteFrameCache: a frame needs a frame and a name");
        return;
    }
    // The key may differ from the frame's own name: lookups use the key, while a sprite showing
    // the frame reports getName().
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    AssetCatalogue& catalogue = AssetCatalogue::instance();
    // The missing mark is tested first, so it hides even a frame that a sheet has loaded.
    if (name.empty() || catalogue.isMarkedMissing(name)) return nullptr;
    if (auto it = frames_.find(name); it != frames_.end()) return it->second.get();
    // A frame the catalogue describes is made once and shared (frames are never changed), until
    // the catalogue changes: a board shows the same few frames some hundreds of times.
    const std::uint64_t generation = catalogue.generation();
    auto made = catalogueFrames_.find(name);
    // An entry made at generation 4 is not used once the catalogue is at 5: the size is asked
    // again, and the entry is then replaced, or erased if the name is gone.
    if (made != catalogueFrames_.end() && made->second.generation == generation) return made->second.frame.get();
    std::optional<Size> size = catalogue.frameSize(name);
    if (!size) {
        if (made != catalogueFrames_.end()) catalogueFrames_.erase(made);
        return nullptr;
    }
    SpriteFrame* f = SpriteFrame::create(name, *size);
    if (f) catalogueFrames_[name] = CatalogueFrame{RefPtr<SpriteFrame>(f), generation};
    return f;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    SpriteFrame* f = find(name);
    if (!f) log("SpriteFrameCache: no frame \"%s\"", name.c_str());
    return f;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    AssetCatalogue& catalogue = AssetCatalogue::instance();
    // These tests mirror find() and must change with it, or a name reported here could fail to
    // load. No frame is made.
    if (name.empty() || catalogue.isMarkedMissing(name)) return false;
    return frames_.count(name) != 0 || catalogue.frameSize(name).has_value();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // Only the stored frame goes. Its sheet still counts as loaded, and the catalogue can still
    // answer for the name.
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    catalogueFrames_.clear();
    // Forgetting the sheets lets the same plist be read again; otherwise a new load would return
    // early with no frames stored.
    loadedSheets_.clear();
}

}  // namespace engine
