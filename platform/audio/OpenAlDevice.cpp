// OpenAL output. One AL source per voice, one AL buffer per clip (uploaded on first
// play). The engine's left-handed coordinates (z forward) become OpenAL's right-handed
// ones by negating z. 2-D/3-D blending has no OpenAL equivalent; a voice with blend b is
// placed at listener + b * (source - listener), so 0 sounds at the listener and 1 at
// the source, with inverse-distance roll-off clamped between the min and max distance.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace ws {
namespace {

constexpr int kMaxVoices = 64;  // beyond this, voices are tracked but not heard

// Maps integer voice handles to OpenAL sources and takes over the device and context. The clips in
// clips_ are not owned, yet the destructor writes to them, so a clip with a buffer must go through
// ReleaseClip before it is destroyed.
class OpenAlDevice final : public AudioDevice {
 public:
  // The context must already be current, since the distance model is set on the current one.
  OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = n ? n : "OpenAL";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  }
  // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources go
  // first, and the context must be released before its device is closed.
  ~OpenAlDevice() override {
    for (auto& [voice, source] : sources_) {
      alSourceStop(source);
      alDeleteSources(1, &source);
    }
    for (AudioClip* clip : clips_) {
      ALuint b = clip->deviceBuffer;
      alDeleteBuffers(1, &b);
      // Zeroing the handle makes a later device upload the clip again instead of using a dead
      // buffer.
      clip->deviceBuffer = 0;
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  std::string name() const override { return name_; }
  bool isSilent() const override { return false; }

  int CreateVoice() override {
    if (static_cast<int>(sources_.size()) >= kMaxVoices) return 0;
    ALuint s = 0;
    // OpenAL holds an error until it is read, so an older one is cleared here; otherwise it would
    // be blamed on alGenSources.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;
    // Handles start at 1, leaving 0 for failure, and are not reused, so a stale handle finds no
    // source.
    int voice = ++nextVoice_;
    sources_[voice] = s;
    return voice;
  }

  void DestroyVoice(int voice) override {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
  }

  void Play(int voice, AudioClip& clip, float offset, const VoiceParams& p) override {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    ALuint buffer = Upload(clip);
    if (!buffer) return;
    ALuint s = it->second;
    // A source that is playing rejects a new buffer, so it is stopped first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(s, p);
    alSourcef(s, AL_SEC_OFFSET, offset);
    alSourcePlay(s);
  }

  void Stop(int voice) override {
    if (auto it = sources_.find(voice); it != sources_.end()) alSourceStop(it->second);
  }

  void Update(int voice, const VoiceParams& p) override {
    if (auto it = sources_.find(voice); it != sources_.end()) Apply(it->second, p);
  }

  void SetListener(const ListenerParams& p) override {
    // Apply blends against this copy, so a voice with a blend below 1 follows a moved listener
    // only after its next Update.
    listener_ = p;
    alListener3f(AL_POSITION, p.position.x, p.position.y, -p.position.z);
    ALfloat orientation[6] = {p.forward.x, p.forward.y, -p.forward.z, p.up.x, p.up.y, -p.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, p.gain);
  }

  void ReleaseClip(AudioClip& clip) override {
    if (!clip.deviceBuffer) return;
    ALint buffer = static_cast<ALint>(clip.deviceBuffer);
    // The buffer has to be detached from each source using it before OpenAL will delete it.
    for (auto& [voice, source] : sources_) {
      ALint current = 0;
      alGetSourcei(source, AL_BUFFER, &current);
      if (current == buffer) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
      }
    }
    ALuint b = clip.deviceBuffer;
    alDeleteBuffers(1, &b);
    clip.deviceBuffer = 0;
    clips_.erase(std::remove(clips_.begin(), clips_.end(), &clip), clips_.end());
  }

 private:
  ALuint Upload(AudioClip& clip) {
    if (clip.deviceBuffer) return clip.deviceBuffer;
    if (clip.data().empty()) return 0;
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    // OpenAL spatialises mono buffers only; a stereo clip plays without placement or distance
    // effects.
    ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b, format, clip.data().data(),
                 static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)), clip.frequency());
    // This one check covers both creating and filling the buffer. If creation failed, b is still
    // 0, and deleting 0 is a legal no-op.
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning("Audio: cannot upload clip " + clip.name);
      alDeleteBuffers(1, &b);
      return 0;
    }
    clip.deviceBuffer = b;
    clips_.push_back(&clip);
    return b;
  }

  void Apply(ALuint s, const VoiceParams& p) {
    alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    // OpenAL accepts only pitches above zero, hence the lower bound.
    alSourcef(s, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    float blend = std::clamp(p.spatialBlend, 0.0f, 1.0f);
    // With the listener at x = 10, the source at x = 30 and a blend of 0.25, the voice is placed
    // at x = 15.
    Vector3 at = listener_.position + blend * (p.position - listener_.position);
    alSource3f(s, AL_POSITION, at.x, at.y, -at.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
    // Keeps the maximum from falling below the minimum, so the clamped distance range stays
    // ordered.
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
    // A fully 2-D voice has roll-off switched off, so its loudness holds even if the listener
    // moves before the next Update.
    alSourcef(s, AL_ROLLOFF_FACTOR, blend > 0 ? 1.0f : 0.0f);
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::string name_;
  std::map<int, ALuint> sources_;
  std::vector<AudioClip*> clips_;
  ListenerParams listener_;
  int nextVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateOpenAlDevice(std::string* error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (error) *error = "no audio output device";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // The context is made current here because the OpenAlDevice constructor already issues OpenAL
  // calls. On failure, whatever was opened is undone in reverse order.
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (error) *error = "cannot create an OpenAL context";
    return nullptr;
  }
  return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace ws
