/*
 * Turns a LevelDesign into plist text or a flat list of ints. toRecord makes the string
 * dictionary, toPlistEntry wraps it as text, and plistFromEntries joins such texts between a fixed
 * head and tail. plistEntries only cuts a file back into entry texts, so one entry can be swapped
 * while the others stay byte for byte. The flat list carries no field names, so flatten and
 * unflatten must go through the fields in the same order.
 */
#include "tools/level_gen/level_design.h"

#include <algorithm>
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
        // Holes are left out, so each cell's index is written with it: a board of 60 cells gives
        // 300 numbers. The drop obstacle -1 is kept, because kNoCell is -1000.
        if (level.cells[c] == kNoCell) continue;
        // cell, cover, parameter, element, ground
        line.insert(line.end(), {c, level.cover[c], level.param[c], level.cells[c], level.ground[c]});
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
    r["Coconut"] = std::to_string(level.coconut);
    r["Chameleon"] = std::to_string(level.chameleon);
    r["EggGenerate"] = std::to_string(level.eggGenerate);
    if (!level.generate.empty()) r["Generate"] = joinInts(level.generate);
    r["ColorMachine"] = std::to_string(level.colorMachine);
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

namespace {

// plistEntries compares files with these exact strings. Change a tab or a newline here and lists
// written before are no longer recognised.
constexpr const char* kListHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\">\n<dict>\n\t<key>LevelDataList</key>\n\t<array>\n";
constexpr const char* kListTail = "\t</array>\n</dict>\n</plist>\n";
constexpr const char* kEntryHead = "\t\t<array>\n";
constexpr const char* kEntryTail = "\t\t</array>\n";

}  // namespace

std::string toPlistEntry(const LevelDesign& level) {
    std::ostringstream out;
    out << kEntryHead << "\t\t\t<dict>\n";
    // Values hold only digits, commas and minus signs: nothing to escape.
    for (const auto& [key, value] : toRecord(level))
        out << "\t\t\t\t<key>" << key << "</key>\n\t\t\t\t<string>" << value << "</string>\n";
    out << "\t\t\t</dict>\n" << kEntryTail;
    return out.str();
}

std::string toPlist(const std::vector<LevelDesign>& levels) {
    std::vector<std::string> entries;
    for (const LevelDesign& level : levels) entries.push_back(toPlistEntry(level));
    return plistFromEntries(entries);
}

std::string plistFromEntries(const std::vector<std::string>& entries) {
    std::string out = kListHead;
    for (const std::string& entry : entries) out += entry;
    return out + kListTail;
}

std::optional<std::vector<std::string>> plistEntries(const std::string& text) {
    const std::string head = kListHead, tail = kListTail, entryHead = kEntryHead, entryTail = kEntryTail;
    // The length test has to come before the tail test: with a text shorter than the tail, the
    // subtraction would wrap round. It also keeps head and tail from overlapping.
    if (text.compare(0, head.size(), head) != 0 || text.size() < head.size() + tail.size() ||
        text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
        return std::nullopt;
    std::vector<std::string> entries;
    std::size_t at = head.size();
    const std::size_t end = text.size() - tail.size();
    while (at < end) {
        if (text.compare(at, entryHead.size(), entryHead) != 0) return std::nullopt;
        // The leading newline ties the match to the start of a line. It may be the one that ends
        // entryHead, so an entry with nothing in it is found too. `close` is that newline, hence
        // the + 1 below.
        const std::size_t close = text.find("\n" + entryTail, at);
        if (close == std::string::npos || close + 1 + entryTail.size() > end) return std::nullopt;
        entries.push_back(text.substr(at, close + 1 + entryTail.size() - at));
        at = close + 1 + entryTail.size();
    }
    return entries;
}

namespace {

// Writes the length first, so the reader can tell where the list ends: {3, 7} becomes 2, 3, 7.
void putList(std::vector<int>& out, const std::vector<int>& list) {
    out.push_back(static_cast<int>(list.size()));
    out.insert(out.end(), list.begin(), list.end());
}

// Reads a flat list front to back. Past the end it gives 0, so input that stops early leaves zeros
// and empty lists. It keeps a reference, so the vector must outlive it.
class FlatReader {
public:
    explicit FlatReader(const std::vector<int>& flat) : flat_(flat) {}
    int next() { return at_ < flat_.size() ? flat_[at_++] : 0; }
    std::vector<int> list() {
        std::vector<int> out(static_cast<std::size_t>(std::max(0, next())));
        for (int& v : out) v = next();
        return out;
    }

private:
    const std::vector<int>& flat_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<int> flatten(const LevelDesign& level) {
    std::vector<int> out;
    for (const auto* cells : {&level.cells, &level.ground, &level.cover, &level.param})
        out.insert(out.end(), cells->begin(), cells->end());
    std::vector<int> targets;
    for (const auto& [kind, count] : level.targets) targets.insert(targets.end(), {kind, count});
    putList(out, targets);
    out.insert(out.end(), level.scores.begin(), level.scores.end());
    out.insert(out.end(), level.reward.begin(), level.reward.end());
    out.insert(out.end(), {level.moves, level.bombChance, level.difficult, level.hardLevel, level.fruitLock,
                           level.coconut, level.chameleon, level.eggGenerate, level.colorMachine});
    for (const auto& tip : level.tips) putList(out, tip);
    putList(out, level.energy);
    putList(out, level.generate);
    return out;
}

LevelDesign unflatten(const std::vector<int>& flat) {
    LevelDesign level;
    FlatReader in(flat);
    for (auto* cells : {&level.cells, &level.ground, &level.cover, &level.param})
        for (int& v : *cells) v = in.next();
    const std::vector<int> targets = in.list();
    // One target (5, 15) was written as 2, 5, 15, the 2 being the length. A last number without a
    // partner is dropped.
    for (std::size_t i = 0; i + 1 < targets.size(); i += 2) level.targets.push_back({targets[i], targets[i + 1]});
    for (int& v : level.scores) v = in.next();
    for (int& v : level.reward) v = in.next();
    for (int* v : {&level.moves, &level.bombChance, &level.difficult, &level.hardLevel, &level.fruitLock,
                   &level.coconut, &level.chameleon, &level.eggGenerate, &level.colorMachine})
        *v = in.next();
    for (auto& tip : level.tips) tip = in.list();
    level.energy = in.list();
    level.generate = in.list();
    return level;
}

// The cuts add up and the floor comes last. With index 40, 20 moves and 900 coins, 20 - 2 - 2 =
// 16, which the floor lifts to 17. From index 31 on, the floor also raises a level designed with
// fewer than 17 moves.
int normalModeMoves(int moves, int index, int coins) {
    int m = moves;
    if ((index >= 26 && index <= 199) || (index >= 201 && index <= 599)) m -= 2;
    if (index % 4 == 0 && coins > 550) m -= coins <= 900 ? 2 : 3;
    if (index >= 31 && m <= 16) m = 17;
    return m;
}

}  // namespace level_gen
