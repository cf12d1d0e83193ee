/*
 * Pays out gifts by reading a stock from GlobalData, adding to it and writing it back.
 */
#include "game/order_shop/order_gift_grants.h"

#include <climits>

#include "game/shell/global_data.h"

namespace {

int Added(int stock, int amount) {
    if (stock < 0) return stock;
    // Summed in 64 bits because int overflow is undefined; a stock of INT_MAX plus 1 stays at
    // INT_MAX.
    const long long sum = static_cast<long long>(stock) + amount;
    return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace

void AddOrderGiftBooster(int index, int amount) {
    GlobalData* data = GlobalData::instance();
    data->setSpecialToolNum(index, Added(data->getSpecialToolNum(index), amount));
}

void AddOrderGiftTool(int type, int amount) {
    GlobalData* data = GlobalData::instance();
    data->setToolNum(type, Added(data->getToolNum(type), amount));
}

bool GrantOrderGiftLives(unsigned int seconds) {
    GlobalData* data = GlobalData::instance();
    // Compared before the grant, which may change the stored limit.
    const bool renewed = data->getLifeLimitTime() <= seconds;
    data->GrantUnlimitedLives(seconds);
    return renewed;
}
