// SPDX-License-Identifier: MIT
// A fire's sound device is its own: another fire's end leaves it open and current.
#include <Fire.h>

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// OpenAL's null device: a real context, and nothing heard.
const bool kNullDevice = [] {
    return setenv("ALSOFT_DRIVERS", "null", 1) == 0 && setenv("ALSOFT_CONF", "/dev/null", 1) == 0;
}();

// The window's fire and a silent one side by side (as the tests make a window and a hack): the
// silent one opens nothing, and its end takes nothing of the heard one's device.
TEST(FireSound, AFireEndsOnlyItsOwnSound) {
    ASSERT_TRUE(kNullDevice);
    TFire heard(true);
    heard.FirstFrame();
    const ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    {
        TFire silent(false);
        silent.FirstFrame();
        EXPECT_EQ(alcGetCurrentContext(), context);
    }
    EXPECT_EQ(alcGetCurrentContext(), context)
        << "a silent fire's end closed the heard one's sound";
}

} // namespace
