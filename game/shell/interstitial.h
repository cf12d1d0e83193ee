#pragma once
// The interstitial step shared by the screens that show an interstitial advertisement after a
// lost level: only while ads are on, and with the splash mark moved so that coming back from
// the advertisement shows no splash.
void ShowGoogleInterstitial();
