/*
 * Answers questions about assets (sizes, font metrics, durations, armatures) from JSON catalogues
 * and, for pictures, fonts and particles, from the real files first. Loading parses the text under
 * a depth limit, sorts its sections into a staging object and then merges that into the member
 * maps, so text that fails to parse changes nothing. Lookups first honour the missing marks, then
 * try a file where the kind has one, then the map. Changes made by loading, adding a frame or
 * clearing raise a counter, which generation() combines with that of the file lookup.
 */
#include "engine/assets/asset_catalogue.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/assets/file_utils.h"
#include "engine/assets/plist.h"
#include "engine/base/log.h"

namespace engine {
namespace {

using JsonValue = rapidjson::Value;

// Deeper nesting than a catalogue needs; the limit keeps a hostile file from building a tree
// that the readers below would walk without end.
constexpr int kMaxDepth = 256;

// Builds the document through the reader's handler calls, stopping once objects and arrays nest
// deeper than kMaxDepth. The reader runs iteratively, so the stack does not grow with the depth.
class DepthLimitedBuilder {
public:
    // Keeps a reference, so the document must outlive the builder; parseJson creates the builder
    // inside the Populate callback, where that holds.
    explicit DepthLimitedBuilder(rapidjson::Document& doc) : doc_(doc) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned u) { return doc_.Uint(u); }
    bool Int64(std::int64_t i) { return doc_.Int64(i); }
    bool Uint64(std::uint64_t u) { return doc_.Uint64(u); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    // The depth is checked before the document sees the start event. A false return makes the
    // reader stop with an error, so nothing below that level is built.
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return leave() && doc_.EndObject(n); }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return leave() && doc_.EndArray(n); }

private:
    // Level 256 is still accepted; opening level 257 sets the flag and ends the parse. The flag is
    // needed because the reader reports just a general termination, which would not tell the user
    // what is wrong.
    bool enter() {
        if (++depth_ <= kMaxDepth) return true;
        tooDeep_ = true;
        return false;
    }
    bool leave() {
        --depth_;
        return true;
    }
    rapidjson::Document& doc_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

// Parses `json` into `doc`; the fault (with its byte offset) when it is not a catalogue's JSON.
std::optional<std::string> parseJson(const std::string& json, rapidjson::Document& doc) {
    rapidjson::MemoryStream ms(json.data(), json.size());
    // This stream skips a UTF-8 byte order mark at the start, so a catalogue saved with one still
    // parses.
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> is(ms);
    rapidjson::Reader reader;
    rapidjson::ParseResult result;
    bool tooDeep = false;
    // Populate runs this callback with the document as event handler and takes over the built root
    // when it returns true. Result and depth flag are captured from outside because Populate
    // itself hands back neither.
    auto generate = [&](rapidjson::Document& handler) {
        DepthLimitedBuilder builder(handler);
        result = reader.Parse<rapidjson::kParseIterativeFlag>(is, builder);
        tooDeep = builder.tooDeep();
        return !result.IsError();
    };
    doc.Populate(generate);
    if (!result.IsError()) return std::nullopt;
    return "malformed JSON at byte " + std::to_string(result.Offset()) + ": " +
           (tooDeep ? "nested deeper than " + std::to_string(kMaxDepth) + " levels"
                    : std::string(rapidjson::GetParseError_En(result.Code())));
}

// Everything one file holds, merged into the catalogue only when the whole file parsed.
struct Staging {
    // In each of these maps a name repeated within its section keeps the last well-formed entry.
    std::unordered_map<std::string, Size> pictures, frames;
    std::unordered_map<std::string, FontInfo> fonts;
    std::unordered_map<std::string, ParticleInfo> particles;
    std::unordered_map<std::string, ArmatureInfo> armatures;
    std::unordered_map<std::string, SoundInfo> sounds;
};

// Takes exactly two numbers. Both outputs are written after all checks have passed, so a failed
// call leaves them as they were.
bool readPair(const JsonValue& v, float& a, float& b) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    a = v[0].GetFloat();
    b = v[1].GetFloat();
    return true;
}

