// The account panels as a player meets them on the title, against the local account server:
// typing into the boxes, each outcome of each request, the cloud copy fetched and uploaded, the
// sign-out and the deletion.
#include <gtest/gtest.h>

#include <string>

#include "app/terminal_view.h"
#include "engine/scene/ime.h"
#include "engine/scene/scene.h"
#include "engine/scene/text_field.h"
#include "engine/services/key_value_store.h"
#include "game/board/playing_game_scene.h"
#include "game/online/delete_account_layer.h"
#include "game/online/sign_in_layer.h"
#include "game/online/sign_out_layer.h"
#include "game/shell/game_constants.h"
#include "tests/game/online/account_env.h"

using namespace engine;

namespace {

// Paths from the running scene: the title's layer and menu, the panel over it, its board, and a
// panel opened over the sign-in panel.
const std::string kAccountButton = "22/7/3";
// Only the last number differs from the account button's path. Both buttons open their panel at
// 22/800.
const std::string kDeleteButton = "22/7/2";
// The sign-in, sign-out and delete panels all appear at 22/800, so finding a node there does not
// tell which one is open. The tests cast the node to the expected layer for that.
const std::string kBoard = "22/800/1";
const std::string kMenu = "22/800/1/2";
// A panel opened over the sign-in panel is its child and also carries 800, hence the repeated
// number. "22/800/800" can be gone while "22/800" remains, which is how the tests tell that only
// the upper panel closed.
const std::string kSubBoard = "22/800/800/1";
const std::string kSubMenu = "22/800/800/1/2";
// The delete panel's board is 222 instead of 1, so kBoard and kMenu do not reach it.
const std::string kDeleteBoard = "22/800/222";
const std::string kDeleteMenu = "22/800/222/2";

// Reads the store itself, past GlobalData's copy in memory. The odd default keeps a missing key
// apart from a stored 0: expecting 0 without passing a default proves that 0 was really written.
int StoredInt(const char* key, int def = -12345) {
    return KeyValueStore::instance().getIntegerForKey(key, def);
}

// Each test boots the game anew, but the server is started once for the suite and nothing in SetUp
// clears its accounts or its list of requests. Tests therefore register names of their own and
// compare request counts with one taken earlier in the same test.
class AccountPanels : public AccountFlow {
protected:
    // Works only while no player id is stored, because with one the same button opens the sign-out
    // panel. A failed assertion here returns from this helper alone, and the calling test goes on.
    void OpenSignIn() {
        LaunchToTitle();
        Press(kAccountButton);
        harness.wait(0.5);
        ASSERT_NE(dynamic_cast<SignInLayer*>(Find("22/800")), nullptr);
    }
    // Boxes 298 and 299 take the touch, while the text lands in fields 198 and 199. Typing appends
    // to what a field holds, so a caller that signs in twice must clear both first. The request is
    // only started here; AwaitServer brings the reply.
    void SignInWith(const std::string& account, const std::string& password) {
        Type(kBoard + "/298", account);
        Type(kBoard + "/299", password);
        Press(kMenu + "/4");
    }
    std::string FieldText(const std::string& path) const {
        auto* field = dynamic_cast<TextField*>(Find(path));
        return field ? field->getString() : std::string("<none>");
    }
};

// Only the account is filled in, so it is the empty password that stops the request.
TEST_F(AccountPanels, SignInWithAnEmptyInputShowsItsTipAndSendsNothing) {
    OpenSignIn();
    const std::size_t before = ReceivedCount();
    Type(kBoard + "/298", "someone");
    Press(kMenu + "/4");
    EXPECT_EQ(TipOn(kBoard), "SignLayer/Signin_Txt_3.png");
    // The two checks complement each other: this one rules out a request still under way, the next
    // one a request that already reached the server.
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    EXPECT_EQ(ReceivedCount(), before);
}

TEST_F(AccountPanels, SignInOutcomesByReply) {
    // Rows with a misbehaviour use these correct credentials, so the spoiled reply is the only
    // possible cause of their outcome.
    Register("outcomes", "right");
    struct Case {
        const char* name;
        const char* misbehave;  // nullptr: the server answers as it should
        const char* account;
        const char* password;
        const char* tip;  // "" none
    };
    // Three groups show in the tips: a readable refusal gets a tip by its code, a body that cannot
    // be used gets ts_txt12, and a failed transfer gets none. Code 0 without a player id counts as
    // a refusal, not as a success.
    const Case cases[] = {
        {"unknown account", nullptr, "nobody-here", "x", "SignLayer/Signin_Txt_1.png"},
        {"wrong password", nullptr, "outcomes", "wrong", "SignLayer/Signin_Txt_2.png"},
        {"another code", "code:-1", "outcomes", "right", "SignLayer/ts_txt9.png"},
        {"not JSON", "not-json", "outcomes", "right", "SignLayer/ts_txt12.png"},
        {"no ec", "no-ec", "outcomes", "right", "SignLayer/ts_txt12.png"},
        {"ec a string", "ec-string", "outcomes", "right", "SignLayer/ts_txt12.png"},
        {"HTTP 500", "http-500", "outcomes", "right", ""},
        {"dropped", "drop", "outcomes", "right", ""},
        {"oversized", "oversized", "outcomes", "right", ""},
        {"success without a player id", "code:0", "outcomes", "right", "SignLayer/ts_txt9.png"},
    };
    OpenSignIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Spoils one reply, which this row's own request uses up, so the next row starts with a
        // server that behaves.
        if (c.misbehave) Misbehave(c.misbehave);
        auto* account = dynamic_cast<TextField*>(Find(kBoard + "/198"));
        auto* password = dynamic_cast<TextField*>(Find(kBoard + "/199"));
        ASSERT_TRUE(account && password);
        // Without the clearing, the second row would send "nobody-hereoutcomes", since typing
        // appends.
        account->setString("");
        password->setString("");
        SignInWith(c.account, c.password);
        EXPECT_NE(Find(kBoard + "/3"), nullptr) << "the spinner shows while the request runs";
        AwaitServer();
        EXPECT_EQ(Find(kBoard + "/3"), nullptr);
        EXPECT_EQ(TipOn(kBoard), c.tip);
        EXPECT_EQ(GlobalData::instance()->GetPlayerID(), 0);
        // The default of 0 lets both a key never written and a stored 0 pass; either means that no
        // id was kept.
        EXPECT_EQ(StoredInt("PlayerId", 0), 0);
        // The panel stays with its inputs.
        EXPECT_EQ(FieldText(kBoard + "/198"), c.account);
        EXPECT_EQ(FieldText(kBoard + "/199"), c.password);
        // A tip left standing would fail the rows that expect none, such as HTTP 500 right after
        // the string code.
        harness.wait(5);  // the tip goes
    }
}

