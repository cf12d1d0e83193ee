/*
 * Paints a node tree onto an in-memory RGBA canvas and encodes that as a PNG. The entry point
 * checks the size, walks the tree in drawing order, and each visible node paints over what came
 * before, so the order of the walk decides what covers what. Coordinates stay in design units with
 * y up until a pixel is blended, where the row is flipped. Nothing touches the file until the
 * whole picture is painted.
 */
#include "engine/testing/schematic.h"

#include <png.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/scene/node.h"
#include "engine/testing/host_registry.h"
#include "engine/testing/pixel_font.h"

namespace engine {

namespace {

using testing_detail::glyphRows;
using testing_detail::kGlyphAdvance;
using testing_detail::kGlyphHeight;
using testing_detail::kGlyphWidth;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Starts as an opaque dark background and stays opaque: blending changes the three colour bytes
// and leaves the alpha byte at 255.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0) {
        for (std::size_t i = 0; i < px_.size(); i += 4) {
            px_[i] = 24;
            px_[i + 1] = 24;
            px_[i + 2] = 32;
            px_[i + 3] = 255;
        }
    }
    int width() const { return w_; }
    int height() const { return h_; }

    // (x, y) in design units with y up; the canvas stores rows top first.
    void blend(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || c.a == 0) return;
        // Flips the row: with a height of 10, y = 0 lands in stored row 9, the last one.
        std::uint8_t* p = &px_[(static_cast<std::size_t>(h_ - 1 - y) * w_ + x) * 4];
        const int a = c.a;
        // White at alpha 128 over 24 gives (255*128 + 24*127)/255 = 139; alpha 255 replaces the
        // old value exactly.
        p[0] = static_cast<std::uint8_t>((c.r * a + p[0] * (255 - a)) / 255);
        p[1] = static_cast<std::uint8_t>((c.g * a + p[1] * (255 - a)) / 255);
        p[2] = static_cast<std::uint8_t>((c.b * a + p[2] * (255 - a)) / 255);
    }
    // Both corners are inclusive. Clamping first means a box far larger than the canvas costs no
    // more than the canvas itself, and a box wholly outside leaves the loops empty.
    void fill(int x0, int y0, int x1, int y1, Rgba c) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_ - 1);
        y1 = std::min(y1, h_ - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) blend(x, y, c);
    }
    void outline(int x0, int y0, int x1, int y1, Rgba c) {
        for (int x = x0; x <= x1; ++x) {
            blend(x, y0, c);
            blend(x, y1, c);
        }
        // Skips the first and last row, whose corner pixels the horizontal edges have already
        // blended; a translucent colour would otherwise show darker or lighter corners.
        for (int y = y0 + 1; y < y1; ++y) {
            blend(x0, y, c);
            blend(x1, y, c);
        }
    }
    // Text with its top-left corner at (x, top), `scale` pixels per font pixel.
    void text(int x, int top, const std::string& s, int scale, Rgba c) {
        for (char ch : s) {
            auto rows = glyphRows(ch);
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int col = 0; col < kGlyphWidth; ++col) {
                    // 0x10 is bit 4, the leftmost font pixel, and shifts right with the column.
                    // Each set bit becomes a square of `scale` by `scale` pixels that hangs down
                    // from py.
                    if (!(rows[row] & (0x10 >> col))) continue;
                    int px = x + col * scale, py = top - row * scale;
                    fill(px, py - scale + 1, px + scale - 1, py, c);
                }
            x += kGlyphAdvance * scale;
        }
    }
    const std::vector<std::uint8_t>& pixels() const { return px_; }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

Rgba colourOfName(const std::string& name, std::uint8_t alpha) {
    // An FNV-1a hash, so a name has the same colour in every run. The mask 0x9F lets at most 159
    // through, which keeps each channel between 70 and 229.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return {static_cast<std::uint8_t>(70 + (h & 0x9F)), static_cast<std::uint8_t>(70 + ((h >> 8) & 0x9F)),
            static_cast<std::uint8_t>(70 + ((h >> 16) & 0x9F)), alpha};
}

// The weights add up to 10, so the limit is a mid grey of 128: grey 127 gives 1270 and is dark,
// grey 128 gives 1280 and is not.
bool isDark(Rgba c) {
    return c.r * 3 + c.g * 6 + c.b < 1280;
}

// The node's own text field from its dump fields, if it has one.
bool textOf(const Node* node, std::string& text) {
    DumpFields fields;
    node->appendDumpFields(fields);
    for (const auto& [key, json] : fields) {
        // The first "text" field decides. Its value is a JSON literal, so it is parsed to remove
        // quotes and escapes; if it is no string, the node counts as having no text.
        if (key != "text") continue;
        rapidjson::Document doc;
        doc.Parse(json.c_str(), json.size());
        if (doc.HasParseError() || !doc.IsString()) return false;
        text = doc.GetString();
        return true;
    }
    return false;
}

bool isPictureType(const char* type) {
    static const char* const kinds[] = {"Sprite",   "Image",    "Button",       "MenuItem",
                                        "Armature", "Particle", "ProgressTimer"};
    // Matches anywhere in the type name, so a type that merely contains "Sprite" counts as a
    // picture.
    for (const char* k : kinds)
        if (std::strstr(type, k)) return true;
    return false;
}

