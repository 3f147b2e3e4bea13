#pragma once
// Routines: resumable work written as C++20 coroutines.
//
//   engine::Routine GameManager::ShowComplete() {
//     co_await engine::Seconds{4};          // game time: stretches with the time scale
//     co_await engine::NextFrame{};         // the next frame, whatever the time scale
//     co_await engine::Until{[&] { return ready; }};  // tested now, then once a frame
//     co_await engine::EndOfFrame{};        // after this frame's rendering
//     co_await OtherRoutine();              // runs the other routine to its end
//   }
//   startRoutine(ShowComplete());
//
// Starting a routine runs it at once, inside the call, up to its first wait.
// Seconds and NextFrame waits resume in the routines phase of a later frame
// (never the frame they began in); Until is checked at once and then in every
// routines phase; EndOfFrame resumes in the end-of-frame phase.
// A routine belongs to the behaviour it was started on and ends only when that
// behaviour's object is destroyed (by a destroy, or with its scene):
// deactivating the object neither stops nor pauses it. An exception escaping
// a routine ends it and is logged; one thrown by an Until condition comes out
// of that co_await, as if the routine had thrown it there.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct Seconds {
  double seconds = 0;
};
struct NextFrame {};
struct EndOfFrame {};
struct Until {
  std::function<bool()> condition;
};

struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// One started routine: the frame it waits in and what it waits for.
struct RoutineTask {
  enum class Wait { Running, Seconds, NextFrame, EndOfFrame, Until, Finished };
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost routine, the one that waits
  Wait wait = Wait::Running;
  double dueTime = 0;          // Seconds: game time at which it is due
  std::int64_t fromFrame = 0;  // Seconds, NextFrame: resumes no earlier than this frame
  std::function<bool()> condition;
  std::exception_ptr error;
  std::exception_ptr conditionError;  // thrown by the Until condition; rethrown by the wait
  // Set by the scheduler, read by waits.
  double now = 0;
  std::int64_t frame = 0;
};

namespace detail {

struct WaitAwaiter {
  RoutineTask* task;
  RoutineTask::Wait wait;
  double seconds = 0;
  std::function<bool()> condition;

  bool await_ready() { return wait == RoutineTask::Wait::Until && condition(); }
  void await_suspend(std::coroutine_handle<> h) {
    task->leaf = h;
    task->wait = wait;
    task->fromFrame = task->frame + 1;
    task->dueTime = task->now + seconds;
    task->condition = std::move(condition);
  }
  void await_resume() {
    if (task->conditionError) std::rethrow_exception(std::exchange(task->conditionError, nullptr));
  }
};

}  // namespace detail

struct Routine::promise_type {
  RoutineTask* task = nullptr;
  std::coroutine_handle<> continuation;  // the routine awaiting this one
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept {
      promise_type& p = h.promise();
      if (p.continuation) return p.continuation;
      p.task->wait = RoutineTask::Wait::Finished;
      p.task->error = p.error;
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  detail::WaitAwaiter await_transform(Seconds s) { return {task, RoutineTask::Wait::Seconds, s.seconds, {}}; }
  detail::WaitAwaiter await_transform(NextFrame) { return {task, RoutineTask::Wait::NextFrame, 0, {}}; }
  detail::WaitAwaiter await_transform(EndOfFrame) { return {task, RoutineTask::Wait::EndOfFrame, 0, {}}; }
  detail::WaitAwaiter await_transform(Until u) { return {task, RoutineTask::Wait::Until, 0, std::move(u.condition)}; }

  // co_await child: the child runs now, in this routine's place, and this
  // routine goes on when the child ends.
  struct ChildAwaiter {
    Routine child;
    RoutineTask* task;
    bool await_ready() { return !child.valid(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) {
      Handle h = child.handle_;
      h.promise().task = task;
      h.promise().continuation = parent;
      task->leaf = h;
      return h;
    }
    void await_resume() {
      if (child.valid() && child.handle_.promise().error) std::rethrow_exception(child.handle_.promise().error);
    }
  };
  ChildAwaiter await_transform(Routine&& child) { return {std::move(child), task}; }
};

}  // namespace engine
