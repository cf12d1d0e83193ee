#include "engine/assets/plist.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <new>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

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
// Whitespace-only text stays as written. The first piece is kept in the element itself (see
// kParseOptions), the others are children. With a null `out` the text is only checked.
bool textOf(const pugi::xml_node& node, std::string* out, ParseState& st) {
    if (out) *out = node.value();
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) {
            if (out) *out += child.value();
        } else if (type == pugi::node_element) {
            st.fault = std::string("<") + child.name() + "> inside <" + node.name() + ">";
            return false;
        }
    }
    return true;
}

// The element names of a plist. Named by their first letter and compared inline: a level list
// has some 25 000 elements, and the library's string comparison per name was a sixth of a read.
enum class Kind { String, Key, Integer, Real, Dict, Array, True, False, Data, Date, Other };

inline bool named(const char* name, const char* literal) {
    std::size_t i = 0;
    for (; literal[i] != '\0'; ++i) {
        if (name[i] != literal[i]) return false;
    }
    return name[i] == '\0';
}

inline Kind kindOf(const char* name) {
    switch (name[0]) {
        case 's': return named(name, "string") ? Kind::String : Kind::Other;
        case 'k': return named(name, "key") ? Kind::Key : Kind::Other;
        case 'i': return named(name, "integer") ? Kind::Integer : Kind::Other;
        case 'r': return named(name, "real") ? Kind::Real : Kind::Other;
        case 'a': return named(name, "array") ? Kind::Array : Kind::Other;
        case 't': return named(name, "true") ? Kind::True : Kind::Other;
        case 'f': return named(name, "false") ? Kind::False : Kind::Other;
        case 'd':
            if (named(name, "dict")) return Kind::Dict;
            if (named(name, "data")) return Kind::Data;
            return named(name, "date") ? Kind::Date : Kind::Other;
        default: return Kind::Other;
    }
}

// data and date elements are skipped, with their key.
inline bool skipped(Kind kind) {
    return kind == Kind::Data || kind == Kind::Date;
}

// Each parse function converts an element into `*out`, or, with a null `out`, only checks it
// (finding the same faults and counting the same skipped elements).
bool parseElement(const pugi::xml_node& node, Value* out, ParseState& st, int depth);

bool parseDict(const pugi::xml_node& node, Value* out, ParseState& st, int depth) {
    ValueMap map;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (kindOf(child.name()) != Kind::Key) {
            st.fault = std::string("<") + child.name() + "> where a <key> was expected in a <dict>";
            return false;
        }
        std::string key;
        if (!textOf(child, out ? &key : nullptr, st)) return false;
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        if (!valueNode) {
            if (!out) textOf(child, &key, st);  // for the message; checked above
            st.fault = "key \"" + key + "\" has no value";
            return false;
        }
        child = valueNode;
        if (skipped(kindOf(valueNode.name()))) {
            ++st.skipped;
            continue;
        }
        if (!out) {
            if (!parseElement(valueNode, nullptr, st, depth + 1)) return false;
            continue;
        }
        Value v;
        if (!parseElement(valueNode, &v, st, depth + 1)) return false;
        // Keys usually come sorted: then each one goes at the end without a search. A key that
        // comes twice keeps its last value.
        if (map.empty() || map.rbegin()->first < key) {
            map.emplace_hint(map.end(), std::move(key), std::move(v));
        } else {
            map[key] = std::move(v);
        }
    }
    if (out) *out = Value(std::move(map));
    return true;
}

bool parseArray(const pugi::xml_node& node, Value* out, ParseState& st, int depth) {
    ValueVector vec;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (skipped(kindOf(child.name()))) {
            ++st.skipped;
            continue;
        }
        if (!out) {
            if (!parseElement(child, nullptr, st, depth + 1)) return false;
            continue;
        }
        vec.emplace_back();
        if (!parseElement(child, &vec.back(), st, depth + 1)) return false;
    }
    if (out) *out = Value(std::move(vec));
    return true;
}

bool parseInteger(const char* text, Value* out, ParseState& st) {
    errno = 0;
    char* end = nullptr;
    long long n = std::strtoll(text, &end, 10);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == text || (end && *end != '\0')) {
        st.fault = std::string("<integer> \"") + text + "\" is not a number";
        return false;
    }
    if (!out) return true;
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        *out = Value(std::strtod(text, nullptr));
    } else {
        *out = Value(static_cast<int>(n));
    }
    return true;
}

bool parseReal(const char* text, Value* out, ParseState& st) {
    char* end = nullptr;
    double d = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == text || (end && *end != '\0')) {
        st.fault = std::string("<real> \"") + text + "\" is not a number";
        return false;
    }
    if (out) *out = Value(d);
    return true;
}