TEST_F(AccountPanels, ASilentServerTimesOutAndThePanelStaysAsItWas) {
    Register("silence", "pw");
    OpenSignIn();
    Misbehave("silent");
    SignInWith("silence", "pw");
    AwaitServer();  // the 5 s time-outs end it
    EXPECT_EQ(Find(kBoard + "/3"), nullptr);
    // A time-out counts as a failed transfer, so like a dropped connection it shows no tip.
    EXPECT_EQ(TipOn(kBoard), "");
    EXPECT_EQ(FieldText(kBoard + "/198"), "silence");
    EXPECT_EQ(GlobalData::instance()->GetPlayerID(), 0);
}

TEST_F(AccountPanels, WhileTheSpinnerShowsNoButtonOrBoxReactsAndNothingIsSentTwice) {
    Register("patient", "pw");
    OpenSignIn();
    // The unanswered request keeps the spinner up for as long as the presses below need it.
    Misbehave("silent");
    const std::size_t before = ReceivedCount();
    SignInWith("patient", "pw");
    // Sign-in, close and the account box are each touched while the request runs. A second send
    // would show as two pending requests.
    Press(kMenu + "/4");
    Press(kMenu + "/1");
    Press(kBoard + "/298");
    EXPECT_EQ(HttpClient::instance().pendingCount(), 1u);
    EXPECT_NE(Find("22/800"), nullptr) << "close did not react";
    AwaitServer();
    // The server lists a request even when it leaves it unanswered, so exactly one more is
    // expected.
    EXPECT_EQ(ReceivedCount(), before + 1);
}

