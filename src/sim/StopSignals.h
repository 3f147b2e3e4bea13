#pragma once
// SIGINT and SIGTERM during a run. The handler only notes the signal; the run
// loop stops after the frame it arrives in, the run unwinds (its temporary
// store removed), and then the signal is raised again with its usual meaning,
// so that whoever started the simulator sees it ended by that signal.
namespace sim {

class StopSignals {
 public:
  StopSignals();   // catches both, keeping what was there before
  ~StopSignals();  // puts that back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that arrived, or 0.
  int received() const;
  // Ends the process by the signal that arrived; nothing when none did.
  void raiseAgain();
};

}  // namespace sim
