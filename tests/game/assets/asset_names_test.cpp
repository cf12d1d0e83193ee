// Every picture, sheet, sound, font, particle and armature name that the game's code spells out
// must resolve to a shipped file or an entry of the asset catalogue; otherwise the screen that
// names it silently loses a piece on a headless run, as it would on a phone with a missing file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/armature/armature_data_manager.h"
#include "engine/assets/asset_catalogue.h"
#include "engine/assets/file_utils.h"
#include "engine/scene/sprite_frame.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Use {
    std::string name;
    std::string where;
};

// String literals of the game's sources that look like asset names.
std::vector<Use> AssetLiterals(std::vector<Use>* armatures) {
    static const std::regex literal(R"re("([^"\\]*\.(png|jpg|plist|mp3|fnt|ExportJson))")re");
    static const std::regex armature(R"re(Armature::create\("([^"%]+)"\))re");
    std::vector<Use> uses;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(PELMORA_SOURCE_DIR) / "game")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        const std::string where = fs::relative(entry.path(), PELMORA_SOURCE_DIR).string();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            uses.push_back({(*it)[1].str(), where});
        }
        for (std::sregex_iterator it(source.begin(), source.end(), armature), end; it != end; ++it) {
            armatures->push_back({(*it)[1].str(), where});
        }
    }
    return uses;
}

// A formatted name ("Loading_Element_%d.png") must resolve for at least one small number, or for
// one of the round amounts that coin captions show ("Reward_Coins_%d.png" with 200).
std::vector<std::string> Expand(const std::string& name) {
    std::size_t at = name.find("%d");
    if (at == std::string::npos) return {name};
    if (name.find('%', at + 2) != std::string::npos) return {};  // several fields: left to its screen's tests
    std::vector<std::string> forms;
    for (int i = 0; i <= 20; ++i) forms.push_back(name.substr(0, at) + std::to_string(i) + name.substr(at + 2));
    for (int amount : {50, 100, 200, 500, 1000})
        forms.push_back(name.substr(0, at) + std::to_string(amount) + name.substr(at + 2));
    return forms;
}

bool Resolves(const std::string& name) {
    if (FileUtils::instance().isFileExist(name)) return true;
    AssetCatalogue& catalogue = AssetCatalogue::instance();
    if (catalogue.contains(name)) return true;
    // A registered armature description names the armature by its stem.
    const std::string json = ".ExportJson";
    if (name.size() > json.size() && name.compare(name.size() - json.size(), json.size(), json) == 0) {
        std::string stem = fs::path(name).stem().string();
        return catalogue.armature(stem).has_value();
    }
    // Atlas pictures and descriptions of armatures ("Export/Foo0.png") are not loaded headless.
    return false;
}

}  // namespace

TEST(AssetNames, EveryNameTheGameSpellsOutResolves) {
    FileUtils::instance().setSearchPaths({PELMORA_ASSET_DIR});
    AssetCatalogue::instance().clear();
    ASSERT_TRUE(AssetCatalogue::instance().loadFile(std::string(PELMORA_ASSET_DIR) + "/catalogue.json"));
    // The board's pieces are frames of the game's sprite sheet.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("PelmoraPNG.plist"));

    std::vector<Use> armatures;
    std::set<std::string> missing;
    for (const Use& use : AssetLiterals(&armatures)) {
        // Atlas halves of an armature registration are handed over but never opened headless.
        if (use.name.rfind("%s", 0) == 0 || use.name.find("Export/%s") != std::string::npos) continue;
        const bool atlas = (use.name.size() > 5 && (use.name.ends_with("0.png") || use.name.ends_with("0.plist")) &&
                            use.name.find('/') != std::string::npos);
        if (atlas) continue;
        // Pieces of a name put together elsewhere (".ExportJson", "0.png") are not names.
        if (!std::isalpha(static_cast<unsigned char>(use.name[0]))) continue;
        std::vector<std::string> forms = Expand(use.name);
        if (forms.empty()) continue;
        bool any = false;
        for (const std::string& name : forms) any = any || Resolves(name);
        if (!any) missing.insert(use.name + "  (" + use.where + ")");
    }
    for (const Use& use : armatures) {
        if (!AssetCatalogue::instance().armature(use.name)) missing.insert(use.name + "  (" + use.where + ")");
    }
    std::string list;
    for (const std::string& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "names neither shipped nor in the catalogue:" << list;
}
