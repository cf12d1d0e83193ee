/*
 * Simulates the app's Java class by registering its methods on engine::FakeJava and observing the
 * calls the game makes. A call that needs a later answer is only noted when it is made: a video
 * start stores its time, a purchase queues a StoreReply. The play status query and the director's
 * poller then compare these with the harness's game time. The hooks capture this object but sit on
 * shared instances, so the destructor has to take them off again.
 */
#include "app/java_side.h"

#include "engine/director/director.h"
#include "engine/services/java_bridge.h"
#include "engine/testing/fake_java.h"
#include "engine/testing/harness.h"
#include "game/shop/purchases.h"

namespace pelmora {

namespace {

// A JNI name and signature: "(II)V" takes two ints and returns nothing.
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
    // The store: answered through the game's purchase report (answerPurchases).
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

// Keeps a reference to the harness, which must therefore outlive this object.
JavaSide::JavaSide(engine::Harness& harness) : harness_(harness) {
    engine::FakeJava& fake = engine::FakeJava::instance();
    fake.clear();
    for (const MethodDecl& m : kVoidMethods) fake.addMethod(kJavaClass, m.name, m.signature);
    fake.addMethod(kJavaClass, "GetVideoADStatus", "()I", engine::JavaResult(1));
    // 0 while no video has played long enough, then 1 (watched) until the next video starts.
    fake.addMethod(kJavaClass, "GetVideoADPlayStatus", "()I", engine::JavaResult(0),
                   [this](const std::vector<engine::JavaArg>&) {
                       // The unset start is tested first, so it is never dereferenced. A video
                       // started at 10.0 counts as watched from 12.0; the 1e-9 keeps rounding in
                       // the time from delaying that by a frame.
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
            // Declared but not registered is the state the answer "missing" leaves behind.
            const bool dropped =
                className == kJavaClass && fake.isDeclared(method) && !fake.isRegistered(method);
            if (!dropped) failedLookups_.push_back(className + "." + method + " " + signature);
        });
    storePoller_ = engine::Director::getInstance()->addPoller([this] { answerPurchases(); });
    fake.setCallObserver([this](const engine::FakeJava::Call& call) {
        if (call.method == "PlayVideoAD") videoStartedAt_ = harness_.gameTime();
        // Stays null when there is no argument or the first is not an int; such a purchase call
        // queues no reply.
        const int* product = call.args.empty() ? nullptr : std::get_if<int>(&call.args[0]);
        if (call.method == "BillPayButtonCall" && storeAnswer_ != StoreAnswer::Silent && product) {
            const double due = harness_.gameTime() + kStoreSeconds;
            // A purchase made at 5.0 is due at 6.0, and under Twice again at 6.5. The outcome is
            // fixed here, so a later setAnswer does not change replies already queued.
            storeReplies_.push_back({*product, due, storeAnswer_ != StoreAnswer::Cancel});
            // A store that reports one purchase completed twice: the game grants it once.
            if (storeAnswer_ == StoreAnswer::Twice)
                storeReplies_.push_back({*product, due + kRepeatSeconds, true});
        }
        if (call.method == "GoogleExitGame") {
            exitRequested_ = true;
            harness_.requestStop();
        }
    });
}

JavaSide::~JavaSide() {
    engine::Director::getInstance()->removePoller(storePoller_);
    engine::JavaBridge::instance().setMissObserver(nullptr);
    engine::FakeJava::instance().clear();
}

void JavaSide::answerPurchases() {
    const double now = harness_.gameTime() + 1e-9;
    // Due replies leave the queue before any is reported: a purchase call made during a report
    // appends to storeReplies_, which must not happen while it is being walked.
    std::vector<StoreReply> due;
    std::erase_if(storeReplies_, [&](const StoreReply& r) {
        if (r.due > now) return false;
        due.push_back(r);
        return true;
    });
    for (const StoreReply& r : due) purchases::ReportPurchase(r.product, r.completed);
}

bool JavaSide::setAnswer(const std::string& name, const std::string& value, std::string* error) {
    if (name == "BillPayButtonCall" && value != "missing") {
        if (value == "complete" || value == "default") {
            storeAnswer_ = StoreAnswer::Complete;
        } else if (value == "cancel") {
            storeAnswer_ = StoreAnswer::Cancel;
        } else if (value == "silent") {
            storeAnswer_ = StoreAnswer::Silent;
        } else if (value == "twice") {
            storeAnswer_ = StoreAnswer::Twice;
        } else {
            if (error)
                *error = "Java method BillPayButtonCall answers complete, cancel, silent or twice, not '" +
                         value + "'";
            return false;
        }
        // The store's mode is kept here, so FakeJava gets "default" in place of words such as
        // "cancel". The value "missing" skips this branch and leaves storeAnswer_ as it was.
        return engine::FakeJava::instance().setAnswer(name, "default", error);
    }
    return engine::FakeJava::instance().setAnswer(name, value, error);
}

}  // namespace pelmora
