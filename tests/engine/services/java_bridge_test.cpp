#include "engine/services/java_bridge.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"

using namespace engine;

namespace {

const char* const kClass = "com/example/app/Main";

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldSink_ = setLogSink([this](const std::string& l) { logs.push_back(l); });
    }
    void TearDown() override {
        bridge.clear();
        setLogSink(std::move(oldSink_));
    }
    JavaBridge& bridge = JavaBridge::instance();
    std::vector<std::string> logs;
    std::vector<std::vector<JavaArg>> calls;

private:
    LogSink oldSink_;
};

}  // namespace

TEST_F(JavaBridgeTest, CallsReachTheMethodWithTheirArgumentsAndAnswerItsResult) {
    bridge.registerMethod(kClass, "GetNetWorkStatus", "()I",
                          [](const std::vector<JavaArg>&) { return JavaResult(1); });
    bridge.registerMethod(kClass, "GetPlatformVersion", "()Ljava/lang/String;",
                          [](const std::vector<JavaArg>&) { return JavaResult(std::string("1.0")); });
    bridge.registerMethod(kClass, "LevelResultCount", "(ILjava/lang/String;)V",
                          [this](const std::vector<JavaArg>& a) {
                              calls.push_back(a);
                              return JavaResult();
                          });

    EXPECT_EQ(bridge.callInt(kClass, "GetNetWorkStatus", "()I"), 1);
    EXPECT_EQ(bridge.callString(kClass, "GetPlatformVersion", "()Ljava/lang/String;"), "1.0");
    std::optional<JavaResult> r =
        bridge.call(kClass, "LevelResultCount", "(ILjava/lang/String;)V", {3, std::string("{\"a\":1}")});
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*r));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<JavaArg>{3, std::string("{\"a\":1}")}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(JavaBridgeTest, LookupNeedsClassNameAndSignature) {
    bridge.registerMethod(kClass, "UserDataSet", "(II)V", [this](const std::vector<JavaArg>& a) {
        calls.push_back(a);
        return JavaResult();
    });
    struct Case {
        const char* cls;
        const char* method;
        const char* signature;
        bool found;
    } cases[] = {
        {kClass, "UserDataSet", "(II)V", true},
        {kClass, "UserDataSet", "(I)V", false},
        {kClass, "UserDataSet", "(II)I", false},
        {kClass, "userDataSet", "(II)V", false},
        {"com/example/app/Other", "UserDataSet", "(II)V", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cls << "." << c.method << c.signature);
        EXPECT_EQ(bridge.lookup(c.cls, c.method, c.signature), c.found);
        // A failed look-up skips the call: nothing runs and nothing is answered.
        std::size_t before = calls.size();
        std::vector<JavaArg> args =
            std::string(c.signature) == "(I)V" ? std::vector<JavaArg>{0} : std::vector<JavaArg>{0, 7};
        EXPECT_EQ(bridge.call(c.cls, c.method, c.signature, args).has_value(), c.found);
        EXPECT_EQ(calls.size(), before + (c.found ? 1 : 0));
    }
}

TEST_F(JavaBridgeTest, MissingMethodIsLoggedOnceNotOnEveryPoll) {
    for (int frame = 0; frame < 100; ++frame)
        EXPECT_FALSE(bridge.callInt(kClass, "GetVideoADPlayStatus", "()I"));
    EXPECT_EQ(logs.size(), 1u);
    bridge.registerMethod(kClass, "GetVideoADPlayStatus", "()I",
                          [](const std::vector<JavaArg>&) { return JavaResult(2); });
    EXPECT_EQ(bridge.callInt(kClass, "GetVideoADPlayStatus", "()I"), 2);
    bridge.unregisterMethod(kClass, "GetVideoADPlayStatus");
    EXPECT_FALSE(bridge.lookup(kClass, "GetVideoADPlayStatus", "()I"));
    EXPECT_FALSE(bridge.callInt(kClass, "GetVideoADPlayStatus", "()I"));
}

TEST_F(JavaBridgeTest, ResultOfAnotherTypeIsNoResult) {
    bridge.registerMethod(kClass, "GetVideoADStatus", "()I",
                          [](const std::vector<JavaArg>&) { return JavaResult(std::string("1")); });
    bridge.registerMethod(kClass, "GetPlatformVersion", "()Ljava/lang/String;",
                          [](const std::vector<JavaArg>&) { return JavaResult(1); });
    EXPECT_FALSE(bridge.callInt(kClass, "GetVideoADStatus", "()I"));
    EXPECT_FALSE(bridge.callString(kClass, "GetPlatformVersion", "()Ljava/lang/String;"));
    // The convenience forms also refuse a method of the other type.
    bridge.registerMethod(kClass, "GetNetWorkStatus", "()I",
                          [](const std::vector<JavaArg>&) { return JavaResult(0); });
    EXPECT_FALSE(bridge.callString(kClass, "GetNetWorkStatus", "()I"));
    EXPECT_EQ(bridge.callInt(kClass, "GetNetWorkStatus", "()I"), 0);
}

TEST_F(JavaBridgeTest, ArgumentsThatDoNotFitTheSignatureSkipTheCall) {
    bridge.registerMethod(kClass, "ZRDataEnventtrack", "(IIIII)V", [this](const std::vector<JavaArg>& a) {
        calls.push_back(a);
        return JavaResult();
    });
    EXPECT_FALSE(bridge.call(kClass, "ZRDataEnventtrack", "(IIIII)V", {0, 1, 2, 3}));
    EXPECT_FALSE(bridge.call(kClass, "ZRDataEnventtrack", "(IIIII)V", {0, 1, 2, 3, std::string("4")}));
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(bridge.call(kClass, "ZRDataEnventtrack", "(IIIII)V", {0, 1, 2, 3, 4}));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(JavaBridgeTest, UnsupportedSignaturesAndEmptyFunctionsAreNotRegistered) {
    auto fn = [](const std::vector<JavaArg>&) { return JavaResult(); };
    const char* bad[] = {"", "V", "()", "(J)V", "(I", "(I)VX", "(Ljava/lang/Object;)V", "()Z"};
    for (const char* sig : bad) {
        EXPECT_FALSE(bridge.registerMethod(kClass, "M", sig, fn)) << sig;
        EXPECT_FALSE(bridge.lookup(kClass, "M", sig)) << sig;
    }
    EXPECT_FALSE(bridge.registerMethod(kClass, "M", "()V", JavaMethod()));
    EXPECT_FALSE(bridge.lookup(kClass, "M", "()V"));
    EXPECT_TRUE(bridge.registerMethod(kClass, "M", "(ILjava/lang/String;I)Ljava/lang/String;", fn));
}

TEST_F(JavaBridgeTest, MethodMayUnregisterItselfWhileRunning) {
    int runs = 0;
    bridge.registerMethod(kClass, "GoogleExitGame", "()V", [&](const std::vector<JavaArg>&) {
        ++runs;
        bridge.unregisterMethod(kClass, "GoogleExitGame");
        return JavaResult();
    });
    EXPECT_TRUE(bridge.call(kClass, "GoogleExitGame", "()V"));
    EXPECT_FALSE(bridge.call(kClass, "GoogleExitGame", "()V"));
    EXPECT_EQ(runs, 1);
}
