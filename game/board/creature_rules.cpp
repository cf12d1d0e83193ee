/*
 * Decides the bears' numbers and choices from the board model and from random values the caller
 * passes in, so equal inputs give equal results. ChainAimAnchor picks the bear, BearLandingPoint
 * places the fruits with offsets from BearLandingJitter, and BearReactionOf turns the remaining
 * hit points into a reaction. For a strike, ChooseStrikeCells then selects the cells to wrap.
 */
#include "game/board/creature_rules.h"

#include <algorithm>
#include <cstdint>

#include "game/board/obstacle_hits.h"

int BearHitPoints(bool big, int bears, int newestLevel) {
    if (big) return bears < 2 ? 60 : 55;
    if (bears < 3) return newestLevel > 13 ? 40 : 30;
    return 35;
}

std::vector<int> BearAnchors(const BoardModel& model) {
    std::vector<int> anchors;
    for (int row = kBoardRows - 1; row >= 0 && anchors.size() < 6; --row) {
        for (int col = 0; col < kBoardColumns && anchors.size() < 6; ++col) {
            const CubeData& cube = model.cubes[row * kBoardColumns + col];
            if ((cube.m_iType == ElementBearSmall || cube.m_iType == ElementBearBig) &&
                cube.m_iCover == CoverLouver)
                anchors.push_back(row * kBoardColumns + col);
        }
    }
    return anchors;
}

int ChainAimAnchor(const BoardModel& model, const int* chain, int length,
                   const std::function<bool(int)>& held) {
    for (int k = 0; k < length && IsBoardCell(chain[k]); ++k) {
        const int c = chain[k];
        if (held && held(c)) continue;
        // The border tests give -1 instead of an index that would wrap into another row or leave
        // the board.
        const int up = CellRow(c) > 0 ? c - 8 : -1;
        const int left = CellColumn(c) > 0 ? c - 1 : -1;
        const int right = CellColumn(c) < kBoardColumns - 1 ? c + 1 : -1;
        const int down = CellRow(c) < kBoardRows - 1 ? c + 8 : -1;
        for (int n : {up, left, right, down}) {
            if (n < 0 || !CodeIn(model.cubes[n].m_iType, 16, 27)) continue;
            // Returns on the first block code either way, so later neighbours and chain cells are
            // not looked at.
            const int anchor = MultiCellAnchor(model, n);
            // A colour obstacle beside the chain ends the search as well.
            return anchor >= 0 && model.cubes[anchor].m_iCover == CoverLouver ? anchor : kNoMonsterTarget;
        }
    }
    return kNoMonsterTarget;
}

int BearLandingJitter(int randomValue) {
    // The 32-bit product wraps as unsigned arithmetic does; its signed reading keeps the sign
    // of the remainder, so the offsets run from -4 to 4.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(randomValue) * 4u);
    return product % 5;
}

engine::Vec2 BearLandingPoint(engine::Vec2 bear, engine::Vec2 fruit, bool big, float nextCellX, int r1,
                              int r2) {
    const float dx1 = static_cast<float>(r1), dy2 = static_cast<float>(r2);
    if (big) {
        // With the bear at x 100, a fruit at x 200 lands at exactly 150, while one at 120 has not
        // passed 150 and gets the jitters.
        const float x = fruit.x > bear.x ? bear.x + 50 : bear.x - 50;
        if (fruit.x > x) return {x, bear.y + 32};
        return {x + dx1, bear.y + 32 + dy2 - 10};
    }
    const float y = bear.y - 10 + dy2 - 10;
    if (fruit.x <= bear.x) return {bear.x + dx1, y};
    return {nextCellX - dx1, y};
}

BearReaction BearReactionOf(int hitPoints, int targeted, int angerDraw) {
    // The order of the tests matters. With 20 hit points and 6 chains, both the third-chain and
    // the second-chain rule fit, and the strike wins because it is tested first.
    if (hitPoints < 1) return BearReaction::Leave;
    if (hitPoints <= 12 && targeted % 3 == 0) return BearReaction::Strike;
    if (hitPoints > 12 && targeted >= 1 && targeted % 3 == 0) return BearReaction::StrikeUnhurt;
    if (hitPoints > 12 && targeted % 2 == 0)
        return angerDraw % 3 < 2 ? BearReaction::Angry : BearReaction::Tap;
    return BearReaction::None;
}

std::vector<int> ChooseStrikeCells(const std::function<int()>& pick, const std::function<bool(int)>& wrapped,
                                   int unwrapped, int maxRedraws) {
    std::vector<int> cells;
    int counted = 0, redraws = 0;
    while (counted < kStrikePicks && static_cast<int>(cells.size()) < unwrapped) {
        const int c = pick();
        // Tested before `wrapped`, which is therefore asked only about board cells. Counting the
        // miss also ends the loop when `pick` keeps finding nothing.
        if (!IsBoardCell(c)) {
            ++counted;
            continue;
        }
        if (wrapped(c) || std::find(cells.begin(), cells.end(), c) != cells.end()) {
            // Redraws add up over the whole strike, not per pick. Going past the limit keeps the
            // cells chosen so far.
            if (++redraws > maxRedraws) break;
            continue;
        }
        cells.push_back(c);
        ++counted;
    }
    return cells;
}
