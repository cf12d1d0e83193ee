#include <algorithm>
#include <cstdio>

#include "tools/level_gen/level_sim.h"
#include "tools/level_gen/levels.h"
#include "tools/level_gen/rng.h"

namespace level_gen {

namespace {

constexpr std::uint64_t kNormalList = 1;
constexpr std::uint64_t kChallengeList = 2;
constexpr int kSims = 24;
// The coin total assumed by the moves rule: rich players get the fewest moves.
constexpr int kRichCoins = 1000;

struct Shape {
    const char* name;
    int firstIndex;  // not used before this level index
    const char* rows[kRows];
};

// Board outlines, from the plain ones of the first levels to the odd ones of later levels.
// clang-format off
const Shape kShapes[] = {
    {"full", 0,
     {"########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########"}},
    {"round", 0,
     {".######.",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      ".######."}},
    {"six", 0,
     {".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######.",
      ".######."}},
    {"seven", 0,
     {"........",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "#######.",
      "........"}},
    {"wide", 10,
     {"........",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########",
      "........"}},
    {"diamond", 20,
     {"..####..",
      ".######.",
      "########",
      "########",
      "########",
      "########",
      "########",
      ".######.",
      "..####.."}},
    {"towers", 25,
     {"###..###",
      "###..###",
      "###..###",
      "###..###",
      "########",
      "########",
      "########",
      "########",
      "########"}},
    {"plus", 30,
     {"..####..",
      "..####..",
      "########",
      "########",
      "########",
      "########",
      "########",
      "..####..",
      "..####.."}},
    {"arrow", 35,
     {"...##...",
      "..####..",
      ".######.",
      "########",
      "########",
      "########",
      "########",
      "########",
      "########"}},
    {"ring", 45,
     {"########",
      "########",
      "########",
      "###..###",
      "###..###",
      "###..###",
      "########",
      "########",
      "########"}},
    {"hourglass", 55,
     {"########",
      ".######.",
      "..####..",
      "..####..",
      "..####..",
      ".######.",
      "########",
      "########",
      "########"}},
    {"pillars", 65,
     {"########",
      "########",
      ".#.##.#.",
      "########",
      "########",
      ".#.##.#.",
      "########",
      "########",
      "########"}},
    {"heart", 80,
     {".##..##.",
      "########",
      "########",
      "########",
      "########",
      "########",
      ".######.",
      "..####..",
      "........"}},
    {"cup", 95,
     {"##....##",
      "##....##",
      "###..###",
      "########",
      "########",
      "########",
      "########",
      "########",
      ".######."}},
    {"steps", 110,
     {"####....",
      "#####...",
      "######..",
      "#######.",
      "########",
      "########",
      "########",
      "########",
      "########"}},
    {"split", 130,
     {"###..###",
      "###..###",
      "###..###",
      "########",
      "########",
      "###..###",
      "###..###",
      "###..###",
      "########"}},
};

// clang-format on
// Cells that the booster hints of the first levels point at; those levels need them on the board.
const int kHintCells[] = {21, 27, 35, 38};

bool shapeHas(const Shape& s, int cell) {
    return s.rows[cell / kColumns][cell % kColumns] != '.';
}

std::vector<SimOutcome> play(const LevelDesign& level, int moves, std::uint64_t seed, int sims) {
    std::vector<SimOutcome> out;
    for (int i = 0; i < sims; ++i) out.push_back(simulate(level, moves, levelSeed(seed, i, 77)));
    return out;
}

int wins(const std::vector<SimOutcome>& games, const std::vector<std::pair<int, int>>& targets) {
    int n = 0;
    for (const SimOutcome& g : games) n += movesToWin(g, targets) > 0;
    return n;
}

int roundTo(int v, int step) {
    return v / step * step;
}

// Star scores from the score the model player had when it won. The score bar reaches its end
// only at well over the third score, so the scores sit below what a won game reaches.
void setScores(LevelDesign& level, const std::vector<SimOutcome>& games) {
    std::vector<int> won;
    for (const SimOutcome& g : games) {
        int m = movesToWin(g, level.targets);
        if (m > 0) won.push_back(g.score[static_cast<std::size_t>(m - 1)]);
    }
    if (won.empty())
        for (const SimOutcome& g : games)
            if (!g.score.empty()) won.push_back(g.score.back());
    std::sort(won.begin(), won.end());
    const int e = won.empty() ? 1000 : std::max(300, won[won.size() / 2]);
    const int s1 = std::max(50, roundTo(e * 20 / 100, 50));
    const int s2 = std::max(s1 + 50, roundTo(e * 35 / 100, 50));
    const int s3 = std::max(s2 + 50, roundTo(e * 55 / 100, 50));
    level.scores = {s1, s2, s3};
}

// First-win rewards: three (material, amount) pairs, materials unlocked by the level number.
void setReward(LevelDesign& level, int index, std::uint64_t seed) {
    const int newest = index + 1;
    const int z = newest <= 9     ? 6
                  : newest <= 14  ? 7
                  : newest <= 39  ? 8
                  : newest <= 99  ? 9
                  : newest <= 149 ? 10
                                  : 11;
    Rng rng(seed);
    std::vector<int> ids;
    while (ids.size() < 3) {
        int id = rng.range(1, z);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    for (int i = 0; i < 3; ++i) {
        level.reward[static_cast<std::size_t>(2 * i)] = ids[static_cast<std::size_t>(i)];
        level.reward[static_cast<std::size_t>(2 * i + 1)] = rng.range(2, 4);
    }
}

std::vector<int> pickColors(Rng& rng, int n) {
    std::vector<int> all{1, 2, 3, 4, 5, 6};
    for (int i = 5; i > 0; --i)
        std::swap(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(rng.below(i + 1))]);
    all.resize(static_cast<std::size_t>(n));
    return all;
}

struct Plan {
    int colors = 4;
    int moves = 24;
    int targetCount = 2;
    bool bombs = false;
    int hard = 0;
    int winPermille = 900;
};

Plan planNormal(int index, Rng& rng) {
    Plan p;
    const int r = index;
    if (r < 25)
        p.colors = r % 3 == 0 ? 3 : 4;
    else if (r < 60)
        p.colors = 4;
    else if (r < 150)
        p.colors = rng.permille(350) ? 5 : 4;
    else
        p.colors = rng.permille(550) ? 5 : (r > 300 && rng.permille(60) ? 6 : 4);
    p.hard = r >= 19 && r % 10 == 9 ? (r % 50 == 49 ? 2 : 1) : 0;
    p.moves = (r < 30 ? rng.range(22, 28) : rng.range(20, 30)) + 3 * p.hard;
    if (r < 15)
        p.targetCount = rng.permille(500) ? 1 : 2;
    else if (r < 40)
        p.targetCount = rng.permille(300) ? 1 : 2;
    else
        p.targetCount = rng.permille(200) ? 1 : (rng.permille(600) ? 2 : 3);
    p.bombs = r >= 23 && (r % 5 == 3 || (r > 60 && rng.permille(300)));
    p.winPermille = r < 20 ? 950 : r < 40 ? 900 : r < 100 ? 850 : r < 200 ? 800 : 750;
    p.winPermille -= p.hard == 1 ? 100 : p.hard == 2 ? 150 : 0;
    return p;
}

Plan planChallenge(int index, Rng& rng) {
    Plan p;
    p.colors = rng.permille(400) ? 5 : 4;
    p.moves = rng.range(18, 26);
    p.targetCount = rng.permille(250) ? 1 : (rng.permille(600) ? 2 : 3);
    p.bombs = rng.permille(400);
    p.hard = index % 12 == 11 ? 1 : 0;
    p.winPermille = p.hard ? 700 : 800;
    return p;
}

// Builds one level from its plan: outline, colours, bombs, then the largest targets the model
// player still meets in the planned share of games.
LevelDesign buildLevel(int index, bool challenge, std::vector<LevelNote>* notes) {
    const std::uint64_t seed = levelSeed(challenge ? kChallengeList : kNormalList, index);
    Rng rng(seed);
    Plan plan = challenge ? planChallenge(index, rng) : planNormal(index, rng);

    const bool needsHintCells = !challenge && index < 30;
    std::vector<const Shape*> shapes;
    for (const Shape& s : kShapes) {
        if (!challenge && s.firstIndex > index) continue;
        bool ok = true;
        if (needsHintCells)
            for (int c : kHintCells) ok = ok && shapeHas(s, c);
        if (ok) shapes.push_back(&s);
    }
    const Shape& shape = *shapes[static_cast<std::size_t>(rng.below(static_cast<int>(shapes.size())))];

    LevelDesign best;
    int bestWins = -1;
    std::string bestWhat;
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::vector<int> colors = pickColors(rng, plan.colors);
        LevelDesign level = fromRows(shape.rows, colors, rng.next());
        level.hardLevel = plan.hard;
        level.difficult = plan.hard ? 2 : 3;
        level.moves = plan.moves;
        if (plan.bombs) {
            level.bombChance = (index < 100 && !challenge) ? rng.range(40, 60) : rng.range(28, 50);
            int placed = rng.range(1, index < 100 && !challenge ? 2 : 4);
            for (int tries = 0; placed > 0 && tries < 200; ++tries) {
                int c = rng.below(kCells);
                if (level.cells[c] >= 1 && level.cells[c] <= 6) {
                    level.cells[c] += kBombBase;
                    --placed;
                }
            }
        }
        // Targets: colours of the level, with uneven shares.
        std::vector<int> order = colors;
        std::vector<std::pair<int, int>> weights;
        for (int t = 0; t < plan.targetCount && t < static_cast<int>(order.size()); ++t)
            weights.push_back({order[static_cast<std::size_t>(t)], rng.range(80, 120)});
        level.targets.clear();
        for (const auto& w : weights) level.targets.push_back({w.first, 1});

        const int moves = playedMoves(level, index, challenge);
        std::vector<SimOutcome> games = play(level, moves, seed ^ static_cast<std::uint64_t>(attempt), kSims);
        auto countsFor = [&](int x) {
            std::vector<std::pair<int, int>> t;
            for (const auto& w : weights) {
                int n = std::max(4, x * w.second / 100);
                if (n >= 25) n = roundTo(n, 5);
                t.push_back({w.first, n});
            }
            return t;
        };
        const int need = (plan.winPermille * kSims + 999) / 1000;
        int lo = 0, hi = 400;
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            if (wins(games, countsFor(mid)) >= need)
                lo = mid;
            else
                hi = mid - 1;
        }
        // Keep the counts believable for the moves: huge chains of three-colour boards would
        // otherwise ask for a hundred pieces. The first levels also keep a margin for players
        // who do not find the longest chain.
        const int perMove = challenge ? 4 : index < 40 ? 3 : index < 150 ? 4 : 5;
        auto tooBig = [&](int x) {
            int sum = 0, most = 0;
            for (const auto& t : countsFor(x)) {
                sum += t.second;
                most = std::max(most, t.second);
            }
            return sum > moves * perMove || most > 90;
        };
        while (lo > 1 && tooBig(lo)) --lo;
        if (!challenge && index < 40) lo = lo * 9 / 10;
        level.targets = countsFor(std::max(lo, 1));
        const int w = wins(games, level.targets);
        char what[200];
        std::string targets;
        for (const auto& t : level.targets)
            targets += " " + std::to_string(t.second) + "x" + std::to_string(t.first);
        std::snprintf(what, sizeof what, "%s, %d colours, %d moves (%d played)%s%s, targets%s", shape.name,
                      plan.colors, level.moves, moves, plan.bombs ? ", bombs" : "", plan.hard ? ", hard" : "",
                      targets.c_str());
        if (w > bestWins) {
            best = level;
            bestWins = w;
            bestWhat = what;
            setScores(best, games);
        }
        if (lo >= 4 && w >= need) break;
        // Too hard even with the smallest targets: more moves, fewer bombs.
        plan.moves += 3;
        if (attempt >= 1) plan.bombs = false;
    }
    setReward(best, index, seed ^ 0x5EED);
    if (notes) notes->push_back({index, bestWins * 1000 / kSims, bestWhat});
    return best;
}

}  // namespace

