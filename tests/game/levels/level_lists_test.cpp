// The level lists that ship with the game: every record keeps the rules the board's loading
// relies on, and holds only codes the board knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/assets/plist.h"
#include "engine/base/value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kNormalList = "LevelOfGuanKaList.plist";
constexpr const char* kChallengeList = "ChallengeLevel/LevelOfChallengeGuanKa.plist";

// Strict reading of a comma-separated integer list: the board would read "12x" as 12 and an
// empty piece as 0, which hides faults in the file.
bool StrictInts(const std::string& text, std::vector<int>& out) {
    out.clear();
    if (text.empty()) return true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (piece.empty() || piece.size() > 9) return false;
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (!(std::isdigit(static_cast<unsigned char>(piece[i])) ||
                  (i == 0 && piece[i] == '-' && piece.size() > 1)))
                return false;
        out.push_back(std::atoi(piece.c_str()));
        start = end + 1;
    }
    return true;
}

bool Adjacent(int a, int b) {
    return a != b && std::abs(a / 8 - b / 8) <= 1 && std::abs(a % 8 - b % 8) <= 1;
}

// The link colour of a piece code as the board builds it: fruits, locked and wrapped fruits,
// chameleons, butterflies, painted eggs and countdown bombs.
int ColourOf(int code) {
    if (code >= 1 && code <= 6) return code;
    if (code >= 7 && code <= 12) return code - 6;
    for (int base : {40, 50, 60, 90, 100})
        if (code > base && code <= base + 6) return code - base;
    return 0;
}