TEST_F(AccountPanels, SignInSuccessFetchesMergesAndOpensTheSignOutPanel) {
    // The quote and the backslash in the password check that the game escapes its input:
    // unescaped, they would break the request's JSON.
    const int id = Register("merger", "s3cret\"\\");
    ASSERT_GE(id, 1);
    // The cloud copy is planted before the sign-in. Its values are a JSON text inside a JSON
    // string, hence the doubled escapes.
    Api("{\"action\":\"setPlayerGameData\",\"playerid\":" + std::to_string(id) +
        ",\"values\":\"{\\\"level\\\":40,\\\"coin\\\":5000,\\\"BeginBooster1\\\":3,\\\"GameBooster3\\\":7}\","
        "\"time\":1}");
    OpenSignIn();
    SignInWith("merger", "s3cret\"\\");
    // This wait covers the login only. Handling its reply starts the fetch of the cloud copy,
    // which needs the second wait below.
    AwaitServer();
    EXPECT_EQ(TipOn(kBoard), "SignLayer/Signin_Txt_6.png");
    EXPECT_EQ(StoredInt("PlayerId"), id);
    AwaitServer();  // the fetch's reply
    EXPECT_EQ(LastAction(), "getPlayerGameData");
    GlobalData* data = GlobalData::instance();
    EXPECT_EQ(data->GetLevelOfCurrent(), 40);
    EXPECT_EQ(data->GetPlayerRecord(), 40);
    EXPECT_EQ(data->getTotalCoin(), 5000);
    // The two booster families are numbered differently: BeginBooster1 lands at index 0, while
    // GameBooster3 lands at index 3.
    EXPECT_EQ(data->getSpecialToolNum(0), 3);
    EXPECT_EQ(data->getToolNum(3), 7);
    // The merged level must also reach the store, or it would be lost at the next start.
    EXPECT_EQ(StoredInt("Mode1_Level"), 40);
    // After the success tip the sign-in panel gives way to the sign-out panel at the same path, so
    // the cast is what tells them apart.
    harness.wait(1.6);
    EXPECT_NE(dynamic_cast<SignOutLayer*>(Find("22/800")), nullptr);
    EXPECT_EQ(data->GetPlayerID(), id);
}

TEST_F(AccountPanels, PasswordsAreMaskedAndNeverLogged) {
    OpenSignIn();
    Type(kBoard + "/298", "visible-name");
    Type(kBoard + "/299", "hunter2");
    EXPECT_EQ(harness.dumpScene().find("hunter2"), std::string::npos);
    // Seven stars for the seven characters of the password. This also proves that the field was
    // dumped at all, without which the check above would mean little.
    EXPECT_NE(harness.dumpScene().find("*******"), std::string::npos);
    // The terminal shows the panel first, with its boxes and buttons to press, and the mask.
    const std::string screen = pelmora::renderScreenText(harness.runningScene());
    EXPECT_EQ(screen.find("hunter2"), std::string::npos) << screen;
    EXPECT_NE(screen.find("*******"), std::string::npos) << screen;
    EXPECT_NE(screen.find("visible-name"), std::string::npos) << screen;
    for (const char* path : {"22/800/1/2/4", "22/800/1/2/3", "22/800/1/2/1", "22/800/1/198"})
        EXPECT_NE(screen.find(path), std::string::npos) << path << "\n" << screen;
    // The account is not registered, so the sign-in is refused, but the request still goes out and
    // gives the log something to leak.
    Press(kMenu + "/4");
    AwaitServer();
    for (const std::string& line : logLines) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("visible-name"), std::string::npos) << line;
    }
    // Shows that the request was logged, by its address, so the loop above did not pass merely for
    // lack of a log line.
    EXPECT_EQ(LogLinesWith("http: POST " + server->ApiUrl()), 1u);
    auto* panel = dynamic_cast<SignInLayer*>(Find("22/800"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->LastInput(), "") << "the copy of the last input is cleared after the send";
}

