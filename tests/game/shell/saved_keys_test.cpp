// Every saved key, from the table of saved keys: its text and default as existing stores hold
// them, its default on an empty store, its setter with the flush rule, and its value read back by
// the loading of a restarted process.
#include <rapidjson/document.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/base/format.h"
#include "game/shell/global_data_keys.h"
#include "shell_test_env.h"

namespace {

// The public face of each row: how a screen reads it back and writes it.
struct Access {
    // The two ints are the row's first and second index. Rows without indices still receive them
    // and ignore them, so one signature serves single keys, lists and tables alike. Flags and
    // unsigned times are cast to int, which lets the tests compare all values the same way.
    std::function<int(GlobalData*, int, int)> get;        // empty where only the loading reads it
    // Takes the two indices and then the value the key should end up holding, not an amount to
    // add. EverySetterWritesItsKeyAtOnceAndFlushesWhereDue compares the store with exactly this
    // value.
    std::function<void(GlobalData*, int, int, int)> set;  // empty for keys without a setter
};

using G = GlobalData*;

// Maps the key text of a table row, with its %d marks unexpanded, to the calls that read and write
// it. Where the game's setter adds rather than assigns, the entry passes the difference: with 200
// coins and a target of 207, the m_iQianBi entry calls setTotalCoin(7). The month and day entries
// share the two-argument setTimeRecord, so each fixes the other half at a constant. An entry with
// a setter needs a getter too, because the setter test reads the value back through it.
std::map<std::string, Access> PublicFace() {
    return {
        {"m_BackMusicFlag",
         {[](G g, int, int) { return int(g->GetBacakMusicFlagOfGame()); },
          [](G g, int, int, int v) { g->SetBackMusicFlag(v != 0); }}},
        {"m_isSound",
         {[](G g, int, int) { return int(g->GetSoundFlagOfGame()); },
          [](G g, int, int, int v) { g->SetSoundFlagOfGame(v != 0); }}},
        {"GameShake",
         {[](G g, int, int) { return g->GetGameShake(); }, [](G g, int, int, int v) { g->SetGameShake(v); }}},
        {"User_Language",
         {[](G g, int, int) { return g->getUserLanguage(); },
          [](G g, int, int, int v) { g->setUserLanguage(v); }}},
        {"m_GivenStar", {nullptr, nullptr}},  // SeRateFlag stores 1 whatever it is given: RatingFlagAndPrompt
        {"PlayerId",
         {[](G g, int, int) { return g->GetPlayerID(); }, [](G g, int, int, int v) { g->SetPlayerID(v); }}},
        {"m_GetRecordTime1", {nullptr, nullptr}},  // an adding setter: LaunchCounterAddsWithoutFlushing
        {"ChooseLayerY",
         {[](G g, int, int) { return g->GetChooseLayerY(); },
          [](G g, int, int, int v) { g->SetChooseLayerY(v); }}},
        {"m_iQianBi",
         {[](G g, int, int) { return g->getTotalCoin(); },
          [](G g, int, int, int v) { g->setTotalCoin(v - g->getTotalCoin()); }}},
        {"SafeCoin",
         {[](G g, int, int) { return g->getSafeCoin(); },
          [](G g, int, int, int v) { g->setSafeCoin(v - g->getSafeCoin()); }}},
        {"YOUXI_SHENGMING",
         {[](G g, int, int) { return g->getLifeNum(); }, [](G g, int, int, int v) { g->setLifeNum(v); }}},
        {"LifeMaxNum",
         {[](G g, int, int) { return g->getLifeMax(); }, [](G g, int, int, int v) { g->setLifeMax(v); }}},
        {"YOUXI_SHENGMINGADD",
         {[](G g, int, int) { return g->getLifeBoxNum(); },
          [](G g, int, int, int v) { g->setLifeBoxNum(v); }}},
        {"TOOLNUM_%d",
         {[](G g, int i, int) { return g->getToolNum(i); },
          [](G g, int i, int, int v) { g->setToolNum(i, v); }}},
        {"SpecialToolNum_%d",
         {[](G g, int i, int) { return g->getSpecialToolNum(i); },
          [](G g, int i, int, int v) { g->setSpecialToolNum(i, v); }}},
        {"Mode1_Level",
         {[](G g, int, int) { return g->GetLevelOfCurrent(); },
          [](G g, int, int, int v) { g->SetLevelOfCurrent(v); }}},
        {"Mode1_Stars", {[](G g, int, int) { return g->GetCurrentGroupStars(); }, nullptr}},
        {"Mode2_Stars", {[](G g, int, int) { return g->GetChallengeGroupStars(); }, nullptr}},
        {"m_TopLevel1", {[](G g, int, int) { return g->GetPlayerRecord(); }, nullptr}},
        {"m_DynamicTime",
         {[](G g, int, int) { return g->getDynamicDifficult(); },
          [](G g, int, int, int v) { g->setDynamicDifficult(v); }}},
        {"MISSION_QUEST_%d",
         {[](G g, int i, int) { return g->getDailyLevelQuest(i); },
          [](G g, int i, int, int v) { g->setDailyLevelQuest(i, v); }}},
        {"last_time",
         {[](G g, int, int) { return int(g->getTimeRecord()); },
          [](G g, int, int, int v) { g->setTimeRecord(unsigned(v)); }}},
        // Its getter hides a start without a running window: Clock records tests cover it.
        {"LifeInfiniteTime", {nullptr, nullptr}},
        {"LifeLimit_time", {nullptr, nullptr}},
        {"SpecialToolLimit_%d_%d",
         {[](G g, int i, int f) { return int(g->getSpecialToolLimit(i, f)); },
          [](G g, int i, int f, int v) { g->setSpecialToolLimit(i, f, unsigned(v)); }}},
        {"SpecialTimeRecord_%d",
         {[](G g, int i, int) { return int(g->getSecialOfferTimeRecord(i)); },
          [](G g, int i, int, int v) { g->setSecialOfferTimeRecord(i, unsigned(v)); }}},
        {"m_iOverTimeRecord_%d",
         {[](G g, int i, int) { return int(g->getOverTimeRecord(i)); },
          [](G g, int i, int, int v) { g->setOverTimeRecord(i, unsigned(v)); }}},
        {"m_iRecordMonth",
         {[](G g, int, int) { return g->GetTimeRecordMonth(); },
          [](G g, int, int, int v) { g->setTimeRecord(v, 9); }}},
        {"m_iRecordDay",
         {[](G g, int, int) { return g->GetTimeRecordDay(); },
          [](G g, int, int, int v) { g->setTimeRecord(4, v); }}},
        {"m_iDayReward",
         {[](G g, int, int) { return g->GetTheDayReward(); },
          [](G g, int, int, int v) { g->setTheDayReward(v); }}},
        {"m_iShowGuangGao", {nullptr, nullptr}},  // the ads state machine: Clock records tests
        {"AdsLimit_time",
         {[](G g, int, int) { return int(g->getAdsLimit()); },
          [](G g, int, int, int v) { g->setAdsLimit(unsigned(v)); }}},
        {"AdsTimeRecord_time",
         {[](G g, int, int) { return int(g->getAdsTimeRecord()); },
          [](G g, int, int, int v) { g->setAdsTimeRecord(unsigned(v)); }}},
        {"SpecialOffer",
         {[](G g, int, int) { return g->getOfferNum(); }, [](G g, int, int, int v) { g->setOfferNum(v); }}},
        {"SpecialOffer_%d",
         {[](G g, int i, int) { return g->getSecialOfferType(i); },
          [](G g, int i, int, int v) { g->setSecialOfferType(i, v); }}},
        {"FirstMenuPop_%d",
         {[](G g, int i, int) { return g->GetFirstGouMai(i); },
          [](G g, int i, int, int v) { g->setFirstGouMai(i, v); }}},
        {"m_WelcomePack",
         {[](G g, int, int) { return g->getWelcomePackFlag(); },
          [](G g, int, int, int v) { g->setWelcomePackFlag(v); }}},
        {"DailyPackType",
         {[](G g, int, int) { return g->GetDailyPackType(); },
          [](G g, int, int, int v) { g->setDailyPackType(v); }}},
        {"m_iDALIBAOXIANSHI", {[](G g, int, int) { return g->getGiftPackShow(); }, nullptr}},
        {"VipData_%d",
         {[](G g, int i, int) { return g->getVipData(i); },
          [](G g, int i, int, int v) { g->setVipData(i, v); }}},
        {"m_iLWMianFei",
         {[](G g, int, int) { return g->getLuckyWheelFree(); },
          [](G g, int, int, int v) { g->setLuckyWheelNum(v); }}},
        {"m_iLWXUANCHUANCISHU",
         {[](G g, int, int) { return g->getLuckyWheelRotateTime(); },
          [](G g, int, int, int v) { g->setLuckyWheelRotateTime(v); }}},
        {"VideoLimit_%d",
         {[](G g, int i, int) { return g->getVideoNum(i); },
          [](G g, int i, int, int v) { g->setVideoNum(i, v); }}},
        {"SHENGMINGSHIPINGJiLu",
         {[](G g, int, int) { return g->getLifeVideoRecord(); },
          [](G g, int, int, int v) { g->setLifeVideoRecord(v); }}},
        {"SHENGMINGSHIPINGZongShu", {[](G g, int, int) { return g->getLifeVideoTotal(); }, nullptr}},
        {"DailyMissonType_%d_%d",
         {[](G g, int m, int f) { return g->getDailyMissonType(m, f); },
          [](G g, int m, int f, int v) { g->setDailyMissonType(m, f, v); }}},
        {"MissonGift_%d",
         {[](G g, int i, int) { return g->getMissonGiftData(i); },
          [](G g, int i, int, int v) { g->setMissonGiftData(i, v); }}},
        {"Cinema_%d_%d",
         {[](G g, int s, int f) { return g->getCinemaData(s, f); },
          [](G g, int s, int f, int v) { g->setCinemaData(s, f, v); }}},
        {"m_ContinueWin",
         {[](G g, int, int) { return g->GetContinueWin(); },
          [](G g, int, int, int v) { g->SetContinueWin(v); }}},
        {"m_ContinueLevel",
         {[](G g, int, int) { return g->GetContinueLevel(); },
          [](G g, int, int, int v) { g->SetContinueLevel(v); }}},
        {"m_ContinueLevelNum", {[](G g, int, int) { return g->GetContinueLevelNum(); }, nullptr}},
        {"m_iChallengeLevel_%d",
         {[](G g, int i, int) { return g->GetChallengeLevel(i); },
          [](G g, int i, int, int v) { g->SetChallengeLevel(i, v); }}},
        {"m_iChallengeLevelData_%d", {[](G g, int i, int) { return g->GetChallengeLevelData(i); }, nullptr}},
        {"ChallengCishu",
         {[](G g, int, int) { return g->getChallengCiShu(); },
          [](G g, int, int, int v) { g->setChallengCiShu(v); }}},
        {"ZeltPass_%d",
         {[](G g, int i, int) { return g->getZeltPassData(i); },
          [](G g, int i, int, int v) { g->setZeltPassData(i, v); }}},
        {"ZeltPassGetReward_%d_%d",
         {[](G g, int t, int s) { return g->getZeltPassReward(t, s); },
          [](G g, int t, int s, int v) { g->setZeltPassReward(t, s, v); }}},
        // The order shop's keys are only loaded here; their setters come with the order shop.
        {"FoodBill_%d_%d", {[](G g, int s, int f) { return g->getFoodBillData(s, f); }, nullptr}},
        {"m_BillTimeCreate_%d_%d", {[](G g, int s, int f) { return g->getBillCreateTime(s, f); }, nullptr}},
        {"FoodMaterail_%d", {[](G g, int i, int) { return g->getMaterialNum(i); }, nullptr}},
        {"FoodTotal_%d", {[](G g, int i, int) { return g->getFoodTotalData(i); }, nullptr}},
        {"m_BillCount", {nullptr, nullptr}},
        {"m_BillCountTotal",
         {[](G g, int, int) { return g->getBillCountTotal(); },
          [](G g, int, int, int v) { g->setBillCountTotal(v - g->getBillCountTotal()); }}},
        {"m_iOrderTipShow",
         {[](G g, int, int) { return g->getOrderTipShow(); },
          [](G g, int, int, int v) { g->setOrderTipShow(v); }}},
        {"BillDailyRecord_%d", {nullptr, nullptr}},
        {"BillDailyRecordData_%d_%d",
         {[](G g, int r, int f) { return g->GetBillDailyDataRecord(r, f); },
          [](G g, int r, int f, int v) { g->SetBillDailyDataRecord(r, f, v, 0); }}},
    };
}

// One stored key of a row: its text and indices.
struct StoredKey {
    // Points into GlobalDataKeys::kTable rather than holding a copy, so the rule, default and
    // member description are always those of the table.
    const SavedKey* row;
    int i, j;
    std::string key;
    // The value expected on an empty store. A row whose default is the clock has no fixed number,
    // so it is expected to give kTestEpoch; that holds only while the value was taken at the
    // test's start time.
    int Default() const { return row->def.clock ? int(kTestEpoch) : row->def.At(i, j); }
    // A flag can only come back as 0 or 1, so the tests pick and expect other values for these
    // rows than for numbers.
    bool Flag() const { return row->field.type == SavedType::Bool; }
};

// Builds the text the store uses: "DailyMissonType_%d_%d" with 0 and 2 becomes
// "DailyMissonType_0_2". An empty first range means the key is used as it stands, and i and j are
// ignored; with only the second range empty, i alone is filled in.
std::string KeyOf(const SavedKey& row, int i, int j) {
    if (row.first.Empty()) return row.key;
    return row.second.Empty() ? engine::formatName64(row.key, i) : engine::formatName64(row.key, i, j);
}

// Every key of every row that has a member (the per-level records have no bounded indices).
std::vector<StoredKey> AllKeys() {
    // Keys come out in table order, then by first index, then by second. The tests that use this
    // list stay in step with the table without listing keys themselves.
    std::vector<StoredKey> keys;
    for (const SavedKey& row : GlobalDataKeys::kTable) {
        if (!row.field.member) continue;
        row.first.ForEach([&](int i) {
            row.second.ForEach([&](int j) { keys.push_back({&row, i, j, KeyOf(row, i, j)}); });
        });
    }
    return keys;
}

// The first run seeds these (missions, orders, the challenge draw) instead of keeping defaults.
bool SeededOnFirstRun(const SavedKey& row) {
    // Held as a std::string so that the comparisons below are by text; comparing two character
    // pointers would only compare addresses.
    const std::string key = row.key;
    return key == "FoodBill_%d_%d" || key == "DailyMissonType_%d_%d" || key == "m_iChallengeLevelData_%d";
}

// The member's value for these indices as "dump state" shows it.
int Dumped(const rapidjson::Document& doc, const StoredKey& k) {
    // Walks from the member to one element. An extent of 0 marks a dimension the member does not
    // have, so a plain number is read directly, a list takes one step and a table two. The key's
    // index is used unshifted: index 1 reads element 1 even when the keys start at 1 and element 0
    // has no key. The result is a plain int, so the caller may pass a temporary document.
    const rapidjson::Value* v = &doc[k.row->field.member];
    if (k.row->field.extent[0] > 0) v = &(*v)[k.i];
    if (k.row->field.extent[1] > 0) v = &(*v)[k.j];
    // RapidJSON keeps true and false apart from numbers, so flags are turned into 1 and 0 to match
    // Default().
    if (v->IsBool()) return v->GetBool() ? 1 : 0;
    // Read as 64 bits because GetInt requires a number that fits a signed int, while an unsigned
    // time may be larger.
    return static_cast<int>(v->GetInt64());
}

rapidjson::Document DumpOf(GlobalData* g) {
    rapidjson::Document doc;
    // Parse copies the strings it needs into the document, so the text returned by DumpStateJson
    // may be destroyed at the end of this statement.
    doc.Parse(g->DumpStateJson().c_str());
    return doc;
}

// These words are the last column of the fixture lines, so changing one here means changing the
// fixture as well.
const char* LoadName(KeyLoad load) {
    switch (load) {
        case KeyLoad::EveryLoad:
            return "every-load";
        case KeyLoad::AtStart:
            return "start";
        case KeyLoad::AtUse:
            return "use";
    }
    // Reached only for a value outside the three cases. The switch has no default, so a compiler
    // that warns about unhandled enumerators points here when KeyLoad grows.
    return "?";
}

}  // namespace

