// Sound design in a few lines each: sine partials with soft envelopes for
// tones, filtered noise for pops and crackle. Music renders onto a canvas
// that wraps around, so notes ringing past the loop's end sound at its start.
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/ClassInfo.h"

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

std::int64_t toFrames(double seconds) { return std::llround(seconds * kAudioSampleRate); }
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

class Canvas {
 public:
  Canvas(double seconds, bool wraps) : frames_(toFrames(seconds)), wraps_(wraps) {
    samples_.assign(static_cast<std::size_t>(frames_) * kAudioChannels, 0.0f);
  }
  std::int64_t frames() const { return frames_; }
  void add(std::int64_t frame, double left, double right) {
    if (wraps_) {
      frame %= frames_;
      if (frame < 0) frame += frames_;
    } else if (frame < 0 || frame >= frames_) {
      return;
    }
    samples_[static_cast<std::size_t>(frame) * 2] += static_cast<float>(left);
    samples_[static_cast<std::size_t>(frame) * 2 + 1] += static_cast<float>(right);
  }
  // Scales the whole canvas so that its loudest sample is `peak`.
  AudioClip finish(std::string_view name, float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0)
      for (float& s : samples_) s *= peak / loudest;
    return AudioClip{std::string(name), std::move(samples_)};
  }

 private:
  std::int64_t frames_;
  bool wraps_;
  std::vector<float> samples_;
};

// Equal-power pan: -1 left, 0 centre, 1 right.
void panGains(double pan, double& left, double& right) {
  const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  left = std::cos(a);
  right = std::sin(a);
}

struct Tone {
  double hz = 440;
  double amp = 0.2;
  double length = 0.5;   // s, release included
  double attack = 0.01;  // s, an eased rise
  double decay = 0;      // s, time constant of an exponential fall; 0 holds
  double release = 0.05; // s, an eased fall to silence at the end
  std::array<double, 4> partials{1, 0, 0, 0};  // amplitudes of 1×, 2×, 3×, 4× the pitch
  double pan = 0;
  double sweepFromHz = 0;  // > 0: the pitch falls from here to hz
  double sweepTime = 0.05;
  double vibratoHz = 0;
  double vibratoSemitones = 0;
};

double easedRise(double x) { return x >= 1 ? 1 : 0.5 - 0.5 * std::cos(kPi * x); }

void addTone(Canvas& c, double start, const Tone& t) {
  double left, right;
  panGains(t.pan, left, right);
  const std::int64_t first = toFrames(start);
  const std::int64_t n = toFrames(t.length);
  double phase = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double time = static_cast<double>(i) / kAudioSampleRate;
    double env = t.attack > 0 ? easedRise(time / t.attack) : 1.0;
    if (t.decay > 0) env *= std::exp(-time / t.decay);
    const double untilEnd = t.length - time;
    if (untilEnd < t.release) env *= easedRise(untilEnd / t.release);
    double hz = t.hz;
    if (t.sweepFromHz > 0) hz += (t.sweepFromHz - t.hz) * std::exp(-time / t.sweepTime);
    if (t.vibratoHz > 0) hz *= std::pow(2.0, t.vibratoSemitones / 12.0 * std::sin(kTwoPi * t.vibratoHz * time));
    phase += kTwoPi * hz / kAudioSampleRate;
    if (phase > kTwoPi * 64) phase -= kTwoPi * 64;  // stays exact for every partial
    // The partials by the recurrence sin((k+1)x) = 2 cos x sin kx - sin((k-1)x):
    // one sine and one cosine a sample, however many partials.
    const double s1 = std::sin(phase);
    const double twoCos = 2.0 * std::cos(phase);
    double previous = 0, current = s1, v = 0;
    for (std::size_t k = 0; k < t.partials.size(); ++k) {
      v += t.partials[k] * current;
      const double next = twoCos * current - previous;
      previous = current;
      current = next;
    }
    v *= t.amp * env;
    c.add(first + i, v * left, v * right);
  }
}

// A small fixed generator: the same sounds on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double next() {  // in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  double uniform(double a, double b) { return a + (b - a) * (next() + 1.0) * 0.5; }

 private:
  std::uint32_t state_;
};

