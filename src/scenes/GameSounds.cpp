// The game's sound design in a few lines each, on the engine's synthesis
// building blocks: bells, horns and pads from sine partials, pops, hats and
// crackle from filtered noise. Music renders onto a canvas that wraps around.
#include "scenes/GameSounds.h"

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/audio/ClipSynth.h"

namespace scenes {

using engine::AudioClip;
using engine::ClipLibrary;
using engine::synth::addBurst;
using engine::synth::addTone;
using engine::synth::Burst;
using engine::synth::Canvas;
using engine::synth::midiToHz;
using engine::synth::Noise;
using engine::synth::Tone;

// The second tone lies an octave below the first, quieter and slower to start, and gives the click
// some body. Both last 0.07 s and fit the canvas of 0.08 s.
AudioClip synthesizeClick() {
  Canvas c(0.08, false);
  addTone(c, 0,
          Tone{.hz = 1320,
               .amp = 1,
               .length = 0.07,
               .attack = 0.002,
               .decay = 0.016,
               .release = 0.02,
               .partials = {1, 0.2, 0, 0}});
  addTone(c, 0, Tone{.hz = 660, .amp = 0.35, .length = 0.07, .attack = 0.003, .decay = 0.025, .release = 0.02});
  return c.finish(clips::kClick, 0.45f);
}

AudioClip synthesizeWin() {
  Canvas c(1.7, false);
  const std::array<double, 4> rising{72, 76, 79, 84};  // C5 E5 G5 C6
  const Tone bell{
      .amp = 0.5, .length = 0.9, .attack = 0.004, .decay = 0.35, .release = 0.2, .partials = {1, 0.35, 0.12, 0.05}};
  // The four notes start 0.11 s apart and overlap, since each lasts 0.9 s. The pan walks from left
  // to right: -0.45, -0.15, 0.15, 0.45.
  for (std::size_t i = 0; i < rising.size(); ++i) {
    Tone t = bell;
    t.hz = midiToHz(rising[i]);
    t.pan = -0.45 + 0.3 * static_cast<double>(i);
    addTone(c, 0.11 * static_cast<double>(i), t);
  }
  // The chord enters at 0.52 s, after the last rising note at 0.33 s, and its 1.15 s end at 1.67 s
  // on a canvas of 1.7 s. Its pan spreads with pitch, from -0.4 for note 72 to 0.4 for note 88.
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
  const Tone horn{
      .amp = 0.5, .length = 0.28, .attack = 0.025, .decay = 0, .release = 0.09, .partials = {1, 0.15, 0.22, 0.05}};
  const std::array<double, 3> falling{67, 66, 65};  // G4 F#4 F4
  // Notes of 0.28 s placed 0.3 s apart stay separate, and the last one follows on the same grid at
  // 0.9 s. It ends at 1.56 s, so lengthening it much means a canvas longer than 1.6 s.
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

// Two layers start together: a tone that drops from 170 Hz to 48 Hz in 0.04 s for the thump, and a
// noise burst whose low-pass closes from 0.6 to 0.04, so the blast is bright at first and then
// dulls.
AudioClip synthesizeFireworkPop() {
  Canvas c(0.8, false);
  Noise noise(0x5eed01);
  addTone(c, 0,
          Tone{.hz = 48,
               .amp = 0.9,
               .length = 0.35,
               .attack = 0.003,
               .decay = 0.09,
               .release = 0.1,
               .partials = {1, 0.2, 0, 0},
               .sweepFromHz = 170,
               .sweepTime = 0.04});
  addBurst(c, 0,
           Burst{.amp = 1.2,
                 .length = 0.75,
                 .attack = 0.002,
                 .decay = 0.14,
                 .release = 0.2,
                 .lowpassFrom = 0.6,
                 .lowpassTo = 0.04},
           noise);
  return c.finish(clips::kFireworkPop, 0.75f);
}

AudioClip synthesizeFireworkCrackle() {
  constexpr double kLength = 1.5;
  Canvas c(kLength, false);
  Noise noise(0x5eed02);
  for (int i = 0; i < 110; ++i) {
    const double u = noise.uniform(0, 1);
    // The power pushes the even draw towards zero: u = 0.5 lands at 0.4 s, so about half of the
    // grains fall in the first 0.4 s. The latest start is 1.3 s, which leaves room for the longest
    // grain of 0.012 s.
    const double at = 1.3 * std::pow(u, 1.7);  // thick at first, thinning out
    // Later grains are quieter: the factor is 1 at the start and about 0.13 at 1.3 s.
    const double fade = 1.0 - at / kLength;
    // The random draws happen in the order the fields are written, so moving or adding one changes
    // each grain that follows.
    addBurst(c, at,
             Burst{.amp = noise.uniform(0.3, 1.0) * fade,
                   .length = noise.uniform(0.004, 0.012),
                   .attack = 0.0005,
                   .decay = noise.uniform(0.001, 0.003),
                   .release = 0.002,
                   .pan = noise.uniform(-0.8, 0.8),
                   .lowpassFrom = 0.7,
                   .lowpassTo = 0.5,
                   .brightOnly = true},
             noise);
  }
  return c.finish(clips::kFireworkCrackle, 0.55f);
}

namespace {

// Notes are MIDI numbers, kept as doubles so that they can be detuned by fractions of a semitone.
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
  // Indices into a chord's four tones, so each must stay within 0 to 3. The eight steps fill one
  // bar.
  const std::array<int, 8> arpeggio{0, 1, 2, 3, 2, 1, 2, 3};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const double at = kBar * static_cast<double>(bar);
    const Chord& ch = chords[bar];
    // Each pad lasts 0.4 s beyond its bar and so overlaps the next one's attack of 0.4 s. The last
    // starts at 6 s and ends at 8.4 s, and the wrapping canvas of 8 s carries its tail into the
    // first bar. The two voices, 0.05 semitones either side of the note, are panned to -0.4 and
    // 0.4.
    for (double note : ch.tones)  // a soft pad, two slightly detuned voices for width
      for (double detune : {-0.05, 0.05})
        addTone(c, at,
                Tone{.hz = midiToHz(note + detune),
                     .amp = 0.1,
                     .length = kBar + 0.4,
                     .attack = 0.4,
                     .release = 0.6,
                     .partials = {1, 0.12, 0.04, 0},
                     .pan = detune * 8});
    // The bass plays on the first and third beats, 1 s apart, and its length of 0.95 s keeps the
    // two notes from running together.
    for (int beat : {0, 2})
      addTone(c, at + kBeat * beat,
              Tone{.hz = midiToHz(ch.bass),
                   .amp = 0.3,
                   .length = 0.95,
                   .attack = 0.01,
                   .decay = 0.55,
                   .release = 0.25,
                   .partials = {1, 0.25, 0.05, 0}});
    // Steps of 0.25 s hold notes of 0.5 s, so each rings on under the next. They sound an octave
    // above the pad and alternate between left and right.
    for (std::size_t step = 0; step < arpeggio.size(); ++step)
      addTone(c, at + kBeat / 2 * static_cast<double>(step),
              Tone{.hz = midiToHz(ch.tones[static_cast<std::size_t>(arpeggio[step])] + 12),
                   .amp = 0.1,
                   .length = 0.5,
                   .attack = 0.006,
                   .decay = 0.22,
                   .release = 0.15,
                   .partials = {1, 0.3, 0.1, 0},
                   .pan = step % 2 ? 0.35 : -0.35});
  }
  return c.finish(clips::kMenuMusic, 0.5f);
}

AudioClip synthesizeGameMusic() {
  constexpr double kBeat = 60.0 / 128.0;  // 128 beats a minute, 4 bars of 4: 7.5 s
  constexpr double kBar = 4 * kBeat;
  Canvas c(4 * kBar, true);
  Noise noise(0x5eed03);
  // The chords are inverted so that each of the four tones moves by at most two semitones from one
  // chord to the next, also where the loop returns from F to C. The bass notes carry the roots.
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
      addTone(c, b,
              Tone{.hz = 45,
                   .amp = 0.45,
                   .length = 0.25,
                   .attack = 0.002,
                   .decay = 0.09,
                   .release = 0.08,
                   .sweepFromHz = 110,
                   .sweepTime = 0.03});  // a round kick
      addBurst(c, b + kBeat / 2,
               Burst{.amp = 0.12,
                     .length = 0.06,
                     .attack = 0.001,
                     .decay = 0.018,
                     .release = 0.02,
                     .pan = 0.25,
                     .brightOnly = true},
               noise);  // a light hat on the off-beat
    }
    // Eight steps of about 0.234 s fill the bar. The bass leaps an octave on steps 3 and 7, from
    // 48 to 60 in the first bar, and its notes of 0.22 s stop just short of the next step.
    for (int step = 0; step < 8; ++step) {
      const double s = at + kBeat / 2 * step;
      addTone(c, s,
              Tone{.hz = midiToHz(ch.bass + (step % 4 == 3 ? 12 : 0)),
                   .amp = 0.22,
                   .length = 0.22,
                   .attack = 0.004,
                   .decay = 0.14,
                   .release = 0.06,
                   .partials = {1, 0.4, 0.15, 0.05}});
      addTone(c, s,
              Tone{.hz = midiToHz(ch.tones[static_cast<std::size_t>(arpeggio[static_cast<std::size_t>(step)])] + 12),
                   .amp = 0.09,
                   .length = 0.3,
                   .attack = 0.004,
                   .decay = 0.16,
                   .release = 0.1,
                   .partials = {1, 0.3, 0.12, 0},
                   .pan = step % 2 ? 0.4 : -0.4});
    }
    // The quiet pad outlasts its bar by 0.2 s; in the last bar that tail wraps round to the start
    // of the loop.
    for (double note : ch.tones)
      addTone(c, at,
              Tone{.hz = midiToHz(note),
                   .amp = 0.05,
                   .length = kBar + 0.2,
                   .attack = 0.2,
                   .release = 0.4,
                   .partials = {1, 0.1, 0, 0}});
  }
  return c.finish(clips::kGameMusic, 0.5f);
}

