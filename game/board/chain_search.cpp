/*
 * Turns the field into a table of allowed links, then runs a step-limited depth-first walk over it
 * for a long simple path of one colour. FindLongestChain builds the table once. Group floods it to
 * find which cells a walk could use, and LongestFrom gives each start its own Walker while
 * carrying the best path from one to the next. The budget limits the walk, so the path returned is
 * the longest one met, which can be shorter than the longest that exists.
 */
#include "game/board/chain_search.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/board/board_model.h"

namespace {

// The cells that a link from `cell` may reach, in row-major order.
int Neighbours(int cell, int out[8]) {
    int n = 0;
    const int r = CellRow(cell), c = CellColumn(cell);
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            // Bounds are tested on row and column, not on the index, so a cell in the last column
            // does not get the first column of the next row as a neighbour.
            const int rr = r + dr, cc = c + dc;
            if ((dr || dc) && rr >= 0 && rr < kBoardRows && cc >= 0 && cc < kBoardColumns)
                out[n++] = rr * kBoardColumns + cc;
        }
    return n;
}

// Two cells of colour 0 also count as linked here. The search keeps them out by starting only from
// cells with a colour above 0, and equal colours then hold for the whole path.
bool Links(const ChainField& field, int from, int to) {
    return field.colour[to] == field.colour[from] && !(field.bars && CrossbarRefuses(*field.bars, from, to));
}

// Every cell's links, in the order of Neighbours: worked out once per search, since the
// search asks for them again at every step.
struct LinkTable {
    // Only the first count[c] entries of a row mean anything; the rest stay 0, which is itself a
    // valid cell number.
    std::array<std::array<std::uint8_t, 8>, kBoardCells> to{};
    std::array<int, kBoardCells> count{};

    explicit LinkTable(const ChainField& field) {
        for (int c = 0; c < kBoardCells; ++c) {
            int nb[8];
            const int n = Neighbours(c, nb);
            for (int i = 0; i < n; ++i)
                if (Links(field, c, nb[i])) to[c][count[c]++] = static_cast<std::uint8_t>(nb[i]);
        }
    }
};

// Keeps a reference to the table, so the table must outlive the walker. Between calls `used` and
// `path` describe the same cells: those on the current path.
struct Walker {
    const LinkTable& links;
    // Counts cells entered, including those entered again by another route, and is shared by the
    // whole recursion.
    int budget;
    int goal;
    std::array<bool, kBoardCells> used{};
    std::vector<int> path, best;

    Walker(const LinkTable& l, int b, int g) : links(l), budget(b), goal(g) {}

    // Walk calls this after marking its own cell as used, so the way back is not counted.
    int FreeLinks(int cell) const {
        int k = 0;
        for (int i = 0; i < links.count[cell]; ++i) k += !used[links.to[cell][i]];
        return k;
    }
    void Walk(int cell) {
        // Tested before anything is marked, so returning here leaves `used` and `path` as they
        // were. Once the goal is reached, the same test stops the remaining branches.
        if (budget <= 0 || static_cast<int>(best.size()) >= goal) return;
        --budget;
        used[cell] = true;
        path.push_back(cell);
        // Copies only on a strictly longer path, so the first one found of a given length stays.
        if (path.size() > best.size()) best = path;
        // Cells with few onward links first: a long path seldom leaves dead ends behind.
        std::array<std::pair<int, int>, 8> order{};
        int k = 0;
        for (int i = 0; i < links.count[cell]; ++i) {
            const int next = links.to[cell][i];
            // The pair compares by free links first and by cell number second, which gives ties a
            // fixed order.
            if (!used[next]) order[k++] = {FreeLinks(next), next};
        }
        for (int i = 1; i < k; ++i)
            for (int j = i; j > 0 && order[j] < order[j - 1]; --j) std::swap(order[j], order[j - 1]);
        // The list stays valid through the loop because each Walk unmarks what it marked before
        // returning.
        for (int i = 0; i < k; ++i) Walk(order[i].second);
        path.pop_back();
        used[cell] = false;
    }
};

