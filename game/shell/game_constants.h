#pragma once
// Codes shared by the screens of the game. They are plain integers compared against these
// constants, so every enum here is unscoped on purpose.

// The app's Java class that every bridge call goes to.
inline constexpr const char* kPelmoraJavaClass = "com/kestro/pelmoraline/Pelmora_EN";

// Route code an opener stores just before it builds the next screen (9, 10, 11 and 17 are
// never set by the screens).
enum WindowType {
    WindowTypeMap = 0,
    WindowTypeGameToolBuy = 1,
    WindowTypeLevelBoard = 2,
    WindowTypeEnterLevel = 3,
    WindowTypeRelife = 4,
    WindowTypeMissonDaily = 5,
    WindowTypeBillDeleteOrder = 6,
    WindowTypeBillCreateOrder = 7,
    WindowTypeLuckyWheel = 8,
    WindowTypeLifeBuy = 12,
    WindowTypeRemoveAds = 13,
    WindowTypeMissionGift = 14,
    WindowTypeDailyPopup = 15,
    WindowTypeBeginToolBuy = 16,
    WindowTypeRelifeFail = 18,
};

// The label under which the purchase statistics report a purchase made while a window type is
// set; unknown values report "CanNot_Know".
inline const char* WindowTypePurchaseLabel(int windowType) {
    switch (windowType) {
        case 0:
            return "Choose_Level";
        case 1:
            return "GameTool_Buy";
        case 2:
            return "BeginStuck_Buy";
        case 3:
            return "ShopTable";
        case 4:
            return "Relife";
        case 5:
            return "Misson_Daily";
        case 6:
            return "Bill_DeleteOrder";
        case 7:
            return "Bill_CreateOrder";
        case 12:
            return "Life_Buy";
        case 13:
            return "Remove_Ads";
        case 16:
            return "BeginTool_Buy";
        case 17:
            return "ChallengeLevel_Pay";
        case 18:
            return "ZeltPassLayer";
        default:
            return "CanNot_Know";
    }
}

enum GameMode {
    ModeNormal = 1,
    ModeChallenge = 2,
};

// In-level boosters are 1..3 (indexed directly), pre-level boosters 4..6 (stored at type - 4).
enum ToolType {
    ToolHammer = 1,
    ToolRainbowBomb = 2,
    ToolRearrange = 3,
    ToolArrow = 4,
    ToolRainbowBall = 5,
    ToolDoubleBees = 6,
};

enum FailType {
    FailBomb = 0,
    FailMoves = 1,
};

// What the board hands to SetPlayChance, and what GetChance then answers.
enum PlayChance {
    PlayChanceWin = 3,
};
enum Chance {
    ChanceWon = 2,
};

// Scene children every screen agrees on.
enum SceneTag {
    ChallengeMapTag = 22,
    MainLayerTag = 88,
    OverLayerTag = 89,
    DialogTag = 102,
};

// The integer that names an offer; the tag of its buy button.
enum ProductIndex {
    ProductFreeVideoCoins = 0,
    ProductBeginnerPack = 1,
    ProductTravelerPack = 2,
    ProductWarriorPack = 3,
    ProductSuperPack = 4,
    ProductMegaPack = 5,
    ProductMasterPack = 6,
    ProductUnlimitedLives = 7,
    ProductBuyCoin1000 = 8,
    ProductBuyCoin6000 = 9,
    ProductBuyCoin13000 = 10,
    ProductBuyCoin29000 = 11,
    ProductBuyCoin78000 = 12,
    ProductBuyCoin150000 = 13,
    ProductRemoveAdsPack = 14,
    ProductSuperValuePack15 = 15,
    ProductSuperValuePack = 16,
    ProductStuckPack = 17,
    ProductZeltPassPack = 18,
    ProductPack19 = 19,
    ProductSafeBuy = 20,
    ProductSuperOffer099 = 21,
    ProductSuperOffer199 = 22,
    ProductSuperOffer299 = 23,
    ProductDailyOffer199 = 24,
    ProductDailyOffer099 = 25,
};
inline constexpr int kProductCount = 26;

// Rewarded-video placements by code; code 8 has no name. "ShopFree" has no code.
enum VideoPlacement {
    VideoPlacementRelife1 = 2,
    VideoPlacementMapFreeCoins = 3,
    VideoPlacementLevelCompleteFree = 4,
    VideoPlacementCompleteDoubleCoin = 5,
    VideoPlacementSweetCinema = 6,
    VideoPlacementLuckyWheelFree = 7,
    VideoPlacementPlayingGameVideo = 9,
    VideoPlacementLifeVideoGet = 10,
    VideoPlacementBeginBoardTool = 11,
    VideoPlacementLevelChooseFree = 12,
    VideoPlacementDailyDoubleReward = 13,
    VideoPlacementRelife2 = 14,
    VideoPlacementRelife3 = 15,
};
inline constexpr const char* VideoPlacementShopFree = "ShopFree";

