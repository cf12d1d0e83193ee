/*
 * Builds sprites and swaps the picture they show. Whatever the source, be it a file, a frame name
 * or a texture, it is first turned into a SpriteFrame, and show() then takes name, kind, texture
 * and size from that one frame, so the fields cannot describe different pictures. A source that
 * yields no frame is turned away before show() runs, which is why a failed swap leaves the sprite
 * as it was.
 */
#include "engine/scene/sprite.h"

#include <new>

#include "engine/assets/asset_catalogue.h"
#include "engine/base/log.h"
#include "engine/scene/scene_util.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"

namespace engine {

Sprite* Sprite::create() {
    return finishCreate(new (std::nothrow) Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return finishCreate(new (std::nothrow) Sprite(),
                        [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return finishCreate(new (std::nothrow) Sprite(),
                        [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithFileOrFrame(const std::string& name) {
    // The file is asked for first, so a name that is both a file and a frame shows the file.
    // Asking before creating also avoids a log line about a missing file when the frame exists.
    if (AssetCatalogue::instance().pictureSize(name)) return create(name);
    if (SpriteFrameCache::getInstance()->hasSpriteFrame(name)) return createWithSpriteFrameName(name);
    log("Sprite: \"%s\" is neither a picture nor a frame", name.c_str());
    return nullptr;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // init() is virtual, so a subclass's override runs here before any picture is set.
    if (!init()) return false;
    return setTexture(file);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init()) return false;
    return setSpriteFrame(frameName);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init()) return false;
    if (!frame) {
        log("Sprite: no frame given");
        return false;
    }
    show(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!init()) return false;
    // Checked here because setTexture(Texture2D*) returns nothing and could not report the null.
    if (!texture) {
        log("Sprite: no texture given");
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    SpriteFrame* frame = SpriteFrame::createWithFile(file);
    if (!frame) return false;  // the texture cache logged
    show(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        log("Sprite: no texture given");
        return;
    }
    // The new frame takes only name, size and kind from the texture, so getTexture() may later
    // return another object than the one passed in.
    if (SpriteFrame* frame = SpriteFrame::createWithTexture(texture)) show(frame);
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;  // the frame cache logged
    show(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no frame given");
        return;
    }
    show(frame);
}

void Sprite::show(SpriteFrame* frame) {
    // Holds the frame through the swap, even if the sprite's old members were its last owners.
    RefPtr<SpriteFrame> keep(frame);
    frame_ = frame;
    pictureName_ = frame->getName();
    isFrame_ = !frame->isFromFile();
    texture_ = frame->getTexture();
    setContentSize(frame->getOriginalSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compared by name and kind, not by pointer: the frame cache may make a second object for the
    // same name once the catalogue changes. A file and a sheet frame that share a name still count
    // as different.
    return frame && frame_ && frame->getName() == frame_->getName() &&
           frame->isFromFile() == frame_->isFromFile();
}

void Sprite::setTextureRect(const Rect& rect) {
    // The rect's origin is ignored, and the next picture swap sets the size again from its frame.
    setContentSize(rect.size);
}

void Sprite::appendDumpFields(DumpFields& out) const {
    // Values are raw JSON text: the name needs quoting, true stands bare, and the blend carries
    // its own quotes.
    out.emplace_back("frame", jsonQuote(pictureName_));
    if (flippedX_) out.emplace_back("flippedX", "true");
    if (flippedY_) out.emplace_back("flippedY", "true");
    if (blend_ == BlendFunc::ADDITIVE) out.emplace_back("blend", "\"additive\"");
}

}  // namespace engine