// Breadth-first flood in which `cells` is both the queue and the result. The loop goes by index
// because push_back may move the storage.
std::vector<int> Group(const LinkTable& links, int start, std::array<bool, kBoardCells>& seen) {
    std::vector<int> cells{start};
    seen[start] = true;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cell = cells[i];
        for (int j = 0; j < links.count[cell]; ++j) {
            const int next = links.to[cell][j];
            if (!seen[next]) {
                seen[next] = true;
                cells.push_back(next);
            }
        }
    }
    return cells;
}

std::vector<int> LongestFrom(const LinkTable& links, const std::vector<int>& starts, int goal, int budget,
                             const ChainSearchLimits& limits) {
    std::vector<int> best;
    // The floor can lift the total above `budget`: with the default minimum, 200 steps over 8
    // starts would be 25 each, but each gets 50, so 400 in all. The inner max avoids dividing by
    // zero when there are no starts.
    const int perStart =
        std::max(limits.minPerStart, budget / std::max<int>(1, static_cast<int>(starts.size())));
    for (int s : starts) {
        Walker walker(links, perStart, goal);
        // Seeding with the best so far means a later start records a path only when it beats the
        // earlier ones.
        walker.best = best;
        walker.Walk(s);
        if (walker.best.size() > best.size()) best = walker.best;
        if (static_cast<int>(best.size()) >= goal) break;
    }
    return best;
}

}  // namespace

std::vector<int> FindLongestChain(const ChainField& field, int mustStart, int budget,
                                  const std::vector<int>& preferred, const ChainSearchLimits& limits) {
    std::array<bool, kBoardCells> seen{};
    const LinkTable links(field);
    // A simple path cannot hold more cells than its group, so reaching that size ends the search
    // early.
    const auto goalOf = [&limits](std::size_t size) {
        return std::min(static_cast<int>(size), limits.maxLength);
    };
    if (mustStart >= 0) {
        if (mustStart >= kBoardCells || field.colour[mustStart] <= 0) return {};
        const std::vector<int> group = Group(links, mustStart, seen);
        std::vector<int> chain = LongestFrom(links, {mustStart}, goalOf(group.size()), budget, limits);
        return chain.size() >= 3 ? chain : std::vector<int>{};
    }
    // `seen` is shared by the floods, so a cell already placed in a group does not start another.
    std::vector<std::vector<int>> groups;
    for (int c = 0; c < kBoardCells; ++c)
        if (field.colour[c] > 0 && !seen[c]) groups.push_back(Group(links, c, seen));
    // Large groups first, so that small ones can be skipped once beaten.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    const auto isPreferred = [&](int colour) {
        return std::find(preferred.begin(), preferred.end(), colour) != preferred.end();
    };
    std::vector<int> best;
    for (const std::vector<int>& group : groups) {
        const int size = static_cast<int>(group.size());
        const int have = static_cast<int>(best.size());
        const bool prefGroup = isPreferred(field.colour[group[0]]);
        const bool prefBest = have > 0 && isPreferred(field.colour[best[0]]);
        // The group size is an upper bound on its chain. With a best of 5 in a colour that is not
        // preferred, a group of 4 is skipped, while a group of 5 is searched only if its colour is
        // preferred.
        if (size < 3 || size < have || (size == have && !(prefGroup && !prefBest))) continue;
        // The ends of long paths are mostly the cells with the fewest links.
        std::vector<std::pair<int, int>> starts;
        for (int c : group) starts.push_back({links.count[c], c});
        std::sort(starts.begin(), starts.end());
        std::vector<int> order;
        for (const auto& s : starts) order.push_back(s.second);
        if (static_cast<int>(order.size()) > limits.maxStarts)
            order.resize(static_cast<std::size_t>(limits.maxStarts));
        // With a budget of 2000 and 40 steps per cell, a group of 10 gets 1000 + 400 = 1400 steps,
        // or 175 for each of 8 starts.
        const std::vector<int> found =
            LongestFrom(links, order, goalOf(group.size()), budget / 2 + size * limits.stepsPerCell, limits);
        const bool longer = found.size() > best.size();
        const bool tieBetter = found.size() == best.size() && !found.empty() && prefGroup && !prefBest;
        if (longer || tieBetter) best = found;
    }
    return best.size() >= 3 ? best : std::vector<int>{};
}