using SavedKeys = ShellTest;

// Existing stores hold these texts: a row whose key, default or rule changes is a fault, not a
// rename. The fixture lists every key of every bounded row, one line each.
TEST_F(SavedKeys, EveryKeyKeepsTheTextDefaultAndRulesExistingStoresHold) {
    std::ifstream file(std::string(PELMORA_FIXTURE_DIR) + "/shell/saved_keys.txt");
    // Stops here when the fixture can't be opened; going on would compare the table with an empty
    // list and bury the cause in a long difference.
    ASSERT_TRUE(file) << "saved_keys.txt";
    std::vector<std::string> expected, actual;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') expected.push_back(line);
    for (const SavedKey& row : GlobalDataKeys::kTable) {
        if (!row.field.member) {
            // A row without a member has no bounded indices to expand, so it gives a single line
            // with its key pattern unexpanded and the fixed words "per-level 0" in place of member
            // and default.
            actual.push_back(std::string(row.key) + " per-level 0 " + (row.flush ? "flush" : "-") + " " +
                             LoadName(row.load));
            continue;
        }
        row.first.ForEach([&](int i) {
            row.second.ForEach([&](int j) {
                // One line holds key, member, default, flush rule and load time, separated by
                // spaces. A clock default is written as the word "clock", which keeps the fixture
                // independent of the test's start time.
                std::ostringstream line;
                line << KeyOf(row, i, j) << " " << row.field.member << " "
                     << (row.def.clock ? std::string("clock") : std::to_string(row.def.At(i, j))) << " "
                     << (row.flush ? "flush" : "-") << " " << LoadName(row.load);
                actual.push_back(line.str());
            });
        });
    }
    // Compares whole lists, so order and count matter too: a row added in the middle of the table
    // needs its fixture lines at the same place.
    EXPECT_EQ(actual, expected);
}

