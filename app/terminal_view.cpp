#include "app/terminal_view.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/scene/node.h"
#include "engine/testing/host_registry.h"

namespace pelmora {

namespace {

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

std::string describe(const engine::Node* node, const std::string& path) {
    char place[96];
    engine::Vec2 world =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    std::snprintf(place, sizeof place, " at %d,%d", static_cast<int>(std::lround(world.x)),
                  static_cast<int>(std::lround(world.y)));
    std::string line =
        (path.empty() ? (node->getParent() ? "-" : "scene") : path) + "  " + node->getDumpType();
    std::string name = node->getDumpName();
    if (!name.empty()) line += " " + name;
    std::string text = textField(node);
    if (!text.empty()) line += " \"" + text + "\"";
    line += place;
    const engine::Size& size = node->getContentSize();
    if (size.width > 0 && size.height > 0) {
        char dims[48];
        std::snprintf(dims, sizeof dims, " size %dx%d", static_cast<int>(std::lround(size.width)),
                      static_cast<int>(std::lround(size.height)));
        line += dims;
    }
    if (node->getOpacity() != 255) {
        line += " opacity ";
        line += std::to_string(node->getOpacity());
    }
    return line;
}

void walk(const engine::Node* node, const std::string& path, int depth, std::vector<std::string>& lines,
          std::size_t maxLines) {
    if (!node->isVisible()) return;
    if (lines.size() >= maxLines) return;
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + describe(node, path));
    for (const engine::Node* child : node->getChildren()) {
        // Only tagged steps make a path `press` can follow; untagged ones break it.
        std::string childPath;
        if (child->getTag() != engine::Node::INVALID_TAG && (depth == 0 || !path.empty())) {
            childPath = path;
            if (!childPath.empty()) childPath += '/';
            childPath += std::to_string(child->getTag());
        }
        walk(child, childPath, depth + 1, lines, maxLines);
        if (lines.size() >= maxLines) return;
    }
}

}  // namespace

std::string renderScreenText(const engine::Node* scene, std::size_t maxLines) {
    if (!scene) return "(no running scene)\n";
    std::vector<std::string> lines;
    walk(scene, "", 0, lines, maxLines);
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    if (lines.size() >= maxLines) out += "  ...\n";
    for (const auto& [name, view] : engine::HostRegistry::instance().views()) {
        std::string text = view();
        if (text.empty()) continue;
        out += "[" + name + "]\n" + text;
        if (text.back() != '\n') out += "\n";
    }
    return out;
}

}  // namespace pelmora
