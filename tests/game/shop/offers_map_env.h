#pragma once
// The map's offer screens pressed as a player would, on the real map display with the simulated
// store (which answers each purchase after a second).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/label.h"
#include "engine/testing/fake_java.h"
#include "game/map/map_popups.h"
#include "game/shell/global_data.h"
#include "game/shop/buy_success_layer.h"
#include "game/shop/purchases.h"
#include "tests/game/map/map_env.h"

class OfferFlow : public MapFlow {
protected:
    void SetUp() override { purchases::ResetForTests(); }
    void TearDown() override {
        MapFlow::TearDown();
        purchases::ResetForTests();
    }

    bool Press(const std::string& path) {
        std::string error;
        const bool ok = harness.press(path, &error);
        EXPECT_TRUE(ok) << path << ": " << error;
        return ok;
    }
    std::string Text(const std::string& path) const {
        auto* label = dynamic_cast<engine::Label*>(harness.find(path));
        return label ? label->getString() : "(no label at " + path + ")";
    }
    static std::size_t StoreCalls() { return engine::FakeJava::instance().countCalls("BillPayButtonCall"); }
    // Opens a pop-up over the display as its opener does: the window type, then the pop-up.
    void Open(MapPopup kind, int windowType) {
        GlobalData::instance()->setWindowType(windowType);
        ASSERT_TRUE(OpenMapPopup(kind, Show(), Show()));
        harness.wait(0.5);
    }
    // Buy with a store that stays silent, then close the screen once the store-wait cover has
    // gone; the purchase still waits for the store.
    void BuyUnansweredThenClose(const std::string& buy, const std::string& close) {
        Answer("BillPayButtonCall", "silent");
        ASSERT_TRUE(Press(buy));
        harness.wait(purchases::kStoreWaitSeconds + 0.5);
        ASSERT_TRUE(Press(close));
    }
    static unsigned Now() { return static_cast<unsigned>(engine::Clock::instance().now()); }

    // The answers of a store that says no, or nothing: how long to wait, and whether the offer
    // sells again afterwards.
    struct Refusal {
        const char* answer;
        double wait;
        bool sellsAgain;
    };
    static constexpr Refusal kRefusals[] = {{"cancel", 1.1, true}, {"silent", 7.0, false}};
};
