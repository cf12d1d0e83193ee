#include "game/online/cloud_record.h"

#include <rapidjson/document.h>

#include "game/online/http_helper.h"

std::string CloudUploadDocument(int playerId, const std::array<int, 8>& values) {
    rapidjson::Document inner(rapidjson::kObjectType);
    for (std::size_t i = 0; i < kCloudRecordNames.size(); ++i)
        inner.AddMember(rapidjson::StringRef(kCloudRecordNames[i]), values[i], inner.GetAllocator());
    AccountRequest request("setPlayerGameData");
    request.Add("playerid", playerId).Add("values", CompactJsonText(inner));
    return request.Finish();
}

std::string CloudFetchDocument(int playerId) {
    rapidjson::Document inner(rapidjson::kArrayType);
    for (const char* name : kCloudRecordNames)
        inner.PushBack(rapidjson::StringRef(name), inner.GetAllocator());
    AccountRequest request("getPlayerGameData");
    request.Add("playerid", playerId).Add("types", CompactJsonText(inner));
    return request.Finish();
}
