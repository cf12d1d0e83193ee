/*
 * Resolves picture names to sizes and keeps the names that buttons and image views show. Every
 * load goes through widgetPictureSize before it assigns anything, which is how a failed load
 * leaves the old picture in place. The init overloads that take names run the plain init first and
 * then load, so an unknown name makes init fail. Which button picture is current is not stored but
 * worked out on request from the flags kept by Widget.
 */
#include "engine/scene/ui_button.h"

#include <new>

#include "engine/assets/asset_catalogue.h"
#include "engine/base/log.h"
#include "engine/scene/scene_util.h"
#include "engine/scene/sprite_frame.h"

namespace engine::ui {

// An empty name finds nothing and is logged like an unknown one, so callers for which empty means
// "none" must test for it before calling.
std::optional<Size> widgetPictureSize(const std::string& name, Widget::TextureResType type, const char* who) {
    std::optional<Size> size;
    if (!name.empty()) {
        if (type == Widget::TextureResType::PLIST) {
            SpriteFrameCache* frames = SpriteFrameCache::getInstance();
            // The frame is dereferenced at once, so its presence is checked first.
            if (frames->hasSpriteFrame(name)) size = frames->getSpriteFrameByName(name)->getOriginalSize();
        } else {
            size = AssetCatalogue::instance().pictureSize(name);
        }
    }
    if (!size) {
        log("%s: no %s \"%s\"", who, type == Widget::TextureResType::PLIST ? "frame" : "picture",
            name.c_str());
    }
    return size;
}

// ---------------------------------------------------------------------------------------------
// Button

Button* Button::create() {
    return finishCreate(new (std::nothrow) Button(), [](Button* b) { return b->init(); });
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return finishCreate(new (std::nothrow) Button(),
                        [&](Button* b) { return b->init(normal, pressed, disabled, type); });
}

bool Button::init() {
    if (!Widget::init()) return false;
    // Widget starts with touches off; a button has to turn them on to be pressed.
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    return init() && loadTextures(normal, pressed, disabled, type);
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    // All or nothing, so that a failed load leaves a consistent button.
    for (const std::string* name : {&normal, &pressed, &disabled}) {
        // Checks every given name before any member changes. If the normal picture exists but the
        // pressed one does not, this returns before loadTextureNormal could replace the old normal
        // picture and size.
        if (!name->empty() && !widgetPictureSize(*name, type, "Button")) return false;
    }
    if (normal.empty()) {
        log("Button: no normal picture given");
        return false;
    }
    return loadTextureNormal(normal, type) && loadTexturePressed(pressed, type) &&
           loadTextureDisabled(disabled, type);
}

bool Button::loadTextureNormal(const std::string& file, TextureResType type) {
    std::optional<Size> size = widgetPictureSize(file, type, "Button");
    if (!size) return false;
    normal_ = file;
    normalType_ = type;
    // Only the normal picture sets the size; the pressed and disabled loaders leave it alone, so
    // the touch area does not change with the look.
    setContentSize(*size);
    return true;
}

// An empty name skips the lookup and clears the pressed picture.
bool Button::loadTexturePressed(const std::string& file, TextureResType type) {
    if (!file.empty() && !widgetPictureSize(file, type, "Button")) return false;
    pressed_ = file;
    return true;
}

bool Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    if (!file.empty() && !widgetPictureSize(file, type, "Button")) return false;
    disabled_ = file;
    return true;
}

const std::string& Button::getCurrentPictureName() const {
    // Disabled or not bright wins over highlighted, but only if a disabled picture is set. Without
    // one, a disabled button falls to the normal picture, since the next test requires it to be
    // enabled, while an enabled button that is merely not bright can still show its pressed
    // picture.
    if ((!isEnabled() || !isBright()) && !disabled_.empty()) return disabled_;
    if (isEnabled() && isHighlighted() && !pressed_.empty()) return pressed_;
    return normal_;
}

void Button::appendDumpFields(DumpFields& out) const {
    Widget::appendDumpFields(out);
    if (!titleText_.empty()) out.emplace_back("text", jsonQuote(titleText_));
    out.emplace_back("actionTag", std::to_string(getActionTag()));
}

// ---------------------------------------------------------------------------------------------
// ImageView

ImageView* ImageView::create() {
    return finishCreate(new (std::nothrow) ImageView(), [](ImageView* v) { return v->init(); });
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    return finishCreate(new (std::nothrow) ImageView(), [&](ImageView* v) { return v->init(file, type); });
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(false);
    return true;
}

bool ImageView::init(const std::string& file, TextureResType type) {
    return init() && loadTexture(file, type);
}

// Unlike the pressed and disabled loaders of Button, an empty name is a failure here and does not
// clear the picture.
bool ImageView::loadTexture(const std::string& file, TextureResType type) {
    std::optional<Size> size = widgetPictureSize(file, type, "ImageView");
    if (!size) return false;
    file_ = file;
    type_ = type;
    setContentSize(*size);
    return true;
}

}  // namespace engine::ui