bool In(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Codes with a meaning on the board (a piece, an obstacle or one of its cells).
bool KnownElement(int e) {
    return ColourOf(e) || In(e, 13, 27) || In(e, -3, -1) || In(e, -18, -5) || In(e, -26, -21) ||
           In(e, -36, -31) || e == -38 || e == -40 || e == -41 || In(e, -46, -44) || e == -48 || e == -50;
}
// Pieces that the refill moves down into an empty cell below them.
bool Falls(int e) {
    return In(e, 1, 6) || In(e, 13, 15) || In(e, 41, 69) || In(e, 91, 106) || In(e, -3, -1) || In(e, -17, -11) ||
           In(e, -48, -46) || In(e, -56, -50);
}
bool KnownGround(int g) {
    return g == 0 || In(g, 1, 3) || g == 5 || g == 6 || In(g, 10, 39) || In(g, 41, 59) || In(g, 100, 199);
}
// Target kinds the board counts.
bool KnownTarget(int t) {
    return In(t, 1, 6) || t == 10 || t == 11 || In(t, 13, 21) || t == 51 || t == 200 || In(t, -3, -1) ||
           In(t, -7, -5) || t == -10 || t == -11 || t == -14 || t == -18 || t == -21 || t == -38 ||
           In(t, -46, -44) || In(t, -56, -50) || t == -12 || t == -13 || In(t, -17, -15);
}

ValueVector LoadList(const char* file) {
    engine::FileUtils::instance().setSearchPaths({PELMORA_ASSET_DIR});
    ValueMap root = engine::readPlistDictionary(file);
    auto it = root.find("LevelDataList");
    if (it == root.end() || it->second.getType() != Value::Type::VECTOR) return {};
    return it->second.asValueVector();
}

// Every fault of one record, as text naming the level and the rule.
void CheckRecord(const char* file, int index, const Value& entry, std::vector<std::string>& faults) {
    const std::string where = std::string(file) + " level " + std::to_string(index + 1) + ": ";
    auto fault = [&](const std::string& why) { faults.push_back(where + why); };
    if (entry.getType() != Value::Type::VECTOR || entry.asValueVector().empty() ||
        entry.asValueVector()[0].getType() != Value::Type::MAP) {
        fault("the entry is not an array whose first element is a dictionary");
        return;
    }
    const ValueMap& record = entry.asValueVector()[0].asValueMap();
    std::map<std::string, std::vector<int>> lists;
    for (const auto& [key, value] : record) {
        if (value.getType() != Value::Type::STRING) {
            fault("\"" + key + "\" is not a string");
            continue;
        }
        if (key == "Target") continue;
        if (!StrictInts(value.asString(), lists[key])) fault("\"" + key + "\" is not a list of integers");
    }
    for (const char* key : {"Moves", "LineData", "Scores", "NumOfTarget"})
        if (!record.count(key)) fault(std::string("\"") + key + "\" is missing");

    auto list = [&](const char* key) -> const std::vector<int>& { return lists[key]; };
    if (record.count("Moves") && (list("Moves").size() != 1 || list("Moves")[0] < 5))
        fault("\"Moves\" is not one integer of at least 5");

    const std::vector<int>& scores = list("Scores");
    if (scores.size() != 3 || scores[2] <= 0 || scores[0] <= 0 || scores[0] >= scores[1] ||
        scores[1] >= scores[2])
        fault("\"Scores\" is not three ascending integers above 0");

    // The board: whole entries of (cell, cover, parameter, element, ground), cells 0..71 once each,
    // every code one the board knows.
    const std::vector<int>& line = list("LineData");
    std::vector<int> cellCode(72, -1);
    std::set<int> colours;
    std::map<int, std::pair<int, int>> portalEnds;
    std::set<int> machineColours;
    if (line.size() % 5 != 0 || line.empty()) fault("\"LineData\" is not whole entries of five integers");
    for (std::size_t i = 0; i + 4 < line.size(); i += 5) {
        const int cell = line[i], cover = line[i + 1], param = line[i + 2], element = line[i + 3],
                  ground = line[i + 4];
        if (cell < 0 || cell > 71 || cellCode[static_cast<std::size_t>(cell)] != -1) {
            fault("\"LineData\" lists cell " + std::to_string(cell) + " outside the board or twice");
            continue;
        }
        if (!In(cover, 0, 4) || !KnownGround(ground) || param < 0 || param > 10)
            fault("cell " + std::to_string(cell) + " has a cover, parameter or ground the board does not know");
        if (element != 0 && !KnownElement(element))
            fault("cell " + std::to_string(cell) + " holds element " + std::to_string(element) +
                  ", which the board does not know");
        cellCode[static_cast<std::size_t>(cell)] = element;
        if (ColourOf(element)) colours.insert(ColourOf(element));
        if (In(element, -36, -31) && !machineColours.insert(element).second)
            fault("two colour machines of colour " + std::to_string(-30 - element) +
                  ": the board feeds one of them, the other never fires");
        const int carried = In(ground, 101, 199) ? (ground - 100) % 10 : ground;
        if ((carried == 5 || carried == 6) && !(In(cell / 8, 1, 7) && In(cell % 8, 1, 6)))
            fault("the buried stick in cell " + std::to_string(cell) +
                  " lies on the outer ring, where it is never dug out");
        if (In(ground, 21, 39)) ++portalEnds[ground - 20].first;
        if (In(ground, 41, 59)) ++portalEnds[ground - 40].second;
    }
    // A portal is one entrance and one exit: a lone end leads nowhere or is fed by nothing.
    for (const auto& [number, ends] : portalEnds)
        if (ends.first != 1 || ends.second != 1)
            fault("portal " + std::to_string(number) + " has " + std::to_string(ends.first) + " entrances and " +
                  std::to_string(ends.second) + " exits");
    if (colours.empty()) fault("the board has no fruit colour");
    // A lock given by the parameter holds a piece where it is: one that would fall, with board
    // cells below it, leaves those cells waiting for it to go.
    std::set<int> listed;
    for (std::size_t i = 0; i + 4 < line.size(); i += 5) listed.insert(line[i]);
    for (std::size_t i = 0; i + 4 < line.size(); i += 5) {
        const int cell = line[i], param = line[i + 2], element = line[i + 3];
        if (!Falls(element) || !(param == 1 || In(param, 8, 10))) continue;
        for (int below = cell + 8; below < 72; below += 8)
            if (listed.count(below)) {
                fault("the piece in cell " + std::to_string(cell) +
                      " is locked by its parameter and holds up the cells below it");
                break;
            }
    }
    // A 2 by 2 block is 16 with 17 to its right, 18 below and 19 below-right; a 3 by 3 block is
    // 20 in the middle of 24 25 26 / 23 21 / 27 22 19. Every cell of a block belongs to one.
    std::vector<bool> inBlock(72, false);
    for (int c = 0; c < 72; ++c) {
        const int code = cellCode[static_cast<std::size_t>(c)];
        std::vector<std::pair<int, int>> parts;
        if (code == 16) parts = {{c + 1, 17}, {c + 8, 18}, {c + 9, 19}};
        if (code == 20)
            parts = {{c - 9, 24}, {c - 8, 25}, {c - 7, 26}, {c - 1, 23}, {c + 1, 21}, {c + 7, 27}, {c + 8, 22}, {c + 9, 19}};
        if (parts.empty()) continue;
        inBlock[static_cast<std::size_t>(c)] = true;
        const int column = c % 8;
        for (const auto& [cell, part] : parts) {
            const bool sameRows = cell >= 0 && cell < 72 && std::abs(cell % 8 - column) <= 1;
            if (!sameRows || cellCode[static_cast<std::size_t>(cell)] != part) {
                fault("the block at cell " + std::to_string(c) + " lacks its part " + std::to_string(part));
                break;
            }
            inBlock[static_cast<std::size_t>(cell)] = true;
        }
    }
    for (int c = 0; c < 72; ++c)
        if (In(cellCode[static_cast<std::size_t>(c)], 17, 27) && !inBlock[static_cast<std::size_t>(c)])
            fault("cell " + std::to_string(c) + " is a part of no block");
    if (std::count_if(cellCode.begin(), cellCode.end(), [](int c) { return c >= 0; }) < 30)
        fault("the board has fewer than 30 cells");

    const std::vector<int>& targets = list("NumOfTarget");
    if (targets.size() % 2 != 0 || targets.size() < 2 || targets.size() > 6)
        fault("\"NumOfTarget\" is not one to three (kind, count) pairs");
    for (std::size_t i = 0; i + 1 < targets.size(); i += 2) {
        if (In(targets[i], 1, 6) ? !colours.count(targets[i]) : !KnownTarget(targets[i]))
            fault("target " + std::to_string(targets[i]) + " is neither a colour of the board nor a kind it counts");
        if (targets[i + 1] < 1) fault("a target count is below 1");
    }
    if (list("Generate").size() > 18 || list("Generate").size() % 2 != 0)
        fault("\"Generate\" is not at most nine pairs");
    for (const auto& [key, count] : {std::pair<const char*, std::size_t>{"Barrel", 3},
                                     {"Box", 3},
                                     {"RadishBox", 3},
                                     {"LevelReward", 6},
                                     {"NumOfEnergy", 2}})
        if (record.count(key) && list(key).size() != count)
            fault(std::string("\"") + key + "\" does not hold " + std::to_string(count) + " integers");
    if (record.count("NumOfEnergy") && !colours.count(list("NumOfEnergy")[0]))
        fault("\"NumOfEnergy\" names a colour the board does not have");
    if (record.count("HardLevel") &&
        (list("HardLevel").size() != 1 || list("HardLevel")[0] < 0 || list("HardLevel")[0] > 2))
        fault("\"HardLevel\" is not 0, 1 or 2");

    // A traced tutorial step must be a chain the player can draw on the board as built.
    for (const char* key : {"Tips", "Tips2", "Tips3"}) {
        if (!record.count(key)) continue;
        const std::vector<int>& cells = list(key);
        if (cells.empty()) fault(std::string("\"") + key + "\" is empty");
        if (cells.size() < 3) continue;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int c = cells[i];
            const bool onBoard = c >= 0 && c < 72 && ColourOf(cellCode[static_cast<std::size_t>(c)]) > 0;
            if (!onBoard ||
                ColourOf(cellCode[static_cast<std::size_t>(c)]) !=
                    ColourOf(cellCode[static_cast<std::size_t>(cells[0])]) ||
                (i > 0 && !Adjacent(cells[i - 1], c))) {
                fault(std::string("\"") + key + "\" cell " + std::to_string(c) +
                      " does not continue the traced chain");
                break;
            }
        }
    }
}

