#include "app/terminal_view.h"

#include <rapidjson/document.h>

#include <cmath>
#include <vector>

#include "engine/director/director.h"
#include "engine/scene/node.h"
#include "engine/testing/host_registry.h"
#include "game/shell/modal_layer.h"

namespace pelmora {

namespace {

// Plain siblings alike in a row from this many on are one line.
constexpr std::size_t kAlikeRun = 3;

std::string textField(const engine::Node* node) {
    engine::DumpFields fields;
    node->appendDumpFields(fields);
    for (const auto& [key, json] : fields) {
        if (key != "text") continue;
        rapidjson::Document doc;
        doc.Parse(json.c_str(), json.size());
        if (!doc.HasParseError() && doc.IsString()) return doc.GetString();
    }
    return {};
}

std::string roundedPair(float a, float b, char between) {
    return std::to_string(static_cast<int>(std::lround(a))) + between +
           std::to_string(static_cast<int>(std::lround(b)));
}

// The node's kind, picture or font name, and text.
std::string kindOf(const engine::Node* node) {
    std::string kind = node->getDumpType();
    std::string name = node->getDumpName();
    if (!name.empty()) kind += " " + name;
    std::string text = textField(node);
    if (!text.empty()) kind += " \"" + text + "\"";
    return kind;
}

std::string describe(const engine::Node* node, const std::string& path) {
    engine::Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    std::string line = (path.empty() ? (node->getParent() ? "-" : "scene") : path) + "  " + kindOf(node);
    line += " at " + roundedPair(world.x, world.y, ',');
    const engine::Size& size = node->getContentSize();
    if (size.width > 0 && size.height > 0) line += " size " + roundedPair(size.width, size.height, 'x');
    if (node->getOpacity() != 255) line += " opacity " + std::to_string(node->getOpacity());
    return line;
}

// Drawn at all: neither it nor an ancestor is invisible or at scale 0.
bool drawnSubtree(const engine::Node* node) {
    return node->isVisible() && node->getScaleX() != 0 && node->getScaleY() != 0;
}

// Its own picture shows: not fully transparent, and its box (when it has one) meets the screen.
bool seenItself(const engine::Node* node, const engine::Rect& screen) {
    if (node->getDisplayedOpacity() == 0) return false;
    const engine::Size& size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0 || screen.size.width <= 0) return true;
    engine::Rect box = node->getBoundingBox();
    if (const engine::Node* parent = node->getParent())
        box = parent->getNodeToWorldTransform().applyToRect(box);
    return box.intersectsRect(screen);
}

// The step a `press` path takes from the parent to the child: its tag when the tag finds it
// (the first child with that tag), else nothing.
bool pathStep(const engine::Node* child, std::string& step) {
    const engine::Node* parent = child->getParent();
    if (!parent || parent->getChildByTag(child->getTag()) != child) return false;
    step = std::to_string(child->getTag());
    return true;
}

// The press path of a node from the scene, or empty when a step cannot be taken.
std::string pathOf(const engine::Node* node) {
    std::string path;
    for (const engine::Node* n = node; n && n->getParent(); n = n->getParent()) {
        std::string step;
        if (!pathStep(n, step)) return {};
        path = path.empty() ? step : step + "/" + path;
    }
    return path;
}

// What a player acts on or reads: buttons, text fields and texts.
bool actsOrReads(const engine::Node* node) {
    const std::string type = node->getDumpType();
    return type == "MenuItem" || type == "Button" || type == "TextField" || !textField(node).empty() ||
           dynamic_cast<const ModalLayer*>(node) != nullptr;
}

// One line of the outline; a plain one (nothing in its subtree to press or read) is the first
// to go when the outline must be cut.
struct Line {
    std::string text;
    bool plain = true;
    // On the way to the place of the dialog shown above: kept whatever is cut.
    bool pinned = false;
};

// A subtree's lines: the node's own line first (when it is seen), then its children's.
struct Block {
    std::vector<Line> lines;
    // Nothing in it acts or reads (see actsOrReads): alike plain siblings can be one line.
    bool plain = true;
    bool pinned = false;  // it holds the place of the dialog shown above
    // The seen node's type and size, by which plain siblings are alike; empty when not seen.
    std::string shape;
    std::string path;
};

class Outline {
public:
    Outline(const engine::Rect& screen, const engine::Node* skip) : screen_(screen), skip_(skip) {}

