#pragma once
// Building blocks for sounds made in code: sine tones with a few partials and
// soft envelopes, filtered noise bursts, and a canvas to mix them on that can
// wrap around, so that notes ringing past a loop's end sound at its start.
// The game's own recipes are content and live with the scenes.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

// The frequency of a MIDI note number (69 is A4, 440 Hz); fractions detune.
double midiToHz(double note);

// Stereo samples at the mixer's rate, all zero to begin with.
class Canvas {
 public:
  // `wraps`: a frame past either end lands that far from the other end (a
  // loop); otherwise it is dropped.
  Canvas(double seconds, bool wraps);
  std::int64_t frames() const { return frames_; }
  void add(std::int64_t frame, double left, double right);
  // The clip, scaled as a whole so that its loudest sample is `peak` (silence
  // stays silence). The canvas is empty afterwards.
  AudioClip finish(std::string_view name, float peak);

 private:
  std::int64_t frames_;
  bool wraps_;
  std::vector<float> samples_;
};

struct Tone {
  double hz = 440;
  double amp = 0.2;
  double length = 0.5;                         // s, release included
  double attack = 0.01;                        // s, an eased rise
  double decay = 0;                            // s, time constant of an exponential fall; 0 holds
  double release = 0.05;                       // s, an eased fall to silence at the end
  std::array<double, 4> partials{1, 0, 0, 0};  // amplitudes of 1×, 2×, 3×, 4× the pitch
  double pan = 0;                              // -1 left, 0 centre, 1 right (equal power)
  double sweepFromHz = 0;                      // > 0: the pitch falls from here to hz
  double sweepTime = 0.05;
  double vibratoHz = 0;
  double vibratoSemitones = 0;
};

// Mixes the tone onto the canvas from `start` seconds.
void addTone(Canvas& canvas, double start, const Tone& tone);

// A small fixed generator: the same sounds on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  double next();                       // in [-1, 1)
  double uniform(double a, double b);  // in [a, b)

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

// Mixes a burst of `noise` onto the canvas from `start` seconds.
void addBurst(Canvas& canvas, double start, const Burst& burst, Noise& noise);

}  // namespace engine::synth