std::string Joined(const std::vector<std::string>& faults) {
    std::string text;
    for (std::size_t i = 0; i < faults.size() && i < 20; ++i) text += faults[i] + "\n";
    return text;
}

TEST(ShippedLevelLists, NormalListIsLongEnoughForTheBoardAndItsWrapRule) {
    const ValueVector list = LoadList(kNormalList);
    EXPECT_GE(list.size(), 600u);
}

TEST(ShippedLevelLists, ChallengeListIsLongEnoughForTheWrapRule) {
    const ValueVector list = LoadList(kChallengeList);
    EXPECT_GE(list.size(), 60u);
}

TEST(ShippedLevelLists, EveryRecordKeepsTheLoadingRules) {
    for (const char* file : {kNormalList, kChallengeList}) {
        const ValueVector list = LoadList(file);
        ASSERT_FALSE(list.empty()) << file;
        std::vector<std::string> faults;
        for (std::size_t i = 0; i < list.size(); ++i) CheckRecord(file, static_cast<int>(i), list[i], faults);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first ones:\n" << Joined(faults);
    }
}

// The early levels teach with the steps the tutorial expects: three on level 1, two on the
// energy and moves lessons, the booster lessons on levels 6, 19 and 27 (text steps over the
// booster button), a note on level 73.
TEST(ShippedLevelLists, TutorialLevelsCarryTheirSteps) {
    const ValueVector list = LoadList(kNormalList);
    ASSERT_GE(list.size(), 73u);
    const struct {
        int index;
        int steps;
        bool traced;  // the first step traces a chain
    } kCases[] = {{0, 3, true},  {1, 2, true},   {2, 2, true},   {3, 2, true},  {4, 3, true},
                  {5, 2, false}, {18, 2, false}, {26, 2, false}, {72, 1, false}};
    for (const auto& c : kCases) {
        const ValueMap& record = list[static_cast<std::size_t>(c.index)].asValueVector()[0].asValueMap();
        int steps = 0;
        for (const char* key : {"Tips", "Tips2", "Tips3"}) steps += record.count(key) ? 1 : 0;
        EXPECT_EQ(steps, c.steps) << "level " << c.index + 1;
        std::vector<int> first;
        ASSERT_TRUE(StrictInts(record.count("Tips") ? record.at("Tips").asString() : "", first));
        EXPECT_EQ(first.size() >= 3, c.traced) << "level " << c.index + 1;
    }
    // Only those levels teach.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool taught = i <= 5 || i == 18 || i == 26 || i == 72;
        const ValueMap& record = list[i].asValueVector()[0].asValueMap();
        EXPECT_EQ(record.count("Tips") == 1, taught) << "level " << i + 1;
    }
}

