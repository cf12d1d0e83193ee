#pragma once
// The cloud copy's two request documents: the upload carries the eight values, the fetch the
// eight names, each as a JSON text of its own inside a string member.
#include <array>
#include <string>

// The cloud record's names, in the order both requests carry them.
inline constexpr std::array<const char*, 8> kCloudRecordNames = {
    "level",         "coin",         "BeginBooster1", "BeginBooster2",
    "BeginBooster3", "GameBooster1", "GameBooster2",  "GameBooster3"};

// "setPlayerGameData" with the values in the order of kCloudRecordNames.
std::string CloudUploadDocument(int playerId, const std::array<int, 8>& values);
// "getPlayerGameData".
std::string CloudFetchDocument(int playerId);
