// SPDX-License-Identifier: MIT
// The crackle's OpenAL device, buffer and source, and the gain for the volume controls.
#pragma once

#include "WaveData.h"

#include <AL/al.h>

#include <cstdint>

// The OpenAL names of one sound: the buffer holding its samples and the source that plays it.
// Both stay 0 while there is no sound to play.
struct TOALSound {
    ALuint Buffer = 0;
    ALuint Source = 0;
};

// Opens the default output device and makes a new context on it current. Without a device or a
// context nothing stays open and every primitive below quietly does nothing: the program then
// runs without sound, and the result is false.
bool InitOpenAL();

// Releases the current context and closes its device.
void FreeOpenAL();

// Decodes a WAVE file (by default the embedded crackle) into a new buffer and binds it to a new
// looping source, not yet playing, at gain 1. When the file is refused, or there is no current
// context, the sound is left without buffer and source.
void LoadSound(TOALSound& sound, const void* wave = WavData, int32_t size = WavDataSize);

void GainSound(const TOALSound& sound, float gain);
void PlaySound(const TOALSound& sound);
// Sets where in the sound, in seconds, a source not yet playing starts.
void SeekSound(const TOALSound& sound, float seconds);
void StopSound(const TOALSound& sound);
// Deletes the sound's source and buffer and sets both names back to 0.
void FreeSound(TOALSound& sound);

// The OpenAL format for a WAVE file's channels and bits: stereo for 2 channels and mono for
// every other count; 8-bit for 8 bits and 16-bit for every other width.
ALenum SoundFormat(uint16_t channels, uint16_t bitsPerSample);

// The gain for the volume slider's position (1 to 100) and the mute mark: position / 100, worked
// out in double and rounded once to float; 0 when muted.
float SoundGain(bool muted, int position);