TEST_F(AccountPanels, AnInputThatIsNotUtf8IsNotSent) {
    OpenSignIn();
    auto* account = dynamic_cast<TextField*>(Find(kBoard + "/198"));
    auto* password = dynamic_cast<TextField*>(Find(kBoard + "/199"));
    ASSERT_TRUE(account && password);
    // The byte 0xff occurs in no valid UTF-8 text. Setting the field directly gets it past the
    // typing.
    account->setString("bad\xff");
    password->setString("pw");
    Press(kMenu + "/4");
    // Such an input gets the same tip as an empty one.
    EXPECT_EQ(TipOn(kBoard), "SignLayer/Signin_Txt_3.png");
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
}

TEST_F(AccountPanels, RegisterChecksItsInputsThenRegistersAndUploads) {
    Register("taken-name", "pw");
    OpenSignIn();
    Press(kMenu + "/3");
    harness.wait(0.5);
    // Taken after the set-up request, so the two local checks below must leave the count as it is.
    const std::size_t before = ReceivedCount();
    // Empty repeat: the empty check comes first.
    Type(kSubBoard + "/295", "fresh-name");
    Type(kSubBoard + "/296", "pass");
    Press(kSubMenu + "/2");
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_3.png");
    // A repeat with a trailing blank differs.
    Type(kSubBoard + "/297", "pass ");
    // The repeat is compared as typed, without trimming: "pass " does not match "pass".
    Press(kSubMenu + "/2");
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_5.png");
    EXPECT_EQ(ReceivedCount(), before);
    // A taken account.
    auto* account = dynamic_cast<TextField*>(Find(kSubBoard + "/195"));
    // The password field keeps "pass" from above, so only the account and the repeat need new
    // text.
    auto* repeat = dynamic_cast<TextField*>(Find(kSubBoard + "/197"));
    ASSERT_TRUE(account && repeat);
    account->setString("taken-name");
    repeat->setString("pass");
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/ts_txt10.png");
    EXPECT_EQ(GlobalData::instance()->GetPlayerID(), 0);
    // Success: the id is stored and the local progress uploaded once.
    account->setString("fresh-name");
    // Sends "fresh-name" with the password and repeat left from the refused attempt, which the
    // panel must have kept.
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_8.png");
    const int id = GlobalData::instance()->GetPlayerID();
    EXPECT_GE(id, 1);
    // The upload starts only when the register reply is handled, so it needs a wait of its own.
    AwaitServer();
    EXPECT_EQ(LastAction(), "setPlayerGameData");
    harness.wait(1.2);
    // The register panel is gone; the sign-in panel beneath is unchanged and unaware.
    EXPECT_EQ(Find("22/800/800"), nullptr);
    auto* signIn = dynamic_cast<SignInLayer*>(Find("22/800"));
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->SignResult(), 0);
    // Asks the server for what it now holds. The upload sent the values as a string, but they come
    // back as an object.
    rapidjson::Document copy = Api("{\"action\":\"getPlayerGameData\",\"playerid\":" + std::to_string(id) +
                                   ",\"types\":\"[]\",\"time\":1}");
    ASSERT_TRUE(copy.IsObject() && copy.HasMember("values") && copy["values"].IsObject());
    EXPECT_EQ(copy["values"]["level"].GetInt(), GlobalData::instance()->GetLevelOfCurrent());
    EXPECT_EQ(copy["values"]["coin"].GetInt(), GlobalData::instance()->getTotalCoin());
}