TEST_F(SavedKeys, EachKeyHasOneRowAndEachMemberOneKeyFamily) {
    std::set<std::string> keys, members;
    // Checks the expanded texts, not the patterns, so two different patterns that produce the same
    // key for some index are caught as well. insert reports false in second when the text was
    // already there.
    for (const StoredKey& k : AllKeys()) EXPECT_TRUE(keys.insert(k.key).second) << k.key << " twice";
    for (const SavedKey& row : GlobalDataKeys::kTable) {
        if (!row.field.member) continue;
        EXPECT_TRUE(members.insert(row.field.member).second) << row.field.member << " in two rows";
        // "dump state" shows a key read at use as one stored integer.
        if (row.load == KeyLoad::AtUse) {
            EXPECT_TRUE(row.field.extent[0] == 0 && row.field.type == SavedType::Int) << row.key;
        }
        // Every keyed index lies inside the member.
        if (!row.first.Empty()) {
            // hi is the last index used, not one past it, and indices are not shifted to start at
            // 0. A range ending at 3 therefore needs an extent of at least 4.
            EXPECT_LT(row.first.hi, row.field.extent[0]) << row.key;
        }
        if (!row.second.Empty()) {
            EXPECT_LT(row.second.hi, row.field.extent[1]) << row.key;
        }
    }
}

