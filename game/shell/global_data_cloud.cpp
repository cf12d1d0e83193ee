// The cloud-save family: the player's main progress (newest level, coins, six booster counts)
// uploaded to the account server and fetched back, merged by bounds that never lower the level
// or the coins. The player id is the only credential the server asks for.
#include <rapidjson/document.h>

#include <array>
#include <optional>

#include "engine/services/key_value_store.h"
#include "game/online/cloud_record.h"
#include "game/online/http_helper.h"
#include "game/shell/global_data.h"
#include "game/shell/global_data_keys.h"

using namespace engine;

namespace {

constexpr int kCloudLevelMin = 2, kCloudLevelMax = 10999;
constexpr int kCloudCoinMin = 2, kCloudCoinMax = 109999;
// The newest level from which the order shop's first hint is no longer shown.
constexpr int kOrderTipLastLevel = 6;

}  // namespace

void GlobalData::UpdatePlayerIdData(int direction) {
    const int id = m_iPlayerId;
    if (id == 0) return;
    if (direction == 0) {
        HttpHelper::RegisterHttpMsgEncryped(this, &GlobalData::GetPlayerRecordResult, AccountServerAddress(),
                                            CloudFetchDocument(id), HttpRequestType::POST);
        return;
    }
    // An upload needs a real account.
    if (id < 1) return;
    const std::array<int, 8> local = {
        m_iLevelOfCurrent,    m_iQianBi,     getSpecialToolNum(0), getSpecialToolNum(1),
        getSpecialToolNum(2), getToolNum(1), getToolNum(2),        getToolNum(3)};
    HttpHelper::RegisterHttpMsgEncryped(this, &GlobalData::UploadPlayerRecordResult, AccountServerAddress(),
                                        CloudUploadDocument(id, local), HttpRequestType::POST);
}

void GlobalData::GetPlayerRecordResult(HttpClient*, const HttpResponse* response) {
    const AccountReply reply = ReadAccountReply(HttpHelper::translateDataToSrting(response));
    if (reply.kind != AccountReply::Kind::Answered || reply.ec != 0) return;
    const auto found = reply.document.FindMember("values");
    if (found == reply.document.MemberEnd() || !found->value.IsObject()) return;
    const rapidjson::Value& values = found->value;

    // Each value is checked on its own; one out of bounds leaves the others to be merged.
    if (const std::optional<int> level = IntMember(values, "level");
        level && *level > m_iLevelOfCurrent && *level >= kCloudLevelMin && *level <= kCloudLevelMax) {
        Put(SavedKeyOf("Mode1_Level"), *level);
        Put(SavedKeyOf("m_TopLevel1"), *level);
    }
    if (const std::optional<int> coin = IntMember(values, "coin");
        coin && *coin > m_iQianBi && *coin >= kCloudCoinMin && *coin <= kCloudCoinMax) {
        Put(SavedKeyOf("m_iQianBi"), *coin);
    }
    // A taken booster count replaces the local one, also when it is lower.
    auto booster = [&](const char* name) -> std::optional<int> {
        const std::optional<int> count = IntMember(values, name);
        if (!count || *count < 0 || *count > kCloudBoosterMax) return std::nullopt;
        return count;
    };
    for (int i = 0; i < 3; ++i) {
        if (const std::optional<int> count = booster(kCloudRecordNames[2 + i]))
            Put(SavedKeyOf("SpecialToolNum_%d"), i, *count);
        if (const std::optional<int> count = booster(kCloudRecordNames[5 + i]))
            Put(SavedKeyOf("TOOLNUM_%d"), i + 1, *count);
    }
    if (m_iOrderTipShow != 0 && m_iLevelOfCurrent >= kOrderTipLastLevel)
        Put(SavedKeyOf("m_iOrderTipShow"), 0);
    KeyValueStore::instance().flush();
}

void GlobalData::UploadPlayerRecordResult(HttpClient*, const HttpResponse* response) {
    // Whatever the server answers, the local progress stays as it is.
    (void)ReadAccountReply(HttpHelper::translateDataToSrting(response));
}

void GlobalData::WipeSavedState() {
    KeyValueStore& store = KeyValueStore::instance();
    store.deleteAll();
    // Every member read back from the empty store takes its default, as on a first start.
    LoadKeys(KeyLoad::AtStart);
    LoadKeys(KeyLoad::EveryLoad);
    if (m_iDailyMissonType[0][2] == 0) SeedDailyMissions();
    if (m_iFoodBillData[0][0] == 0) SeedFirstOrders();
    SetLevelOfCurrent(1);
    SetChooseLayerY(0);
    SetPlayerID(0);
    store.flush();
}
