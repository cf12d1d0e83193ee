#pragma once
// What a new customer of the order shop orders, as plain rules fed their random values: the
// scripted first orders of the recipe file, then a draw from dish pools that grow with the newest
// level. The state object stores what they decide.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How many dishes of each pool a level offers (the first entries of each pool).
struct BillPoolSizes {
    int drinksLow;     // 1..5
    int dessertsLow;   // 21..25
    int dessertsHigh;  // 26..30
    int drinksHigh;    // 6..10
};
BillPoolSizes BillPoolSizesForLevel(int newestLevel);

// A drawn order: the customer (1..7), then the dishes of places 1 to 3 (0 for an empty place).
struct BillOrder {
    int customer = 0;
    std::array<int, 3> dishes{};
};

// The customer after the previous slot's one: the next of 1..7, wrapping to 1, and 1 after an
// empty slot or a value outside 1..7.
int NextBillCustomer(int previousCustomer);
// The slot whose customer a new order in `slot` follows: the one before it, and for slot 0 slot 2
// (also where four slots are shown).
int PreviousBillSlot(int slot);
// The dish put in place of a repeated one: x + 1 for the first of its kind (1, 21), else x - 1.
int BillDishNeighbour(int dish);
// Places that repeat an earlier one take its neighbour, once, in the order 2 after 1, 3 after 1,
// 3 after 2; empty places are left out.
void SeparateBillDishes(std::array<int, 3>& dishes);

// The next value of the random source (0 or more); the generator takes each value modulo what it
// draws among. The game's source is the C library's rand().
using BillRandom = std::function<int()>;

// A random order: the candidates A, B, C from the level's pools, then one, two or three of them,
// then the repeated places separated.
BillOrder DrawBillOrder(int newestLevel, int previousCustomer, const BillRandom& next);

// The scripted order for the order counter (already raised for this order), when the script
// still has one: string counter + 3 while counter + 4 is less than the number of strings, so the
// last string is never used. None when the script is over, and for a string whose values are not
// a customer and three places (logged).
std::optional<BillOrder> ScriptedBillOrder(int billCount, const std::vector<std::string>& script);