TEST_F(SavedKeys, EveryRowHasItsPublicFaceAndNoOtherIsListed) {
    // Checks both directions. A table row missing here would make face.at throw in the other
    // tests; this one names the key instead. The second loop finds entries left behind after a row
    // was renamed or removed.
    const auto face = PublicFace();
    std::set<std::string> rows;
    for (const SavedKey& row : GlobalDataKeys::kTable) {
        if (!row.field.member) continue;
        rows.insert(row.key);
        EXPECT_TRUE(face.count(row.key)) << row.key << " has no entry in PublicFace";
    }
    for (const auto& [key, access] : face) EXPECT_TRUE(rows.count(key)) << key << " is not a saved key";
}

TEST_F(SavedKeys, AnEmptyStoreGivesEveryDefaultAndWritesNoneOfThem) {
    GlobalData* g = Loaded();
    const auto face = PublicFace();
    for (const StoredKey& k : AllKeys()) {
        // These rows hold generated content after the first load, so neither their default nor the
        // absence of their key can be expected.
        if (SeededOnFirstRun(*k.row)) continue;
        const Access& a = face.at(k.row->key);
        // Rows without a getter are still covered by the dump below, which reads the member
        // itself.
        if (a.get) {
            EXPECT_EQ(a.get(g, k.i, k.j), k.Default()) << k.key;
        }
        EXPECT_EQ(Dumped(DumpOf(g), k), k.Default()) << k.key;
        // Comes after the getter and the dump on purpose: a read that saved its default as a side
        // effect would be caught here too.
        EXPECT_FALSE(Store().hasKey(k.key.c_str())) << k.key << " was written back";
    }
    // PublicFace has no getter for these two, so their starting values are checked by name.
    EXPECT_EQ(g->getAdShow(), 1);
    EXPECT_EQ(g->GetModeOfCurrent(), ModeNormal);
}