// Makes each clip afresh and does not touch the lazy table below, so a clip wanted through both
// routes is synthesised twice. A new clip needs an entry in both places.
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
  // The flag can be neither copied nor moved, so the entries are built in place and stay there.
  std::once_flag once;
  // Written only inside the guarded call, and empty until then.
  std::optional<AudioClip> clip;
  // A once_flag cannot be asked whether it has run, so this repeats the answer for callers that
  // must not wait.
  std::atomic<bool> made{false};
};

// Threads that arrive while the clip is being made wait for it here. If the synthesis throws, the
// flag stays unset and the next call tries again. The mark is set last, with release order, so
// whoever reads it as true also sees the finished clip.
void make(LazyClip& lazy) {
  std::call_once(lazy.once, [&lazy] {
    lazy.clip.emplace(lazy.make());
    lazy.made.store(true, std::memory_order_release);
  });
}

// The table is static, so the pointers handed out stay valid while threads work on its entries. An
// unknown name gives null.
LazyClip* findLazy(std::string_view name) {
  static LazyClip all[] = {
      {clips::kClick, synthesizeClick, {}, {}, {}},
      {clips::kWin, synthesizeWin, {}, {}, {}},
      {clips::kFail, synthesizeFail, {}, {}, {}},
      {clips::kFireworkPop, synthesizeFireworkPop, {}, {}, {}},
      {clips::kFireworkCrackle, synthesizeFireworkCrackle, {}, {}, {}},
      {clips::kMenuMusic, synthesizeMenuMusic, {}, {}, {}},
      {clips::kGameMusic, synthesizeGameMusic, {}, {}, {}},
  };
  for (LazyClip& c : all)
    if (c.name == name) return &c;
  return nullptr;
}

