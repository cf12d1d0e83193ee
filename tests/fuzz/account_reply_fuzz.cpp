// Fuzz target: any bytes as a reply of the account server, read the way every reply handler
// reads it, then handed to the cloud fetch's merge and the upload's handler over a fresh saved
// state. The merge must keep its bounds whatever the reply holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/services/http_client.h"
#include "fuzz_support.h"
#include "game/online/http_helper.h"
#include "game/shell/global_data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLogs();
    GlobalData::ResetForTests();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::textOf(data, size);
    const AccountReply reply = ReadAccountReply(text);
    if (reply.kind == AccountReply::Kind::Answered) {
        if (!reply.document.IsObject()) std::abort();
        (void)IntMember(reply.document, "playerid");
    }

    GlobalData::ResetForTests();
    GlobalData* g = GlobalData::instance();
    g->SetLevelOfCurrent(10);
    const int coinBefore = g->getTotalCoin();
    engine::HttpResponse response;
    response.succeeded = true;
    response.status = 200;
    response.body = text;
    g->GetPlayerRecordResult(nullptr, &response);
    g->UploadPlayerRecordResult(nullptr, &response);
    // Level and coins never go down and stay within the merge's bounds; booster counts stay
    // within theirs.
    const int level = g->GetLevelOfCurrent();
    if (level < 10 || level > 10999) std::abort();
    if (g->getTotalCoin() < coinBefore || (g->getTotalCoin() != coinBefore && g->getTotalCoin() > 109999))
        std::abort();
    for (int i = 0; i < 3; ++i) {
        const int begin = g->getSpecialToolNum(i), game = g->getToolNum(i + 1);
        if (begin < 0 || begin > GlobalData::kCloudBoosterMax || game < 0 ||
            game > GlobalData::kCloudBoosterMax)
            std::abort();
    }
    return 0;
}