// Draws the string centred in a box, shrinking the scale until it fits (or clipping at scale 1).
void centredText(Canvas& canvas, const Rect& box, const std::string& s, int maxScale, Rgba c) {
    if (s.empty()) return;
    int scale = maxScale;
    // Ten characters at scale 3 need 180 by 21 pixels; in a box of 130 by 30 the loop settles on
    // scale 2, which needs 120 by 14.
    while (scale > 1 && (static_cast<float>(s.size()) * kGlyphAdvance * scale > box.size.width ||
                         kGlyphHeight * scale > box.size.height))
        --scale;
    int width = static_cast<int>(s.size()) * kGlyphAdvance * scale;
    int x = static_cast<int>(box.getMidX()) - width / 2;
    int top = static_cast<int>(box.getMidY()) + kGlyphHeight * scale / 2;
    canvas.text(x, top, s, scale, c);
}

// The cases are tried in order and the first match ends the drawing: no area, colour layer,
// picture, text, plain outline. A rotated node appears as an upright box, because its world area
// is held in a Rect.
void drawNode(Canvas& canvas, const Node* node) {
    const Size& size = node->getContentSize();
    Rect box = node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
    // Rounds outwards to whole pixels. The -1 is there because fill and outline include their end
    // corner: 10 to 20 covers pixels 10..19, and 10.2 to 20.5 covers 10..20.
    int x0 = static_cast<int>(std::floor(box.getMinX())), y0 = static_cast<int>(std::floor(box.getMinY()));
    int x1 = static_cast<int>(std::ceil(box.getMaxX())) - 1,
        y1 = static_cast<int>(std::ceil(box.getMaxY())) - 1;
    const std::uint8_t alpha = node->getDisplayedOpacity();
    const char* type = node->getDumpType();
    std::string text;
    const bool hasText = textOf(node, text);
    const Rgba light{240, 240, 240, alpha};
    if (size.width <= 0 || size.height <= 0) {
        if (hasText) {
            // Without a box there is nothing to centre in, so the text stands just above the
            // node's origin; text is placed by its top, hence the added glyph height.
            Vec2 at = node->convertToWorldSpace(Vec2());
            canvas.text(static_cast<int>(at.x), static_cast<int>(at.y) + kGlyphHeight, text, 1, light);
        }
        return;
    }
    if (std::strcmp(type, "LayerColor") == 0) {
        Color3B col = node->getColor();
        canvas.fill(x0, y0, x1, y1, {col.r, col.g, col.b, alpha});
        canvas.outline(x0, y0, x1, y1, {200, 200, 200, 255});
        return;
    }
    std::string name = node->getDumpName();
    // Labels name their font, which is no picture: they show as their text alone.
    if (isPictureType(type) || (!hasText && !name.empty())) {
        Rgba c = colourOfName(name.empty() ? type : name, alpha);
        if (const auto& colouring = HostRegistry::instance().shotColouring()) {
            // A colouring that returns nothing keeps the hashed colour. One that answers sets the
            // colour only, and the node's displayed opacity still applies.
            if (std::optional<Color3B> own = colouring(*node)) c = {own->r, own->g, own->b, alpha};
        }
        canvas.fill(x0, y0, x1, y1, c);
        Rgba ink = isDark(c) ? Rgba{255, 255, 255, alpha} : Rgba{0, 0, 0, alpha};
        if (hasText) {
            centredText(canvas, box, text, 3, ink);
            return;
        }
        std::string shown = name;
        // "ui/apple.png" is shown as "apple". A dot in first place is kept, so ".png" does not
        // shrink to nothing.
        if (auto slash = shown.rfind('/'); slash != std::string::npos) shown = shown.substr(slash + 1);
        if (auto dot = shown.rfind('.'); dot != std::string::npos && dot > 0) shown = shown.substr(0, dot);
        if (kGlyphHeight + 2 <= box.size.height) {
            // A width of 32 leaves room for 30/6 = 5 characters. The max keeps a box narrower than
            // 2 from turning negative before the unsigned cast.
            std::size_t fits = static_cast<std::size_t>(std::max(0.f, box.size.width - 2) / kGlyphAdvance);
            canvas.text(x0 + 1, y1 - 1, shown.substr(0, fits), 1, ink);
        }
        return;
    }
    if (hasText) {
        centredText(canvas, box, text, 3, light);
        return;
    }
    canvas.outline(x0, y0, x1, y1, {150, 170, 200, 255});
}

// Children with z < 0, then the node, then the others; an invisible node hides its subtree.
void drawTree(Canvas& canvas, const Node* node) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    // Both loops share this index, so the children must already be sorted by z: the first loop
    // stops at the first child that is not negative, and any later one is drawn above the node.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) drawTree(canvas, children[i]);
    drawNode(canvas, node);
    for (; i < children.size(); ++i) drawTree(canvas, children[i]);
}

bool savePng(const Canvas& canvas, const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        if (error) *error = "cannot write " + path + ": out of memory";
        return false;
    }
    // libpng reports errors by long jump; nothing with a destructor lives in this frame.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        if (error) *error = "cannot write " + path + ": PNG encoder failed";
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()),
                 static_cast<png_uint_32>(canvas.height()), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::uint8_t* data = canvas.pixels().data();
    for (int y = 0; y < canvas.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(data + static_cast<std::size_t>(y) * canvas.width() * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only on closing, so a full disk can first show up here.
    if (std::fclose(f) != 0) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool writeSchematicPng(const Node* root, const Size& size, const std::string& path, std::string* error) {
    int w = static_cast<int>(std::ceil(size.width)), h = static_cast<int>(std::ceil(size.height));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        if (error) *error = "bad picture size";
        return false;
    }
    Canvas canvas(w, h);
    // A null root still gives a valid picture, of the background alone.
    if (root) drawTree(canvas, root);
    return savePng(canvas, path, error);
}

}  // namespace engine
