// The goods of a product index, granted by the map display. Filled in by the goods rules of the
// shop; until then a grant is only logged.
#include "engine/base/log.h"
#include "game/map/choose_level_up_show.h"

void ChooseLevelUpShow::SpeciaOfferCallBack(int product) {
    engine::log("map display: the goods of product %d are not granted yet", product);
}
