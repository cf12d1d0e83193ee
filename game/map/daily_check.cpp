/*
 * Chooses at most one pop-up, or the next step of the chain, from plain values and stores nothing,
 * so the caller must record what was shown.
 */
#include "game/map/daily_check.h"

#include "game/shell/game_constants.h"

namespace {

constexpr int kDealLevel = 32;
constexpr long long kDealRestWithOffer = 901, kDealRest = 601;
constexpr int kSafeFull = 5000;
constexpr int kChainDealLevel = 23;

bool DealDue(const SameDayState& s, long long rest) {
    return s.newest >= kDealLevel && s.windowType != WindowTypeMissionGift && s.sinceDealMark >= rest;
}

}  // namespace

SameDayPopup ChooseSameDayPopup(const SameDayState& s) {
    constexpr SameDayPopup kOneTime[5] = {SameDayPopup::WelcomePack, SameDayPopup::CoinSafe,
                                          SameDayPopup::WinStreak, SameDayPopup::SpecialOffer,
                                          SameDayPopup::LevelEvent};
    // The lowest flag still at 0 wins: with flags 1 and 3 both due, CoinSafe comes first and
    // SpecialOffer waits for a call after flag 1 has changed.
    for (int i = 0; i < 5; ++i)
        if (s.firstPopup[static_cast<std::size_t>(i)] == 0) return kOneTime[i];
    if (s.freeSpins >= 1 && s.buyType == 1 && s.livesShown == 0 && s.videoStatus == 1)
        return SameDayPopup::LuckyWheel;
    if (!s.hasOfferButton) return DealDue(s, kDealRest) ? SameDayPopup::DailyDeal : SameDayPopup::None;
    if (s.windowType != WindowTypeMissionGift && s.offerButtonScale > 0 && s.draw % 12 == 0)
        return SameDayPopup::OfferDraw;
    if (s.offerButtonScale >= 0.5f) return SameDayPopup::None;
    return DealDue(s, kDealRestWithOffer) ? SameDayPopup::DailyDeal : SameDayPopup::None;
}

// Both values are widened before the subtraction, so a mark ahead of now gives a negative count:
// 1000 less 8200 is -7200, which is below either rest.
long long SecondsSinceDealMark(unsigned now, int mark) {
    return static_cast<long long>(now) - static_cast<long long>(mark);
}

ChainStep NextChainStep(int step, int safeCoins, int newest) {
    if (step == 1 && safeCoins >= kSafeFull) return ChainStep::CoinSafe;
    return newest >= kChainDealLevel ? ChainStep::DailyDeal : ChainStep::End;
}
