// The device of headless runs and of machines without audio output: accepts every
// request and plays nothing. Playback state is tracked by the engine, not here.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace ws {
namespace {

class SilentDevice final : public AudioDevice {
 public:
  std::string name() const override { return "silent"; }
  bool isSilent() const override { return true; }
  int CreateVoice() override { return ++nextVoice_; }
  void DestroyVoice(int) override {}
  void Play(int, AudioClip&, float, const VoiceParams&) override {}
  void Stop(int) override {}
  void Update(int, const VoiceParams&) override {}
  void SetListener(const ListenerParams&) override {}
  void ReleaseClip(AudioClip& clip) override { clip.deviceBuffer = 0; }

 private:
  int nextVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSilentDevice() { return std::make_unique<SilentDevice>(); }

}  // namespace ws
