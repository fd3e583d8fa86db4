// The audio facility: which device plays, the global volume, and the clock that keeps
// track of what is playing.
//
// What plays and for how long is decided here, not by the device: each playing voice
// advances by the frame's unscaled time × its pitch (sounds go on while the game is
// paused at time scale 0), ends after its clip's length unless it loops, and only then
// reports not playing. So headless runs, silent machines and real output agree on
// isPlaying frame by frame. The device (OpenAL, or silent) only makes voices audible.
//
// Frame hooks (installed when the first source or listener appears, again after
// Engine::Reset): input phase — advance voices; end of frame — push source positions,
// volumes and the listener to the device.
#pragma once

#include <string>

namespace ws {

class AudioDevice;

namespace Audio {

// Opens the system's audio output (window mode). Without one (no sound card, or
// ALSOFT_DRIVERS=null giving no usable device) it logs one line and stays silent.
// Returns whether real output is open.
bool OpenDevice();
// Back to the silent device (the default; headless runs never open a device).
void UseSilentDevice();
AudioDevice& device();
bool isSilent();
std::string deviceName();

// Master volume 0..1 over every source (the listener's volume).
float volume();
void SetVolume(float v);
// Volume 0..1 of the music sources (AudioSource::music) and of every other source, on
// top of each source's own volume and the master volume.
float musicVolume();
void SetMusicVolume(float v);
float effectsVolume();
void SetEffectsVolume(float v);

// Voices playing now, one-shots included (tests, diagnostics).
int playingVoiceCount();

// Installs the frame hooks if needed; sources and listeners call it.
void EnsureHooks();

}  // namespace Audio
}  // namespace ws