struct Burst {
  double amp = 0.2;
  double length = 0.1;
  double attack = 0.002;
  double decay = 0.03;
  double release = 0.01;
  double pan = 0;
  double lowpassFrom = 1.0;  // one-pole smoothing factor at the start (1: none)
  double lowpassTo = 1.0;    // ... and at the end: a falling value darkens the hiss
  bool brightOnly = false;   // keeps only the highs (a hi-hat, a spark)
};

void addBurst(Canvas& c, double start, const Burst& b, Noise& noise) {
  double left, right;
  panGains(b.pan, left, right);
  const std::int64_t first = toFrames(start);
  const std::int64_t n = toFrames(b.length);
  double smoothL = 0, smoothR = 0, prevL = 0, prevR = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double time = static_cast<double>(i) / kAudioSampleRate;
    double env = b.attack > 0 ? easedRise(time / b.attack) : 1.0;
    env *= std::exp(-time / b.decay);
    const double untilEnd = b.length - time;
    if (untilEnd < b.release) env *= easedRise(untilEnd / b.release);
    const double k = b.lowpassFrom + (b.lowpassTo - b.lowpassFrom) * time / b.length;
    smoothL += k * (noise.next() - smoothL);
    smoothR += k * (noise.next() - smoothR);
    double l = smoothL, r = smoothR;
    if (b.brightOnly) {
      l = smoothL - prevL;
      r = smoothR - prevR;
      prevL = smoothL;
      prevR = smoothR;
    }
    c.add(first + i, l * b.amp * env * left, r * b.amp * env * right);
  }
}

}  // namespace

AudioClip synthesizeClick() {
  Canvas c(0.08, false);
  addTone(c, 0, Tone{.hz = 1320, .amp = 1, .length = 0.07, .attack = 0.002, .decay = 0.016, .release = 0.02,
                     .partials = {1, 0.2, 0, 0}});
  addTone(c, 0, Tone{.hz = 660, .amp = 0.35, .length = 0.07, .attack = 0.003, .decay = 0.025, .release = 0.02});
  return c.finish(clips::kClick, 0.45f);
}

AudioClip synthesizeWin() {
  Canvas c(1.7, false);
  const std::array<double, 4> rising{72, 76, 79, 84};  // C5 E5 G5 C6
  const Tone bell{.amp = 0.5, .length = 0.9, .attack = 0.004, .decay = 0.35, .release = 0.2,
                  .partials = {1, 0.35, 0.12, 0.05}};
  for (std::size_t i = 0; i < rising.size(); ++i) {
    Tone t = bell;
    t.hz = midiToHz(rising[i]);
    t.pan = -0.45 + 0.3 * static_cast<double>(i);
    addTone(c, 0.11 * static_cast<double>(i), t);
  }
  for (double note : {72.0, 76.0, 79.0, 84.0, 88.0}) {  // the closing chord rings out
    Tone t = bell;
    t.hz = midiToHz(note);
    t.amp = 0.3;
    t.length = 1.15;
    t.decay = 0.55;
    t.release = 0.35;
    t.pan = (note - 80.0) / 20.0;
    addTone(c, 0.52, t);
  }
  return c.finish(clips::kWin, 0.7f);
}

AudioClip synthesizeFail() {
  Canvas c(1.6, false);
  const Tone horn{.amp = 0.5, .length = 0.28, .attack = 0.025, .decay = 0, .release = 0.09,
                  .partials = {1, 0.15, 0.22, 0.05}};
  const std::array<double, 3> falling{67, 66, 65};  // G4 F#4 F4
  for (std::size_t i = 0; i < falling.size(); ++i) {
    Tone t = horn;
    t.hz = midiToHz(falling[i]);
    addTone(c, 0.3 * static_cast<double>(i), t);
  }
  Tone last = horn;  // E4, a sighing wobble
  last.hz = midiToHz(64);
  last.length = 0.66;
  last.decay = 0.5;
  last.release = 0.3;
  last.vibratoHz = 5.5;
  last.vibratoSemitones = 0.35;
  addTone(c, 0.9, last);
  return c.finish(clips::kFail, 0.6f);
}