// A number member when present; false when present with another type.
bool readNumber(const JsonValue& obj, const char* key, float& out) {
    // `obj` must be an object, which callers test first. An absent key leaves `out` alone, so the
    // default set in the info struct survives.
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsNumber()) return false;
    out = it->value.GetFloat();
    return true;
}

bool readSizes(const JsonValue& section, std::unordered_map<std::string, Size>& out, const char* what,
               const std::string& file) {
    for (auto& m : section.GetObject()) {
        float w = 0, h = 0;
        if (!readPair(m.value, w, h)) {
            log("AssetCatalogue \"%s\": %s \"%s\" skipped: expected [width, height]", file.c_str(), what,
                m.name.GetString());
            continue;
        }
        out[m.name.GetString()] = Size(w, h);
    }
    return true;
}

// Size, anchor, movements and bones are all optional, but one of the wrong shape rejects the whole
// armature. On false `info` may be half filled; the caller throws it away.
bool readArmature(const std::string& name, const JsonValue& v, ArmatureInfo& info) {
    if (!v.IsObject()) return false;
    info.name = name;
    if (auto it = v.FindMember("size"); it != v.MemberEnd()) {
        if (!readPair(it->value, info.size.width, info.size.height)) return false;
    }
    if (auto it = v.FindMember("anchor"); it != v.MemberEnd()) {
        if (!readPair(it->value, info.anchor.x, info.anchor.y)) return false;
    }
    if (auto it = v.FindMember("movements"); it != v.MemberEnd()) {
        if (!it->value.IsArray()) return false;
        for (auto& mv : it->value.GetArray()) {
            if (!mv.IsObject()) return false;
            auto n = mv.FindMember("name");
            // A movement without a name could not be looked up, so unlike duration and loop the
            // name is required.
            if (n == mv.MemberEnd() || !n->value.IsString()) return false;
            MovementInfo m;
            m.name = n->value.GetString();
            if (!readNumber(mv, "duration", m.duration)) return false;
            if (auto lp = mv.FindMember("loop"); lp != mv.MemberEnd()) {
                if (!lp->value.IsBool()) return false;
                m.loop = lp->value.GetBool();
            }
            info.movements.push_back(std::move(m));
        }
    }
    if (auto it = v.FindMember("bones"); it != v.MemberEnd()) {
        if (!it->value.IsArray()) return false;
        for (auto& b : it->value.GetArray()) {
            if (!b.IsString()) return false;
            info.bones.push_back(b.GetString());
        }
    }
    return true;
}

