/*
 * Estimates the size of a text from character counts and font metrics. The text is decoded from
 * UTF-8 to code points, these are summed to columns per line, and updateSize() turns the columns
 * into a content size. It works from stored state, so setters that change the text, metrics or
 * limits store first and call it after. Bitmap fonts bring their own metrics; otherwise the
 * default ones are scaled by the font size.
 */
#include "engine/scene/label.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/scene_util.h"

namespace engine {
namespace {

// Reads one UTF-8 sequence at `i`; a malformed byte counts as one character of its own.
std::uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    // ASCII, stray bytes and a sequence cut off by the end of the string are taken as one byte,
    // which also keeps the reads below inside the string.
    if (extra <= 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return c;
    }
    // Keeps the payload bits of the lead byte: E4 BD A0 has extra = 2 and mask 0x0F, and builds
    // 0x4, 0x13D, then 0x4F60.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) {
            // Moves on by a single byte, so a line break after a broken lead byte is still seen.
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Full-width characters take two columns.
bool isWide(std::uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Columns of every line of the text.
std::vector<int> lineColumns(const std::string& text) {
    // Starts with one line, so an empty text has one of 0 columns, and a trailing line break adds
    // another.
    std::vector<int> lines(1, 0);
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = nextCodePoint(text, i);
        if (cp == '\n') {
            lines.push_back(0);
        } else if (cp != '\r') {
            lines.back() += isWide(cp) ? 2 : 1;
        }
    }
    return lines;
}

FontInfo defaultMetrics(float fontSize) {
    FontInfo f;
    // A size of 48 doubles the default metrics; zero or less leaves them unscaled.
    float scale = fontSize > 0 ? fontSize / Label::kDefaultFontSize : 1.0f;
    f.lineHeight *= scale;
    f.charWidth *= scale;
    return f;
}

}  // namespace

Label* Label::create() {
    return finishCreate(new (std::nothrow) Label(), [](Label* l) { return l->init(); });
}

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text,
                               TextHAlignment hAlignment, int maxLineWidth, const Vec2&) {
    return finishCreate(new (std::nothrow) Label(), [&](Label* l) {
        if (!l->init() || !l->setBMFontFilePath(fontFile)) return false;
        l->hAlignment_ = hAlignment;
        l->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
        // Set last, so that the size is worked out with the wrap width in place.
        l->setString(text);
        return true;
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return finishCreate(new (std::nothrow) Label(), [&](Label* l) {
        if (!l->init()) return false;
        l->systemFont_ = font;
        l->fontSize_ = fontSize;
        l->metrics_ = defaultMetrics(fontSize);
        l->hAlignment_ = hAlignment;
        l->vAlignment_ = vAlignment;
        l->dimensions_ = dimensions;
        l->setString(text);
        return true;
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The font file is not looked up here; its name is just stored as the system font name.
    return createWithSystemFont(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    metrics_ = defaultMetrics(fontSize_);
    updateSize();
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    updateSize();
}

int Label::getStringLength() const {
    int n = 0;
    // nextCodePoint() advances i; line breaks are counted too.
    for (std::size_t i = 0; i < text_.size(); ++n) nextCodePoint(text_, i);
    return n;
}

bool Label::setBMFontFilePath(const std::string& fontFile) {
    std::optional<FontInfo> font =
        fontFile.empty() ? std::nullopt : AssetCatalogue::instance().font(fontFile);
    if (!font) {
        log("Label: no font \"%s\"", fontFile.c_str());
        return false;
    }
    fontFile_ = fontFile;
    metrics_ = *font;
    updateSize();
    return true;
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    // With a bitmap font the new size is stored but changes no metrics.
    if (fontFile_.empty()) {
        metrics_ = defaultMetrics(size);
        updateSize();
    }
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    updateSize();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    updateSize();
}

void Label::updateSize() {
    // A fixed width wins over the maximum line width; 0 in both means no wrapping.
    float wrapWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    float widest = 0;
    int lines = 0;
    for (int columns : lineColumns(text_)) {
        float w = columns * metrics_.charWidth;
        // Wrapping goes by width, not at words: 25 columns of width 10 make 250, which at a wrap
        // width of 100 gives 3 lines, 100 wide.
        if (wrapWidth > 0 && w > wrapWidth) {
            lines += static_cast<int>(std::ceil(w / wrapWidth));
            w = wrapWidth;
        } else {
            ++lines;
        }
        widest = std::max(widest, w);
    }
    // Width and height are fixed independently; an empty label without dimensions is one line high
    // and 0 wide.
    Size size(dimensions_.width > 0 ? dimensions_.width : widest,
              dimensions_.height > 0 ? dimensions_.height : lines * metrics_.lineHeight);
    setContentSize(size);
}

void Label::appendDumpFields(DumpFields& out) const {
    out.emplace_back("text", jsonQuote(text_));
}

}  // namespace engine
