/*
 * Plays a level on a simplified board and records how it went. simulate sets up pieces and bomb
 * countdowns, then repeats: pick a chain, clear it, tick the bombs, record the running totals,
 * refill. movesToWin reads those totals afterwards, so one run can be judged against different
 * target counts. The random numbers come from one seeded Rng, so adding or moving a draw can
 * change the rest of the run.
 */
#include "tools/level_gen/level_sim.h"

#include <algorithm>
#include <cmath>

#include "game/board/board_model.h"
#include "game/board/chain_search.h"

namespace level_gen {

std::vector<int> longestChain(const std::array<int, kCells>& color, int mustStart, int budget,
                              const std::vector<int>& preferredColors) {
    ChainField field;
    field.colour = color;
    return FindLongestChain(field, mustStart, budget, preferredColors, ChainSearchLimits{40, 6, 20});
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
        // Codes without a link colour, obstacles among them, become empty here, and the first
        // refill puts fruit in them. Only holes stay -1.
        piece[c] = code == kNoCell ? -1 : cellColor(code);
        if (code >= 1 && code <= 6 && level.bombChance >= 1 && rng.below(level.bombChance) == 0) {
            int n = rng.below(4) + 15;
            if (moves > 10 && n > moves - 5) n = moves - rng.below(4) - 3;
            bomb[c] = std::max(1, n);
        } else if (code > kBombBase) {
            int n = rng.below(4) + 16;
            if (moves >= 8 && n > moves - 5) n = moves - rng.below(4) - 3;
            if (n > moves && moves > 2) n = moves - 1;
            // Can happen with 23 moves: a drawn 19 is above 18, so n becomes 23 - 0 - 3 = 20 at
            // most, and 20 turns into 6.
            if (n > 19) n = 6;
            bomb[c] = std::max(1, n);
        }
    }
    auto refill = [&](int movesLeft) {
        for (int col = 0; col < kColumns; ++col) {
            // Pieces keep their order and drop to the lowest cells of the column.
            std::vector<std::pair<int, int>> stack;
            std::vector<int> slots;
            // Goes from the bottom up, so slots[0] is the lowest cell and stack[0] the piece that
            // lands there. Holes get no slot, which lets pieces pass them.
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
                // The draw comes before the movesLeft test and is used up even near the end;
                // swapping the two would shift the later random numbers.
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
        // Lowest countdown first, then lowest cell. A bomb that gets no chain of three is passed
        // over for the next.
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
            // Cancels the loop's ++m, so a reshuffle costs no move and records nothing. The limit
            // of 20 is for the whole run; it also ends a board that can never give a chain,
            // leaving fewer entries than `moves`.
            --m;
            continue;
        }
        int cut = 0;
        for (int c : chain) {
            ++cut;
            score += PieceScore(cut);
            ++total[piece[c]];
            piece[c] = 0;
            bomb[c] = 0;
        }
        // A chain of nine or more leaves a storm at its head that clears the pieces around it,
        // wider the longer the chain.
        if (chain.size() >= 9) {
            static const double kScale[] = {0.8, 1.0, 1.2, 1.4, 1.6};
            // A chain of 9 gives 0.8 * 90 + 10 = 82, one of 13 or more gives 154. Cells are 58
            // apart, so at 82 only the four direct neighbours go: a diagonal one is 82.02 away,
            // cut to 82, which is not below the radius.
            const int radius = static_cast<int>(kScale[std::min<std::size_t>(chain.size() - 9, 4)] * 90 + 10);
            const int head = chain.back();
            for (int c = 0; c < kCells; ++c) {
                if (piece[c] <= 0) continue;
                const int dx = 58 * (c % kColumns - head % kColumns),
                          dy = 58 * (c / kColumns - head / kColumns);
                if (static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy))) >= radius) continue;
                ++cut;
                score += PieceScore(cut);
                ++total[piece[c]];
                piece[c] = 0;
                bomb[c] = 0;
            }
        }
        const int movesLeft = moves - m - 1;
        // Ticking after the clearing spares bombs cleared this move; ticking before the refill
        // leaves new bombs their full count. Play goes on after a bomb goes off, and the earliest
        // such move is kept.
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
        // A win on the very move a bomb goes off still counts: with bombMove 5, move 5 is checked
        // and move 6 gives -1.
        if (static_cast<int>(m) + 1 > outcome.bombMove) return -1;
        bool met = true;
        // A kind outside 1..6 is never met, since only colours are counted. With no targets, the
        // first recorded move wins.
        for (const auto& [kind, count] : targets)
            if (kind < 1 || kind > 6 || outcome.collected[m][kind] < count) met = false;
        if (met) return static_cast<int>(m) + 1;
    }
    return -1;
}

}  // namespace level_gen