AudioClip synthesizeFireworkPop() {
  Canvas c(0.8, false);
  Noise noise(0x5eed01);
  addTone(c, 0, Tone{.hz = 48, .amp = 0.9, .length = 0.35, .attack = 0.003, .decay = 0.09, .release = 0.1,
                     .partials = {1, 0.2, 0, 0}, .sweepFromHz = 170, .sweepTime = 0.04});
  addBurst(c, 0, Burst{.amp = 1.2, .length = 0.75, .attack = 0.002, .decay = 0.14, .release = 0.2,
                       .lowpassFrom = 0.6, .lowpassTo = 0.04},
           noise);
  return c.finish(clips::kFireworkPop, 0.75f);
}

AudioClip synthesizeFireworkCrackle() {
  constexpr double kLength = 1.5;
  Canvas c(kLength, false);
  Noise noise(0x5eed02);
  for (int i = 0; i < 110; ++i) {
    const double u = noise.uniform(0, 1);
    const double at = 1.3 * std::pow(u, 1.7);  // thick at first, thinning out
    const double fade = 1.0 - at / kLength;
    addBurst(c, at,
             Burst{.amp = noise.uniform(0.3, 1.0) * fade, .length = noise.uniform(0.004, 0.012), .attack = 0.0005,
                   .decay = noise.uniform(0.001, 0.003), .release = 0.002, .pan = noise.uniform(-0.8, 0.8),
                   .lowpassFrom = 0.7, .lowpassTo = 0.5, .brightOnly = true},
             noise);
  }
  return c.finish(clips::kFireworkCrackle, 0.55f);
}

namespace {

struct Chord {
  double bass;
  std::array<double, 4> tones;
};

}  // namespace

AudioClip synthesizeMenuMusic() {
  constexpr double kBeat = 0.5;  // 120 beats a minute, 4 bars of 4
  constexpr double kBar = 4 * kBeat;
  Canvas c(4 * kBar, true);
  const std::array<Chord, 4> chords{{{48, {60, 64, 67, 71}},    // Cmaj7
                                     {45, {57, 60, 64, 67}},    // Am7
                                     {41, {53, 57, 60, 64}},    // Fmaj7
                                     {43, {55, 59, 62, 65}}}};  // G7, back home to C
  const std::array<int, 8> arpeggio{0, 1, 2, 3, 2, 1, 2, 3};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const double at = kBar * static_cast<double>(bar);
    const Chord& ch = chords[bar];
    for (double note : ch.tones)  // a soft pad, two slightly detuned voices for width
      for (double detune : {-0.05, 0.05})
        addTone(c, at, Tone{.hz = midiToHz(note + detune), .amp = 0.1, .length = kBar + 0.4, .attack = 0.4,
                            .release = 0.6, .partials = {1, 0.12, 0.04, 0}, .pan = detune * 8});
    for (int beat : {0, 2})
      addTone(c, at + kBeat * beat, Tone{.hz = midiToHz(ch.bass), .amp = 0.3, .length = 0.95, .attack = 0.01,
                                         .decay = 0.55, .release = 0.25, .partials = {1, 0.25, 0.05, 0}});
    for (std::size_t step = 0; step < arpeggio.size(); ++step)
      addTone(c, at + kBeat / 2 * static_cast<double>(step),
              Tone{.hz = midiToHz(ch.tones[static_cast<std::size_t>(arpeggio[step])] + 12), .amp = 0.1,
                   .length = 0.5, .attack = 0.006, .decay = 0.22, .release = 0.15, .partials = {1, 0.3, 0.1, 0},
                   .pan = step % 2 ? 0.35 : -0.35});
  }
  return c.finish(clips::kMenuMusic, 0.5f);
}

