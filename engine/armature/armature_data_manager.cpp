/*
 * Turns armature description files into entries of one process-wide registry that is looked up by
 * armature name. Registering a path reads the file and parses it into armatures with bones and
 * movements; if that yields nothing, the asset catalogue is asked for an entry named after the
 * file's stem. Two maps are kept in step: one lists the names a path brought in, the other holds
 * the data with the path that registered it last. Removal uses both, so a file takes away just the
 * names it still owns.
 */
#include "engine/armature/armature_data_manager.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/assets/file_utils.h"
#include "engine/base/log.h"

namespace engine {
namespace {

using JsonValue = rapidjson::Value;

// Returns null for a value that is not an object, because FindMember may be called on objects
// alone; the typed helpers below can therefore be given any array element. The pointer leads into
// the parsed document and lives no longer than it does.
const JsonValue* member(const JsonValue& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// A missing member, one of another type and an empty string all come back as the empty string,
// which callers treat as "no name" and skip.
std::string stringMember(const JsonValue& obj, const char* key) {
    const JsonValue* v = member(obj, key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

double numberMember(const JsonValue& obj, const char* key, double fallback) {
    const JsonValue* v = member(obj, key);
    return v && v->IsNumber() ? v->GetDouble() : fallback;
}

bool boolMember(const JsonValue& obj, const char* key, bool fallback) {
    const JsonValue* v = member(obj, key);
    if (!v) return fallback;
    if (v->IsBool()) return v->GetBool();
    // Flags written as numbers are accepted too: 0 is false, anything else true.
    if (v->IsNumber()) return v->GetDouble() != 0;
    return fallback;
}

const JsonValue* arrayMember(const JsonValue& obj, const char* key) {
    const JsonValue* v = member(obj, key);
    return v && v->IsArray() ? v : nullptr;
}

// "Export/Foo.ExportJson" -> "Foo"
std::string stemOf(const std::string& path) {
    // The directory goes first, so a dot in a folder name is not taken for the extension. A dot at
    // position 0 is kept: ".foo" stays ".foo" instead of becoming empty.
    std::size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

std::vector<MovementInfo> readMovements(const JsonValue& animation) {
    std::vector<MovementInfo> out;
    const JsonValue* movs = arrayMember(animation, "mov_data");
    if (!movs) return out;
    for (const JsonValue& mv : movs->GetArray()) {
        MovementInfo m;
        m.name = stringMember(mv, "name");
        if (m.name.empty()) continue;
        double frames = numberMember(mv, "dr", 0);
        double speed = numberMember(mv, "sc", 1);
        // A zero or negative scale falls back to 1, which keeps the division below from giving an
        // infinite or negative length.
        if (!(speed > 0)) speed = 1;
        // With "dr" 30 and "sc" 0.5 this is 30 / (60 * 0.5) = 1 second; a frame count of zero or
        // less gives 0.
        m.duration = static_cast<float>(frames > 0 ? frames / (60.0 * speed) : 0.0);
        m.loop = boolMember(mv, "lp", true);
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

// Entries without a name are skipped, not treated as faults, so `fault` is written just when the
// result is empty. Armatures and animations are joined by name through `entry`, whichever section
// mentions the name first.
std::vector<ArmatureInfo> ArmatureDataManager::parseExportJson(const std::string& json, std::string* fault) {
    std::vector<ArmatureInfo> out;
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError()) {
        if (fault) {
            *fault = "malformed JSON at byte " + std::to_string(doc.GetErrorOffset()) + ": " +
                     rapidjson::GetParseError_En(doc.GetParseError());
        }
        return out;
    }
    if (!doc.IsObject()) {
        if (fault) *fault = "the root is not an object";
        return out;
    }
    // Armatures in their file order; an animation without an armature of its name still counts.
    std::vector<std::string> order;
    std::map<std::string, ArmatureInfo> byName;
    // Finds or creates the record for a name and notes the name in `order` at creation, so it is
    // listed once however often it recurs. The returned reference stays good while other names are
    // added, since std::map does not move its elements.
    auto entry = [&](const std::string& name) -> ArmatureInfo& {
        auto it = byName.find(name);
        if (it == byName.end()) {
            order.push_back(name);
            it = byName.emplace(name, ArmatureInfo{}).first;
            it->second.name = name;
        }
        return it->second;
    };
    if (const JsonValue* arms = arrayMember(doc, "armature_data")) {
        for (const JsonValue& a : arms->GetArray()) {
            std::string name = stringMember(a, "name");
            if (name.empty()) continue;
            ArmatureInfo& info = entry(name);
            if (const JsonValue* bones = arrayMember(a, "bone_data")) {
                for (const JsonValue& b : bones->GetArray()) {
                    std::string bone = stringMember(b, "name");
                    if (!bone.empty()) info.bones.push_back(std::move(bone));
                }
            }
        }
    }
    if (const JsonValue* anims = arrayMember(doc, "animation_data")) {
        for (const JsonValue& an : anims->GetArray()) {
            std::string name = stringMember(an, "name");
            if (name.empty()) continue;
            std::vector<MovementInfo> movs = readMovements(an);
            ArmatureInfo& info = entry(name);
            // Appends instead of assigning: two animation blocks of the same name add up their
            // movements.
            info.movements.insert(info.movements.end(), movs.begin(), movs.end());
        }
    }
    // Moving out of the map is fine here because `order` holds no name twice.
    for (const std::string& name : order) out.push_back(std::move(byName[name]));
    if (out.empty() && fault) *fault = "no named armature in \"armature_data\" or \"animation_data\"";
    return out;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFilePath) {
    return addArmatureFileInfo(configFilePath);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    // A path is recorded in files_ after it gave an armature, so a known path returns here without
    // reading again, while a failed one is tried anew on the next call.
    if (files_.count(configFilePath)) return true;
    if (FileUtils::isRefusedName(configFilePath)) {
        log("ArmatureDataManager: refused \"%s\": the name leaves the asset root", configFilePath.c_str());
        return false;
    }
    AssetCatalogue& catalogue = AssetCatalogue::instance();
    std::vector<ArmatureInfo> found;
    std::string fault;
    if (std::optional<std::string> text = FileUtils::instance().readFile(configFilePath, &fault)) {
        // Reuses `fault`, so the log line below carries the parser's reason.
        found = parseExportJson(*text, &fault);
        if (found.empty()) {
            log("ArmatureDataManager: \"%s\" is unusable (%s); trying the asset catalogue",
                configFilePath.c_str(), fault.c_str());
        }
    }
    // Reached both when the file could not be read and when its text held no armature.
    if (found.empty()) {
        std::string stem = stemOf(configFilePath);
        if (std::optional<ArmatureInfo> info = catalogue.armature(stem)) {
            found.push_back(std::move(*info));
        } else {
            log("ArmatureDataManager: no armature from \"%s\": no description file and no catalogue entry "
                "\"%s\"",
                configFilePath.c_str(), stem.c_str());
            return false;
        }
    } else {
        // The description has no usable bounds; the catalogue gives the size when it knows one.
        for (ArmatureInfo& info : found) {
            // Armatures from a file are matched by their own name here, not by the file's stem, as
            // one file can hold several.
            if (std::optional<ArmatureInfo> listed = catalogue.armature(info.name)) {
                info.size = listed->size;
                info.anchor = listed->anchor;
            }
        }
    }
    std::vector<std::string>& names = files_[configFilePath];
    for (ArmatureInfo& info : found) {
        names.push_back(info.name);
        // The name is copied before `info` is moved from; the assignment evaluates its right side
        // first, so using info.name as the key would read an emptied string.
        std::string name = info.name;
        // A name already registered by another file is replaced, and ownership passes to this
        // path. If A and then B register "Hero", the entry belongs to B: removing A leaves it,
        // removing B erases it.
        armatures_[name] = Entry{std::move(info), configFilePath};
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    auto it = files_.find(configFilePath);
    if (it == files_.end()) return;
    for (const std::string& name : it->second) {
        auto arm = armatures_.find(name);
        // A later file may have registered the same name; that one stays.
        if (arm != armatures_.end() && arm->second.file == configFilePath) armatures_.erase(arm);
    }
    // Comes last because the loop above still walks the name list stored in this element.
    files_.erase(it);
}

bool ArmatureDataManager::hasArmature(const std::string& name) const {
    return getArmatureData(name) != nullptr;
}

// The pointer leads into the registry: adding other names leaves it valid, registering the same
// name again changes the data behind it, and removing the entry or calling clear() makes it
// dangle.
const ArmatureInfo* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : &it->second.info;
}

// Names come out in the map's sorted order, not in order of registration.
std::vector<std::string> ArmatureDataManager::getArmatureNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : armatures_) names.push_back(name);
    return names;
}

void ArmatureDataManager::clear() {
    // Dropping the paths as well lets a later registration of the same file read it again.
    files_.clear();
    armatures_.clear();
}

}  // namespace engine
