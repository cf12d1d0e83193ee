#pragma once
// The map display's choices around the calendar day, as plain functions: which one pop-up a
// later visit of the same day shows, and where the day's chain goes after the daily missions.
// The display gathers what they read and opens what they name.
#include <array>

enum class SameDayPopup {
    None,
    WelcomePack,   // flag 0
    CoinSafe,      // flag 1
    WinStreak,     // flag 2
    SpecialOffer,  // flag 3
    LevelEvent,    // flag 4
    LuckyWheel,    // a player without lives who looked at the lives dialog, with free spins
    OfferDraw,     // the special offer by the random draw
    DailyDeal,     // the random draw, past the deal's rest
};

struct SameDayState {
    // The one-time pop-ups armed at the display's build; 0 means still due.
    std::array<int, 5> firstPopup{-1, -1, -1, -1, -1};
    int freeSpins = 0;
    int buyType = 0;
    int livesShown = 0;
    int videoStatus = 0;  // the video-ready answer (a missing method already counted as 1)
    bool hasOfferButton = false;
    float offerButtonScale = 0;
    int windowType = 0;
    int draw = 0;  // rand(), one per check
    int newest = 1;
    long long sinceDealMark = 0;  // now minus the deal's time mark, signed
};

SameDayPopup ChooseSameDayPopup(const SameDayState& state);

// The seconds since the daily deal's time mark. Signed: a purchase sets the mark 7200 s ahead,
// and the deal rests until that has passed and its pause with it.
long long SecondsSinceDealMark(unsigned now, int mark);

enum class ChainStep { CoinSafe, DailyDeal, End };
// After the daily missions (step 1) the safe comes when it holds 5000 or more; after the safe
// (step 2), or without it, the daily deal from newest level 23, else the chain ends.
ChainStep NextChainStep(int step, int safeCoins, int newest);
