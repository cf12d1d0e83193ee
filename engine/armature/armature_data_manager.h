#pragma once
// The registry of armature descriptions. Registering is synchronous and idempotent (screens
// re-register on every rebuild). A description file (".ExportJson", JSON) found under the asset
// roots gives the armature names, their bones and their movements (name, duration, loop); without
// the file the asset catalogue's entry for the file's stem ("Export/Foo.ExportJson" -> "Foo") is
// used. Sizes and anchors come from the catalogue entry of the armature when it has one.
//
// Read from the description: {"armature_data": [{"name": ..., "bone_data": [{"name": ...}]}],
// "animation_data": [{"name": ..., "mov_data": [{"name": ..., "dr": 30, "lp": true, "sc": 1}]}]}.
// A movement lasts "dr" frames at 60 per second, divided by its speed scale "sc" (default 1);
// "lp" defaults to true as exporters write it. Missing members are tolerated.
#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_catalogue.h"

namespace engine {

class ArmatureDataManager {
public:
    static ArmatureDataManager& instance();
    static ArmatureDataManager* getInstance() { return &instance(); }

    // The atlas picture and plist are what a device would load for drawing; headless runs need
    // only the description. Returns whether the file gave at least one armature (also when it
    // was registered before); logs one line when it gave none.
    bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    bool addArmatureFileInfo(const std::string& configFilePath);
    // Forgets the armatures that file registered; armatures already created keep their data.
    void removeArmatureFileInfo(const std::string& configFilePath);
    bool isFileRegistered(const std::string& configFilePath) const {
        return files_.count(configFilePath) != 0;
    }

    bool hasArmature(const std::string& name) const;
    // The description of a registered armature, or null.
    const ArmatureInfo* getArmatureData(const std::string& name) const;
    std::vector<std::string> getArmatureNames() const;
    void clear();

    // Parses description text; empty when it holds no armature (`fault` says why).
    static std::vector<ArmatureInfo> parseExportJson(const std::string& json, std::string* fault = nullptr);

private:
    struct Entry {
        ArmatureInfo info;
        std::string file;  // the registration that owns it
    };
    std::map<std::string, std::vector<std::string>> files_;  // config file -> armature names
    std::map<std::string, Entry> armatures_;
};

}  // namespace engine