LevelDesign fromRows(const char* const rows[kRows], const std::vector<int>& colors, std::uint64_t seed) {
    LevelDesign level;
    Rng rng(seed);
    std::vector<int> random;
    for (int c = 0; c < kCells; ++c) {
        const char ch = rows[c / kColumns][c % kColumns];
        if (ch == '.') continue;
        if (ch == '#') {
            level.cells[c] =
                colors.empty() ? kEmptyCell
                               : colors[static_cast<std::size_t>(rng.below(static_cast<int>(colors.size())))];
            random.push_back(c);
        } else if (ch >= '0' && ch <= '6') {
            level.cells[c] = ch - '0';
        } else if (ch >= 'a' && ch <= 'f') {
            level.cells[c] = kBombBase + (ch - 'a' + 1);
        }
    }
    // Every colour of the level must be on the board: the board takes its colours from it.
    for (int col : colors) {
        bool present = false;
        for (int c = 0; c < kCells; ++c) present = present || cellColor(level.cells[c]) == col;
        if (!present && !random.empty())
            level.cells[random[static_cast<std::size_t>(rng.below(static_cast<int>(random.size())))]] = col;
    }
    return level;
}

int playedMoves(const LevelDesign& level, int index, bool challenge) {
    return challenge ? level.moves : normalModeMoves(level.moves, index, kRichCoins);
}

