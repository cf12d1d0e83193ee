#include "tools/level_gen/level_sim.h"

#include <algorithm>
#include <cmath>

namespace level_gen {

namespace {

int neighbours(int cell, int out[8]) {
    int n = 0;
    const int r = cell / kColumns, c = cell % kColumns;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (!dr && !dc) continue;
            const int rr = r + dr, cc = c + dc;
            if (rr < 0 || rr >= kRows || cc < 0 || cc >= kColumns) continue;
            out[n++] = rr * kColumns + cc;
        }
    return n;
}

struct Search {
    Search(const std::array<int, kCells>& c, int b) : color(c), budget(b) {}
    const std::array<int, kCells>& color;
    int budget;
    std::array<bool, kCells> used{};
    std::vector<int> path, best;
    int target = 0;  // stop once a chain this long is found

    int freeLinks(int cell, int col) const {
        int nb[8];
        int n = neighbours(cell, nb), k = 0;
        for (int i = 0; i < n; ++i)
            if (!used[nb[i]] && color[nb[i]] == col) ++k;
        return k;
    }

    void dfs(int cell) {
        if (budget <= 0 || static_cast<int>(best.size()) >= target) return;
        --budget;
        used[cell] = true;
        path.push_back(cell);
        if (path.size() > best.size()) best = path;
        const int col = color[cell];
        int nb[8], n = neighbours(cell, nb);
        // Cells with few onward links first: long paths rarely leave dead ends behind.
        std::array<std::pair<int, int>, 8> order{};
        int k = 0;
        for (int i = 0; i < n; ++i)
            if (!used[nb[i]] && color[nb[i]] == col) order[k++] = {freeLinks(nb[i], col), nb[i]};
        for (int i = 1; i < k; ++i)
            for (int j = i; j > 0 && order[j] < order[j - 1]; --j) std::swap(order[j], order[j - 1]);
        for (int i = 0; i < k; ++i) dfs(order[i].second);
        path.pop_back();
        used[cell] = false;
    }
};

std::vector<int> component(const std::array<int, kCells>& color, int start, std::array<bool, kCells>& seen) {
    std::vector<int> cells{start};
    seen[start] = true;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        int nb[8], n = neighbours(cells[i], nb);
        for (int j = 0; j < n; ++j)
            if (!seen[nb[j]] && color[nb[j]] == color[start]) {
                seen[nb[j]] = true;
                cells.push_back(nb[j]);
            }
    }
    return cells;
}

std::vector<int> longestFrom(const std::array<int, kCells>& color, const std::vector<int>& starts, int size,
                             int budget) {
    std::vector<int> best;
    const int perStart = std::max(40, budget / std::max<int>(1, static_cast<int>(starts.size())));
    for (int s : starts) {
        Search search(color, perStart);
        search.target = size;
        search.best = best;
        search.dfs(s);
        if (search.best.size() > best.size()) best = search.best;
        if (static_cast<int>(best.size()) >= size) break;
    }
    return best;
}

}  // namespace