    Block build(const engine::Node* node, const std::string& path, int depth) const {
        Block block;
        if (!drawnSubtree(node)) return block;
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        if (node == skip_) {
            block.lines.push_back(
                {indent + (path.empty() ? "-" : path) + "  (the dialog shown above)", false, true});
            block.plain = false;
            block.pinned = true;
            return block;
        }
        const bool seen = seenItself(node, screen_);
        const int childDepth = seen ? depth + 1 : depth;
        std::vector<Block> children;
        for (const engine::Node* child : node->getChildren()) {
            // A button's own picture says again what the button's line says.
            if (seen && child->getChildrenCount() == 0 && !child->getDumpName().empty() &&
                child->getDumpName() == node->getDumpName() && textField(child).empty())
                continue;
            std::string step, childPath;
            // Only a path from the scene can be pressed: an untaken step breaks it below.
            if ((!node->getParent() || !path.empty()) && pathStep(child, step))
                childPath = path.empty() ? step : path + "/" + step;
            Block b = build(child, childPath, childDepth);
            if (!b.lines.empty()) children.push_back(std::move(b));
        }
        for (const Block& c : children) {
            block.plain = block.plain && c.plain;
            block.pinned = block.pinned || c.pinned;
        }
        if (seen) {
            block.plain = block.plain && !actsOrReads(node);
            // A bare holder (no picture, no text, no size) is listed only for what it holds.
            const engine::Size& size = node->getContentSize();
            const bool sized = size.width > 0 && size.height > 0;
            const bool bare = node->getDumpName().empty() && textField(node).empty() && !sized;
            if (bare && children.empty() && node->getParent()) return block;
            block.lines.push_back({indent + describe(node, path), block.plain, block.pinned});
            block.shape = std::string(node->getDumpType()) +
                          (sized ? " " + roundedPair(size.width, size.height, 'x') : "");
            block.path = path;
        }
        appendMerged(children, block.lines);
        return block;
    }

private:
    // Runs of alike plain siblings (the board's tiles, a row of stars) become the first one's
    // line and the paths of the others.
    static void appendMerged(std::vector<Block>& children, std::vector<Line>& out) {
        for (std::size_t i = 0; i < children.size();) {
            std::size_t j = i + 1;
            if (children[i].plain && !children[i].shape.empty())
                while (j < children.size() && children[j].plain && children[j].shape == children[i].shape)
                    ++j;
            if (j - i < kAlikeRun) {
                for (; i < j; ++i) out.insert(out.end(), children[i].lines.begin(), children[i].lines.end());
                continue;
            }
            std::vector<std::string> paths;
            for (std::size_t k = i + 1; k < j; ++k)
                if (!children[k].path.empty()) paths.push_back(children[k].path);
            std::string line = children[i].lines.front().text + "  (and " + std::to_string(j - i - 1) +
                               " more " + children[i].shape.substr(0, children[i].shape.find(' ')) + " alike";
            if (paths.size() > 4)
                line += ": " + paths.front() + " .. " + paths.back();
            else
                for (std::size_t k = 0; k < paths.size(); ++k) line += (k == 0 ? ": " : ", ") + paths[k];
            out.push_back({line + ")", true});
            i = j;
        }
    }

    engine::Rect screen_;
    const engine::Node* skip_;
};

// The modal layer drawn last (the one a touch reaches first), or null.
const ModalLayer* topmostModal(const engine::Node* node) {
    if (!drawnSubtree(node)) return nullptr;
    const ModalLayer* found = dynamic_cast<const ModalLayer*>(node);
    for (const engine::Node* child : node->getChildren())
        if (const ModalLayer* inner = topmostModal(child)) found = inner;
    return found;
}

std::size_t lineCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

void appendLines(std::string& out, const std::vector<Line>& lines) {
    for (const Line& line : lines) out += line.text + "\n";
}

// The lines in at most `room` lines, the last of which then says how many were left out: plain
// pictures go first, from the bottom up, then other lines from the bottom up, but for those on
// the way to the dialog's place.
void appendFitted(std::string& out, std::vector<Line> lines, std::size_t room, const char* where) {
    if (lines.size() <= room) {
        appendLines(out, lines);
        return;
    }
    const std::size_t total = lines.size();
    const std::size_t keep = room > 0 ? room - 1 : 0;
    for (bool plainOnly : {true, false})
        for (std::size_t i = lines.size(); i-- > 0 && lines.size() > keep;)
            if (!lines[i].pinned && (lines[i].plain || !plainOnly))
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    if (lines.size() > keep) lines.resize(keep);
    appendLines(out, lines);
    const std::size_t n = total - lines.size();
    out += "  ... " + std::to_string(n) + " line" + (n == 1 ? "" : "s") + where +
           " left out, plain pictures first ('dump scene' shows every node)\n";
}

}  // namespace

std::string renderScreenText(const engine::Node* scene, std::size_t maxLines) {
    if (!scene) return "(no running scene)\n";
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Rect screen(engine::Vec2::ZERO, visible);

    std::vector<std::pair<std::string, std::string>> views;
    std::size_t viewLines = 0;
    for (const auto& [name, view] : engine::HostRegistry::instance().views()) {
        std::string text = view();
        if (text.empty()) continue;
        if (text.back() != '\n') text += "\n";
        viewLines += 1 + lineCount(text);
        views.emplace_back(name, std::move(text));
    }

    const ModalLayer* modal = topmostModal(scene);
    std::string out;
    std::size_t room = maxLines;
    if (modal) {
        const std::string path = pathOf(modal);
        const Block top = Outline(screen, nullptr).build(modal, path, 0);
        out += "[dialog " + (path.empty() ? std::string("-") : path) + ": on top, take its buttons]\n";
        appendLines(out, top.lines);
        const std::size_t used = 2 + top.lines.size();
        room = maxLines > used ? maxLines - used : 0;
    }
    // Without a dialog the views (the board, the map) are what the player plays on: they come
    // whole. Under a dialog they give way to it, and are named when they do not fit.
    const bool viewsFit = !modal || viewLines <= room;
    if (viewsFit) {
        room = room > viewLines ? room - viewLines : 0;
    } else {
        room = room > views.size() ? room - views.size() : 0;
    }

    if (modal) out += "[under the dialog]\n";
    appendFitted(out, Outline(screen, modal).build(scene, "", 0).lines, room,
                 modal ? " under the dialog" : "");

    for (const auto& [name, text] : views) {
        if (viewsFit)
            out += "[" + name + "]\n" + text;
        else
            out += "[" + name + "] " + std::to_string(lineCount(text)) +
                   " lines left out under the dialog ('dump " + name + "' shows it)\n";
    }
    return out;
}

}  // namespace pelmora
