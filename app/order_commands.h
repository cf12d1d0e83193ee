#pragma once
// The host's view of the order shop: every shown slot with its customer, dishes, gift, badge,
// price and tip, countdown or wait, the machines, the stocks, coins, the served count, the
// record rows and the tutorial step, with the paths `press` takes.
#include <string>

namespace engine {
class Harness;
}

namespace pelmora {

// `dump orders`: the shop's state as one JSON object ("null" while no shop is up).
std::string DumpOrders(engine::Harness& harness);
// The text the terminal shows under [orders] while the shop is up; empty otherwise.
std::string OrdersViewText(engine::Harness& harness);

}  // namespace pelmora

void RegisterOrderHostCommands();
