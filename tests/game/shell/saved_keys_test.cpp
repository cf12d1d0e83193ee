// Every saved key: its default on an empty store, its setter with the flush rule, and its value
// read back by the loading of a restarted process.
#include <functional>
#include <vector>

#include "engine/base/format.h"
#include "shell_test_env.h"

namespace {

using Getter = std::function<int(GlobalData*)>;
using Setter = std::function<void(GlobalData*, int)>;

struct KeyCase {
    std::string key;
    int def;
    Getter get;
    Setter set;  // empty for read-only keys
    bool flush;
    bool flag = false;  // a switch: any non-zero value reads as 1
};

std::string Key(const char* fmt, int a) {
    return engine::formatName64(fmt, a);
}
std::string Key(const char* fmt, int a, int b) {
    return engine::formatName64(fmt, a, b);
}

std::vector<KeyCase> AllKeys() {
    std::vector<KeyCase> c = {
        {"m_BackMusicFlag", 1, [](GlobalData* g) { return int(g->GetBacakMusicFlagOfGame()); },
         [](GlobalData* g, int v) { g->SetBackMusicFlag(v != 0); }, true, true},
        {"m_isSound", 1, [](GlobalData* g) { return int(g->GetSoundFlagOfGame()); },
         [](GlobalData* g, int v) { g->SetSoundFlagOfGame(v != 0); }, true, true},
        {"GameShake", 1, [](GlobalData* g) { return g->GetGameShake(); },
         [](GlobalData* g, int v) { g->SetGameShake(v); }, true},
        {"User_Language", 0, [](GlobalData* g) { return g->getUserLanguage(); },
         [](GlobalData* g, int v) { g->setUserLanguage(v); }, true},
        {"PlayerId", 0, [](GlobalData* g) { return g->GetPlayerID(); },
         [](GlobalData* g, int v) { g->SetPlayerID(v); }, true},
        {"ChooseLayerY", 0, [](GlobalData* g) { return g->GetChooseLayerY(); },
         [](GlobalData* g, int v) { g->SetChooseLayerY(v); }, false},
        {"m_TopLevel1", 0, [](GlobalData* g) { return g->GetPlayerRecord(); }, nullptr, false},
        {"m_iQianBi", 200, [](GlobalData* g) { return g->getTotalCoin(); },
         [](GlobalData* g, int v) { g->setTotalCoin(v - g->getTotalCoin()); }, true},
        {"SafeCoin", 0, [](GlobalData* g) { return g->getSafeCoin(); },
         [](GlobalData* g, int v) { g->setSafeCoin(v - g->getSafeCoin()); }, false},
        {"YOUXI_SHENGMING", 5, [](GlobalData* g) { return g->getLifeNum(); },
         [](GlobalData* g, int v) { g->setLifeNum(v); }, true},
        {"LifeMaxNum", 5, [](GlobalData* g) { return g->getLifeMax(); },
         [](GlobalData* g, int v) { g->setLifeMax(v); }, true},
        {"YOUXI_SHENGMINGADD", 0, [](GlobalData* g) { return g->getLifeBoxNum(); },
         [](GlobalData* g, int v) { g->setLifeBoxNum(v); }, true},
        {"Mode1_Level", 1, [](GlobalData* g) { return g->GetLevelOfCurrent(); },
         [](GlobalData* g, int v) { g->SetLevelOfCurrent(v); }, true},
        {"Mode1_Stars", 0, [](GlobalData* g) { return g->GetCurrentGroupStars(); }, nullptr, false},
        {"m_DynamicTime", 0, [](GlobalData* g) { return g->getDynamicDifficult(); },
         [](GlobalData* g, int v) { g->setDynamicDifficult(v); }, true},
        {"AdsLimit_time", 0, [](GlobalData* g) { return int(g->getAdsLimit()); },
         [](GlobalData* g, int v) { g->setAdsLimit(unsigned(v)); }, true},
        {"AdsTimeRecord_time", 0, [](GlobalData* g) { return int(g->getAdsTimeRecord()); },
         [](GlobalData* g, int v) { g->setAdsTimeRecord(unsigned(v)); }, true},
        {"m_iRecordMonth", 0, [](GlobalData* g) { return g->GetTimeRecordMonth(); },
         [](GlobalData* g, int v) { g->setTimeRecord(v, 9); }, true},
        {"m_iRecordDay", 0, [](GlobalData* g) { return g->GetTimeRecordDay(); },
         [](GlobalData* g, int v) { g->setTimeRecord(4, v); }, true},
        {"m_iDayReward", 1, [](GlobalData* g) { return g->GetTheDayReward(); },
         [](GlobalData* g, int v) { g->setTheDayReward(v); }, false},
        {"SpecialOffer", 2, [](GlobalData* g) { return g->getOfferNum(); },
         [](GlobalData* g, int v) { g->setOfferNum(v); }, false},
        {"m_WelcomePack", 1, [](GlobalData* g) { return g->getWelcomePackFlag(); },
         [](GlobalData* g, int v) { g->setWelcomePackFlag(v); }, true},
        {"DailyPackType", 1, [](GlobalData* g) { return g->GetDailyPackType(); },
         [](GlobalData* g, int v) { g->setDailyPackType(v); }, false},
        {"m_iDALIBAOXIANSHI", 1, [](GlobalData* g) { return g->getGiftPackShow(); }, nullptr, false},
        {"m_iLWMianFei", 3, [](GlobalData* g) { return g->getLuckyWheelFree(); },
         [](GlobalData* g, int v) { g->setLuckyWheelNum(v); }, true},
        {"m_iLWXUANCHUANCISHU", 0, [](GlobalData* g) { return g->getLuckyWheelRotateTime(); },
         [](GlobalData* g, int v) { g->setLuckyWheelRotateTime(v); }, true},
        {"SHENGMINGSHIPINGJiLu", 0, [](GlobalData* g) { return g->getLifeVideoRecord(); },
         [](GlobalData* g, int v) { g->setLifeVideoRecord(v); }, true},
        {"SHENGMINGSHIPINGZongShu", 10, [](GlobalData* g) { return g->getLifeVideoTotal(); }, nullptr, false},
        {"m_ContinueWin", -1, [](GlobalData* g) { return g->GetContinueWin(); },
         [](GlobalData* g, int v) { g->SetContinueWin(v); }, false},
        {"m_ContinueLevel", -1, [](GlobalData* g) { return g->GetContinueLevel(); },
         [](GlobalData* g, int v) { g->SetContinueLevel(v); }, false},
        {"ChallengCishu", 0, [](GlobalData* g) { return g->getChallengCiShu(); },
         [](GlobalData* g, int v) { g->setChallengCiShu(v); }, true},
        {"m_iOrderTipShow", 1, [](GlobalData* g) { return g->getOrderTipShow(); },
         [](GlobalData* g, int v) { g->setOrderTipShow(v); }, true},
    };
    for (int i = 1; i <= 3; ++i)
        c.push_back({Key("TOOLNUM_%d", i), 0, [i](GlobalData* g) { return g->getToolNum(i); },
                     [i](GlobalData* g, int v) { g->setToolNum(i, v); }, true});
    for (int i = 0; i < 3; ++i) {
        c.push_back({Key("SpecialToolNum_%d", i), 0, [i](GlobalData* g) { return g->getSpecialToolNum(i); },
                     [i](GlobalData* g, int v) { g->setSpecialToolNum(i, v); }, true});
        for (int f = 0; f < 2; ++f)
            c.push_back({Key("SpecialToolLimit_%d_%d", i, f), 0,
                         [i, f](GlobalData* g) { return int(g->getSpecialToolLimit(i, f)); },
                         [i, f](GlobalData* g, int v) { g->setSpecialToolLimit(i, f, unsigned(v)); }, true});
    }
    for (int i = 0; i < 5; ++i) {
        c.push_back({Key("SpecialTimeRecord_%d", i), 0,
                     [i](GlobalData* g) { return int(g->getSecialOfferTimeRecord(i)); },
                     [i](GlobalData* g, int v) { g->setSecialOfferTimeRecord(i, unsigned(v)); }, true});
        c.push_back({Key("FirstMenuPop_%d", i), -1, [i](GlobalData* g) { return g->GetFirstGouMai(i); },
                     [i](GlobalData* g, int v) { g->setFirstGouMai(i, v); }, true});
        c.push_back({Key("SpecialOffer_%d", i + 1), -1,
                     [i](GlobalData* g) { return g->getSecialOfferType(i + 1); },
                     [i](GlobalData* g, int v) { g->setSecialOfferType(i + 1, v); }, true});
    }
    for (int i = 0; i < 4; ++i)
        c.push_back({Key("m_iOverTimeRecord_%d", i), 0,
                     [i](GlobalData* g) { return int(g->getOverTimeRecord(i)); },
                     [i](GlobalData* g, int v) { g->setOverTimeRecord(i, unsigned(v)); }, true});
    for (int i = 0; i < 6; ++i)
        c.push_back({Key("VipData_%d", i), 0, [i](GlobalData* g) { return g->getVipData(i); },
                     [i](GlobalData* g, int v) { g->setVipData(i, v); }, true});
    for (int i = 0; i < 2; ++i)
        c.push_back({Key("VideoLimit_%d", i), i == 0 ? 10 : 5,
                     [i](GlobalData* g) { return g->getVideoNum(i); },
                     [i](GlobalData* g, int v) { g->setVideoNum(i, v); }, true});
    for (int i = 0; i < 3; ++i) {
        c.push_back({Key("MissonGift_%d", i), 0, [i](GlobalData* g) { return g->getMissonGiftData(i); },
                     [i](GlobalData* g, int v) { g->setMissonGiftData(i, v); }, true});
        c.push_back({Key("ZeltPass_%d", i), i < 2 ? -1 : 0,
                     [i](GlobalData* g) { return g->getZeltPassData(i); },
                     [i](GlobalData* g, int v) { g->setZeltPassData(i, v); }, true});
    }
    for (int i = 0; i < 46; ++i)
        c.push_back({Key("MISSION_QUEST_%d", i), 0, [i](GlobalData* g) { return g->getDailyLevelQuest(i); },
                     [i](GlobalData* g, int v) { g->setDailyLevelQuest(i, v); }, false});
    const int challengeDefaults[7] = {-1, 3, 1, 0, 0, 0, 3};
    for (int i = 0; i < 7; ++i)
        c.push_back({Key("m_iChallengeLevel_%d", i), challengeDefaults[i],
                     [i](GlobalData* g) { return g->GetChallengeLevel(i); },
                     [i](GlobalData* g, int v) { g->SetChallengeLevel(i, v); }, false});
    for (int t = 0; t < 2; ++t)
        for (int s = 0; s < 31; ++s)
            c.push_back({Key("ZeltPassGetReward_%d_%d", t, s), 1,
                         [t, s](GlobalData* g) { return g->getZeltPassReward(t, s); },
                         [t, s](GlobalData* g, int v) { g->setZeltPassReward(t, s, v); }, false});
    const int cinemaDefaults[9] = {2, 0, 4, 0, 1, 0, 0, 3, 5};
    for (int s = 0; s < 9; ++s)
        for (int f = 0; f < 2; ++f)
            c.push_back({Key("Cinema_%d_%d", s, f), f == 0 ? cinemaDefaults[s] : 0,
                         [s, f](GlobalData* g) { return g->getCinemaData(s, f); },
                         [s, f](GlobalData* g, int v) { g->setCinemaData(s, f, v); }, false});
    // The order shop's keys are only loaded here; their setters come with the order shop.
    for (int s = 0; s < 4; ++s) {
        for (int f : {0, 1, 2, 3, 6})
            c.push_back({Key("FoodBill_%d_%d", s, f), 0,
                         [s, f](GlobalData* g) { return g->getFoodBillData(s, f); }, nullptr, false});
        for (int f = 0; f < 3; ++f)
            c.push_back({Key("m_BillTimeCreate_%d_%d", s, f), 0,
                         [s, f](GlobalData* g) { return g->getBillCreateTime(s, f); }, nullptr, false});
    }
    for (int i = 0; i < 13; ++i)
        c.push_back({Key("FoodMaterail_%d", i), 0, [i](GlobalData* g) { return g->getMaterialNum(i); },
                     nullptr, false});
    for (int i = 0; i < 40; ++i)
        c.push_back({Key("FoodTotal_%d", i), 0, [i](GlobalData* g) { return g->getFoodTotalData(i); },
                     nullptr, false});
    return c;
}

bool SeededOnFirstRun(const std::string& key) {
    return key.rfind("FoodBill_", 0) == 0;
}

}  // namespace