// Reads the sections of one catalogue; a malformed entry is skipped with a line of its own.
void readSections(const JsonValue& root, Staging& st, const std::string& file) {
    auto skip = [&](const char* what, const char* name) {
        log("AssetCatalogue \"%s\": %s \"%s\" skipped: malformed entry", file.c_str(), what, name);
    };
    for (auto& section : root.GetObject()) {
        std::string key = section.name.GetString();
        // A place for remarks in the catalogue; it is passed over without a log line, whatever its
        // type.
        if (key == "notes") continue;
        bool known = key == "pictures" || key == "frames" || key == "fonts" || key == "particles" ||
                     key == "armatures" || key == "sounds";
        if (!known) {
            log("AssetCatalogue \"%s\": unknown section \"%s\" ignored", file.c_str(), key.c_str());
            continue;
        }
        // The readers below call GetObject, which is allowed on objects alone, so other values are
        // stopped here. The remaining sections of the file are still read.
        if (!section.value.IsObject()) {
            log("AssetCatalogue \"%s\": section \"%s\" ignored: not an object", file.c_str(), key.c_str());
            continue;
        }
        const JsonValue& s = section.value;
        if (key == "pictures") {
            readSizes(s, st.pictures, "picture", file);
        } else if (key == "frames") {
            readSizes(s, st.frames, "frame", file);
        } else if (key == "fonts") {
            for (auto& m : s.GetObject()) {
                FontInfo f;
                // The order of the tests matters: readNumber may run only after IsObject has held.
                // A wrong type in either field drops the font, and other fonts go on.
                if (!m.value.IsObject() || !readNumber(m.value, "lineHeight", f.lineHeight) ||
                    !readNumber(m.value, "charWidth", f.charWidth)) {
                    skip("font", m.name.GetString());
                    continue;
                }
                st.fonts[m.name.GetString()] = f;
            }
        } else if (key == "particles") {
            for (auto& m : s.GetObject()) {
                // Declared inside the loop so that each entry starts from the defaults and takes
                // nothing over from the one before.
                ParticleInfo p;
                if (!m.value.IsObject() || !readNumber(m.value, "duration", p.duration) ||
                    !readNumber(m.value, "life", p.life) || !readNumber(m.value, "lifeVar", p.lifeVar)) {
                    skip("particle", m.name.GetString());
                    continue;
                }
                st.particles[m.name.GetString()] = p;
            }
        } else if (key == "armatures") {
            for (auto& m : s.GetObject()) {
                ArmatureInfo a;
                if (!readArmature(m.name.GetString(), m.value, a)) {
                    skip("armature", m.name.GetString());
                    continue;
                }
                st.armatures[m.name.GetString()] = std::move(a);
            }
        } else if (key == "sounds") {
            for (auto& m : s.GetObject()) {
                SoundInfo snd;
                if (!m.value.IsObject() || !readNumber(m.value, "duration", snd.duration)) {
                    skip("sound", m.name.GetString());
                    continue;
                }
                st.sounds[m.name.GetString()] = snd;
            }
        }
    }
}

template <class Map>
void mergeInto(Map& to, Map& from) {
    // Replaces entries as a whole, without joining fields: if a second catalogue lists a font with
    // just "lineHeight", its charWidth goes back to the default. Names the new file does not
    // mention stay.
    for (auto& [k, v] : from) to[k] = std::move(v);
}

// Hands out a copy, so a result stays valid after the catalogue is reloaded or cleared.
template <class Map>
auto findEntry(const Map& map, const std::string& name) -> std::optional<typename Map::mapped_type> {
    auto it = map.find(name);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

bool endsWith(const std::string& s, const char* suffix) {
    std::size_t n = std::char_traits<char>::length(suffix);
    // The length is compared first because the subtraction is unsigned and would wrap for a string
    // shorter than the suffix. Case counts, hence the two PNG checks in pictureSize.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// "common lineHeight=32 ..." and the average "xadvance=" of the char lines of a bitmap font.
std::optional<FontInfo> readFntFile(const std::string& text) {
    FontInfo info;
    bool haveLine = false;
    double advances = 0;
    int chars = 0;
    std::istringstream in(text);
    std::string line;
    // Keys are passed with a leading space and the equals sign so that they match a whole key and
    // not the tail of a longer one. strtof stops at the first character that is not part of a
    // number: "32 base=26" gives 32.
    auto field = [](const std::string& l, const char* key, float& out) {
        std::size_t at = l.find(key);
        if (at == std::string::npos) return false;
        out = std::strtof(l.c_str() + at + std::char_traits<char>::length(key), nullptr);
        return true;
    };
    while (std::getline(in, line)) {
        if (line.rfind("common ", 0) == 0) {
            // `field` stands on the left so that it runs for every "common" line; with the
            // operands swapped, a later line would be skipped once one had been found.
            haveLine = field(line, " lineHeight=", info.lineHeight) || haveLine;
        } else if (line.rfind("char ", 0) == 0) {
            float adv = 0;
            if (field(line, " xadvance=", adv)) {
                advances += adv;
                ++chars;
            }
        }
    }
    if (!haveLine) return std::nullopt;
    // Advances of 10 and 14 give a width of 12. Without char lines the default width stays and
    // there is no division by zero.
    if (chars > 0) info.charWidth = static_cast<float>(advances / chars);
    return info;
}

}  // namespace

std::optional<Size> pngSizeFromHeader(const std::string& bytes) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature takes 8 bytes, the chunk length 4 and the chunk type 4; width and height
    // follow at offsets 16 and 20, so 24 bytes are enough.
    if (bytes.size() < 24) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!std::equal(kSignature, kSignature + 8, b)) return std::nullopt;
    if (std::string_view(bytes.data() + 12, 4) != "IHDR") return std::nullopt;
    // PNG numbers are big-endian. Bytes are read as unsigned char, since a signed one of 0x80 or
    // more would spread its sign into the higher bits. Example: 00 00 01 00 gives 256.
    auto be32 = [](const unsigned char* p) {
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
               std::uint32_t(p[3]);
    };
    std::uint32_t w = be32(b + 16), h = be32(b + 20);
    // Zero is not a valid PNG dimension, and neither is anything above 2^31 - 1.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

