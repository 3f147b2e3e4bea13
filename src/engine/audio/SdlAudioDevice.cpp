// The speaker device: SDL's audio thread calls back for each buffer and the
// mixer fills it under its brief lock.
#include <SDL.h>
#include <dlfcn.h>

#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

// The sound library under SDL on Linux prints a dozen lines of its own to
// standard error when a machine has no sound card, on every start. While the
// device opens, its messages go nowhere: whether the device opens or not, the
// game says so itself in one line (openAudioDevice). The library is the one
// SDL loads by name; held open here, it is the same copy SDL gets. Where it
// is not installed there is nothing to quieten.
class QuietSoundLibrary {
 public:
  QuietSoundLibrary() {
    library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library_) return;
    setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (setHandler_) setHandler_(&ignore);
  }
  ~QuietSoundLibrary() {
    if (setHandler_) setHandler_(nullptr);  // its own messages again, for a device that is running
    if (library_) dlclose(library_);
  }
  QuietSoundLibrary(const QuietSoundLibrary&) = delete;
  QuietSoundLibrary& operator=(const QuietSoundLibrary&) = delete;

 private:
  using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);
  using SetHandler = int (*)(Handler);
  static void ignore(const char*, int, const char*, int, const char*, ...) {}

  void* library_ = nullptr;
  SetHandler setHandler_ = nullptr;
};

class SdlAudioDevice final : public AudioDevice {
 public:
  explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  ~SdlAudioDevice() override {
    if (id_ != 0) SDL_CloseAudioDevice(id_);  // waits for the audio thread to leave its callback
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::string_view name() const override { return name_; }
  void advance(double) override {}  // the audio thread keeps its own time

  bool open(const std::string& driver, std::string& why) {
    QuietSoundLibrary quiet;
    // An asked-for driver wins over the environment's, for this opening only.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
      why = std::string("SDL audio: ") + SDL_GetError();
      return false;
    }
    subsystemUp_ = true;
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kAudioChannels;
    want.samples = 1024;  // about 21 ms a buffer
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card takes.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
      why = std::string("SDL audio device: ") + SDL_GetError();
      return false;
    }
    const char* driverName = SDL_GetCurrentAudioDriver();
    name_ = std::string("sdl:") + (driverName ? driverName : "unknown");
    SDL_PauseAudioDevice(id_, 0);  // the callbacks begin
    return true;
  }

 private:
  static void callback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kAudioChannels);
    self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
  }

  Mixer& mixer_;
  SDL_AudioDeviceID id_ = 0;
  bool subsystemUp_ = false;
  std::string name_ = "sdl";
};

}  // namespace

std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer, const std::string& driver, std::string& why) {
  auto device = std::make_unique<SdlAudioDevice>(mixer);
  if (!device->open(driver, why)) return nullptr;
  return device;
}

}  // namespace engine
