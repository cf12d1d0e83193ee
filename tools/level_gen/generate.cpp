#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "tools/level_gen/board_play.h"
#include "tools/level_gen/kinds.h"
#include "tools/level_gen/levels.h"
#include "tools/level_gen/rng.h"

namespace level_gen {

namespace {

constexpr std::uint64_t kNormalList = 1;
constexpr std::uint64_t kChallengeList = 2;
constexpr int kSims = 16;
// The coin total assumed by the moves rule: rich players get the fewest moves.
constexpr int kRichCoins = 1000;
// Seeds the numbers of a level's showcase apart from the level's own.
constexpr std::uint64_t kShowcaseSalt = 0x5A0C;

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

// The board the games of this process run on (each level is made in a process of its own).
BoardPlayer* g_board = nullptr;

std::vector<BoardGame> play(const LevelDesign& level, int moves, std::uint64_t seed, int sims) {
    LevelDesign played = level;
    played.moves = moves;
    return g_board ? g_board->play(played, sims, seed) : std::vector<BoardGame>{};
}

bool met(const BoardGame& g, const std::vector<std::pair<int, int>>& targets) {
    for (std::size_t k = 0; k < targets.size() && k < 3; ++k)
        if (g.collected[k] < targets[k].second) return false;
    return !g.stalled;
}

int wins(const std::vector<BoardGame>& games, const std::vector<std::pair<int, int>>& targets) {
    int n = 0;
    for (const BoardGame& g : games) n += met(g, targets);
    return n;
}

int roundTo(int v, int step) {
    return v / step * step;
}

// Star scores from the scores of the games that met the targets (every game played all its
// moves, so a won game's score sits above what a player has when the level ends; the end bonus
// makes up for part of that). The score bar reaches its end only well over the third score.
void setScores(LevelDesign& level, const std::vector<BoardGame>& games) {
    std::vector<int> won, all;
    for (const BoardGame& g : games) {
        all.push_back(g.score);
        if (met(g, level.targets)) won.push_back(g.score);
    }
    if (won.empty()) won = all;
    std::sort(won.begin(), won.end());
    const int e = won.empty() ? 1000 : std::max(300, won[won.size() / 2]);
    const int s1 = std::max(50, roundTo(e * 15 / 100, 50));
    const int s2 = std::max(s1 + 50, roundTo(e * 28 / 100, 50));
    const int s3 = std::max(s2 + 50, roundTo(e * 45 / 100, 50));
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
    // The kinds of the level (indices into the playable kinds) with their sizes 1..3.
    std::vector<std::pair<int, int>> kinds;
};

// The first level that brings in the playable kind k: one every kKindGap levels after the
// hand-made ones.
constexpr int kFirstKindLevel = 13;  // 0-based index of level 14
constexpr int kKindGap = 5;
int introIndex(int k) {
    return kFirstKindLevel + kKindGap * k;
}

// Which kinds a level of the normal list shows: a new kind alone on its first level, then with
// one it already knows, later levels mixing several of those taught so far.
std::vector<std::pair<int, int>> kindsForNormal(int index, Rng& rng) {
    const int known = static_cast<int>(playableKinds().size());
    std::vector<std::pair<int, int>> out;
    if (index < kFirstKindLevel) return out;
    const int step = index - kFirstKindLevel;
    const int newest = std::min(known - 1, step / kKindGap);
    const int since = index - introIndex(newest);
    if (newest >= 0 && since == 0) return {{newest, 1}};
    if (newest >= 0 && since <= 2) {
        out.push_back({newest, 2});
        if (newest > 0 && since == 2) out.push_back({rng.below(newest), 1});
        return out;
    }
    // Mixed levels: more kinds and bigger ones as the levels go on; a plain level now and then.
    if (rng.permille(120)) return out;
    const int most = index < 60 ? 1 : index < 150 ? 2 : 3;
    const int n = rng.range(1, most);
    const int size = index < 80 ? 1 : index < 250 ? rng.range(1, 2) : rng.range(1, 3);
    for (int i = 0; i < n; ++i) {
        // Kinds taught lately come up more often than old ones, for a while.
        const bool recent = index - introIndex(newest) < 30 && rng.permille(400);
        int k = recent ? newest - rng.below(std::min(3, newest + 1)) : rng.below(newest + 1);
        bool dup = false;
        for (const auto& o : out) dup = dup || o.first == k;
        if (!dup) out.push_back({k, size});
    }
    return out;
}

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
    p.kinds = kindsForNormal(index, rng);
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
    // Challenge runs mix whatever the board plays.
    const int known = static_cast<int>(playableKinds().size());
    const int n = known == 0 ? 0 : rng.range(0, 2);
    for (int i = 0; i < n; ++i) {
        const int k = rng.below(known);
        bool dup = false;
        for (const auto& o : p.kinds) dup = dup || o.first == k;
        if (!dup) p.kinds.push_back({k, rng.range(1, 2)});
    }
    return p;
}

// One wanted target: its kind, its share of the counts, and the most the board can give.
struct Want {
    int kind;
    int weight;
    int cap;  // kUncapped for no ceiling
};

// Builds one level from its plan: outline, colours, bombs and kinds, then the largest targets
// that the bot on the real board still meets in the planned share of games.
LevelDesign buildLevel(int index, bool challenge, LevelNote* note) {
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
    const std::vector<const Kind*> kinds = playableKinds();

    LevelDesign best;
    int bestWins = -1;
    bool bestClean = false;
    std::string bestWhat;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::vector<int> colors = pickColors(rng, plan.colors);
        int needed = 0;
        for (const auto& k : plan.kinds) needed = std::max(needed, kinds[static_cast<std::size_t>(k.first)]->needsColours);
        if (needed > 0) {
            // Colours 1..needed first, then the others drawn, as many as planned.
            std::vector<int> with;
            for (int c = 1; c <= needed; ++c) with.push_back(c);
            for (int c : colors)
                if (c > needed && static_cast<int>(with.size()) < plan.colors) with.push_back(c);
            colors = with;
        }
        LevelDesign level = fromRows(shape.rows, colors, rng.next());
        level.hardLevel = plan.hard;
        level.difficult = plan.hard ? 2 : 3;
        level.moves = plan.moves;
        if (plan.bombs) {
            level.bombChance = (index < 100 && !challenge) ? rng.range(40, 60) : rng.range(28, 50);
            int placed = rng.range(1, index < 100 && !challenge ? 2 : 4);
            for (int tries = 0; placed > 0 && tries < 200; ++tries) {
                int c = rng.below(kCells);
                if (isPlainFruit(level.cells[c])) {
                    level.cells[c] += kBombBase;
                    --placed;
                }
            }
        }
        // Kinds, and the targets that count them.
        std::vector<Want> wants;
        std::string kindNames;
        for (const auto& [k, size] : plan.kinds) {
            const Kind& kind = *kinds[static_cast<std::size_t>(k)];
            const int cap = kind.place(level, rng, size);
            if (cap == 0) continue;
            kindNames += std::string(", ") + kind.name;
            bool dup = false;
            for (const Want& w : wants) dup = dup || w.kind == kind.target;
            if (kind.target != 0 && !dup && wants.size() < 3) wants.push_back({kind.target, 100, cap});
        }
        // A showcase draws from numbers of its own, and its targets come beside the fruit
        // targets that the plan gives: the level's other choices stay as they were.
        const int plannedFruits = plan.targetCount - static_cast<int>(wants.size());
        if (const Showcase* show = challenge ? nullptr : showcaseFor(index)) {
            Rng showRng(levelSeed(kNormalList, index, kShowcaseSalt + static_cast<std::uint64_t>(attempt)));
            ShowTargets counted;
            if (show->place(level, showRng, counted)) {
                kindNames += std::string(", ") + show->name;
                for (const auto& [kind, cap] : counted) {
                    bool dup = false;
                    for (const Want& w : wants) dup = dup || w.kind == kind;
                    if (!dup && wants.size() < 3) wants.push_back({kind, 100, cap});
                }
            } else {
                kindNames += std::string(", no room for ") + show->name;
            }
        }
        keepColours(level, colors, rng);
        // Fruit targets fill the rest: colours of the level, with uneven shares.
        const int fruitTargets = std::max(wants.empty() ? 1 : 0, plannedFruits);
        for (int t = 0; t < fruitTargets && t < static_cast<int>(colors.size()) && wants.size() < 3; ++t)
            wants.push_back({colors[static_cast<std::size_t>(t)], rng.range(80, 120), kUncapped});
        level.targets.clear();
        for (const Want& w : wants) level.targets.push_back({w.kind, 1});

        const int moves = playedMoves(level, index, challenge);
        std::vector<BoardGame> games = play(level, moves, seed ^ static_cast<std::uint64_t>(attempt), kSims);
        // Counts at scale x for what the board keeps making (fruits, bombs) and at `share`
        // percent of what it holds for what it does not (ice, obstacles): first all of those
        // with the largest x that is met often enough, and only when even the least x is not,
        // the largest share.
        auto countsFor = [&](int x, int share) {
            std::vector<std::pair<int, int>> t;
            for (const Want& w : wants) {
                int n = std::max(4, x * w.weight / 100);
                if (n >= 25) n = roundTo(n, 5);
                if (w.cap != kUncapped) n = std::max(1, w.cap * share / 100);
                t.push_back({w.kind, n});
            }
            return t;
        };
        const int need = (plan.winPermille * kSims + 999) / 1000;
        // The largest v in 0..top with ok(v) (ok holding below some point), 0 when none does.
        auto largest = [](int top, auto&& ok) {
            int lo = 0, hi = top;
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (ok(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            return lo;
        };
        int share = 100;
        int lo = largest(400, [&](int x) { return wins(games, countsFor(x, share)) >= need; });
        if (lo == 0) {
            share = std::max(1, largest(100, [&](int p) { return wins(games, countsFor(1, p)) >= need; }));
            lo = 1;
        }
        // Keep the counts believable for the moves: huge chains of three-colour boards would
        // otherwise ask for a hundred pieces. The first levels also keep a margin for players
        // who do not find the longest chain.
        const int perMove = challenge ? 4 : index < 40 ? 3 : index < 150 ? 4 : 5;
        auto tooBig = [&](int x) {
            int sum = 0, most = 0;
            for (const auto& t : countsFor(x, share)) {
                sum += t.second;
                most = std::max(most, t.second);
            }
            return sum > moves * perMove || most > 90;
        };
        while (lo > 1 && tooBig(lo)) --lo;
        if (!challenge && index < 40) {
            lo = lo * 9 / 10;
            share = share * 9 / 10;
        }
        level.targets = countsFor(std::max(lo, 1), std::max(share, 1));
        // Beside what the level teaches, a handful of fruits is no target worth showing.
        if (level.targets.size() > 1 && !isPlainFruit(level.targets.front().first)) {
            std::vector<std::pair<int, int>> kept;
            for (const auto& t : level.targets)
                if (!isPlainFruit(t.first) || t.second >= 10) kept.push_back(t);
            level.targets = kept;
        }
        const int w = wins(games, level.targets);
        char what[300];
        std::string targets;
        for (const auto& t : level.targets)
            targets += " " + std::to_string(t.second) + "x" + std::to_string(t.first);
        int stalls = 0;
        for (const BoardGame& g : games) stalls += g.stalled;
        std::snprintf(what, sizeof what, "%s, %d colours, %d moves (%d played)%s%s%s, targets%s%s", shape.name,
                      plan.colors, level.moves, moves, plan.bombs ? ", bombs" : "", plan.hard ? ", hard" : "",
                      kindNames.c_str(), targets.c_str(),
                      stalls ? (", " + std::to_string(stalls) + " games stalled").c_str() : "");
        // A board on which the bot got stuck is a fault of the level: any board without that
        // beats it.
        const bool clean = stalls == 0;
        if ((clean && !bestClean) || (clean == bestClean && w > bestWins)) {
            best = level;
            bestWins = w;
            bestClean = clean;
            bestWhat = what;
            setScores(best, games);
        }
        if (clean && lo >= 4 && w >= need) break;
        // Too hard even with the smallest targets: more moves, fewer bombs, smaller kinds.
        plan.moves += 4;
        if (attempt >= 1) plan.bombs = false;
        if (attempt >= 1)
            for (auto& k : plan.kinds) k.second = 1;
        // The bot still gets stuck on every board of this outline with these kinds, or wins
        // far too few games: the level goes without them.
        if (attempt >= 2 && (!bestClean || bestWins < need / 2)) plan.kinds.clear();
    }
    setReward(best, index, seed ^ 0x5EED);
    if (note) *note = {index, bestWins * 1000 / std::max(1, kSims), bestWhat};
    return best;
}

// Makes the levels `indices` of a list, each in a process of its own (at most `jobs` at a time)
// with a board of its own, so that no game sees what another left behind and the files come out
// the same however many run at once.
std::vector<std::pair<LevelDesign, LevelNote>> buildLevels(const std::vector<int>& indices, bool challenge,
                                                           const BuildOptions& options) {
    const int n = static_cast<int>(indices.size());
    std::vector<std::pair<LevelDesign, LevelNote>> out(static_cast<std::size_t>(n));
    std::error_code ec;
    char pattern[] = "level_gen_out_XXXXXX";
    std::string dir = (std::filesystem::temp_directory_path(ec) / pattern).string();
    if (!mkdtemp(dir.data())) {
        std::fprintf(stderr, "level_gen: cannot make a scratch folder\n");
        std::exit(1);
    }
    auto resultFile = [&](int i) { return dir + "/" + std::to_string(i); };
    std::map<pid_t, int> running;
    int next = 0, failed = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid <= 0) return;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "level_gen: the process of level %d failed\n", running[pid] + 1);
            ++failed;
        }
        running.erase(pid);
    };
    while (next < n || !running.empty()) {
        if (next < n && static_cast<int>(running.size()) < std::max(1, options.jobs)) {
            const int index = indices[static_cast<std::size_t>(next)];
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                // The board is shut down (its scratch folder and store removed) before the
                // process ends.
                int status = 1;
                {
                    BoardPlayer board(options.assetDir);
                    if (board.ok()) {
                        g_board = &board;
                        LevelNote note;
                        const LevelDesign level = buildLevel(index, challenge, &note);
                        g_board = nullptr;
                        std::ofstream file(resultFile(next), std::ios::trunc);
                        file << note.winPermille << "\n" << note.what << "\n";
                        for (int v : flatten(level)) file << v << " ";
                        file << "\n";
                        file.close();
                        status = file ? 0 : 1;
                    } else {
                        std::fprintf(stderr, "level_gen: the board did not start: %s\n", board.error().c_str());
                    }
                }
                std::fflush(nullptr);
                _exit(status);
            }
            if (pid < 0) {
                reap();
                continue;
            }
            running[pid] = index;
            ++next;
            continue;
        }
        reap();
    }
    for (int i = 0; i < n && !failed; ++i) {
        std::ifstream file(resultFile(i));
        LevelNote& note = out[static_cast<std::size_t>(i)].second;
        note.index = indices[static_cast<std::size_t>(i)];
        file >> note.winPermille;
        file.ignore(1);
        std::getline(file, note.what);
        std::vector<int> flat;
        for (int v; file >> v;) flat.push_back(v);
        if (flat.empty()) ++failed;
        out[static_cast<std::size_t>(i)].first = unflatten(flat);
    }
    std::filesystem::remove_all(dir, ec);
    if (failed) std::exit(1);
    return out;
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