TEST_F(AccountPanels, RegisterReplyWithoutAPlayerIdStoresNothing) {
    OpenSignIn();
    Press(kMenu + "/3");
    harness.wait(0.5);
    Type(kSubBoard + "/295", "no-id-name");
    Type(kSubBoard + "/296", "pw");
    Type(kSubBoard + "/297", "pw");
    // Set just before the press, so that the one spoiled reply falls on the register request.
    Misbehave("code:0");
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/ts_txt9.png");
    EXPECT_EQ(GlobalData::instance()->GetPlayerID(), 0);
    // A registration taken as successful would have started its upload while handling the reply,
    // so it would be pending here.
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u) << "no upload";
    // Well beyond the 1.2 seconds in which the panel has closed after a success.
    harness.wait(3);
    EXPECT_NE(Find("22/800/800"), nullptr) << "the panel stays open";
}

TEST_F(AccountPanels, ForgottenPasswordOutcomes) {
    Register("forgetful", "pw");
    OpenSignIn();
    Press(kMenu + "/5");
    harness.wait(0.5);
    Press(kSubMenu + "/2");
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_3.png");
    Type(kSubBoard + "/295", "nobody-at-all");
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_1.png");
    // The account is still the unknown one; the forced code alone changes the tip from
    // Signin_Txt_1 to Signin_Txt_4.
    Misbehave("code:-3");
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_4.png");
    // Replaces the text, where typing would append to "nobody-at-all".
    dynamic_cast<TextField*>(Find(kSubBoard + "/195"))->setString("forgetful");
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_8.png");
    harness.wait(1.35);
    EXPECT_EQ(Find("22/800/800"), nullptr);
    EXPECT_NE(Find("22/800"), nullptr);
    // A successful request closes the upper panel but signs nobody in.
    EXPECT_EQ(GlobalData::instance()->GetPlayerID(), 0);
}

TEST_F(AccountPanels, ChangedPasswordOutcomes) {
    Register("changer", "old");
    OpenSignIn();
    Press(kMenu + "/6");
    harness.wait(0.5);
    Type(kSubBoard + "/295", "changer");
    Type(kSubBoard + "/296", "wrong");
    Type(kSubBoard + "/297", "new");
    Type(kSubBoard + "/298", "newer");
    // The old password is wrong too, yet the tip is the one for differing repeats and no reply is
    // awaited: the new password and its repeat are compared before anything is sent.
    Press(kSubMenu + "/2");
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_5.png");
    dynamic_cast<TextField*>(Find(kSubBoard + "/198"))->setString("new");
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_2.png");
    // Read before further frames run, because 0.8 is only the starting scale.
    EXPECT_EQ(Find(kSubBoard + "/4")->getScaleX(), 0.8f) << "this panel's tip starts at 0.8";
    dynamic_cast<TextField*>(Find(kSubBoard + "/196"))->setString("old");
    Press(kSubMenu + "/2");
    AwaitServer();
    EXPECT_EQ(TipOn(kSubBoard), "SignLayer/Signin_Txt_8.png");
    harness.wait(1.35);
    EXPECT_EQ(Find("22/800/800"), nullptr);
    // The new password signs in; the old one no longer does.
    rapidjson::Document d =
        Api("{\"action\":\"login\",\"account\":\"changer\",\"password\":\"new\",\"time\":1}");
    // Code 0 is the server's success, so the change really took effect there.
    EXPECT_EQ(d["ec"].GetInt(), 0);
}