using SavedKeys = ShellTest;

TEST_F(SavedKeys, AnEmptyStoreGivesEveryDefaultAndWritesNoneOfThem) {
    GlobalData* g = Loaded();
    for (const KeyCase& k : AllKeys()) {
        if (SeededOnFirstRun(k.key)) continue;
        EXPECT_EQ(k.get(g), k.def) << k.key;
        EXPECT_FALSE(Store().hasKey(k.key.c_str())) << k.key << " was written back";
    }
    EXPECT_EQ(g->getAdShow(), 1);
    EXPECT_EQ(g->GetModeOfCurrent(), ModeNormal);
}

TEST_F(SavedKeys, EverySetterWritesItsKeyAtOnceAndFlushesWhereDue) {
    GlobalData* g = Loaded();
    for (const KeyCase& k : AllKeys()) {
        if (!k.set) continue;
        const int value = k.flag ? (k.def ? 0 : 1) : k.def + 7;
        const unsigned flushes = Store().flushCount();
        k.set(g, value);
        EXPECT_EQ(Stored(k.key), value) << k.key;
        EXPECT_EQ(k.get(g), value) << k.key;
        EXPECT_EQ(Store().flushCount() - flushes, k.flush ? 1u : 0u) << k.key;
    }
}

TEST_F(SavedKeys, ARestartLoadsEveryStoredValueBack) {
    const std::vector<KeyCase> keys = AllKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        Store().setIntegerForKey(keys[i].key.c_str(), 1000 + static_cast<int>(i));
    GlobalData* g = Restart();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i].get(g), keys[i].flag ? 1 : 1000 + static_cast<int>(i)) << keys[i].key;
}