std::vector<LevelDesign> makeNormalList(std::vector<LevelNote>* notes, const BuildOptions& options) {
    std::vector<int> all;
    for (int i = 0; i < kNormalLevels; ++i) all.push_back(i);
    return remakeNormalLevels(all, notes, options);
}

std::vector<LevelDesign> remakeNormalLevels(const std::vector<int>& indices, std::vector<LevelNote>* notes,
                                            const BuildOptions& options) {
    const std::vector<LevelDesign> hand = handMadeLevels();
    std::vector<int> generated;
    for (int i : indices)
        if (i >= static_cast<int>(hand.size())) generated.push_back(i);
    auto built = buildLevels(generated, false, options);
    std::vector<LevelDesign> levels;
    std::size_t next = 0;
    for (int i : indices) {
        if (i < static_cast<int>(hand.size())) {
            levels.push_back(hand[static_cast<std::size_t>(i)]);
            setReward(levels.back(), i, levelSeed(kNormalList, i, 1) ^ 0x5EED);
            if (notes) notes->push_back({i, -1, "made by hand (not played here)"});
        } else {
            levels.push_back(built[next].first);
            if (notes) notes->push_back(built[next].second);
            ++next;
        }
        // Later tutorial steps: the booster lessons and the first new-element notice.
        LevelDesign& level = levels.back();
        if (i == 18 || i == 26) level.tips[0] = level.tips[1] = {i == 18 ? 35 : 27};
        if (i == 72) level.tips[0] = {0};
    }
    return levels;
}

std::vector<LevelDesign> makeChallengeList(std::vector<LevelNote>* notes, const BuildOptions& options) {
    std::vector<int> all;
    for (int i = 0; i < kChallengeLevels; ++i) all.push_back(i);
    return remakeChallengeLevels(all, notes, options);
}

std::vector<LevelDesign> remakeChallengeLevels(const std::vector<int>& indices, std::vector<LevelNote>* notes,
                                               const BuildOptions& options) {
    std::vector<LevelDesign> levels;
    for (auto& [level, note] : buildLevels(indices, true, options)) {
        levels.push_back(level);
        if (notes) notes->push_back(note);
    }
    return levels;
}

}  // namespace level_gen
