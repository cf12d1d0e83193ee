#include "game/board/level_record_ranges.h"

#include <vector>

#include "game/board/playing_game_scene.h"

using namespace engine;

namespace {

// Wide enough for every level a designer would write, narrow enough that the board's sums and
// adjustments (the moves rule, the bomb bonus, the cumulative "Generate" weights, the score
// thresholds) stay far from the integer limits.
constexpr int kChance = 1000000;  // a 1-in-N chance; N below 1 means never
constexpr int kCount = 100000;    // pieces, collected fruits, material amounts
constexpr int kCode = 9999;       // cell indices, element/ground/cover codes, target kinds, ids

struct Range {
    const char* key;
    bool list;
    // Ranges of the integers in turn; a list of pairs gives two and repeats them.
    int low[2];
    int high[2];
    int period;
};

constexpr Range kRanges[] = {
    {"Moves", false, {0, 0}, {999, 999}, 1},
    {"HardLevel", false, {0, 0}, {2, 2}, 1},
    {"Difficult", false, {-kCode, 0}, {kCode, 0}, 1},
    {"Bomb", false, {-kChance, 0}, {kChance, 0}, 1},
    {"FruitLock", false, {-kChance, 0}, {kChance, 0}, 1},
    {"Coconut", false, {-kChance, 0}, {kChance, 0}, 1},
    {"Chameleon", false, {-kChance, 0}, {kChance, 0}, 1},
    {"EggGenerate", false, {-kChance, 0}, {kChance, 0}, 1},
    {"ColorMachine", false, {0, 0}, {kCount, 0}, 1},
    {"Barrel", true, {-kChance, 0}, {kChance, 0}, 1},
    {"Box", true, {-kChance, 0}, {kChance, 0}, 1},
    {"RadishBox", true, {-kChance, 0}, {kChance, 0}, 1},
    {"Scores", true, {0, 0}, {100000000, 0}, 1},
    {"NumOfTarget", true, {-kCode, 0}, {kCode, kCount}, 2},
    {"Generate", true, {-kCode, 0}, {kCode, kCount}, 2},
    {"LevelReward", true, {-kCode, 0}, {kCode, kCount}, 2},
    {"NumOfEnergy", true, {-kCode, 0}, {kCode, kCount}, 2},
    {"LineData", true, {-kCode, 0}, {kCode, 0}, 1},
    {"Tips", true, {-kCode, 0}, {kCode, 0}, 1},
    {"Tips2", true, {-kCode, 0}, {kCode, 0}, 1},
    {"Tips3", true, {-kCode, 0}, {kCode, 0}, 1},
};

}  // namespace

std::string LevelRecordRangeFault(const ValueMap& record) {
    for (const Range& range : kRanges) {
        const Value& v = valueAt(record, range.key);
        if (v.isNull()) continue;
        std::vector<int> values;
        if (range.list)
            PlayingGameScene::TransferStringToIntArr(v.asString(), values);
        else
            values.push_back(v.asInt());
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int low = range.low[i % range.period], high = range.high[i % range.period];
            if (values[i] >= low && values[i] <= high) continue;
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal + a temporary.
            std::string fault = "\"";
            fault += range.key;
            fault += "\"";
            if (range.list) {
                fault += " (integer ";
                fault += std::to_string(i + 1);
                fault += ")";
            }
            fault += " ";
            fault += std::to_string(values[i]);
            fault += " is outside ";
            fault += std::to_string(low);
            fault += "..";
            fault += std::to_string(high);
            return fault;
        }
    }
    return {};
}
