#pragma once
// What the order shop's gift dialogs grant. A booster stock below 0 is unlimited and stays so.

// Adds to a pre-level booster (0 arrow, 1 rainbow ball, 2 double bees).
void AddOrderGiftBooster(int index, int amount);
// Adds to an in-level booster (1 hammer, 2 rainbow bomb, ...).
void AddOrderGiftTool(int type, int amount);
// Unlimited lives for `seconds`: a new window unless a longer one is stored. True when the window
// was (re)started, which the map display hears of.
bool GrantOrderGiftLives(unsigned int seconds);