TEST_F(SavedKeys, EverySetterWritesItsKeyAtOnceAndFlushesWhereDue) {
    GlobalData* g = Loaded();
    const auto face = PublicFace();
    for (const StoredKey& k : AllKeys()) {
        const Access& a = face.at(k.row->key);
        if (!a.set) continue;
        // Always differs from the default, so a setter that did nothing would be noticed: a
        // default of 200 becomes 207, and a flag that is on by default is switched off.
        const int value = k.Flag() ? (k.Default() ? 0 : 1) : k.Default() + 7;
        // The count runs on over the whole test, so only the difference across one setter call
        // says anything about that row.
        const unsigned flushes = Store().flushCount();
        a.set(g, k.i, k.j, value);
        // Checked straight after the row's own setter, before later rows run. Some setters touch
        // more than one value, such as month and day together, and would disturb a check made at
        // the end.
        EXPECT_EQ(Stored(k.key), value) << k.key;
        EXPECT_EQ(a.get(g, k.i, k.j), value) << k.key;
        // Exactly one flush or none: a setter that flushes twice fails, and so does one that
        // flushes where its row says it should not.
        EXPECT_EQ(Store().flushCount() - flushes, k.row->flush ? 1u : 0u) << k.key;
    }
}

TEST_F(SavedKeys, ARestartLoadsEveryStoredValueBack) {
    const std::vector<StoredKey> keys = AllKeys();
    // Each key gets its own number, 1000 plus its position, so a load that mixed up two keys or
    // two indices shows up as a wrong value. The rows seeded on a first run are included: what is
    // stored must win over seeding.
    for (std::size_t i = 0; i < keys.size(); ++i)
        Store().setIntegerForKey(keys[i].key.c_str(), 1000 + static_cast<int>(i));
    GlobalData* g = Restart();
    const auto face = PublicFace();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const StoredKey& k = keys[i];
        // A flag loads as 1 from any of these nonzero numbers; the others must come back
        // unchanged.
        const int expected = k.Flag() ? 1 : 1000 + static_cast<int>(i);
        const Access& a = face.at(k.row->key);
        if (a.get) {
            EXPECT_EQ(a.get(g, k.i, k.j), expected) << k.key;
        }
        EXPECT_EQ(Dumped(DumpOf(g), k), expected) << k.key;
    }
}

