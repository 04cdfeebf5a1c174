// SPDX-License-Identifier: MIT
// The sound primitives on a machine without an output device.
#include <OALSound.h>
#include <OALStream.h>

#include <AL/alc.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A configuration whose only driver does not exist, read before the first OpenAL call: the
// process then has no output device at all, as on a machine without sound.
const bool kNoDevice = [] {
    return setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0 &&
           setenv("ALSOFT_CONF", "/dev/null", 1) == 0;
}();

TEST(OALSoundWithoutDevice, EveryPrimitiveRunsSilently) {
    ASSERT_TRUE(kNoDevice);
    TOALDevice device;
    InitOpenAL(device);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    TOALSound sound;
    LoadSound(sound);
    EXPECT_EQ(sound.Buffer, 0u);
    EXPECT_EQ(sound.Source, 0u);
    GainSound(sound, 0.5f);
    PlaySound(sound);
    StopSound(sound);
    SeekSound(sound, 1.0f);
    TOALStream stream;
    stream.Start(1, 1.0f, 0.5);
    EXPECT_FALSE(stream.Running());
    stream.SetGain(0.5f);
    stream.SetBurning(1.0);
    stream.Stop();
    FreeSound(sound);
    FreeOpenAL(device);
    FreeOpenAL(device);
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

} // namespace
