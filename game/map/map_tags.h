#pragma once
// Tags of the level map and of its display. Side buttons of the left column use 30..36 and of
// the right column 40..46 (the columns slide by these ranges); the pop-ups of the display use
// 800..803 and 8; the current-level button is 100 plus its level's hard class.

// The map layer's nodes: the table of pages, and on each page cell its background and page layer.
enum MapTag {
    MapTableTag = 1,
    MapPageBackgroundTag = 22,
    MapPageLayerTag = 23,
    MapGuideTag = 24,
    // A level's button (or lock) on its page layer carries kMapLevelTagBase + its index; a cloud
    // carries the bare index, as the rule of a cloud's x looks up the cloud before it.
    MapLevelTagBase = 200000,
};

enum HudTag {
    HudTagWinStreak = 30,
    HudTagDailyBonus = 31,
    HudTagLevelEvent = 32,
    HudTagChallengeLocked = 33,
    HudTagLuckyWheel = 34,
    HudTagDailyMission = 35,
    HudTagSafe = 40,
    HudTagRemoveAds = 42,
    HudTagZeltPass = 43,
    HudTagSpecialOffer = 44,
    HudTagFreeCoins = 44,  // the free-coins video, built only while the special offer is hidden
    HudTagSweetCinema = 45,
    HudTagWelcomePack = 46,
    HudTagOrderShop = 51,
    HudTagChallenge = 53,
    HudTagCurrentLevel = 100,  // plus the hard class
    // Buttons without a tag of their own in the game's layout, tagged so that the host can press them.
    HudTagCoinShop = 60,
    HudTagLifePlus = 61,
    HudTagCoinPlus = 62,
    // Children of the display.
    HudTagMainMenu = 3,
    HudTagGearMenu = 5,
    HudTagGear = 1,
    HudTagSettingsMenu = 7,
    HudTagTopLayer = 9,
    // Items of the settings panel.
    HudTagSettingsBoard = 1,
    HudTagMusicItem = 2,
    HudTagSoundItem = 3,
    HudTagBackItem = 4,
    HudTagRateItem = 5,
    HudTagSoundOff = 6,
    HudTagMusicOff = 8,
    // Children of the life panel and its layer.
    HudTagLifePanel = 20,
    HudTagLifeFull = 21,
    HudTagLifeVideoHint = 22,
    HudTagLifeInfinite = 11,
    HudTagSafeFull = 66,
    HudTagTimeBadge = 333,
    HudTagDaysLabel = 55,
    HudTagDayHoursLabel = 56,
    HudTagLockTip = 8,
    HudTagBadge = 22,
    HudTagOrderTipClip = 112,
    HudTagOrderTipCourse = 113,
    HudTagOrderTipMenu = 114,
    // Pop-ups of the display.
    HudPopupTagLifeBuy = 8,
    HudPopupTag = 800,
    HudPopupTagSpecialOffer = 801,
    HudPopupTagPanel = 802,
    HudPopupTagChallenge = 803,
};

// The first and last tags of a side column.
inline constexpr int kLeftColumnFirst = 30, kLeftColumnLast = 36;
inline constexpr int kRightColumnFirst = 40, kRightColumnLast = 46;
