/*
 * Turns a slash-separated string of integers into tags and walks a node tree with them, one child
 * lookup per tag. The path is parsed in full before the root is looked at, so a malformed path is
 * reported even when no scene runs.
 */
#include "engine/testing/tag_path.h"

#include <charconv>

#include "engine/scene/node.h"

namespace engine {

std::optional<std::vector<int>> parseTagPath(std::string_view path) {
    std::vector<int> tags;
    if (path.empty()) return std::nullopt;
    std::size_t start = 0;
    // The bound includes size() so that a trailing slash yields an empty last step, which is
    // refused: "22/" leaves start at 3, its size.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view step = path.substr(start, end - start);
        int tag = 0;
        auto [ptr, ec] = std::from_chars(step.data(), step.data() + step.size(), tag);
        // The pointer test refuses trailing characters such as "7a"; a number too large for int
        // sets ec.
        if (step.empty() || ec != std::errc() || ptr != step.data() + step.size()) return std::nullopt;
        tags.push_back(tag);
        start = end + 1;
    }
    return tags;
}

Node* findByTagPath(Node* root, std::string_view path, std::string* error) {
    auto tags = parseTagPath(path);
    if (!tags) {
        if (error) *error = "bad tag path '" + std::string(path) + "' (expected tags like 22/7/1)";
        return nullptr;
    }
    if (!root) {
        if (error) *error = "no running scene";
        return nullptr;
    }
    Node* node = root;
    std::string walked;
    for (int tag : *tags) {
        Node* child = node->getChildByTag(tag);
        // The failing tag is added before the test, so the message ends with the step that was not
        // found.
        if (!walked.empty()) walked += '/';
        walked += std::to_string(tag);
        if (!child) {
            if (error) *error = "no node at " + walked;
            return nullptr;
        }
        node = child;
    }
    return node;
}

}  // namespace engine