TEST_F(SavedKeys, OutOfRangeIndicesReadTheDefaultAndWriteNothing) {
    GlobalData* g = Loaded();
    const unsigned sets = Store().setCount();
    g->setToolNum(0, 9);
    g->setToolNum(4, 9);
    g->setSpecialToolNum(3, 9);
    g->setDailyLevelQuest(46, 9);
    g->setDailyLevelQuest(-1, 9);
    g->setCinemaData(9, 0, 9);
    g->setZeltPassReward(2, 0, 0);
    g->setDailyMissonType(0, 6, 9);
    g->SetChallengeLevel(7, 9);
    EXPECT_EQ(Store().setCount(), sets);
    EXPECT_EQ(g->getToolNum(4), 0);
    EXPECT_EQ(g->getDailyLevelQuest(1000), 0);
    EXPECT_EQ(g->getSecialOfferType(0), -1);
    EXPECT_EQ(g->getZeltPassReward(0, 31), 1);
    EXPECT_EQ(g->getVideoNum(2), 10);
    EXPECT_EQ(g->GetChallengeLevelData(12), 0);
    EXPECT_EQ(g->GetLevelCountResult(24), 0);
}

TEST_F(SavedKeys, PurseLimits) {
    GlobalData* g = Loaded();
    g->setTotalCoin(100);  // 300
    g->setTotalCoin(-500);
    EXPECT_EQ(g->getTotalCoin(), 0);
    EXPECT_EQ(Stored("m_iQianBi"), 0);

    g->setSafeCoin(4500);
    g->setSafeCoin(800);
    EXPECT_EQ(g->getSafeCoin(), 5000);
    g->setSafeCoin(-6000);
    EXPECT_EQ(g->getSafeCoin(), 0);

    g->setLuckyWheelFree(2);
    EXPECT_EQ(g->getLuckyWheelFree(), 5);
}