TEST_F(AccountPanels, TheDetachRuleLooksAtTheTextBeforeTheLatestInsertion) {
    OpenSignIn();
    // The limit lies between 34 and 35 bytes. Adding "b" makes 35, but 34 stood before it, so the
    // account field lets go of the keyboard. Adding "c" makes 36 with 35 before it, and the field
    // keeps the keyboard.
    Type(kBoard + "/298", std::string(34, 'a'));
    Type(kBoard + "/298", "b");  // the text before it was 34 bytes
    Press(kBoard + "/299");
    EXPECT_TRUE(dynamic_cast<TextField*>(Find(kBoard + "/199"))->isAttachedWithIME());
    // Typing first presses the account box, which takes the keyboard back from the password field.
    Type(kBoard + "/298", "c");  // 35 bytes before it
    Press(kBoard + "/299");
    EXPECT_TRUE(dynamic_cast<TextField*>(Find(kBoard + "/198"))->isAttachedWithIME());
    // A register panel opened and closed over it leaves the inputs as they were.
    Press(kMenu + "/3");
    harness.wait(0.5);
    Press(kSubMenu + "/1");
    harness.wait(0.5);
    EXPECT_EQ(Find("22/800/800"), nullptr);
    EXPECT_EQ(FieldText(kBoard + "/198"), std::string(34, 'a') + "bc");
    // Closing the panel (twice, the second during the first's shrink) removes it once and
    // drops the keyboard all the same.
    Press(kMenu + "/1");
    // Five frames leave the panel still shrinking when close is pressed again.
    harness.step(5);
    Press(kMenu + "/1");
    harness.wait(0.5);
    EXPECT_EQ(Find("22/800"), nullptr);
    // The account field had refused to let go above, so closing the panel must free the keyboard
    // by itself.
    EXPECT_EQ(engine::InputMethod::instance().getAttachedField(), nullptr);
    Press(kAccountButton);
    harness.wait(0.5);
    EXPECT_NE(dynamic_cast<SignInLayer*>(Find("22/800")), nullptr) << "the title goes on as before";
}

TEST_F(AccountPanels, SignOutForgetsTheIdOnTheSecondPress) {
    // Stored before the launch, because the game picks the id up at its start and then fetches the
    // cloud copy.
    KeyValueStore::instance().setIntegerForKey("PlayerId", 77);
    KeyValueStore::instance().setIntegerForKey("m_iQianBi", 321);
    LaunchToTitle();
    AwaitServer();  // the cold start's fetch
    const std::size_t before = ReceivedCount();
    Press(kAccountButton);
    harness.wait(0.5);
    ASSERT_NE(dynamic_cast<SignOutLayer*>(Find("22/800")), nullptr);
    // The first press only asks for confirmation; the id must survive it.
    Press(kMenu + "/2");
    EXPECT_EQ(TipOn(kBoard), "SignLayer/Signin_Txt_11.png");
    EXPECT_EQ(GlobalData::instance()->GetPlayerID(), 77);
    Press(kMenu + "/2");
    EXPECT_EQ(GlobalData::instance()->GetPlayerID(), 0);
    // The id is overwritten with 0, not removed: a missing key would read as -12345.
    EXPECT_EQ(StoredInt("PlayerId"), 0);
    // Signing out keeps the progress on the device, unlike a deletion.
    EXPECT_EQ(StoredInt("m_iQianBi"), 321);
    harness.wait(1.5);
    EXPECT_EQ(Find("22/800"), nullptr);
    // The sign-out sent nothing.
    EXPECT_EQ(ReceivedCount(), before);
    Press(kAccountButton);
    harness.wait(0.5);
    EXPECT_NE(dynamic_cast<SignInLayer*>(Find("22/800")), nullptr);
}