TEST_F(SavedKeys, OutOfRangeIndicesReadTheDefaultAndWriteNothing) {
    GlobalData* g = Loaded();
    // Counts writes to any key, so one comparison after all the calls shows that none of them
    // reached the store, under whatever key.
    const unsigned sets = Store().setCount();
    g->setToolNum(0, 9);
    g->setToolNum(4, 9);
    g->setSpecialToolNum(3, 9);
    g->setDailyLevelQuest(46, 9);
    g->setDailyLevelQuest(-1, 9);
    g->setCinemaData(9, 0, 9);
    g->setZeltPassReward(2, 0, 0);
    // Only the second index is out of range here; each index of a pair needs its own check.
    g->setDailyMissonType(0, 6, 9);
    g->SetChallengeLevel(7, 9);
    EXPECT_EQ(Store().setCount(), sets);
    // Index 4 was passed to the setter above with 9; reading 0 shows that the value was not kept
    // in memory either.
    EXPECT_EQ(g->getToolNum(4), 0);
    EXPECT_EQ(g->getDailyLevelQuest(1000), 0);
    // Out-of-range reads give the row's default, which is not always zero: -1 for an offer type, 1
    // for a pass reward, 10 for a video number.
    EXPECT_EQ(g->getSecialOfferType(0), -1);
    EXPECT_EQ(g->getZeltPassReward(0, 31), 1);
    EXPECT_EQ(g->getVideoNum(2), 10);
    EXPECT_EQ(g->GetChallengeLevelData(12), 0);
    EXPECT_EQ(g->GetLevelCountResult(24), 0);
    // These calls come after the write count was compared, so only the read of index 18 below
    // checks them.
    g->SetBillCountResult(18, 9);
    g->SetBillCountResult(-1, 9);
    EXPECT_EQ(g->GetBillCountResult(18), 0);
}

