// SPDX-License-Identifier: MIT
// The crackle's OpenAL device, buffer and source, and the gain for the volume controls.
#pragma once

#include "WaveData.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>

// The OpenAL names of one sound: the buffer holding its samples and the source that plays it.
// Both stay 0 while there is no sound to play.
struct TOALSound {
    ALuint Buffer = 0;
    ALuint Source = 0;
};

// An output device and the context made on it, owned together by whoever opened them: released
// when it goes, and never another owner's context, whichever is current.
class TOALDevice final {
public:
    TOALDevice() = default;
    ~TOALDevice();
    TOALDevice(const TOALDevice&) = delete;
    TOALDevice& operator=(const TOALDevice&) = delete;

    bool IsOpen() const { return m_context != nullptr; }

private:
    friend bool InitOpenAL(TOALDevice& Device);
    friend void FreeOpenAL(TOALDevice& Device);

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
};

// Opens the default output device into Device and makes a new context on it current (Device's
// own, released first, where it held one). Without a device or a context nothing stays open and
// every primitive below quietly does nothing: the program then runs without sound, and the result
// is false.
bool InitOpenAL(TOALDevice& Device);

// Releases Device's context (no longer current, where it was) and closes its device; a device
// that holds none is left as it is.
void FreeOpenAL(TOALDevice& Device);

// Decodes a WAVE file (by default the embedded crackle) into a new buffer and binds it to a new
// looping source, not yet playing, at gain 1. When the file is refused, or there is no current
// context, the sound is left without buffer and source.
void LoadSound(TOALSound& sound, const void* wave = WavData, int32_t size = WavDataSize);

void GainSound(const TOALSound& sound, float gain);
void PlaySound(const TOALSound& sound);
// Sets where in the sound, in seconds, a source not yet playing starts.
void SeekSound(const TOALSound& sound, float seconds);
void StopSound(const TOALSound& sound);
// The sound's length in seconds, from the format and size of the samples its buffer holds; 0
// without a buffer or a current context.
double SoundSeconds(const TOALSound& sound);
// Deletes the sound's source and buffer and sets both names back to 0.
void FreeSound(TOALSound& sound);

// The OpenAL format for a WAVE file's channels and bits: stereo for 2 channels and mono for
// every other count; 8-bit for 8 bits and 16-bit for every other width.
ALenum SoundFormat(uint16_t channels, uint16_t bitsPerSample);

// The gain for the volume slider's position (1 to 100) and the mute mark: position / 100, worked
// out in double and rounded once to float; 0 when muted.
float SoundGain(bool muted, int position);