TEST_F(SavedKeys, ANegativeStoredCoinTotalReadsAsZeroWithoutRewritingIt) {
    Store().setIntegerForKey("m_iQianBi", -40);
    GlobalData* g = Loaded();
    EXPECT_EQ(g->getTotalCoin(), 0);
    EXPECT_EQ(Stored("m_iQianBi"), -40);
}

TEST_F(SavedKeys, RatingFlagAndPrompt) {
    GlobalData* g = Loaded();
    struct Case {
        int newest, current, due;
    } cases[] = {{24, 12, 1}, {24, 6, 1}, {24, 7, 0}, {25, 18, 0}, {25, 24, 1}, {24, 0, 0}, {3, -6, 0}};
    for (const Case& c : cases) {
        g->SetLevelOfCurrent(c.newest);
        g->setCurrentLevel(c.current);
        EXPECT_EQ(g->getIsRate(), c.due) << c.newest << "/" << c.current;
    }
    g->SeRateFlag(0);
    EXPECT_EQ(Stored("m_GivenStar"), 1);
    g->setCurrentLevel(12);
    g->SetLevelOfCurrent(24);
    EXPECT_EQ(g->getIsRate(), 0);
}

TEST_F(SavedKeys, LaunchCounterAddsWithoutFlushing) {
    GlobalData* g = Loaded();
    const unsigned flushes = Store().flushCount();
    g->SetGameRecord(1);
    g->SetGameRecord(1);
    EXPECT_EQ(Stored("m_GetRecordTime1"), 2);
    EXPECT_EQ(Store().flushCount(), flushes);
}