TEST_F(SavedKeys, PurseLimits) {
    GlobalData* g = Loaded();
    // The setter adds: the purse starts at 200, goes to 300, and taking 500 would leave -200,
    // which is held at 0. The stored value is limited as well, not just the one read back.
    g->setTotalCoin(100);  // 300
    g->setTotalCoin(-500);
    EXPECT_EQ(g->getTotalCoin(), 0);
    EXPECT_EQ(Stored("m_iQianBi"), 0);

    // 4500 + 800 would be 5300 and is cut to the safe's limit of 5000; taking 6000 from that would
    // give -1000 and stops at 0.
    g->setSafeCoin(4500);
    g->setSafeCoin(800);
    EXPECT_EQ(g->getSafeCoin(), 5000);
    g->setSafeCoin(-6000);
    EXPECT_EQ(g->getSafeCoin(), 0);

    // Passing 2 reads back as 5, so this is not a plain assignment; setLuckyWheelNum, used in
    // PublicFace for the same key, is the call that stores the number it is given.
    g->setLuckyWheelFree(2);
    EXPECT_EQ(g->getLuckyWheelFree(), 5);
}

TEST_F(SavedKeys, ANegativeStoredCoinTotalReadsAsZeroWithoutRewritingIt) {
    // Stored before Loaded() so that the load itself meets the negative number. In PurseLimits the
    // setter saves the limited value; here the read is limited and the stored -40 stays.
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
    // The rating flag is still unset here, so the levels alone decide. With 24 as the newest
    // level, 6 and 12 are due and 7 is not; with 25, level 24 is due but 18 is not, although both
    // are multiples of six. Levels 0 and -6 also divide evenly by six and must still give 0.
    for (const Case& c : cases) {
        g->SetLevelOfCurrent(c.newest);
        g->setCurrentLevel(c.current);
        EXPECT_EQ(g->getIsRate(), c.due) << c.newest << "/" << c.current;
    }
    g->SeRateFlag(0);
    EXPECT_EQ(Stored("m_GivenStar"), 1);
    // Repeats the first case, 24/12, which was due before the flag was stored; the flag alone now
    // turns the prompt off.
    g->setCurrentLevel(12);
    g->SetLevelOfCurrent(24);
    EXPECT_EQ(g->getIsRate(), 0);
}

