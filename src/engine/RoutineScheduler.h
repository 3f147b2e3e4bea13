#pragma once
// Keeps the started routines of a world and resumes them in their phases.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait, now, and keeps it for its owner.
  // `starter` names the class that started it in the error line of a routine
  // that ends with an error (null: "a routine"); it must outlive the routine,
  // as a class's registered name does.
  void start(ObjectId owner, Routine routine, double now, std::int64_t frame, const std::string* starter = nullptr);

  // Routines phase: Seconds, NextFrame and Until waits that are due.
  void resumeDue(double now, std::int64_t frame, const World& world);
  // End-of-frame phase.
  void resumeEndOfFrame(double now, std::int64_t frame, const World& world);

  // Ends every routine of that object without resuming it.
  void endOwnedBy(ObjectId owner);
  // Ends every routine.
  void clear();
  // Drops finished routines; called where no routine is running.
  void compact();

  std::size_t count() const;
  std::size_t countOwnedBy(ObjectId owner) const;

 private:
  struct Entry {
    ObjectId owner;
    std::unique_ptr<RoutineTask> task;
    const std::string* starter = nullptr;
  };
  void resume(Entry& entry, double now, std::int64_t frame);
  bool ownerSkipped(const Entry& entry, const World& world) const;

  std::vector<Entry> entries_;
};

}  // namespace engine
