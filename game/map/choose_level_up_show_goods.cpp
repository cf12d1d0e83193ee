// The goods of a product index, granted by the map display through the shop's goods routine.
#include "game/map/choose_level_up_show.h"

void ChooseLevelUpShow::SpeciaOfferCallBack(int product) {
    SpeciaOfferCallBack(product, 1);
}