AssetCatalogue& AssetCatalogue::instance() {
    static AssetCatalogue catalogue;
    return catalogue;
}

// Returns false when the text cannot be read, is not valid JSON or has no object at its root.
// Skipped entries do not count as failure.
bool AssetCatalogue::loadFile(const std::string& path) {
    // The path as given (the host passes one), else a name under the asset roots.
    std::string fault;
    std::optional<std::string> text;
    std::error_code ec;
    // Some platforms let a stream open on a directory, so the file type is checked as well. The
    // overload taking `ec` reports errors through it instead of throwing.
    if (std::ifstream in(path, std::ios::binary); in && std::filesystem::is_regular_file(path, ec)) {
        std::ostringstream buf;
        buf << in.rdbuf();
        text = std::move(buf).str();
    } else {
        text = FileUtils::instance().readFile(path, &fault);
    }
    if (!text) {
        log("AssetCatalogue \"%s\": %s", path.c_str(), fault.c_str());
        return false;
    }
    return loadFromString(*text, path);
}

bool AssetCatalogue::loadFromString(const std::string& json, const std::string& nameForErrors) {
    rapidjson::Document doc;
    if (std::optional<std::string> fault = parseJson(json, doc)) {
        log("AssetCatalogue \"%s\": %s", nameForErrors.c_str(), fault->c_str());
        return false;
    }
    if (!doc.IsObject()) {
        log("AssetCatalogue \"%s\": the root is not an object", nameForErrors.c_str());
        return false;
    }
    // Nothing above this point has touched the maps or the counter, so the early returns leave
    // earlier catalogues fully in force.
    Staging st;
    readSections(doc, st, nameForErrors);
    mergeInto(pictures_, st.pictures);
    mergeInto(frames_, st.frames);
    mergeInto(fonts_, st.fonts);
    mergeInto(particles_, st.particles);
    mergeInto(armatures_, st.armatures);
    mergeInto(sounds_, st.sounds);
    // Raised once per loaded file, after the merges, even if the sections held nothing usable.
    ++generation_;
    return true;
}

void AssetCatalogue::clear() {
    pictures_.clear();
    frames_.clear();
    fonts_.clear();
    particles_.clear();
    armatures_.clear();
    sounds_.clear();
    missing_.clear();
    // Counts on instead of restarting at zero; otherwise a later state could show a number that an
    // earlier one already had.
    ++generation_;
}

// A result kept by a caller can be stale once this number differs from the one seen when it was
// fetched. File lookups count too, because several answers depend on which files are found.
std::uint64_t AssetCatalogue::generation() const {
    // Both counters only grow, so their sum changes whenever either does.
    return generation_ + FileUtils::instance().lookupGeneration();
}