int finishLevel(LevelDesign& level, int index, bool challenge) {
    const std::uint64_t seed = levelSeed(challenge ? kChallengeList : kNormalList, index, 1);
    std::vector<SimOutcome> games = play(level, playedMoves(level, index, challenge), seed, kSims);
    setScores(level, games);
    setReward(level, index, seed ^ 0x5EED);
    return wins(games, level.targets) * 1000 / kSims;
}

std::vector<LevelDesign> makeNormalList(std::vector<LevelNote>* notes) {
    std::vector<LevelDesign> levels = handMadeLevels();
    if (notes)
        for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
            int w = finishLevel(levels[static_cast<std::size_t>(i)], i, false);
            notes->push_back({i, w, "hand-made"});
        }
    else
        for (int i = 0; i < static_cast<int>(levels.size()); ++i)
            finishLevel(levels[static_cast<std::size_t>(i)], i, false);
    for (int i = static_cast<int>(levels.size()); i < kNormalLevels; ++i)
        levels.push_back(buildLevel(i, false, notes));
    // Later tutorial steps: the booster lessons and the first new-element notice.
    auto& booster2 = levels[18];
    booster2.tips[0] = {35};
    booster2.tips[1] = {35};
    auto& booster3 = levels[26];
    booster3.tips[0] = {27};
    booster3.tips[1] = {27};
    levels[72].tips[0] = {0};
    return levels;
}

std::vector<LevelDesign> makeChallengeList(std::vector<LevelNote>* notes) {
    std::vector<LevelDesign> levels;
    for (int i = 0; i < kChallengeLevels; ++i) levels.push_back(buildLevel(i, true, notes));
    return levels;
}

}  // namespace level_gen
