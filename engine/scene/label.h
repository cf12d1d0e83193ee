#pragma once
// A text label. A bitmap-font label takes its metrics from the font (a real ".fnt" file under the
// asset roots or a catalogue "fonts" entry); a label made without a font file uses the default
// metrics, scaled by its font size. Nothing is drawn: the content size is the plausible size of
// the text, (widest line in characters x character width, lines x line height), with wide (East
// Asian) characters counted twice; fixed dimensions override it.
#include <string>

#include "engine/assets/asset_catalogue.h"
#include "engine/base/color.h"
#include "engine/scene/node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // The font size the default metrics are given for.
    static constexpr float kDefaultFontSize = 24;

    // An empty label with the default font.
    static Label* create();
    // Null and one log line when the font is unknown.
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // A label without a font file; any font name is accepted.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters (not bytes) of the text.
    int getStringLength() const;

    // Switches to another bitmap font; false, one log line and the old font kept when unknown.
    bool setBMFontFilePath(const std::string& fontFile);
    // The bitmap font, "" for a label without a font file.
    const std::string& getBMFontFilePath() const { return fontFile_; }
    void setSystemFontName(const std::string& font) { systemFont_ = font; }
    const std::string& getSystemFontName() const { return systemFont_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    // The bitmap font's, or the default one's scaled by the font size.
    float getLineHeight() const { return metrics_.lineHeight; }
    float getCharWidth() const { return metrics_.charWidth; }

    void setAlignment(TextHAlignment h) { hAlignment_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlignment_ = h;
        vAlignment_ = v;
    }
    void setHorizontalAlignment(TextHAlignment h) { hAlignment_ = h; }
    void setVerticalAlignment(TextVAlignment v) { vAlignment_ = v; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // A non-zero width wraps lines at it; a non-zero height fixes the height.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    // Effects are kept as state only.
    void enableOutline(const Color4B&, int = -1) { outline_ = true; }
    void enableShadow() { shadow_ = true; }
    void disableEffect() { outline_ = shadow_ = false; }
    bool isOutlineEnabled() const { return outline_; }
    bool isShadowEnabled() const { return shadow_; }

    const char* getDumpType() const override { return "Label"; }
    std::string getDumpName() const override { return fontFile_.empty() ? systemFont_ : fontFile_; }
    void appendDumpFields(DumpFields& out) const override;

protected:
    Label() = default;
    bool initWithMetrics(const FontInfo& metrics, const std::string& text);
    void updateSize();

private:
    std::string text_;
    std::string fontFile_;
    std::string systemFont_;
    float fontSize_ = kDefaultFontSize;
    FontInfo metrics_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    Color4B textColor_ = Color4B::WHITE;
    bool outline_ = false, shadow_ = false;
};

}  // namespace engine
