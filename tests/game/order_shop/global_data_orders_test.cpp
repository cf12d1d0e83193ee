// The order shop's setters of the saved state: what each stores, keeps in range and refuses.
#include <gtest/gtest.h>

#include "engine/services/key_value_store.h"
#include "game/shell/global_data.h"

namespace {

// The tests share one GlobalData instance, so it is reset before and after each of them to keep
// values from carrying over.
class OrderState : public ::testing::Test {
protected:
    void SetUp() override { GlobalData::ResetForTests(); }
    void TearDown() override { GlobalData::ResetForTests(); }
    // The default of -99 is a value these tests do not store, so reading it back means the key was
    // not written.
    static int Stored(const char* key) {
        return engine::KeyValueStore::instance().getIntegerForKey(key, -99);
    }
};

}  // namespace

// The setter adds a change to the stock and does not replace it. From 1, a change of -3 stops at 0
// and the shortfall is forgotten, so the next 5 gives 5, not 3.
TEST_F(OrderState, DishStockNeverGoesBelowZeroAndIsStored) {
    GlobalData* data = GlobalData::instance();
    struct Step {
        int change, stock;
    } steps[] = {{2, 2}, {-1, 1}, {-3, 0}, {5, 5}};
    for (const Step& s : steps) {
        data->setFoodTotalData(23, s.change);
        EXPECT_EQ(data->getFoodTotalData(23), s.stock);
        EXPECT_EQ(Stored("FoodTotal_23"), s.stock);
    }
    data->setFoodTotalData(40, 1);  // no such dish: nothing is written
    EXPECT_EQ(Stored("FoodTotal_40"), -99);
}

// Fields 0, 3 and 6 of slot 2 have keys. Field 4 and slot 4 do not, and a write to them is
// dropped: field 4 still reads 0 afterwards.
TEST_F(OrderState, AnOrdersFieldsAreStoredOnlyWhereTheyHaveAKey) {
    GlobalData* data = GlobalData::instance();
    data->setFoodBillData(2, 0, 5);
    data->setFoodBillData(2, 3, 22);
    data->setFoodBillData(2, 6, 1);
    EXPECT_EQ(Stored("FoodBill_2_0"), 5);
    EXPECT_EQ(Stored("FoodBill_2_3"), 22);
    EXPECT_EQ(Stored("FoodBill_2_6"), 1);
    EXPECT_EQ(data->getFoodBillData(2, 6), 1);
    data->setFoodBillData(2, 4, 9);
    data->setFoodBillData(4, 0, 9);
    EXPECT_EQ(Stored("FoodBill_2_4"), -99);
    EXPECT_EQ(Stored("FoodBill_4_0"), -99);
    EXPECT_EQ(data->getFoodBillData(2, 4), 0);
}

TEST_F(OrderState, TheServedCountIsResetByAddingItsNegation) {
    GlobalData* data = GlobalData::instance();
    data->setBillCountTotal(7);
    EXPECT_EQ(data->getBillCountTotal(), 7);
    // This setter adds too, so passing 0 would change nothing; adding -7 to 7 is what clears the
    // count.
    data->setBillCountTotal(-data->getBillCountTotal());
    EXPECT_EQ(data->getBillCountTotal(), 0);
    EXPECT_EQ(Stored("m_BillCountTotal"), 0);
    data->setBillCountChange(3);
    data->setBillCountChange(1);
    // The changes 3 and 1 add up under a key separate from the total's.
    EXPECT_EQ(Stored("m_BillCount"), 4);
}

// Lack values have places 1 to 3; writes to 0 and 4 are ignored and read back as 0.
TEST_F(OrderState, TheLackAndChosenSlotValuesTakeOnlyTheirRange) {
    GlobalData* data = GlobalData::instance();
    data->setFoodLackNum(1, 5);
    data->setFoodLackNum(3, 27);
    data->setFoodLackNum(4, 9);
    data->setFoodLackNum(0, 9);
    EXPECT_EQ(data->getFoodLackNum(1), 5);
    EXPECT_EQ(data->getFoodLackNum(3), 27);
    EXPECT_EQ(data->getFoodLackNum(4), 0);
    EXPECT_EQ(data->getFoodLackNum(0), 0);
    data->setOrderChooseNum(2);
    data->setOrderChooseNum(7);
    data->setOrderChooseNum(-1);
    // A slot out of range leaves the earlier choice of 2 in place; it is not clamped to the
    // nearest valid slot.
    EXPECT_EQ(data->getOrderChooseNum(), 2);
}
