/*
 * Tests that BatchRunGate::enter hands out a pass that tests true only while no other pass is
 * alive. A refused enter holds nothing. The gate opens again when the live pass is destroyed,
 * including when an exception unwinds past it.
 */
#include "core/batch/BatchRunGate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(BatchRunGate, refusesEveryRunInsideARunAndLetsTheNextOneInAfterIt) {
    BatchRunGate gate;
    EXPECT_FALSE(gate.runInProgress());
    {
        const auto outer = gate.enter();
        ASSERT_TRUE(outer);
        EXPECT_TRUE(gate.runInProgress());
        // A refused run holds nothing: its end does not open the gate for a third.
        EXPECT_FALSE(gate.enter());
        EXPECT_FALSE(gate.enter());
        EXPECT_TRUE(gate.runInProgress());
    }
    EXPECT_FALSE(gate.runInProgress());
    EXPECT_TRUE(gate.enter());
}

TEST(BatchRunGate, aRunThatEndsByAnExceptionStillOpensTheGate) {
    BatchRunGate gate;
    try {
        // The pass dies as the throw unwinds this block, before the catch runs.
        const auto pass = gate.enter();
        throw std::runtime_error("the run failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(gate.runInProgress());
    EXPECT_TRUE(gate.enter());
}

} // namespace