TEST_F(AccountPanels, DeletionWipesOnlyOnceTheServerConfirms) {
    const int id = Register("deleter", "pw");
    KeyValueStore::instance().setIntegerForKey("PlayerId", id);
    KeyValueStore::instance().setIntegerForKey("m_iQianBi", 900);
    KeyValueStore::instance().setIntegerForKey("Mode1_Level", 12);
    LaunchToTitle();
    AwaitServer();  // the cold start's fetch
    Press(kDeleteButton);
    harness.wait(0.5);
    ASSERT_NE(dynamic_cast<DeleteAccountLayer*>(Find("22/800")), nullptr);
    // Only asks for confirmation. It is not needed again after a failure, so each round below
    // sends its request with a single press.
    Press(kDeleteMenu + "/2");
    EXPECT_EQ(TipOn(kDeleteBoard), "DeleteAccount/Delete_Txt_22.png");
    // Refused, then unanswered: nothing is lost and the id stays.
    for (const char* misbehave : {"code:-1", "drop", "not-json"}) {
        SCOPED_TRACE(misbehave);
        Misbehave(misbehave);
        Press(kDeleteMenu + "/2");
        EXPECT_NE(Find(kDeleteBoard + "/3"), nullptr);
        // Whether the press is accepted is left unchecked; what counts is that the panel is still
        // open half a second later, long enough for a close to finish.
        harness.press(kDeleteMenu + "/1");  // the spinner takes the touch
        harness.wait(0.5);
        EXPECT_NE(Find("22/800"), nullptr);
        AwaitServer();
        // One tip covers all three failures here, whereas the sign-in panel tells them apart.
        EXPECT_EQ(TipOn(kDeleteBoard), "SignLayer/ts_txt9.png");
        EXPECT_EQ(GlobalData::instance()->GetPlayerID(), id);
        EXPECT_EQ(StoredInt("m_iQianBi"), 900);
        // The store and the copy in memory are checked separately, since a wipe could touch just
        // one of them.
        EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 900);
    }
    // The retry is confirmed.
    Press(kDeleteMenu + "/2");
    AwaitServer();
    EXPECT_EQ(LastAction(), "deletePlayer");
    harness.wait(0.5);
    EXPECT_EQ(Find("22/800"), nullptr);
    GlobalData* data = GlobalData::instance();
    EXPECT_EQ(data->GetPlayerID(), 0);
    EXPECT_EQ(data->GetLevelOfCurrent(), 1);
    EXPECT_NE(data->getTotalCoin(), 900) << "the coins in memory were read again from the empty store";
    // After the wipe this key is written again as 0; a missing key would read as -12345.
    EXPECT_EQ(StoredInt("ChooseLayerY"), 0);
    // Here the default coming back shows that the coins are gone from the store.
    EXPECT_EQ(StoredInt("m_iQianBi", -1), -1);
    // The account is gone on the server.
    rapidjson::Document d =
        Api("{\"action\":\"login\",\"account\":\"deleter\",\"password\":\"pw\",\"time\":1}");
    EXPECT_EQ(d["ec"].GetInt(), -2);
    Press(kAccountButton);
    harness.wait(0.5);
    EXPECT_NE(dynamic_cast<SignInLayer*>(Find("22/800")), nullptr);
}

// With no id stored there is no server to wait for, so the confirming press wipes the local
// progress directly.
TEST_F(AccountPanels, DeletionWithoutAnAccountWipesAtOnceAndSendsNothing) {
    KeyValueStore::instance().setIntegerForKey("m_iQianBi", 900);
    LaunchToTitle();
    const std::size_t before = ReceivedCount();
    Press(kDeleteButton);
    harness.wait(0.5);
    // The first press asks and the second confirms, as with an account.
    Press(kDeleteMenu + "/2");
    Press(kDeleteMenu + "/2");
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    harness.wait(0.5);
    EXPECT_EQ(Find("22/800"), nullptr);
    EXPECT_EQ(StoredInt("m_iQianBi", -1), -1);
    EXPECT_EQ(ReceivedCount(), before);
}

