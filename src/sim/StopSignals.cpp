/*
 * Notes SIGINT or SIGTERM in a global flag that the run loop polls. The flag and the saved
 * handlers are shared, so only one StopSignals may live at a time.
 */
#include "sim/StopSignals.h"

#include <csignal>

namespace sim {
namespace {

volatile std::sig_atomic_t g_received = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction g_before[2];

extern "C" void noteSignal(int signal) { g_received = signal; }

}  // namespace

StopSignals::StopSignals() {
  g_received = 0;
  struct sigaction catcher {};
  catcher.sa_handler = noteSignal;
  sigemptyset(&catcher.sa_mask);
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &catcher, &g_before[i]);
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &g_before[i], nullptr);
}

int StopSignals::received() const { return g_received; }

void StopSignals::raiseAgain() {
  const int signal = g_received;
  if (signal == 0) return;
  // The object's handler is still installed here; without this the raised signal would only be
  // noted again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace sim