TEST_F(SavedKeys, LaunchCounterAddsWithoutFlushing) {
    GlobalData* g = Loaded();
    const unsigned flushes = Store().flushCount();
    // Two calls with 1 must give 2; a setter that assigned would leave 1. The sum is written to
    // the store at once, but no flush is forced.
    g->SetGameRecord(1);
    g->SetGameRecord(1);
    EXPECT_EQ(Stored("m_GetRecordTime1"), 2);
    EXPECT_EQ(Store().flushCount(), flushes);
}

TEST_F(SavedKeys, InMemoryCounters) {
    GlobalData* g = Loaded();
    g->SetWatchVideoNum(2);
    // Both counters add their argument but have different floors: 2 - 20 stops at 0 here, while
    // the net counter below stops at -5. From there the sums go on normally: -5 + 2 = -3, then -3
    // - 1 = -4.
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
    // Cleared first, so that the check after SetPlayChance(1) shows that this value does not raise
    // the flag again; only then does it differ from the winning case above.
    g->SetRelifeFlag(false);
    g->SetPlayChance(1);
    EXPECT_EQ(g->GetChance(), 0);
    EXPECT_FALSE(g->GetRelifeFlag());

    struct Case {
        int newest, total;
    } missions[] = {{1, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 3}, {400, 3}};
    // The cases sit on both sides of each step: one mission up to level 9, two from 10 to 14,
    // three from 15 on.
    for (const Case& c : missions) {
        g->SetLevelOfCurrent(c.newest);
        EXPECT_EQ(g->getDailyMissonTotal(), c.total) << c.newest;
    }
}

TEST_F(SavedKeys, CorruptStoredValuesUsedAsIndicesFallBackToDefaults) {
    // Stored before Loaded(), so the bad numbers arrive through the normal load and not through
    // setters, which would reject some indices.
    Store().setIntegerForKey("DailyMissonType_0_0", 9999);  // a mission type names a quest counter
    Store().setIntegerForKey("DailyMissonType_0_2", 5);
    Store().setIntegerForKey("m_iChallengeLevel_2", -7);  // the next challenge stage names a slot
    Store().setIntegerForKey("ZeltPass_0", 5000);         // the pass level reached
    GlobalData* g = Loaded();
    // The loaded mission type goes straight in as a quest index, so the range check has to be in
    // getDailyLevelQuest: 9999 must read as 0 and not reach past the counters.
    EXPECT_EQ(g->getDailyLevelQuest(g->getDailyMissonType(0, 0)), 0);
    // Stages count from 1 and slots from 0, hence the - 1. A stage of -7 would ask for slot -8,
    // which has to read as the default 0.
    EXPECT_EQ(g->GetChallengeLevelData(g->GetChallengeLevel(2) - 1), 0);
    // The stored pass level of 5000 makes the whole track due, so the walk has to end with the
    // table and not with the level. The free track then gives 4 + 2 from levels and 3 from boxes,
    // 9 in all, counted from an initial stock of 0.
    g->getZeltPassAllReward();  // every slot is due; none past the table
    // RainbowBall on the free track: levels 0, 7, 16, 24 (+1 each), 28 (+2), boxes 3, 4, 6 (+1 each).
    EXPECT_EQ(g->getSpecialToolNum(1), 9);
}