// The energy lesson's ball lands on cell 51, which the second traced chain must pass through;
// the booster lessons point at cells that must hold a piece.
TEST(ShippedLevelLists, TutorialCellsAreOnTheBoard) {
    const ValueVector list = LoadList(kNormalList);
    ASSERT_GE(list.size(), 27u);
    auto cellsOf = [&](int index) {
        std::set<int> cells;
        const ValueMap& record = list[static_cast<std::size_t>(index)].asValueVector()[0].asValueMap();
        std::vector<int> line;
        StrictInts(record.at("LineData").asString(), line);
        for (std::size_t i = 0; i + 4 < line.size(); i += 5)
            if (ColourOf(line[i + 3])) cells.insert(line[i]);
        return cells;
    };
    const struct {
        int index;
        int cell;
    } kCases[] = {{2, 51}, {5, 35}, {8, 21}, {17, 35}, {18, 35}, {21, 38}, {26, 27}};
    for (const auto& c : kCases)
        EXPECT_TRUE(cellsOf(c.index).count(c.cell)) << "level " << c.index + 1 << " cell " << c.cell;
    std::vector<int> second;
    StrictInts(list[2].asValueVector()[0].asValueMap().at("Tips2").asString(), second);
    EXPECT_NE(std::find(second.begin(), second.end(), 51), second.end());
}

}  // namespace

