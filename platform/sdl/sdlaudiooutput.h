// The process's one audio output, opened through SDL_mixer and shared by the music device (SDL_mixer's
// music) and the sound device (mixed into SDL_mixer's output after the music). One output serves both
// because some drivers, SDL's dummy driver among them, give a process a single output device.
#pragma once

#include <cstdint>

// Opens the output, or counts one more user of the open output. False (with SDL's error set) when it cannot
// be opened.
bool OpenSdlAudioOutput();
// Counts one user less; the last one closes the output.
void CloseSdlAudioOutput();
// Frames per second of the open output: interleaved stereo 32-bit floats.
int32_t GetSdlAudioOutputRate();