LazyClip& lazyNamed(std::string_view name) {
  LazyClip* lazy = findLazy(name);
  if (!lazy) throw engine::ProgrammerError("the game has no clip named '" + std::string(name) + "'");
  return *lazy;
}

}  // namespace

// Waits for the synthesis if the clip is not ready, on this thread or on whichever thread began it
// first.
const AudioClip& gameClip(std::string_view name) {
  LazyClip& lazy = lazyNamed(name);
  make(lazy);
  return *lazy.clip;
}

// Neither starts nor waits for the synthesis, but an unknown name still throws.
bool gameClipMade(std::string_view name) { return lazyNamed(name).made.load(std::memory_order_acquire); }

namespace {

// The threads making clips ahead of their use, joined as the program ends so
// that none outlives the clips it writes.
struct ClipMakers {
  std::mutex mutex;
  // Finished threads stay in the list until the program ends, one for each call that found
  // something to make.
  std::vector<std::thread> threads;
  ~ClipMakers() {
    // Destroying a thread that has not been joined would terminate the program.
    for (std::thread& t : threads) t.join();
  }
};

}  // namespace

// Names are looked up on the calling thread, so an unknown one throws here and not inside a
// worker. One thread then makes the missing clips in the order given.
void prepareGameClips(std::initializer_list<std::string_view> names) {
  std::vector<LazyClip*> wanted;
  for (std::string_view name : names) {
    LazyClip& lazy = lazyNamed(name);
    // This only saves needless work: a clip still being made elsewhere is listed too, and the
    // worker then waits for it instead of making it again.
    if (!lazy.made.load(std::memory_order_acquire)) wanted.push_back(&lazy);
  }
  if (wanted.empty()) return;
  // Built after the lookups above have created the clip table, and so destroyed before it: the
  // threads are joined while their clips still exist.
  static ClipMakers makers;
  std::lock_guard lock(makers.mutex);
  makers.threads.emplace_back([wanted = std::move(wanted)] {
    for (LazyClip* lazy : wanted) make(*lazy);
  });
}

// A function-local static is made once, under the compiler's own guard.
// The two music loops are nine tenths of the work (some 0.4 s in all on one
// desktop core, optimised).
const ClipLibrary& gameClips() {
  // The first caller pays for the whole set, since all seven clips are made before the library is
  // returned.
  static const ClipLibrary library = [] {
    ClipLibrary made;
    synthesizeGameClips(made);
    return made;
  }();
  return library;
}

}  // namespace scenes