// A PNG found on disk wins over the catalogue's figure. If its header cannot be used, that is
// logged and the catalogue entry serves instead; names with other endings go straight to the
// entry.
std::optional<Size> AssetCatalogue::pictureSize(const std::string& name) const {
    if (isMarkedMissing(name)) return std::nullopt;
    FileUtils& fu = FileUtils::instance();
    if (endsWith(name, ".png") || endsWith(name, ".PNG")) {
        if (std::optional<std::string> path = fu.findFile(name)) {
            // The size sits in the first 24 bytes; the rest of the picture is not needed.
            std::string header(24, '\0');
            std::ifstream in(*path, std::ios::binary);
            in.read(header.data(), static_cast<std::streamsize>(header.size()));
            // A shorter or unopened file leaves fewer than 24 bytes after this cut, and the size
            // check in pngSizeFromHeader then refuses it. Without the cut the zero filling would
            // pass for file content.
            header.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
            if (std::optional<Size> size = pngSizeFromHeader(header)) return size;
            log("AssetCatalogue: \"%s\" is not a readable PNG", name.c_str());
        }
    }
    return findEntry(pictures_, name);
}

std::optional<Size> AssetCatalogue::frameSize(const std::string& name) const {
    if (isMarkedMissing(name)) return std::nullopt;
    return findEntry(frames_, name);
}

// Overwrites an entry of the same name. It does not touch the missing marks, and frameSize looks
// at those first, so a marked name still gets no size.
void AssetCatalogue::addFrame(const std::string& name, const Size& size) {
    frames_[name] = size;
    ++generation_;
}

// The font file's own metrics win over the catalogue. A file without a "common" line carrying
// lineHeight, such as one in another font format, is logged and the catalogue entry is used.
std::optional<FontInfo> AssetCatalogue::font(const std::string& name) const {
    if (isMarkedMissing(name)) return std::nullopt;
    if (std::optional<std::string> text = FileUtils::instance().readFile(name)) {
        if (std::optional<FontInfo> info = readFntFile(*text)) return info;
        log("AssetCatalogue: font \"%s\" has no \"common lineHeight\" line", name.c_str());
    }
    return findEntry(fonts_, name);
}

std::optional<ParticleInfo> AssetCatalogue::particle(const std::string& name) const {
    if (isMarkedMissing(name)) return std::nullopt;
    // Looked up first so that the plist reader is not called for a name that has no file.
    if (FileUtils::instance().findFile(name)) {
        ValueMap dict = readPlistDictionary(name);
        if (!dict.empty()) {
            ParticleInfo p;
            // Duration keeps the struct's default when the key is absent, whereas the two lifespan
            // values are taken from the dictionary in any case.
            if (const Value& d = valueAt(dict, "duration"); !d.isNull()) p.duration = d.asFloat();
            p.life = valueAt(dict, "particleLifespan").asFloat();
            p.lifeVar = valueAt(dict, "particleLifespanVariance").asFloat();
            return p;
        }
    }
    return findEntry(particles_, name);
}

std::optional<ArmatureInfo> AssetCatalogue::armature(const std::string& name) const {
    if (isMarkedMissing(name)) return std::nullopt;
    return findEntry(armatures_, name);
}

std::optional<SoundInfo> AssetCatalogue::sound(const std::string& name) const {
    if (isMarkedMissing(name)) return std::nullopt;
    return findEntry(sounds_, name);
}

// Looks at the catalogue maps alone: a picture or font that exists just as a file gives false here
// although pictureSize or font can answer for it.
bool AssetCatalogue::contains(const std::string& name) const {
    if (isMarkedMissing(name)) return false;
    return pictures_.count(name) || frames_.count(name) || fonts_.count(name) || particles_.count(name) ||
           armatures_.count(name) || sounds_.count(name);
}

std::vector<std::string> AssetCatalogue::allNames() const {
    // The set removes names that occur in several sections and gives the list a stable, sorted
    // order. Missing marks are not applied, so a marked name is still listed.
    std::set<std::string> names;
    auto add = [&](const auto& map) {
        for (const auto& entry : map) names.insert(entry.first);
    };
    add(pictures_);
    add(frames_);
    add(fonts_);
    add(particles_);
    add(armatures_);
    add(sounds_);
    return {names.begin(), names.end()};
}

}  // namespace engine