namespace {

// What a level shows, as the board builds it: each code of each table, and the values of the
// element parameter and of grounds that a road carries as separate facts.
enum class Field {
    Element,
    Ground,
    Cover,
    Target,
    MachineFacing,  // a colour machine's facing: 1 up, 2 down, 3 left, 4 right
    LockParameter,  // a lock given by the parameter (1, or 8..10 over line marks)
    LineMarks,      // line marks given by the parameter (5, 6, 7) on a piece of code 1 or more
    DrinkWorth,     // an energy drink's moves, 6 for any worth above 5 (the board takes 3)
    RoadCarries,    // the ground a road carries (code 101..199, (code - 100) mod 10)
    RoadCarrying,   // the road (11..14) that carries a ground
    PortalPairs,    // whole portal pairs on one level
};

struct Fact {
    Field field;
    int code;
};

std::vector<Fact> FactsOf(const ValueMap& record) {
    std::vector<Fact> facts;
    std::vector<int> line, targets;
    StrictInts(record.at("LineData").asString(), line);
    StrictInts(record.at("NumOfTarget").asString(), targets);
    std::set<int> entrances, exits;
    for (std::size_t i = 0; i + 4 < line.size(); i += 5) {
        const int cover = line[i + 1], param = line[i + 2], element = line[i + 3], ground = line[i + 4];
        // Codes 16 and 20 are bears under a louver and colour obstacles without one.
        facts.push_back({Field::Element, (element == 16 || element == 20) && cover == 1 ? -1000 - element : element});
        facts.push_back({Field::Ground, ground});
        facts.push_back({Field::Cover, cover});
        if (In(element, -36, -31)) {
            facts.push_back({Field::MachineFacing, In(param, 2, 4) ? param : 1});
            continue;
        }
        if (element != 0 && (param == 1 || In(param, 8, 10))) facts.push_back({Field::LockParameter, param});
        if (element >= 1 && In(param, 5, 10)) facts.push_back({Field::LineMarks, param > 7 ? param - 3 : param});
        if (element == -48) facts.push_back({Field::DrinkWorth, param > 5 ? 6 : param});
        if (In(ground, 101, 199)) {
            facts.push_back({Field::RoadCarries, (ground - 100) % 10});
            facts.push_back({Field::RoadCarrying, 11 + (ground - 100) / 10});
        }
        if (In(ground, 21, 39)) entrances.insert(ground - 20);
        if (In(ground, 41, 59)) exits.insert(ground - 40);
    }
    int pairs = 0;
    for (int n : entrances) pairs += exits.count(n) ? 1 : 0;
    facts.push_back({Field::PortalPairs, pairs});
    for (std::size_t i = 0; i + 1 < targets.size(); i += 2) facts.push_back({Field::Target, targets[i]});
    return facts;
}

// A behaviour that some shipped level must show. With `each` every code lo..hi is a case of
// its own; without, the codes are one behaviour (a target kind that counts them alike).
struct Shown {
    Field field;
    int lo, hi;
    const char* name;
    bool each = true;
};

// Bears: -1016 and -1020 (codes 16 and 20 under a louver). Codes the board only makes itself
// (the hit stages of fruit trees, snails, ore and juice cups), codes that nothing on the board
// can remove (the stone -8 and the gem -14, which hits leave as they are) and road pictures that
// move nothing are not listed.
const Shown kShown[] = {
    {Field::Element, 1, 6, "fruit"},
    {Field::Element, 7, 12, "locked fruit"},
    {Field::Element, 13, 13, "colour ball"},
    {Field::Element, 14, 14, "coconut"},
    {Field::Element, 15, 15, "key carrier"},
    {Field::Element, 16, 16, "small colour obstacle"},
    {Field::Element, 17, 19, "part of a 2 by 2 block"},
    {Field::Element, 20, 20, "big colour obstacle"},
    {Field::Element, 21, 27, "part of a 3 by 3 block"},
    {Field::Element, -1016, -1016, "small bear"},
    {Field::Element, -1020, -1020, "big bear"},
    {Field::Element, 41, 46, "chameleon"},
    {Field::Element, 51, 56, "butterfly"},
    {Field::Element, 61, 66, "painted egg"},
    {Field::Element, 91, 96, "countdown bomb"},
    {Field::Element, 101, 106, "wrapped fruit"},
    {Field::Element, -3, -1, "drop obstacle of 1 to 3 layers"},
    {Field::Element, -7, -5, "stone of 1 to 3 layers"},
    {Field::Element, -9, -9, "honey monster"},
    {Field::Element, -10, -10, "honey"},
    {Field::Element, -13, -11, "gem box of 1 to 3 layers"},
    {Field::Element, -17, -15, "radish box of 1 to 3 layers"},
    {Field::Element, -18, -18, "ore"},
    {Field::Element, -26, -21, "mushroom"},
    {Field::Element, -36, -31, "colour machine"},
    {Field::Element, -38, -38, "plant statue"},
    {Field::Element, -40, -40, "bow"},
    {Field::Element, -41, -41, "fruit tree"},
    {Field::Element, -44, -44, "street light"},
    {Field::Element, -45, -45, "fishbowl"},
    {Field::Element, -46, -46, "snail"},
    {Field::Element, -48, -48, "energy drink"},
    {Field::Element, -50, -50, "juice cup"},
    {Field::Ground, 1, 1, "ice"},
    {Field::Ground, 2, 2, "key gate"},
    {Field::Ground, 3, 3, "double ice"},
    {Field::Ground, 5, 5, "buried stick"},
    {Field::Ground, 6, 6, "buried stick under double ice"},
    {Field::Ground, 10, 10, "bramble"},
    {Field::Ground, 11, 14, "conveyor road"},
    {Field::Ground, 21, 24, "portal entrance"},
    {Field::Ground, 41, 44, "portal exit"},
    {Field::RoadCarries, 1, 1, "road carrying ice"},
    {Field::RoadCarries, 3, 3, "road carrying double ice"},
    {Field::RoadCarries, 5, 5, "road carrying a buried stick"},
    {Field::RoadCarries, 6, 6, "road carrying a buried stick under double ice"},
    {Field::RoadCarrying, 11, 14, "road carrying a ground"},
    {Field::PortalPairs, 1, 4, "portal pairs on a level"},
    {Field::Cover, 1, 1, "louver"},
    {Field::Cover, 2, 2, "crossbar on the right edge"},
    {Field::Cover, 3, 3, "crossbar on the bottom edge"},
    {Field::Cover, 4, 4, "spawner"},
    {Field::MachineFacing, 1, 4, "colour machine facing up, down, left, right"},
    {Field::LockParameter, 1, 1, "lock by parameter"},
    {Field::LockParameter, 8, 10, "lock over line marks by parameter"},
    {Field::LineMarks, 5, 7, "line marks by parameter"},
    {Field::DrinkWorth, 1, 6, "energy drink worth 1 to 5 moves, and over 5"},
    {Field::Target, 1, 6, "fruit target"},
    {Field::Target, 10, 10, "brambles"},
    {Field::Target, 11, 11, "coconuts"},
    {Field::Target, 13, 13, "colour balls"},
    {Field::Target, 14, 14, "colour-ball pairs set off together"},
    {Field::Target, 15, 15, "keys"},
    {Field::Target, 16, 16, "buried sticks"},
    {Field::Target, 17, 18, "colour obstacles", false},
    {Field::Target, 19, 19, "bears"},
    {Field::Target, 20, 20, "ice"},
    {Field::Target, 21, 21, "line blasts"},
    {Field::Target, 51, 51, "butterflies"},
    {Field::Target, 200, 200, "countdown bombs"},
    {Field::Target, -3, -1, "hits on drop obstacles of 1 to 3 layers"},
    {Field::Target, -7, -5, "hits on stones of 1 to 3 layers"},
    {Field::Target, -10, -10, "honey"},
    {Field::Target, -11, -11, "gem boxes"},
    {Field::Target, -14, -14, "gems"},
    {Field::Target, -18, -18, "ore"},
    {Field::Target, -21, -21, "mushrooms"},
    {Field::Target, -38, -38, "plant statues"},
    {Field::Target, -44, -44, "street lights"},
    {Field::Target, -45, -45, "fishbowls"},
    {Field::Target, -46, -46, "snails"},
    {Field::Target, -56, -50, "juice cups", false},
};

// Every fact of both lists, by field and code: the levels (1-based, list name) that show it.
std::map<std::pair<Field, int>, std::string> ShippedFacts() {
    std::map<std::pair<Field, int>, std::string> seen;
    for (const char* file : {kNormalList, kChallengeList}) {
        const ValueVector list = LoadList(file);
        for (std::size_t i = 0; i < list.size(); ++i)
            for (const Fact& f : FactsOf(list[i].asValueVector()[0].asValueMap()))
                seen.emplace(std::pair{f.field, f.code}, std::string(file) + " level " + std::to_string(i + 1));
    }
    return seen;
}

}  // namespace