TEST_F(SavedKeys, InMemoryCounters) {
    GlobalData* g = Loaded();
    g->SetWatchVideoNum(2);
    g->SetWatchVideoNum(-20);
    EXPECT_EQ(g->GetWatchVideoNum(), 0);
    g->SetNetNum(-10);
    EXPECT_EQ(g->GetNetNum(), -5);
    g->SetNetNum(2);
    EXPECT_EQ(g->GetNetNum(), -3);
    g->SetNetNum(-1);
    EXPECT_EQ(g->GetNetNum(), -4);

    g->SetPlayChance(PlayChanceWin);
    EXPECT_EQ(g->GetChance(), ChanceWon);
    EXPECT_TRUE(g->GetRelifeFlag());
    g->SetRelifeFlag(false);
    g->SetPlayChance(1);
    EXPECT_EQ(g->GetChance(), 0);
    EXPECT_FALSE(g->GetRelifeFlag());

    struct Case {
        int newest, total;
    } missions[] = {{1, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 3}, {400, 3}};
    for (const Case& c : missions) {
        g->SetLevelOfCurrent(c.newest);
        EXPECT_EQ(g->getDailyMissonTotal(), c.total) << c.newest;
    }
}

TEST_F(SavedKeys, CorruptStoredValuesUsedAsIndicesFallBackToDefaults) {
    Store().setIntegerForKey("DailyMissonType_0_0", 9999);  // a mission type names a quest counter
    Store().setIntegerForKey("DailyMissonType_0_2", 5);
    Store().setIntegerForKey("m_iChallengeLevel_2", -7);  // the next challenge stage names a slot
    Store().setIntegerForKey("ZeltPass_0", 5000);         // the pass level reached
    GlobalData* g = Loaded();
    EXPECT_EQ(g->getDailyLevelQuest(g->getDailyMissonType(0, 0)), 0);
    EXPECT_EQ(g->GetChallengeLevelData(g->GetChallengeLevel(2) - 1), 0);
    g->getZeltPassAllReward();  // every slot is due; none past the table
    // RainbowBall on the free track: levels 0, 7, 16, 24 (+1 each), 28 (+2), boxes 3, 4, 6 (+1 each).
    EXPECT_EQ(g->getSpecialToolNum(1), 9);
}
