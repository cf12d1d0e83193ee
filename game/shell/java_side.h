#pragma once
// Calls into the app's Java side. Every call looks its method up first and is skipped when the
// look-up fails; a call that needs an answer then gives the fallback its caller names.
#include <string>

namespace PelmoraJava {

// The raw forms, for methods without a wrapper below.
void CallVoid(const char* method, const char* signature);
void CallVoidInt(const char* method, const char* signature, int a);
void CallVoidInts(const char* method, const char* signature, int a, int b, int c = 0, int d = 0, int e = 0);
void CallVoidString(const char* method, const char* signature, const std::string& s);
int CallInt(const char* method, int fallback);

int GetVideoADStatus(int fallback);
void PlayVideoAD(const std::string& placement);
int GetVideoADPlayStatus(int fallback);
void PlayGiftAD();
void GoogleShowInterstitial(int a, int b);
void GoogleLoadAds();
void GoogleLoadInterAds();
void GoogleShowStartBanner(int a);
void GoogleShowBanner();
void GoogleRemoveBanner();
void GoogleRemoveAd();
void BillPayButtonCall(int product);
void GoogleLike();
void GoogleToFaceBook();
void GoogleToPrivacyPolicy();
void GoogleExitGame();
void SetShowSplash(int a);
int GetNetWorkStatus(int fallback);
// Empty when the method is missing.
std::string GetPlatformVersion();
void LevelResultCount(int kind, const std::string& json);
void UmengLevelCount(int level, int event, int mode);
void UmengPressCount(int code, int value);
void UmengBuyCount(int code, int value);
void UmengInterstitialRecord(int place);
void ShuShuRecordCoinADD(int coins);
void UserDataSet(int kind, int value);
void ZRDataEnventtrack(int a, int b, int c, int d, int e);
void logAchieveLevelEvent(int level);

}  // namespace PelmoraJava
