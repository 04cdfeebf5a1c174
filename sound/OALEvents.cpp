// Loading the event bank into OpenAL buffers, playing an event on a free voice, and freeing them.
#include "OALEvents.h"

#include "OALSound.h"
#include "WaveReader.h"

#include <AL/alc.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

// Decodes a bank of WAVE sounds into OpenAL buffers and plays them on a fixed pool of sources,
// with all state held in the caller's TOALEvents. Buffers runs parallel to the bank, so an event's
// Sound indexes it directly and a 0 there marks a sound that was refused. Loading comes first:
// until then the list is empty and PlayEvent drops every event. PlayEvent records each voice's own
// gain so that GainEvents can later rescale voices already sounding.
void LoadEvents(TOALEvents& events, std::span<const TEventSound> bank, const unsigned char* data) {
    if (alcGetCurrentContext() == nullptr) {
        return;
    }
    events.Buffers.assign(bank.size(), 0);
    for (size_t i = 0; i < bank.size(); ++i) {
        TWaveFormat format;
        void* samples = nullptr;
        int32_t size = 0;
        if (!LoadWaveFromMemory(data + bank[i].Offset, bank[i].Size, format, samples, size)) {
            continue;
        }
        alGenBuffers(1, &events.Buffers[i]);
        alBufferData(events.Buffers[i], SoundFormat(format.Channels, format.BitsPerSample), samples,
                     size, static_cast<ALsizei>(format.SampleRate));
        std::free(samples);
    }
    alGenSources(static_cast<ALsizei>(TOALEvents::kVoices), events.Sources.data());
    for (const ALuint source : events.Sources) {
        // Placed around the listener at distance 1, where distance attenuates nothing.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_GAIN, 0.0f);
    }
}

void GainEvents(TOALEvents& events, float master) {
    events.Master = master;
    for (size_t i = 0; i < TOALEvents::kVoices; ++i) {
        if (events.Sources[i] != 0) {
            alSourcef(events.Sources[i], AL_GAIN, events.Gains[i] * master);
        }
    }
}

void PlayEvent(TOALEvents& events, const TCrackleEvent& event) {
    // The sign is tested before the cast, because -1 as size_t would be a huge index.
    if (events.Master <= 0.0f || event.Sound < 0 ||
        static_cast<size_t>(event.Sound) >= events.Buffers.size() ||
        events.Buffers[static_cast<size_t>(event.Sound)] == 0) {
        return;
    }
    for (size_t i = 0; i < TOALEvents::kVoices; ++i) {
        const ALuint source = events.Sources[i];
        // Starts as playing, so a voice whose state can't be read is passed over.
        ALint state = AL_PLAYING;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            continue;
        }
        // Pan becomes an angle on the unit circle before the listener: 0 gives (0, 0, -1),
        // straight ahead, and 1 gives x = 1, fully right.
        const double angle = event.Pan * std::numbers::pi / 2.0;
        events.Gains[i] = event.Gain;
        alSourcei(source, AL_BUFFER,
                  static_cast<ALint>(events.Buffers[static_cast<size_t>(event.Sound)]));
        alSourcef(source, AL_GAIN, event.Gain * events.Master);
        alSourcef(source, AL_PITCH, event.Pitch);
        alSource3f(source, AL_POSITION, static_cast<ALfloat>(std::sin(angle)), 0.0f,
                   static_cast<ALfloat>(-std::cos(angle)));
        alSourcePlay(source);
        return;
    }
}

void FreeEvents(TOALEvents& events) {
    // alGenSources makes all the names or none, so the first stands for the whole pool. Sources go
    // before buffers, since OpenAL refuses to delete a buffer still attached to a source.
    if (alcGetCurrentContext() != nullptr && events.Sources[0] != 0) {
        alSourceStopv(static_cast<ALsizei>(TOALEvents::kVoices), events.Sources.data());
        alDeleteSources(static_cast<ALsizei>(TOALEvents::kVoices), events.Sources.data());
    }
    for (const ALuint buffer : events.Buffers) {
        if (buffer != 0 && alcGetCurrentContext() != nullptr) {
            alDeleteBuffers(1, &buffer);
        }
    }
    // Also puts Master back to 1, so a volume set earlier must be set again after the next load.
    events = TOALEvents{};
}

std::vector<TEventKind> EventKinds(std::span<const TEventSound> bank) {
    std::vector<TEventKind> kinds;
    for (const TEventSound& sound : bank) {
        kinds.push_back(sound.Kind);
    }
    return kinds;
}