AudioClip synthesizeGameMusic() {
  constexpr double kBeat = 60.0 / 128.0;  // 128 beats a minute, 4 bars of 4: 7.5 s
  constexpr double kBar = 4 * kBeat;
  Canvas c(4 * kBar, true);
  Noise noise(0x5eed03);
  const std::array<Chord, 4> chords{{{48, {60, 64, 67, 72}},    // C
                                     {43, {59, 62, 67, 71}},    // G
                                     {45, {60, 64, 69, 72}},    // Am
                                     {41, {60, 65, 69, 72}}}};  // F
  const std::array<int, 8> arpeggio{0, 1, 2, 3, 2, 1, 3, 2};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const double at = kBar * static_cast<double>(bar);
    const Chord& ch = chords[bar];
    for (int beat = 0; beat < 4; ++beat) {
      const double b = at + kBeat * beat;
      addTone(c, b, Tone{.hz = 45, .amp = 0.45, .length = 0.25, .attack = 0.002, .decay = 0.09, .release = 0.08,
                         .sweepFromHz = 110, .sweepTime = 0.03});  // a round kick
      addBurst(c, b + kBeat / 2,
               Burst{.amp = 0.12, .length = 0.06, .attack = 0.001, .decay = 0.018, .release = 0.02,
                     .pan = 0.25, .brightOnly = true},
               noise);  // a light hat on the off-beat
    }
    for (int step = 0; step < 8; ++step) {
      const double s = at + kBeat / 2 * step;
      addTone(c, s, Tone{.hz = midiToHz(ch.bass + (step % 4 == 3 ? 12 : 0)), .amp = 0.22, .length = 0.22,
                         .attack = 0.004, .decay = 0.14, .release = 0.06, .partials = {1, 0.4, 0.15, 0.05}});
      addTone(c, s, Tone{.hz = midiToHz(ch.tones[static_cast<std::size_t>(arpeggio[static_cast<std::size_t>(step)])] + 12),
                         .amp = 0.09, .length = 0.3, .attack = 0.004, .decay = 0.16, .release = 0.1,
                         .partials = {1, 0.3, 0.12, 0}, .pan = step % 2 ? 0.4 : -0.4});
    }
    for (double note : ch.tones)
      addTone(c, at, Tone{.hz = midiToHz(note), .amp = 0.05, .length = kBar + 0.2, .attack = 0.2, .release = 0.4,
                          .partials = {1, 0.1, 0, 0}});
  }
  return c.finish(clips::kGameMusic, 0.5f);
}

void synthesizeGameClips(ClipLibrary& library) {
  library.add(synthesizeClick());
  library.add(synthesizeWin());
  library.add(synthesizeFail());
  library.add(synthesizeFireworkPop());
  library.add(synthesizeFireworkCrackle());
  library.add(synthesizeMenuMusic());
  library.add(synthesizeGameMusic());
}

namespace {

// Each clip of the game, made on first use under its own guard.
struct LazyClip {
  std::string_view name;
  AudioClip (*make)();
  std::once_flag once;
  std::optional<AudioClip> clip;
};

LazyClip* findLazy(std::string_view name) {
  static LazyClip all[] = {
      {clips::kClick, synthesizeClick, {}, {}},
      {clips::kWin, synthesizeWin, {}, {}},
      {clips::kFail, synthesizeFail, {}, {}},
      {clips::kFireworkPop, synthesizeFireworkPop, {}, {}},
      {clips::kFireworkCrackle, synthesizeFireworkCrackle, {}, {}},
      {clips::kMenuMusic, synthesizeMenuMusic, {}, {}},
      {clips::kGameMusic, synthesizeGameMusic, {}, {}},
  };
  for (LazyClip& c : all)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace

const AudioClip& gameClip(std::string_view name) {
  LazyClip* lazy = findLazy(name);
  if (!lazy) throw ProgrammerError("the game has no clip named '" + std::string(name) + "'");
  std::call_once(lazy->once, [lazy] { lazy->clip.emplace(lazy->make()); });
  return *lazy->clip;
}

// A function-local static is made once, under the compiler's own guard.
// The two music loops are nine tenths of the work (some 0.4 s in all on one
// desktop core, optimised).
const ClipLibrary& gameClips() {
  static const ClipLibrary library = [] {
    ClipLibrary made;
    synthesizeGameClips(made);
    return made;
  }();
  return library;
}

}  // namespace engine
