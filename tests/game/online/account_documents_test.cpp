// The account exchange's documents: request bodies as the server reads them, the reading of
// replies, and the merge of a fetched cloud copy into the saved state.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/services/clock.h"
#include "engine/services/http_client.h"
#include "game/online/cloud_record.h"
#include "game/online/http_helper.h"
#include "tests/game/shell/shell_test_env.h"

using namespace engine;

namespace {

// Requests carry the time of day, so the clock is frozen at a known value to let whole bodies be
// compared as text. TearDown returns the shared clock to real time.
class AccountDocuments : public ::testing::Test {
protected:
    void SetUp() override { Clock::instance().setFake(1700000000); }
    void TearDown() override { Clock::instance().useRealTime(); }
};

// Bodies are compared as whole strings, so a change in member order, spacing or escaping fails
// here. Finish puts the time last, after the members in the order they were added.
TEST_F(AccountDocuments, RequestBodiesKeepTheirMemberOrderAndEscapeTheirStrings) {
    struct Case {
        const char* name;
        std::string body;
        const char* expected;
    };
    // Both values pass through Add as strings, which is where quotation marks, backslashes and
    // control characters get escaped.
    auto login = [](const std::string& account, const std::string& password) {
        AccountRequest r("login");
        r.Add("account", account).Add("password", password);
        return r.Finish();
    };
    AccountRequest reg("register");
    reg.Add("account", "a").Add("password", "b").Add("language", std::string("0"));
    // The player id is added as a number and appears without quotation marks, unlike the language
    // above, which is the string "0".
    AccountRequest del("deletePlayer");
    del.Add("playerid", 57);
    // In the upload and fetch bodies, values and types are strings that themselves hold JSON,
    // hence the escaped inner quotation marks. The UTF-8 row uses an ordinary literal because a
    // raw one would keep \xc3 as four characters instead of one byte.
    const Case cases[] = {
        {"plain", login("me", "pw"),
         R"({"action":"login","account":"me","password":"pw","time":1700000000})"},
        {"quotation mark and backslash", login("me", "a\"b\\c"),
         R"({"action":"login","account":"me","password":"a\"b\\c","time":1700000000})"},
        {"control characters", login("line\nbreak\ttab\x01", "p"),
         R"({"action":"login","account":"line\nbreak\ttab\u0001","password":"p","time":1700000000})"},
        {"UTF-8 passes as it is", login("\xc3\xa9t\xc3\xa9", "p"),
         "{\"action\":\"login\",\"account\":\"\xc3\xa9t\xc3\xa9\",\"password\":\"p\",\"time\":1700000000}"},
        {"register", reg.Finish(),
         R"({"action":"register","account":"a","password":"b","language":"0","time":1700000000})"},
        {"delete", del.Finish(), R"({"action":"deletePlayer","playerid":57,"time":1700000000})"},
        {"upload", CloudUploadDocument(9, {37, 1250, 2, 0, 1, 3, 0, 5}),
         R"({"action":"setPlayerGameData","playerid":9,"values":"{\"level\":37,\"coin\":1250,\"BeginBooster1\":2,)"
         R"(\"BeginBooster2\":0,\"BeginBooster3\":1,\"GameBooster1\":3,\"GameBooster2\":0,\"GameBooster3\":5}",)"
         R"("time":1700000000})"},
        {"fetch", CloudFetchDocument(9),
         R"({"action":"getPlayerGameData","playerid":9,"types":"[\"level\",\"coin\",\"BeginBooster1\",)"
         R"(\"BeginBooster2\",\"BeginBooster3\",\"GameBooster1\",\"GameBooster2\",\"GameBooster3\"]",)"
         R"("time":1700000000})"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.body, c.expected) << c.name;
}

// 2147483647 is the largest signed 32-bit value and must come out unchanged. Zero is written like
// any other time, not left out.
TEST_F(AccountDocuments, TimeIsTheClockAsASigned32BitInteger) {
    Clock::instance().setFake(2147483647);
    AccountRequest r("login");
    EXPECT_EQ(r.Finish(), R"({"action":"login","time":2147483647})");
    Clock::instance().setFake(0);
    AccountRequest zero("login");
    EXPECT_EQ(zero.Finish(), R"({"action":"login","time":0})");
}

// The four inputs are a byte that UTF-8 never uses, a lead byte with nothing after it, an encoded
// surrogate and an overlong form. One bad string spoils the request for good: the valid password
// added afterwards does not mend it, and Finish returns an empty string instead of a partial body.
TEST_F(AccountDocuments, AnInputThatIsNotUtf8SpoilsTheDocument) {
    for (const char* bad : {"\xff", "ab\xc3", "\xed\xa0\x80", "\xc0\xaf"}) {
        AccountRequest r("login");
        r.Add("account", std::string(bad)).Add("password", std::string("p"));
        EXPECT_FALSE(r.IsValid()) << bad;
        EXPECT_EQ(r.Finish(), "");
    }
}

// An empty text means no answer. Anything else must be one complete JSON object whose ec is an
// integer within 32 bits, or it is malformed: 0.0 and 1e0 are refused although their values are
// whole, and 3000000000 exceeds 2147483647. Surrounding blanks and further members do no harm, and
// a negative ec still counts as answered.
TEST_F(AccountDocuments, RepliesAreReadOneWay) {
    using Kind = AccountReply::Kind;
    struct Case {
        const char* text;
        Kind kind;
        int ec;
    };
    const Case cases[] = {
        {"", Kind::NoAnswer, 0},
        {"<html>", Kind::Malformed, 0},
        {"[]", Kind::Malformed, 0},
        {"[{\"ec\":0}]", Kind::Malformed, 0},
        {"\"ec\"", Kind::Malformed, 0},
        {"{}", Kind::Malformed, 0},
        {"{\"playerid\":5}", Kind::Malformed, 0},
        {"{\"ec\":\"0\"}", Kind::Malformed, 0},
        {"{\"ec\":0.0}", Kind::Malformed, 0},
        {"{\"ec\":1e0}", Kind::Malformed, 0},
        {"{\"ec\":null}", Kind::Malformed, 0},
        {"{\"ec\":true}", Kind::Malformed, 0},
        {"{\"ec\":3000000000}", Kind::Malformed, 0},
        {"{\"ec\":0} trailing", Kind::Malformed, 0},
        {"{\"ec\":0", Kind::Malformed, 0},
        {"{\"ec\":0}", Kind::Answered, 0},
        {" {\"ec\" : -2 } ", Kind::Answered, -2},
        {"{\"ec\":-3,\"playerid\":1}", Kind::Answered, -3},
        {"{\"ec\":-1}", Kind::Answered, -1},
        {"{\"ec\":-2147483648}", Kind::Answered, -2147483648},
    };
    for (const Case& c : cases) {
        const AccountReply reply = ReadAccountReply(c.text);
        EXPECT_EQ(reply.kind, c.kind) << c.text;
        // The code carries meaning only in an answered reply, so for the other kinds it is not
        // compared.
        if (c.kind == Kind::Answered) {
            EXPECT_EQ(reply.ec, c.ec) << c.text;
        }
    }
}

// The failed response holds a body that would read as success. It must give an empty text, which
// ReadAccountReply then reports as no answer; a null response gives the same.
TEST_F(AccountDocuments, AReplyTextIsOnlyTakenFromASucceededResponse) {
    HttpResponse failed;
    failed.status = 500;
    failed.body = "{\"ec\":0}";
    HttpResponse ok;
    ok.succeeded = true;
    ok.status = 200;
    ok.body = "{\"ec\":0}";
    EXPECT_EQ(HttpHelper::translateDataToSrting(nullptr), "");
    EXPECT_EQ(HttpHelper::translateDataToSrting(&failed), "");
    EXPECT_EQ(HttpHelper::translateDataToSrting(&ok), "{\"ec\":0}");
}

// rfind with position 0 matches only at the start, so this tests the prefix. The last check keeps
// the default address acceptable to the client's own address rule.
TEST_F(AccountDocuments, TheDefaultAddressIsHttpsOnTheServersPortAndPath) {
    const std::string address = DefaultAccountServerAddress();
    EXPECT_EQ(address.rfind("https://", 0), 0u);
    EXPECT_NE(address.find(":10591/api/v1"), std::string::npos);
    EXPECT_TRUE(HttpClient::isPermittedAddress(address));
}

// The merge of a fetched copy, over a loaded saved state.
class CloudMerge : public ShellTest {
protected:
    // Hands a response straight to the merge handler, without a network. By default it looks like
    // a succeeded request; passing false builds a failure that still carries its body.
    void Reply(const std::string& body, bool succeeded = true) {
        HttpResponse response;
        response.succeeded = succeeded;
        response.status = succeeded ? 200 : 0;
        response.body = body;
        GlobalData::instance()->GetPlayerRecordResult(nullptr, &response);
    }
};

// The defaults are the state each merge case starts from, so a plain Local{} as the expectation
// means that nothing was taken.
struct Local {
    int level = 10, coin = 500, begin[3] = {1, 1, 1}, game[3] = {2, 2, 2}, orderTip = 0;
};

// Level and coin are taken only when higher than the local value and below 11000 and 110000.
// Boosters replace the local count in either direction within 0 to 9999. Each value is judged
// alone, so a refused one does not stop its neighbours. The level 4294967333 is 2^32 + 37: cut to
// 32 bits it would become 37 and be taken, so the range must be checked before narrowing.
TEST_F(CloudMerge, ValuesAreTakenWithinTheirBoundsOneByOne) {
    struct Case {
        const char* name;
        const char* reply;
        Local expect;
    };
    // Builds an expectation from the starting state plus the few changes a row names.
    auto with = [](auto change) {
        Local l;
        change(l);
        return l;
    };
    const Case cases[] = {
        {"level above", R"({"ec":0,"values":{"level":37}})", with([](Local& l) { l.level = 37; })},
        {"level 10999", R"({"ec":0,"values":{"level":10999}})", with([](Local& l) { l.level = 10999; })},
        {"level 11000", R"({"ec":0,"values":{"level":11000}})", Local{}},
        {"level 1", R"({"ec":0,"values":{"level":1}})", Local{}},
        {"level equal", R"({"ec":0,"values":{"level":10}})", Local{}},
        {"level below", R"({"ec":0,"values":{"level":5}})", Local{}},
        {"level a string", R"({"ec":0,"values":{"level":"37"}})", Local{}},
        {"level a fraction", R"({"ec":0,"values":{"level":37.5}})", Local{}},
        {"level past 32 bits", R"({"ec":0,"values":{"level":4294967333}})", Local{}},
        {"coin 109999", R"({"ec":0,"values":{"coin":109999}})", with([](Local& l) { l.coin = 109999; })},
        {"coin 110000", R"({"ec":0,"values":{"coin":110000}})", Local{}},
        {"coin equal", R"({"ec":0,"values":{"coin":500}})", Local{}},
        {"coin below", R"({"ec":0,"values":{"coin":20}})", Local{}},
        {"boosters replace, lower too",
         R"({"ec":0,"values":{"BeginBooster1":0,"BeginBooster3":9,"GameBooster2":0}})", with([](Local& l) {
             l.begin[0] = 0;
             l.begin[2] = 9;
             l.game[1] = 0;
         })},
        {"booster 9999", R"({"ec":0,"values":{"GameBooster3":9999}})",
         with([](Local& l) { l.game[2] = 9999; })},
        {"booster 10000 and negative skipped, others taken",
         R"({"ec":0,"values":{"GameBooster1":10000,"BeginBooster2":-1,"GameBooster3":4,"coin":900}})",
         with([](Local& l) {
             l.game[2] = 4;
             l.coin = 900;
         })},
        {"no ec", R"({"values":{"level":37}})", Local{}},
        {"ec not 0", R"({"ec":-1,"values":{"level":37}})", Local{}},
        {"ec a string", R"({"ec":"0","values":{"level":37}})", Local{}},
        {"values a string", R"({"ec":0,"values":"{\"level\":37}"})", Local{}},
        {"values absent", R"({"ec":0})", Local{}},
        {"an array root", R"([{"ec":0,"values":{"level":37}}])", Local{}},
        {"not JSON", "<html>", Local{}},
        {"empty", "", Local{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalData::ResetForTests();
        GlobalData* g = Loaded();
        g->SetLevelOfCurrent(10);
        // setTotalCoin adds to the balance rather than setting it, so the difference is passed to
        // arrive at exactly 500.
        g->setTotalCoin(500 - g->getTotalCoin());
        // Pre-level boosters count from 0 and in-level ones from 1, so BeginBooster1 is index 0
        // while GameBooster1 is tool 1.
        for (int i = 0; i < 3; ++i) {
            g->setSpecialToolNum(i, 1);
            g->setToolNum(i + 1, 2);
        }
        // Read after the level is set, so the check below can tell a record raised by the merge
        // from one that was already there.
        const int topBefore = g->GetPlayerRecord();
        Reply(c.reply);
        EXPECT_EQ(g->GetLevelOfCurrent(), c.expect.level);
        // Looking into the store as well as the getter shows that a merged value is written out,
        // not just held in memory.
        EXPECT_EQ(Stored("Mode1_Level"), c.expect.level);
        EXPECT_EQ(g->GetPlayerRecord(), c.expect.level != 10 ? c.expect.level : topBefore);
        EXPECT_EQ(g->getTotalCoin(), c.expect.coin);
        EXPECT_EQ(Stored("m_iQianBi"), c.expect.coin);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g->getSpecialToolNum(i), c.expect.begin[i]) << "pre-level " << i;
            EXPECT_EQ(g->getToolNum(i + 1), c.expect.game[i]) << "in-level " << i + 1;
        }
    }
}

// The body alone would raise the level to 37, so the level staying at 3 shows that the failure
// flag is what stops the merge.
TEST_F(CloudMerge, AFailedResponseMergesNothing) {
    GlobalData* g = Loaded();
    g->SetLevelOfCurrent(3);
    Reply(R"({"ec":0,"values":{"level":37}})", false);
    EXPECT_EQ(g->GetLevelOfCurrent(), 3);
}

// The hint is cleared by the level that holds after the merge, whether or not the reply changed
// it: level 6 with empty values is enough. Going from 3 to 5 keeps the hint, and going on to 8
// ends it. A nonzero ec returns before this step.
TEST_F(CloudMerge, TheOrderShopHintEndsFromLevelSixOnAnyMergeThatGetsThere) {
    GlobalData* g = Loaded();
    g->SetLevelOfCurrent(6);
    g->setOrderTipShow(1);
    Reply(R"({"ec":0,"values":{}})");
    EXPECT_EQ(g->getOrderTipShow(), 0);
    g->SetLevelOfCurrent(3);
    g->setOrderTipShow(1);
    Reply(R"({"ec":0,"values":{"level":5}})");
    EXPECT_EQ(g->getOrderTipShow(), 1);
    Reply(R"({"ec":0,"values":{"level":8}})");
    EXPECT_EQ(g->getOrderTipShow(), 0);
    g->setOrderTipShow(1);
    Reply(R"({"ec":-1,"values":{}})");
    EXPECT_EQ(g->getOrderTipShow(), 1) << "a refused fetch does not reach it";
}

// The whole state is compared as one dump, so a stray write to a field it contains would show. The
// first body would raise the level if it went through the fetch handler.
TEST_F(CloudMerge, UploadRepliesChangeNothing) {
    GlobalData* g = Loaded();
    g->SetLevelOfCurrent(4);
    const std::string before = g->DumpStateJson();
    for (const char* body : {R"({"ec":0,"values":{"level":37}})", R"({"ec":-1})", "junk", ""}) {
        HttpResponse response;
        response.succeeded = true;
        response.body = body;
        g->UploadPlayerRecordResult(nullptr, &response);
    }
    EXPECT_EQ(g->DumpStateJson(), before);
}

// After a wipe the fields in memory must be reloaded too. Otherwise the next setter would save the
// old values again.
TEST_F(CloudMerge, WipingReadsTheEmptyStoreBackSoNothingOldIsWrittenAgain) {
    GlobalData* g = Loaded();
    g->setTotalCoin(777);
    g->SetPlayerID(12);
    g->setToolNum(1, 9);
    g->SetChooseLayerY(-500);
    g->WipeSavedState();
    EXPECT_EQ(g->GetPlayerID(), 0);
    EXPECT_EQ(g->GetLevelOfCurrent(), 1);
    EXPECT_EQ(Stored("ChooseLayerY"), 0);
    EXPECT_EQ(Stored("m_iQianBi"), -12345);
    EXPECT_EQ(Stored("TOOLNUM_1"), -12345);
    // A later setter writes from the defaults, not from the wiped values.
    const int coinDefault = g->getTotalCoin();
    // As the setter adds to the balance in memory, a leftover 777 would be stored as 778 here; the
    // default plus one shows that memory was reset.
    g->setTotalCoin(1);
    EXPECT_EQ(Stored("m_iQianBi"), coinDefault + 1);
    EXPECT_NE(g->getToolNum(1), 9);
}

}  // namespace