TEST_F(AccountPanels, CancelAndCloseOfTheDeletePanelChangeNothing) {
    KeyValueStore::instance().setIntegerForKey("m_iQianBi", 900);
    LaunchToTitle();
    // Both ways out are tried after the first confirming press. The second round also shows that
    // closing forgets that press: if it were remembered, the single press on the reopened panel
    // would wipe the 900 coins.
    for (const char* button : {"/3", "/1"}) {
        Press(kDeleteButton);
        harness.wait(0.5);
        Press(kDeleteMenu + "/2");
        Press(kDeleteMenu + button);
        harness.wait(0.5);
        EXPECT_EQ(Find("22/800"), nullptr);
        EXPECT_EQ(StoredInt("m_iQianBi"), 900);
    }
}

TEST_F(AccountPanels, AColdStartWithAStoredIdFetchesAndMerges) {
    const int id = Register("returning", "pw");
    // The level is usable, while the coin count of 1 and the booster count of 99999 are out of
    // bounds. Values are judged one by one, so the level is taken although the other two are not.
    Api("{\"action\":\"setPlayerGameData\",\"playerid\":" + std::to_string(id) +
        ",\"values\":\"{\\\"level\\\":25,\\\"coin\\\":1,\\\"GameBooster1\\\":99999}\",\"time\":1}");
    KeyValueStore::instance().setIntegerForKey("PlayerId", id);
    // The local 50 coins and 4 boosters differ from the cloud's numbers, so the checks show which
    // side won.
    KeyValueStore::instance().setIntegerForKey("m_iQianBi", 50);
    KeyValueStore::instance().setIntegerForKey("TOOLNUM_1", 4);
    LaunchToTitle();
    AwaitServer();
    EXPECT_EQ(LastAction(), "getPlayerGameData");
    GlobalData* data = GlobalData::instance();
    EXPECT_EQ(data->GetLevelOfCurrent(), 25);
    EXPECT_EQ(data->getTotalCoin(), 50) << "a coin count below the bounds is not taken";
    EXPECT_EQ(data->getToolNum(1), 4) << "a booster count above 9999 is skipped";
}

TEST_F(AccountPanels, TheRetryBoardUploadsOnce) {
    const int id = Register("retrying", "pw");
    KeyValueStore::instance().setIntegerForKey("PlayerId", id);
    KeyValueStore::instance().setIntegerForKey("Mode1_Level", 3);
    LaunchToTitle();
    AwaitServer();  // the cold start's fetch
    // Counted after the cold start's fetch, which would otherwise be taken for the upload.
    const std::size_t before = ReceivedCount();
    GlobalData* data = GlobalData::instance();
    // The scene reads its mode, level and window from GlobalData, so all three are set before it
    // is created.
    data->SetModeOfGame(ModeNormal);
    data->setCurrentLevel(2);
    data->setWindowType(WindowTypeRelifeFail);
    ASSERT_TRUE(harness.runScene(PlayingGameScene::scene()));
    harness.wait(1);
    AwaitServer();
    // Exactly one more request: a second upload from the same board would fail here.
    EXPECT_EQ(ReceivedCount(), before + 1);
    EXPECT_EQ(LastAction(), "setPlayerGameData");
    rapidjson::Document copy = Api("{\"action\":\"getPlayerGameData\",\"playerid\":" + std::to_string(id) +
                                   ",\"types\":\"[]\",\"time\":1}");
    ASSERT_TRUE(copy.IsObject() && copy.HasMember("values") && copy["values"].IsObject());
    // The upload carries the stored progress of 3, not the level 2 being played.
    EXPECT_EQ(copy["values"]["level"].GetInt(), 3);
}

TEST_F(AccountPanels, WithoutAStoredIdNothingIsSent) {
    LaunchToTitle();
    // Leaves time for a request that starts only after the title is up.
    harness.wait(2);
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    // Both arguments are tried, since neither may send anything while there is no id.
    GlobalData::instance()->UpdatePlayerIdData(0);
    GlobalData::instance()->UpdatePlayerIdData(1);
    EXPECT_EQ(HttpClient::instance().pendingCount(), 0u);
    // The log also covers requests already finished, which the pending count would miss.
    EXPECT_EQ(LogLinesWith("http:"), 0u);
}

}  // namespace
