// The fire's live events in OpenAL: their buffers, the voices that play them, and their gain.
#pragma once

#include "CrackleScheduler.h"
#include "EventData.h"

#include <AL/al.h>

#include <array>
#include <span>
#include <vector>

// The fire's live events in OpenAL: one buffer for every sound of the bank and a small pool of
// mono sources (voices) that play them, each placed in the stereo field on its own. Everything
// stays empty while there is no sound device.
struct TOALEvents {
    static constexpr size_t kVoices = 5;

    std::vector<ALuint> Buffers;
    std::array<ALuint, kVoices> Sources{};
    // Each voice's own gain; what OpenAL holds is that times Master.
    std::array<float, kVoices> Gains{};
    // The volume that applies to every event: the slider, Mute and activation set it.
    float Master = 1.0f;
};

// Decodes every sound of the bank into a buffer of its own and makes the voices. Nothing is made
// without a current context; a sound the reader refuses gets no buffer and is never played.
void LoadEvents(TOALEvents& events, std::span<const TEventSound> bank = EventBank(),
                const unsigned char* data = EventData);

// Sets the volume of every event, those already sounding included.
void GainEvents(TOALEvents& events, float master);

// Starts the event on a free voice. With every voice busy, or the volume at 0, it is dropped:
// a full pool keeps the mix below full scale, and a silent event is not worth a voice.
void PlayEvent(TOALEvents& events, const TCrackleEvent& event);

// Stops the voices and deletes them and every buffer. Call it while the context is current.
void FreeEvents(TOALEvents& events);

// The kind of each sound of the bank, by index, for the scheduler.
std::vector<TEventKind> EventKinds(std::span<const TEventSound> bank = EventBank());