bool parseElement(const pugi::xml_node& node, Value* out, ParseState& st, int depth) {
    if (depth > kMaxDepth) {
        st.fault = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    const char* name = node.name();
    switch (kindOf(name)) {
        case Kind::String: {
            // Only checked when it is not wanted (most of a level list is strings).
            if (!out) return textOf(node, nullptr, st);
            std::string text;
            if (!textOf(node, &text, st)) return false;
            *out = Value(std::move(text));
            return true;
        }
        case Kind::Integer:
        case Kind::Real: {
            std::string text;
            if (!textOf(node, &text, st)) return false;
            return name[0] == 'i' ? parseInteger(text.c_str(), out, st) : parseReal(text.c_str(), out, st);
        }
        case Kind::Dict: return parseDict(node, out, st, depth);
        case Kind::Array: return parseArray(node, out, st, depth);
        case Kind::True:
        case Kind::False:
            if (out) *out = Value(name[0] == 't');
            return true;
        default: break;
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

// The plist's root object (inside <plist> when there is one); empty, with the fault, when the
// document did not parse or holds nothing.
pugi::xml_node documentRoot(const pugi::xml_document& doc, const pugi::xml_parse_result& res,
                            ParseState& st) {
    if (!res) {
        st.fault =
            std::string("malformed XML at byte ") + std::to_string(res.offset) + ": " + res.description();
        return {};
    }
    pugi::xml_node root = firstElement(doc);
    if (root && std::strcmp(root.name(), "plist") == 0) root = firstElement(root);
    if (!root) st.fault = "no root object";
    return root;
}

// Text is kept in its element rather than in a node of its own: a third fewer nodes to make.
// Whitespace-only text is part of a string's value, so it is kept. Where the body holds no
// comment, processing instruction, CDATA section or declaration, a scalar's text is one piece
// and whitespace-only text can only be an element's sole content (or indentation between
// elements, which no value reads): keeping just that text reads the same values, without a node
// for every indentation (half the nodes of a level list).
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata;
constexpr unsigned kPlainBodyOptions =
    pugi::parse_default | pugi::parse_embed_pcdata | pugi::parse_ws_pcdata_single;

// Whether markup other than elements ("<!" or "<?") comes after the first element's start. A
// comment before that start that looks like an element only makes the answer yes more often.
bool bodyHasOtherMarkup(const char* text, std::size_t size) {
    const char* const end = text + size;
    const char* p = text;
    for (;;) {
        p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
        if (!p || p + 1 >= end) return false;
        const char next = p[1];
        ++p;
        if (next != '!' && next != '?' && next != '/') break;
    }
    for (const char mark : {'!', '?'}) {
        for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, mark, static_cast<std::size_t>(end - q))));
             ++q) {
            if (q[-1] == '<') return true;
        }
    }
    return false;
}

unsigned optionsFor(const char* text, std::size_t size) {
    return bodyHasOtherMarkup(text, size) ? kParseOptions : kPlainBodyOptions;
}

pugi::xml_parse_result loadInPlace(pugi::xml_document& doc, FileBytes& xml) {
    return doc.load_buffer_inplace(xml.data(), xml.size(), optionsFor(xml.data(), xml.size()), pugi::encoding_utf8);
}

Value convertRoot(const pugi::xml_node& root, ParseState& st) {
    Value out;
    if (!root || !parseElement(root, &out, st, 1)) return Value::Null;
    return out;
}

// Parses without logging; the caller writes the one line.
Value parseQuietly(const std::string& xml, ParseState& st) {
    pugi::xml_document doc;
    pugi::xml_parse_result res =
        doc.load_buffer(xml.data(), xml.size(), optionsFor(xml.data(), xml.size()), pugi::encoding_utf8);
    return convertRoot(documentRoot(doc, res, st), st);
}

// The same on a text that is not needed afterwards: parsed in place, without a copy.
Value parseQuietlyInPlace(FileBytes& xml, ParseState& st) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = loadInPlace(doc, xml);
    return convertRoot(documentRoot(doc, res, st), st);
}

const char* wrongRootFault(Value::Type wanted) {
    return wanted == Value::Type::MAP ? "the root is not a <dict>" : "the root is not an <array>";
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
    std::optional<FileBytes> text = FileUtils::instance().readFileBytes(name, &st.fault);
    if (!text) {
        report(name, st);
        return Value::Null;
    }
    Value v = parseQuietlyInPlace(*text, st);
    if (st.fault.empty() && v.getType() != wanted) {
        st.fault = wrongRootFault(wanted);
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
    // Moved out, not copied: a level list is a megabyte of nested containers.
    return v.getType() == Value::Type::MAP ? std::move(v.asValueMap()) : ValueMap{};
}

namespace {

// What `read` made of a file, shared while the file stays as it is (same path, size and
// modification time). A file that cannot be read is kept as a failure (null) too, so that it is
// refused with one log line however often it is asked for, until it changes; a missing file is
// not kept, so a file that appears later is read then.
template <class T>
std::shared_ptr<const T> sharedWhileUnchanged(const std::string& name,
                                              const std::function<std::shared_ptr<const T>()>& read) {
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type mtime;
        std::shared_ptr<const T> value;
    };
    static std::map<std::string, Entry> cache;
    std::optional<std::string> path = FileUtils::instance().fullPathForFilename(name);
    std::error_code ec;
    if (!path) return read();  // logs the fault
    const std::uintmax_t size = std::filesystem::file_size(*path, ec);
    const auto mtime = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(*path, ec);
    if (ec) return read();
    auto it = cache.find(*path);
    if (it != cache.end() && it->second.size == size && it->second.mtime == mtime) return it->second.value;
    std::shared_ptr<const T> value = read();
    cache[*path] = Entry{size, mtime, value};
    return value;
}

}  // namespace

