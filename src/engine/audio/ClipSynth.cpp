// Sine partials with soft envelopes for tones, filtered noise for pops and
// crackle: enough to make short effects and small music loops in a few lines.
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

std::int64_t toFrames(double seconds) { return std::llround(seconds * kAudioSampleRate); }

// Equal-power pan: -1 left, 0 centre, 1 right.
void panGains(double pan, double& left, double& right) {
  // Maps -1..1 to an angle from 0 to a quarter turn, so the squares of both gains add up to 1: at
  // the centre each is about 0.707.
  const double a = (std::clamp(pan, -1.0, 1.0) + 1.0) * kPi / 4.0;
  left = std::cos(a);
  right = std::sin(a);
}

// Half a cosine wave, level at both ends: 0 gives 0, 0.5 gives 0.5, and anything from 1 on gives
// 1.
double easedRise(double x) { return x >= 1 ? 1 : 0.5 - 0.5 * std::cos(kPi * x); }

}  // namespace

// Twelve notes double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Canvas::Canvas(double seconds, bool wraps) : frames_(toFrames(seconds)), wraps_(wraps) {
  samples_.assign(static_cast<std::size_t>(frames_) * kAudioChannels, 0.0f);
}

void Canvas::add(std::int64_t frame, double left, double right) {
  if (wraps_) {
    // The remainder keeps the sign of the frame: with 100 frames, 230 becomes 30, while -30 stays
    // -30 and is lifted to 70 below.
    frame %= frames_;
    if (frame < 0) frame += frames_;
  } else if (frame < 0 || frame >= frames_) {
    return;
  }
  samples_[static_cast<std::size_t>(frame) * 2] += static_cast<float>(left);
  samples_[static_cast<std::size_t>(frame) * 2 + 1] += static_cast<float>(right);
}

AudioClip Canvas::finish(std::string_view name, float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
  // On a silent canvas the division by zero would turn the samples into NaN.
  if (loudest > 0)
    for (float& s : samples_) s *= peak / loudest;
  AudioClip clip = AudioClip::fromSamples(std::string(name), samples_);
  samples_ = {};  // the float canvas goes as soon as its clip is kept
  return clip;
}

void addTone(Canvas& c, double start, const Tone& t) {
  double left, right;
  panGains(t.pan, left, right);
  const std::int64_t first = toFrames(start);
  const std::int64_t n = toFrames(t.length);
  double phase = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    const double time = static_cast<double>(i) / kAudioSampleRate;
    // Attack, decay and release are multiplied together, so a tone shorter than its attack plus
    // release never reaches its full level.
    double env = t.attack > 0 ? easedRise(time / t.attack) : 1.0;
    if (t.decay > 0) env *= std::exp(-time / t.decay);
    const double untilEnd = t.length - time;
    if (untilEnd < t.release) env *= easedRise(untilEnd / t.release);
    double hz = t.hz;
    // The sweep starts exactly at sweepFromHz, and after one sweepTime about 37% of the gap is
    // left: from 880 towards 440 it has come down to about 602 Hz.
    if (t.sweepFromHz > 0) hz += (t.sweepFromHz - t.hz) * std::exp(-time / t.sweepTime);
    if (t.vibratoHz > 0) hz *= std::pow(2.0, t.vibratoSemitones / 12.0 * std::sin(kTwoPi * t.vibratoHz * time));
    // The phase is summed step by step because hz can change with each sample; hz times time would
    // make the wave jump.
    phase += kTwoPi * hz / kAudioSampleRate;
    if (phase > kTwoPi * 64) phase -= kTwoPi * 64;  // stays exact for every partial
    // The partials by the recurrence sin((k+1)x) = 2 cos x sin kx - sin((k-1)x):
    // one sine and one cosine a sample, however many partials.
    const double s1 = std::sin(phase);
    const double twoCos = 2.0 * std::cos(phase);
    // previous starts as sin(0) = 0, so the first step gives 2 cos x sin x, which is sin 2x.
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

double Noise::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The state is never zero, since xorshift would stay there; the constructor replaces a zero seed
  // for that reason. A state of 2147483648 gives 0.
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

// Shifts next() to [0, 1) before scaling: between 2 and 6, a next() of 0 gives 4.
double Noise::uniform(double a, double b) { return a + (b - a) * (next() + 1.0) * 0.5; }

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
    // The factor moves in a straight line over the burst: from 1.0 to 0.2 it is 0.6 halfway.
    const double k = b.lowpassFrom + (b.lowpassTo - b.lowpassFrom) * time / b.length;
    // Each step covers the share k of the way to the new noise value, so a small k smooths out
    // fast swings. Left and right draw in turn from one generator, so changing the order of the
    // draws changes the sound.
    smoothL += k * (noise.next() - smoothL);
    smoothR += k * (noise.next() - smoothR);
    double l = smoothL, r = smoothR;
    if (b.brightOnly) {
      // The difference between neighbouring smoothed samples nearly cancels slow movement and
      // leaves the fast.
      l = smoothL - prevL;
      r = smoothR - prevR;
      prevL = smoothL;
      prevR = smoothR;
    }
    c.add(first + i, l * b.amp * env * left, r * b.amp * env * right);
  }
}

}  // namespace engine::synth