std::vector<int> longestChain(const std::array<int, kCells>& color, int mustStart, int budget,
                              const std::vector<int>& preferredColors) {
    std::array<bool, kCells> seen{};
    if (mustStart >= 0) {
        if (mustStart >= kCells || color[mustStart] <= 0) return {};
        std::vector<int> comp = component(color, mustStart, seen);
        return longestFrom(color, {mustStart}, static_cast<int>(comp.size()), budget);
    }
    std::vector<std::vector<int>> comps;
    for (int c = 0; c < kCells; ++c)
        if (color[c] > 0 && !seen[c]) comps.push_back(component(color, c, seen));
    // Large components first, so that small ones can be skipped once beaten.
    std::stable_sort(comps.begin(), comps.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    auto preferred = [&](int col) {
        return std::find(preferredColors.begin(), preferredColors.end(), col) != preferredColors.end();
    };
    std::vector<int> best;
    for (const std::vector<int>& comp : comps) {
        const int size = static_cast<int>(comp.size());
        const int have = static_cast<int>(best.size());
        const bool prefComp = preferred(color[comp[0]]);
        const bool prefBest = have > 0 && preferred(color[best[0]]);
        if (size < 3 || size < have || (size == have && !(prefComp && !prefBest))) continue;
        // Ends of long paths tend to be the cells with the fewest links.
        std::vector<std::pair<int, int>> starts;
        for (int c : comp) {
            int nb[8], n = neighbours(c, nb), k = 0;
            for (int j = 0; j < n; ++j) k += color[nb[j]] == color[c];
            starts.push_back({k, c});
        }
        std::sort(starts.begin(), starts.end());
        std::vector<int> order;
        for (const auto& s : starts) order.push_back(s.second);
        if (order.size() > 6) order.resize(6);
        std::vector<int> found = longestFrom(color, order, size, budget / 2 + size * 20);
        const bool longer = found.size() > best.size();
        const bool tieBetter = found.size() == best.size() && !found.empty() && preferred(color[found[0]]) &&
                               (best.empty() || !preferred(color[best[0]]));
        if (longer || tieBetter) best = found;
    }
    return best.size() >= 3 ? best : std::vector<int>{};
}

SimOutcome simulate(const LevelDesign& level, int moves, std::uint64_t seed) {
    Rng rng(seed);
    std::vector<int> colors;
    for (int c = 0; c < kCells; ++c) {
        int col = cellColor(level.cells[c]);
        if (col && std::find(colors.begin(), colors.end(), col) == colors.end()) colors.push_back(col);
    }
    std::vector<int> preferred;
    for (const auto& t : level.targets) preferred.push_back(t.first);

    std::array<int, kCells> piece{};  // colour, 0 empty, -1 no cell
    std::array<int, kCells> bomb{};   // countdown, 0 none
    for (int c = 0; c < kCells; ++c) {
        const int code = level.cells[c];
        piece[c] = code == kNoCell ? -1 : cellColor(code);
        if (code >= 1 && code <= 6 && level.bombChance >= 1 && rng.below(level.bombChance) == 0) {
            int n = rng.below(4) + 15;
            if (moves > 10 && n > moves - 5) n = moves - rng.below(4) - 3;
            bomb[c] = std::max(1, n);
        } else if (code > kBombBase) {
            int n = rng.below(4) + 16;
            if (moves >= 8 && n > moves - 5) n = moves - rng.below(4) - 3;
            if (n > moves && moves > 2) n = moves - 1;
            if (n > 19) n = 6;
            bomb[c] = std::max(1, n);
        }
    }
    auto refill = [&](int movesLeft) {
        for (int col = 0; col < kColumns; ++col) {
            // Pieces keep their order and drop to the lowest cells of the column.
            std::vector<std::pair<int, int>> stack;
            std::vector<int> slots;
            for (int r = kRows - 1; r >= 0; --r) {
                const int c = r * kColumns + col;
                if (piece[c] < 0) continue;
                slots.push_back(c);
                if (piece[c] > 0) stack.push_back({piece[c], bomb[c]});
            }
            for (std::size_t i = 0; i < slots.size(); ++i) {
                const int c = slots[i];
                if (i < stack.size()) {
                    piece[c] = stack[i].first;
                    bomb[c] = stack[i].second;
                    continue;
                }
                piece[c] = colors.empty() ? 0 : colors[rng.below(static_cast<int>(colors.size()))];
                bomb[c] = 0;
                if (level.bombChance >= 1 && rng.below(level.bombChance) == 0 && movesLeft >= 6) {
                    int n = 17 + rng.below(4);
                    if (movesLeft >= 9 && n > movesLeft - 5) n = movesLeft - 3 - rng.below(2);
                    if (movesLeft >= 4 && n > movesLeft) n = movesLeft - 1 - rng.below(2);
                    if (n > 20) n = 6;
                    bomb[c] = std::max(1, n);
                }
            }
        }
    };
    refill(moves);

    SimOutcome out;
    std::array<int, 7> total{};
    int score = 0;
    int reshuffles = 0;
    for (int m = 0; m < moves; ++m) {
        std::array<int, kCells> color{};
        for (int c = 0; c < kCells; ++c) color[c] = std::max(0, piece[c]);
        std::vector<int> chain;
        // A bomb about to go off is saved first, when it can be.
        std::vector<std::pair<int, int>> urgent;
        for (int c = 0; c < kCells; ++c)
            if (bomb[c] > 0 && bomb[c] <= 4) urgent.push_back({bomb[c], c});
        std::sort(urgent.begin(), urgent.end());
        for (const auto& u : urgent) {
            chain = longestChain(color, u.second, 600);
            if (chain.size() >= 3) break;
            chain.clear();
        }
        if (chain.empty()) chain = longestChain(color, -1, 1500, preferred);
        if (chain.empty()) {
            // No move: the board reshuffles; a fresh board stands in for it.
            if (++reshuffles > 20) break;
            for (int c = 0; c < kCells; ++c)
                if (piece[c] > 0) piece[c] = 0;
            refill(moves - m);
            --m;
            continue;
        }
        int cut = 0;
        for (int c : chain) {
            ++cut;
            score += 10 + 10 * std::min(cut / 5, 5);
            ++total[piece[c]];
            piece[c] = 0;
            bomb[c] = 0;
        }
        // A chain of nine or more leaves a storm at its head that clears the pieces around it,
        // wider the longer the chain.
        if (chain.size() >= 9) {
            static const double kScale[] = {0.8, 1.0, 1.2, 1.4, 1.6};
            const int radius = static_cast<int>(kScale[std::min<std::size_t>(chain.size() - 9, 4)] * 90 + 10);
            const int head = chain.back();
            for (int c = 0; c < kCells; ++c) {
                if (piece[c] <= 0) continue;
                const int dx = 58 * (c % kColumns - head % kColumns),
                          dy = 58 * (c / kColumns - head / kColumns);
                if (static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) >= radius) continue;
                ++cut;
                score += 10 + 10 * std::min(cut / 5, 5);
                ++total[piece[c]];
                piece[c] = 0;
                bomb[c] = 0;
            }
        }
        const int movesLeft = moves - m - 1;
        for (int c = 0; c < kCells; ++c)
            if (bomb[c] > 0 && --bomb[c] == 0) out.bombMove = std::min(out.bombMove, m + 1);
        out.collected.push_back(total);
        out.score.push_back(score);
        refill(movesLeft);
    }
    return out;
}

int movesToWin(const SimOutcome& outcome, const std::vector<std::pair<int, int>>& targets) {
    for (std::size_t m = 0; m < outcome.collected.size(); ++m) {
        if (static_cast<int>(m) + 1 > outcome.bombMove) return -1;
        bool met = true;
        for (const auto& [kind, count] : targets)
            if (kind < 1 || kind > 6 || outcome.collected[m][kind] < count) met = false;
        if (met) return static_cast<int>(m) + 1;
    }
    return -1;
}

}  // namespace level_gen