std::shared_ptr<const ValueMap> readPlistDictionaryShared(const std::string& name) {
    static const auto empty = std::make_shared<const ValueMap>();
    std::shared_ptr<const ValueMap> map =
        sharedWhileUnchanged<ValueMap>(name, [&]() -> std::shared_ptr<const ValueMap> {
            ValueMap read = readPlistDictionary(name);
            if (read.empty()) return nullptr;
            return std::make_shared<const ValueMap>(std::move(read));
        });
    return map ? map : empty;
}

struct PlistDictionaryFile::Parts {
    FileBytes text;  // the document points into it (parsed in place)
    pugi::xml_document doc;
    // The root dictionary's values by key (the last one of a key that comes twice); the elements
    // of those that are arrays, without the skipped data/date elements.
    std::map<std::string, pugi::xml_node, std::less<>> values;
    std::map<std::string, std::vector<pugi::xml_node>, std::less<>> arrays;
};

PlistDictionaryFile::PlistDictionaryFile() : parts_(std::make_unique<Parts>()) {}
PlistDictionaryFile::~PlistDictionaryFile() = default;

std::shared_ptr<const PlistDictionaryFile> PlistDictionaryFile::read(const std::string& name) {
    ParseState st;
    std::optional<FileBytes> text = FileUtils::instance().readFileBytes(name, &st.fault);
    if (!text) {
        report(name, st);
        return nullptr;
    }
    std::shared_ptr<PlistDictionaryFile> file(new (std::nothrow) PlistDictionaryFile());
    if (!file) return nullptr;
    Parts& parts = *file->parts_;
    parts.text = std::move(*text);
    // Checked whole, as a full read would be, so that a later conversion cannot fail.
    const pugi::xml_node root = documentRoot(parts.doc, loadInPlace(parts.doc, parts.text), st);
    if (root && parseElement(root, nullptr, st, 1) && std::strcmp(root.name(), "dict") != 0)
        st.fault = wrongRootFault(Value::Type::MAP);
    report(name, st);
    if (!st.fault.empty()) return nullptr;
    for (pugi::xml_node key = firstElement(root); key; key = key.next_sibling()) {
        if (key.type() != pugi::node_element) continue;
        pugi::xml_node value = key.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) break;  // not after the check above: every key has its value
        const Kind kind = kindOf(value.name());
        if (!skipped(kind)) {
            std::string keyText;
            textOf(key, &keyText, st);  // cannot fail after the check above
            parts.values[keyText] = value;
            if (kind == Kind::Array) {
                std::vector<pugi::xml_node>& elements = parts.arrays[keyText];
                elements.clear();
                for (pugi::xml_node e = firstElement(value); e; e = e.next_sibling()) {
                    if (e.type() != pugi::node_element) continue;
                    if (!skipped(kindOf(e.name()))) elements.push_back(e);
                }
            } else {
                parts.arrays.erase(keyText);
            }
        }
        key = value;
    }
    return file;
}

std::shared_ptr<const PlistDictionaryFile> PlistDictionaryFile::readShared(const std::string& name) {
    return sharedWhileUnchanged<PlistDictionaryFile>(name, [&] { return read(name); });
}

bool PlistDictionaryFile::hasArray(const std::string& key) const {
    return parts_->arrays.count(key) != 0;
}

std::size_t PlistDictionaryFile::arraySize(const std::string& key) const {
    auto it = parts_->arrays.find(key);
    return it == parts_->arrays.end() ? 0 : it->second.size();
}

Value PlistDictionaryFile::arrayElement(const std::string& key, std::size_t index) const {
    auto it = parts_->arrays.find(key);
    if (it == parts_->arrays.end() || index >= it->second.size()) return Value::Null;
    ParseState st;
    return convertRoot(it->second[index], st);
}

Value PlistDictionaryFile::value(const std::string& key) const {
    auto it = parts_->values.find(key);
    if (it == parts_->values.end()) return Value::Null;
    ParseState st;
    return convertRoot(it->second, st);
}

ValueVector readPlistArray(const std::string& name) {
    Value v = readRoot(name, Value::Type::VECTOR);
    return v.getType() == Value::Type::VECTOR ? std::move(v.asValueVector()) : ValueVector{};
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