// The name handed to the Java side for a placement code; nullptr for a code without one.
constexpr const char* VideoPlacementName(int code) {
    switch (code) {
        case VideoPlacementRelife1:
            return "Relife1";
        case VideoPlacementMapFreeCoins:
            return "LevelChooseFree";
        case VideoPlacementLevelCompleteFree:
            return "LevelCompleteFree";
        case VideoPlacementCompleteDoubleCoin:
            return "CompleteDoubleCoin";
        case VideoPlacementSweetCinema:
            return "SweetCinema";
        case VideoPlacementLuckyWheelFree:
            return "LuckyWheelFree";
        case VideoPlacementPlayingGameVideo:
            return "PlayingGameVideo";
        case VideoPlacementLifeVideoGet:
            return "LifeVideoGet";
        case VideoPlacementBeginBoardTool:
            return "BeginBoardTool";
        case VideoPlacementLevelChooseFree:
            return "LevelChooseFree";
        case VideoPlacementDailyDoubleReward:
            return "DailyDoubleReward";
        case VideoPlacementRelife2:
            return "Relife2";
        case VideoPlacementRelife3:
            return "Relife3";
        default:
            return nullptr;
    }
}

// Daily-quest counters, saved as "MISSION_QUEST_%d"; the mission type of the same number reads it.
enum MissionQuest {
    MissionQuestReachLv = 0,
    MissionQuestLv = 1,
    MissionQuestStar = 2,
    MissionQuestFruit1 = 3,
    MissionQuestFruit2 = 4,
    MissionQuestFruit3 = 5,
    MissionQuestFruit4 = 6,
    MissionQuestFruit5 = 7,
    MissionQuestFruit6 = 8,
    MissionQuestArrow = 9,
    MissionQuestIce = 10,
    MissionQuestStorms = 11,
    MissionQuestRainbow = 12,
    MissionQuestBees = 13,
    MissionQuestStub = 14,
    MissionQuestFlower = 15,
    MissionQuestMedal = 16,
    MissionQuestBox = 17,
    MissionQuestFrame = 18,
    MissionQuestCane = 19,
    MissionQuestButterflies = 20,
    MissionQuestBomb = 21,
    MissionQuestVenom = 22,
    MissionQuestVideo = 23,
    MissionQuestFreeLives = 24,
    MissionQuestWheel = 25,
    MissionQuestFreeBooster = 26,
    MissionQuestCoins = 27,
    MissionQuestDrink = 28,
    MissionQuestDessert = 29,
    MissionQuestOrder = 30,
    MissionQuestIngredients = 31,
    MissionQuestExchangeOrder = 32,
    MissionQuestVideoOrder = 33,
    MissionQuestSpecialOrder = 34,
    MissionQuestCompleteSecretLv = 35,
    MissionQuestSecretArea = 36,
    MissionQuestSecretGift = 37,
    MissionQuestReachSecretLv = 38,
    MissionQuestBooster1 = 39,
    MissionQuestBooster2 = 40,
    MissionQuestBooster3 = 41,
    MissionQuestBooster4 = 42,
    MissionQuestBooster5 = 43,
    MissionQuestBooster6 = 44,
    MissionQuestBuyBooster = 45,
};
inline constexpr int kMissionQuestCount = 46;

// Slots of the in-memory level statistics record.
enum LevelCount {
    LevelCountLevelId = 0,
    LevelCountBeginTool1 = 1,
    LevelCountBeginTool2 = 2,
    LevelCountBeginTool3 = 3,
    LevelCountBeginFreeTool = 4,
    LevelCountPlayTool1 = 5,
    LevelCountPlayTool2 = 6,
    LevelCountPlayTool3 = 7,
    LevelCountRelifeVideo = 8,
    LevelCountRelifeCoinCost = 9,
    LevelCountIsWin = 10,
    LevelCountLeftMoves = 11,
    LevelCountCreatColorBall = 12,
    LevelCountCurrentLife = 13,
    LevelCountContinueWin = 14,
    LevelCountTotalCoin = 15,
    LevelCountBeginToolTotal1 = 16,
    LevelCountBeginToolTotal2 = 17,
    LevelCountBeginToolTotal3 = 18,
    LevelCountPlayToolTotal1 = 19,
    LevelCountPlayToolTotal2 = 20,
    LevelCountPlayToolTotal3 = 21,
    LevelCountIsPauseQuit = 22,
    LevelCountChallengeTime = 23,
};
inline constexpr int kLevelCountSlots = 24;

// Kinds of the statistics documents handed to the Java side.
enum LevelReport {
    LevelReportLevel = 1,
    LevelReportOrderShop = 3,
    LevelReportMission = 5,
    LevelReportStuckOffer = 6,
    LevelReportWelcomePack = 7,
    LevelReportRelife = 8,
};
