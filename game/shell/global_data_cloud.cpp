// The cloud-save family. The restore request and its reply handler come with the online
// services; until then a stored player id starts no request.
#include "engine/base/log.h"
#include "game/shell/global_data.h"

void GlobalData::UpdatePlayerIdData(int /*unused*/) {
    if (m_iPlayerId == 0) return;
    engine::log("GlobalData: no cloud restore for player %d: the online services are not built in",
                m_iPlayerId);
}
