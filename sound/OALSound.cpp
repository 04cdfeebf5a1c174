// SPDX-License-Identifier: MIT
// Opening and closing OpenAL, loading the crackle into a looping source, and its playback and gain.
#include "OALSound.h"

#include "WaveReader.h"

#include <AL/alc.h>

#include <cstdlib>

namespace {

// Every call to OpenAL needs a current context; without one the sound stays silent.
bool playable(const TOALSound& sound) {
    // The source name is tested first, so a sound that was never loaded costs no OpenAL call.
    return sound.Source != 0 && alcGetCurrentContext() != nullptr;
}

} // namespace

bool InitOpenAL() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A null context short-circuits the test, so this branch covers both failures, and only a
    // context that was really made is destroyed before the device is closed.
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return false;
    }
    return true;
}

void FreeOpenAL() {
    ALCcontext* context = alcGetCurrentContext();
    if (context == nullptr) {
        return;
    }
    // The device is asked for while the context still exists, as it is the only route to it here:
    // InitOpenAL keeps no handle.
    ALCdevice* device = alcGetContextsDevice(context);
    // A context must not be current when it is destroyed, and a device can't be closed while it
    // still has contexts.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void LoadSound(TOALSound& sound, const void* wave, int32_t size) {
    if (alcGetCurrentContext() == nullptr) {
        return;
    }
    TWaveFormat format;
    void* data = nullptr;
    int32_t dataSize = 0;
    if (!LoadWaveFromMemory(wave, size, format, data, dataSize)) {
        return;
    }
    alGenBuffers(1, &sound.Buffer);
    alBufferData(sound.Buffer, SoundFormat(format.Channels, format.BitsPerSample), data, dataSize,
                 static_cast<ALsizei>(format.SampleRate));
    // alBufferData has copied the samples, so the decoded block is no longer needed.
    std::free(data);
    alGenSources(1, &sound.Source);
    alSourcei(sound.Source, AL_BUFFER, static_cast<ALint>(sound.Buffer));
    alSourcei(sound.Source, AL_LOOPING, AL_TRUE);
}

void GainSound(const TOALSound& sound, float gain) {
    if (playable(sound)) {
        alSourcef(sound.Source, AL_GAIN, gain);
    }
}

void PlaySound(const TOALSound& sound) {
    if (playable(sound)) {
        alSourcePlay(sound.Source);
    }
}

void SeekSound(const TOALSound& sound, float seconds) {
    if (playable(sound)) {
        // On a source that isn't playing, OpenAL keeps the offset and applies it at the next
        // alSourcePlay.
        alSourcef(sound.Source, AL_SEC_OFFSET, seconds);
    }
}

void StopSound(const TOALSound& sound) {
    if (playable(sound)) {
        alSourceStop(sound.Source);
    }
}

void FreeSound(TOALSound& sound) {
    if (alcGetCurrentContext() != nullptr) {
        // The source goes first, because a buffer still bound to a source can't be deleted.
        if (sound.Source != 0) {
            alSourceStop(sound.Source);
            alDeleteSources(1, &sound.Source);
        }
        if (sound.Buffer != 0) {
            alDeleteBuffers(1, &sound.Buffer);
        }
    }
    // Runs even without a context, so the old names can't be used again and later calls stop at
    // playable.
    sound = TOALSound{};
}

ALenum SoundFormat(uint16_t channels, uint16_t bitsPerSample) {
    if (channels == 2) {
        return bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
    }
    return bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
}

float SoundGain(bool muted, int position) {
    // Dividing by 100.0 rather than 100 avoids integer division: position 50 gives 0.5, not 0.
    return muted ? 0.0f : static_cast<float>(position / 100.0);
}
