#include "engine/assets/plist.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string_view>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// Deeper nesting than any data file needs; the reader recurses once per level, so a limit keeps
// a hostile file from exhausting the stack.
constexpr int kMaxDepth = 256;

struct ParseState {
    std::string fault;  // first structural fault; parsing stops there
    int skipped = 0;    // data/date elements
};

// The whole text of a scalar element or key: every text and CDATA piece, joined across the
// comments and processing instructions between them, as other plist readers read it.
// Whitespace-only text stays as written.
bool textOf(const pugi::xml_node& node, std::string& out, ParseState& st) {
    out.clear();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            out += child.value();
        } else if (type == pugi::node_element) {
            st.fault = std::string("<") + child.name() + "> inside <" + node.name() + ">";
            return false;
        }
    }
    return true;
}

bool parseElement(const pugi::xml_node& node, Value& out, ParseState& st, int depth);

bool parseDict(const pugi::xml_node& node, Value& out, ParseState& st, int depth) {
    ValueMap map;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) {
            st.fault = std::string("<") + child.name() + "> where a <key> was expected in a <dict>";
            return false;
        }
        std::string key;
        if (!textOf(child, key, st)) return false;
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        if (!valueNode) {
            st.fault = "key \"" + key + "\" has no value";
            return false;
        }
        child = valueNode;
        const char* name = valueNode.name();
        if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) {
            ++st.skipped;
            continue;
        }
        Value v;
        if (!parseElement(valueNode, v, st, depth + 1)) return false;
        map[key] = std::move(v);
    }
    out = Value(std::move(map));
    return true;
}

bool parseArray(const pugi::xml_node& node, Value& out, ParseState& st, int depth) {
    ValueVector vec;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const char* name = child.name();
        if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) {
            ++st.skipped;
            continue;
        }
        Value v;
        if (!parseElement(child, v, st, depth + 1)) return false;
        vec.push_back(std::move(v));
    }
    out = Value(std::move(vec));
    return true;
}

bool parseInteger(const std::string& text, Value& out, ParseState& st) {
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text.c_str(), &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == text.c_str() || (end && *end != '\0')) {
        st.fault = "<integer> \"" + text + "\" is not a number";
        return false;
    }
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        out = Value(std::strtod(text.c_str(), nullptr));
    } else {
        out = Value(static_cast<int>(n));
    }
    return true;
}

bool parseReal(const std::string& text, Value& out, ParseState& st) {
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == text.c_str() || (end && *end != '\0')) {
        st.fault = "<real> \"" + text + "\" is not a number";
        return false;
    }
    out = Value(d);
    return true;
}

bool parseElement(const pugi::xml_node& node, Value& out, ParseState& st, int depth) {
    if (depth > kMaxDepth) {
        st.fault = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return parseDict(node, out, st, depth);
    if (std::strcmp(name, "array") == 0) return parseArray(node, out, st, depth);
    const bool isString = std::strcmp(name, "string") == 0;
    if (isString || std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        std::string text;
        if (!textOf(node, text, st)) return false;
        if (isString) {
            out = Value(std::move(text));
            return true;
        }
        return name[0] == 'i' ? parseInteger(text, out, st) : parseReal(text, out, st);
    }
    if (std::strcmp(name, "true") == 0) {
        out = Value(true);
        return true;
    }
    if (std::strcmp(name, "false") == 0) {
        out = Value(false);
        return true;
    }
    st.fault = std::string("unknown element <") + name + ">";
    return false;
}

pugi::xml_node firstElement(const pugi::xml_node& parent) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

// Parses without logging; the caller writes the one line.
Value parseQuietly(const std::string& xml, ParseState& st) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!res) {
        st.fault =
            std::string("malformed XML at byte ") + std::to_string(res.offset) + ": " + res.description();
        return Value::Null;
    }
    pugi::xml_node root = firstElement(doc);
    if (root && std::strcmp(root.name(), "plist") == 0) root = firstElement(root);
    if (!root) {
        st.fault = "no root object";
        return Value::Null;
    }
    Value out;
    if (!parseElement(root, out, st, 1)) return Value::Null;
    return out;
}

