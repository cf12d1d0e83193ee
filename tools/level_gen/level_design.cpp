#include "tools/level_gen/level_design.h"

#include <sstream>

namespace level_gen {

namespace {

std::string joinInts(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> toRecord(const LevelDesign& level) {
    std::map<std::string, std::string> r;
    r["Moves"] = std::to_string(level.moves);
    std::vector<int> line;
    for (int c = 0; c < kCells; ++c) {
        if (level.cells[c] == kNoCell) continue;
        // cell, cover, parameter, element, ground
        line.insert(line.end(), {c, 0, 0, level.cells[c], 0});
    }
    r["LineData"] = joinInts(line);
    std::vector<int> targets;
    for (const auto& [kind, count] : level.targets) targets.insert(targets.end(), {kind, count});
    r["NumOfTarget"] = joinInts(targets);
    r["Scores"] = joinInts({level.scores[0], level.scores[1], level.scores[2]});
    r["Bomb"] = std::to_string(level.bombChance);
    r["FruitLock"] = std::to_string(level.fruitLock);
    r["Barrel"] = "0,0,0";
    r["Box"] = "0,0,0";
    r["RadishBox"] = "0,0,0";
    r["Coconut"] = "-1";
    r["Chameleon"] = "0";
    r["EggGenerate"] = "-1";
    r["ColorMachine"] = "0";
    r["LevelReward"] = joinInts(std::vector<int>(level.reward.begin(), level.reward.end()));
    r["Difficult"] = std::to_string(level.difficult);
    r["HardLevel"] = std::to_string(level.hardLevel);
    r["Target"] = "0";
    r["NumOfMonster"] = "-1";
    static const char* const kTipKeys[3] = {"Tips", "Tips2", "Tips3"};
    for (int t = 0; t < 3; ++t)
        if (!level.tips[t].empty()) r[kTipKeys[t]] = joinInts(level.tips[t]);
    if (!level.energy.empty()) r["NumOfEnergy"] = joinInts(level.energy);
    return r;
}

std::string toPlist(const std::vector<LevelDesign>& levels) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<plist version=\"1.0\">\n<dict>\n\t<key>LevelDataList</key>\n\t<array>\n";
    for (const LevelDesign& level : levels) {
        out << "\t\t<array>\n\t\t\t<dict>\n";
        // Values hold only digits, commas and minus signs: nothing to escape.
        for (const auto& [key, value] : toRecord(level))
            out << "\t\t\t\t<key>" << key << "</key>\n\t\t\t\t<string>" << value << "</string>\n";
        out << "\t\t\t</dict>\n\t\t</array>\n";
    }
    out << "\t</array>\n</dict>\n</plist>\n";
    return out.str();
}

int normalModeMoves(int moves, int index, int coins) {
    int m = moves;
    if ((index >= 26 && index <= 199) || (index >= 201 && index <= 599)) m -= 2;
    if (index % 4 == 0 && coins > 550) m -= coins <= 900 ? 2 : 3;
    if (index >= 31 && m <= 16) m = 17;
    return m;
}

}  // namespace level_gen