// Every behaviour the board plays is met somewhere in the shipped lists, code by code: a code
// no level uses is a behaviour no player meets.
TEST(ShippedLevelLists, EveryPlayedCodeAppearsInSomeLevel) {
    ASSERT_FALSE(LoadList(kNormalList).empty());
    ASSERT_FALSE(LoadList(kChallengeList).empty());
    const auto seen = ShippedFacts();
    for (const Shown& shown : kShown) {
        bool any = false;
        for (int code = shown.lo; code <= shown.hi; ++code) {
            const bool here = seen.count({shown.field, code}) > 0;
            any = any || here;
            if (shown.each) {
                EXPECT_TRUE(here) << shown.name << ": code " << code << " is in no shipped level";
            }
        }
        if (!shown.each) {
            EXPECT_TRUE(any) << shown.name << " (" << shown.lo << ".." << shown.hi << ") is in no shipped level";
        }
    }
}

// The board takes a key only at a cell whose ground is the gate, and a road cell's ground is its
// road: a gate that a road carries is drawn, draws key carriers to its column and never takes one.
TEST(ShippedLevelLists, NoRoadCarriesAKeyGate) {
    auto seen = ShippedFacts();
    EXPECT_EQ(seen.count({Field::RoadCarries, 2}), 0u) << seen[{Field::RoadCarries, 2}];
}
