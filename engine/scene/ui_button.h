#pragma once
// The UI button and image widgets (see engine/scene/ui_widget.h for touches).
//
// Pictures come from files (LOCAL: a real file or a catalogue picture) or from sheet frames
// (PLIST), strictly. Creating with an unknown picture name gives null and one log line; loading
// one into a live widget keeps the old picture. An empty name means "none": a button without a
// pressed or disabled picture shows its normal one instead. Nothing is drawn, so the pictures
// are names and sizes, not child nodes; the content size is the normal picture's.
#include <optional>
#include <string>

#include "engine/base/color.h"
#include "engine/scene/ui_widget.h"

namespace engine::ui {

// The size of a picture of that kind, or nothing (and one log line naming `who`).
std::optional<Size> widgetPictureSize(const std::string& name, Widget::TextureResType type, const char* who);

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              TextureResType type);

    // Each returns false, logs once and keeps the old picture when a named picture is unknown.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled = "",
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return normal_; }
    const std::string& getPressedFile() const { return pressed_; }
    const std::string& getDisabledFile() const { return disabled_; }
    // The picture the button shows now: disabled, pressed (while highlighted) or normal.
    const std::string& getCurrentPictureName() const;

    void setTitleText(const std::string& text) { titleText_ = text; }
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontName(const std::string& font) { titleFont_ = font; }
    const std::string& getTitleFontName() const { return titleFont_; }
    void setTitleFontSize(float size) { titleFontSize_ = size; }
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color) { titleColor_ = color; }
    const Color3B& getTitleColor() const { return titleColor_; }

    // Stored only: the pressed zoom is a drawing effect and never changes the button's scale.
    void setPressedActionEnabled(bool enabled) { pressedAction_ = enabled; }
    bool isPressedActionEnabled() const { return pressedAction_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }

    const char* getDumpType() const override { return "Button"; }
    std::string getDumpName() const override { return getCurrentPictureName(); }
    void appendDumpFields(DumpFields& out) const override;

protected:
    Button() = default;

private:
    TextureResType normalType_ = TextureResType::LOCAL;
    std::string normal_, pressed_, disabled_;
    std::string titleText_, titleFont_;
    float titleFontSize_ = 14;
    Color3B titleColor_ = Color3B::WHITE;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
    bool scale9_ = false;
};

// A picture that takes no touch unless setTouchEnabled(true).
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& file, TextureResType type);

    // False, one log line and the old picture kept when unknown.
    bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getPictureName() const { return file_; }
    TextureResType getTextureResType() const { return type_; }
    void setScale9Enabled(bool enabled) { scale9_ = enabled; }
    bool isScale9Enabled() const { return scale9_; }

    const char* getDumpType() const override { return "ImageView"; }
    std::string getDumpName() const override { return file_; }

protected:
    ImageView() = default;

private:
    std::string file_;
    TextureResType type_ = TextureResType::LOCAL;
    bool scale9_ = false;
};

}  // namespace engine::ui
