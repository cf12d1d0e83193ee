/*
 * Carries calls from the game to one Java class, kPelmoraJavaClass, through JavaBridge. The named
 * wrappers pair a Java method name with its JNI signature and mostly go through the raw forms,
 * which pack the arguments as JavaArg values. Void calls all end in callVoid; CallInt and
 * GetPlatformVersion ask the bridge themselves because they need an answer back. No state is kept
 * here between calls.
 */
#include "game/shell/java_side.h"

#include <algorithm>

#include "engine/services/java_bridge.h"
#include "game/shell/game_constants.h"

using engine::JavaArg;
using engine::JavaBridge;

namespace PelmoraJava {
namespace {
// Differs from the public CallVoid only in the case of its first letter. The list must match the
// signature in number, order and type of arguments.
void callVoid(const char* method, const char* signature, std::vector<JavaArg> args) {
    JavaBridge::instance().call(kPelmoraJavaClass, method, signature, args);
}
}  // namespace

void CallVoid(const char* method, const char* signature) { callVoid(method, signature, {}); }

void CallVoidInt(const char* method, const char* signature, int a) { callVoid(method, signature, {a}); }

void CallVoidInts(const char* method, const char* signature, int a, int b, int c, int d, int e) {
    // The signature tells how many of the integers the method takes.
    std::vector<JavaArg> args{a, b, c, d, e};
    std::string sig(signature);
    std::size_t n = 0;
    for (std::size_t i = 1; i < sig.size() && sig[i] != ')'; ++i) n += sig[i] == 'I';
    // Drops the defaulted zeros the method does not take: with "(II)V" only a and b remain. The
    // minimum keeps the list from growing beyond the five values given.
    args.resize(std::min<std::size_t>(n, args.size()));
    callVoid(method, signature, args);
}

void CallVoidString(const char* method, const char* signature, const std::string& s) {
    callVoid(method, signature, {s});
}

int CallInt(const char* method, int fallback) {
    // The fallback replaces only a missing answer; a 0 returned by Java is passed on as 0.
    return JavaBridge::instance().callInt(kPelmoraJavaClass, method, "()I").value_or(fallback);
}

int GetVideoADStatus(int fallback) { return CallInt("GetVideoADStatus", fallback); }
void PlayVideoAD(const std::string& placement) {
    CallVoidString("PlayVideoAD", "(Ljava/lang/String;)V", placement);
}
int GetVideoADPlayStatus(int fallback) { return CallInt("GetVideoADPlayStatus", fallback); }
void PlayGiftAD() { CallVoid("PlayGiftAD", "()V"); }
void GoogleShowInterstitial(int a, int b) { CallVoidInts("GoogleShowInterstitial", "(II)V", a, b); }
void GoogleLoadAds() { CallVoid("GoogleLoadAds", "()V"); }
void GoogleLoadInterAds() { CallVoid("GoogleLoadInterAds", "()V"); }
void GoogleShowStartBanner(int a) { CallVoidInt("GoogleShowStartBanner", "(I)V", a); }
void GoogleShowBanner() { CallVoid("GoogleShowBanner", "()V"); }
void GoogleRemoveBanner() { CallVoid("GoogleRemoveBanner", "()V"); }
void GoogleRemoveAd() { CallVoid("GoogleRemoveAd", "()V"); }
void BillPayButtonCall(int product) { CallVoidInt("BillPayButtonCall", "(I)V", product); }
void GoogleLike() { CallVoid("GoogleLike", "()V"); }
void GoogleToFaceBook() { CallVoid("GoogleToFaceBook", "()V"); }
void GoogleToPrivacyPolicy() { CallVoid("GoogleToPrivacyPolicy", "()V"); }
void GoogleExitGame() { CallVoid("GoogleExitGame", "()V"); }
void SetShowSplash(int a) { CallVoidInt("SetShowSplash", "(I)V", a); }
int GetNetWorkStatus(int fallback) { return CallInt("GetNetWorkStatus", fallback); }
std::string GetPlatformVersion() {
    return JavaBridge::instance()
        .callString(kPelmoraJavaClass, "GetPlatformVersion", "()Ljava/lang/String;")
        .value_or(std::string());
}
void LevelResultCount(int kind, const std::string& json) {
    // An int and a string together fit none of the raw forms, so this goes straight to callVoid.
    callVoid("LevelResultCount", "(ILjava/lang/String;)V", {kind, json});
}
void UmengLevelCount(int level, int event, int mode) {
    CallVoidInts("UmengLevelCount", "(III)V", level, event, mode);
}
void UmengPressCount(int code, int value) { CallVoidInts("UmengPressCount", "(II)V", code, value); }
void UmengBuyCount(int code, int value) { CallVoidInts("UmengBuyCount", "(II)V", code, value); }
void UmengInterstitialRecord(int place) { CallVoidInt("UmengInterstitialRecord", "(I)V", place); }
void ShuShuRecordCoinADD(int coins) { CallVoidInt("ShuShuRecordCoinADD", "(I)V", coins); }
void UserDataSet(int kind, int value) { CallVoidInts("UserDataSet", "(II)V", kind, value); }
void ZRDataEnventtrack(int a, int b, int c, int d, int e) {
    CallVoidInts("ZRDataEnventtrack", "(IIIII)V", a, b, c, d, e);
}
void logAchieveLevelEvent(int level) { CallVoidInt("logAchieveLevelEvent", "(I)V", level); }

}  // namespace PelmoraJava
