#include "app/java_side.h"

#include "engine/services/java_bridge.h"
#include "engine/testing/fake_java.h"
#include "engine/testing/harness.h"

namespace pelmora {

namespace {

struct MethodDecl {
    const char* name;
    const char* signature;
};

// Methods that answer nothing; the ones with answers are declared below with their defaults.
constexpr MethodDecl kVoidMethods[] = {
    {"PlayVideoAD", "(Ljava/lang/String;)V"},
    {"PlayGiftAD", "()V"},
    {"GoogleShowInterstitial", "(II)V"},
    {"GoogleLoadAds", "()V"},
    {"GoogleLoadInterAds", "()V"},
    {"GoogleShowStartBanner", "(I)V"},
    {"GoogleShowBanner", "()V"},
    {"GoogleRemoveBanner", "()V"},
    {"GoogleRemoveAd", "()V"},
    // Recorded only: purchases are settled by the shop, not here.
    {"BillPayButtonCall", "(I)V"},
    {"GoogleLike", "()V"},
    {"GoogleToFaceBook", "()V"},
    {"GoogleToPrivacyPolicy", "()V"},
    {"GoogleExitGame", "()V"},
    {"SetShowSplash", "(I)V"},
    {"LevelResultCount", "(ILjava/lang/String;)V"},
    {"UmengLevelCount", "(III)V"},
    {"UmengPressCount", "(II)V"},
    {"UmengBuyCount", "(II)V"},
    {"UmengInterstitialRecord", "(I)V"},
    {"ShuShuRecordCoinADD", "(I)V"},
    {"UserDataSet", "(II)V"},
    {"ZRDataEnventtrack", "(IIIII)V"},
    {"logAchieveLevelEvent", "(I)V"},
};

}  // namespace

JavaSide::JavaSide(engine::Harness& harness) : harness_(harness) {
    engine::FakeJava& fake = engine::FakeJava::instance();
    fake.clear();
    for (const MethodDecl& m : kVoidMethods) fake.addMethod(kJavaClass, m.name, m.signature);
    fake.addMethod(kJavaClass, "GetVideoADStatus", "()I", engine::JavaResult(1));
    // 0 while no video has played long enough, then 1 (watched) until the next video starts.
    fake.addMethod(kJavaClass, "GetVideoADPlayStatus", "()I", engine::JavaResult(0),
                   [this](const std::vector<engine::JavaArg>&) {
                       bool watched =
                           videoStartedAt_ && harness_.gameTime() - *videoStartedAt_ >= kVideoSeconds - 1e-9;
                       return engine::JavaResult(watched ? 1 : 0);
                   });
    fake.addMethod(kJavaClass, "GetNetWorkStatus", "()I", engine::JavaResult(1));
    fake.addMethod(kJavaClass, "GetPlatformVersion", "()Ljava/lang/String;",
                   engine::JavaResult(std::string("1.0")));
    engine::JavaBridge::instance().setMissObserver(
        [this](const std::string& className, const std::string& method, const std::string& signature) {
            engine::FakeJava& fake = engine::FakeJava::instance();
            const bool dropped =
                className == kJavaClass && fake.isDeclared(method) && !fake.isRegistered(method);
            if (!dropped) failedLookups_.push_back(className + "." + method + " " + signature);
        });
    fake.setCallObserver([this](const engine::FakeJava::Call& call) {
        if (call.method == "PlayVideoAD") videoStartedAt_ = harness_.gameTime();
        if (call.method == "GoogleExitGame") {
            exitRequested_ = true;
            harness_.requestStop();
        }
    });
}

JavaSide::~JavaSide() {
    engine::JavaBridge::instance().setMissObserver(nullptr);
    engine::FakeJava::instance().clear();
}

bool JavaSide::setAnswer(const std::string& name, const std::string& value, std::string* error) {
    return engine::FakeJava::instance().setAnswer(name, value, error);
}

}  // namespace pelmora