// The one line a read gives: the fault, else the skipped elements, else nothing.
void report(const std::string& name, const ParseState& st) {
    if (!st.fault.empty()) {
        log("plist \"%s\": %s", name.c_str(), st.fault.c_str());
    } else if (st.skipped > 0) {
        log("plist \"%s\": skipped %d data/date element(s)", name.c_str(), st.skipped);
    }
}

Value readRoot(const std::string& name, Value::Type wanted) {
    ParseState st;
    std::optional<std::string> text = FileUtils::instance().readFile(name, &st.fault);
    if (!text) {
        report(name, st);
        return Value::Null;
    }
    Value v = parseQuietly(*text, st);
    if (st.fault.empty() && v.getType() != wanted) {
        st.fault = wanted == Value::Type::MAP ? "the root is not a <dict>" : "the root is not an <array>";
        v = Value::Null;
    }
    report(name, st);
    return v;
}

// Splits "{a,b}" into its two numbers.
bool parsePair(std::string_view text, float& a, float& b) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
        return s;
    };
    text = trim(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return false;
    text = text.substr(1, text.size() - 2);
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return false;
    auto number = [&](std::string_view s, float& outNum) {
        std::string part(trim(s));
        if (part.empty()) return false;
        char* end = nullptr;
        outNum = std::strtof(part.c_str(), &end);
        return end == part.c_str() + part.size();
    };
    return number(text.substr(0, comma), a) && number(text.substr(comma + 1), b);
}

}  // namespace

Value parsePlistString(const std::string& xml, const std::string& nameForErrors) {
    ParseState st;
    Value v = parseQuietly(xml, st);
    report(nameForErrors, st);
    return v;
}

ValueMap readPlistDictionary(const std::string& name) {
    Value v = readRoot(name, Value::Type::MAP);
    return v.getType() == Value::Type::MAP ? v.asValueMap() : ValueMap{};
}

std::shared_ptr<const ValueMap> readPlistDictionaryShared(const std::string& name) {
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type mtime;
        std::shared_ptr<const ValueMap> map;
    };
    static std::map<std::string, Entry> cache;
    static const auto empty = std::make_shared<const ValueMap>();
    std::optional<std::string> path = FileUtils::instance().fullPathForFilename(name);
    std::error_code ec;
    if (path) {
        const std::uintmax_t size = std::filesystem::file_size(*path, ec);
        const auto mtime =
            ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(*path, ec);
        if (!ec) {
            auto it = cache.find(*path);
            if (it != cache.end() && it->second.size == size && it->second.mtime == mtime)
                return it->second.map;
            // A file that cannot be read is kept as empty too, so that it is refused with one
            // line however often it is asked for, until it changes.
            ValueMap map = readPlistDictionary(name);
            auto shared = map.empty() ? empty : std::make_shared<const ValueMap>(std::move(map));
            cache[*path] = Entry{size, mtime, shared};
            return shared;
        }
    }
    ValueMap map = readPlistDictionary(name);  // logs the fault
    return map.empty() ? empty : std::make_shared<const ValueMap>(std::move(map));
}

ValueVector readPlistArray(const std::string& name) {
    Value v = readRoot(name, Value::Type::VECTOR);
    return v.getType() == Value::Type::VECTOR ? v.asValueVector() : ValueVector{};
}

std::optional<Vec2> parsePointText(const std::string& text) {
    float x = 0, y = 0;
    if (!parsePair(text, x, y)) return std::nullopt;
    return Vec2(x, y);
}

std::optional<Size> parseSizeText(const std::string& text) {
    float w = 0, h = 0;
    if (!parsePair(text, w, h)) return std::nullopt;
    return Size(w, h);
}

std::optional<Rect> parseRectText(const std::string& text) {
    // "{{x,y},{w,h}}": the outer braces hold two pairs separated by the comma between "}" and "{".
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (s.size() < 2 || s.front() != '{' || s.back() != '}') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::size_t close = s.find('}');
    if (close == std::string_view::npos) return std::nullopt;
    std::size_t comma = s.find(',', close);
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view between = s.substr(close + 1, comma - close - 1);
    if (between.find_first_not_of(" \t") != std::string_view::npos) return std::nullopt;
    float x = 0, y = 0, w = 0, h = 0;
    if (!parsePair(s.substr(0, close + 1), x, y) || !parsePair(s.substr(comma + 1), w, h))
        return std::nullopt;
    return Rect(x, y, w, h);
}

}  // namespace engine
