// The replaced global operator new and delete. Each new goes to malloc (or
// aligned_alloc) and, while counting is on, adds one to an atomic counter;
// the first few also record their return addresses into fixed slots. The
// recording itself must not allocate: backtrace() fills a caller's array, and
// its one-time loading of the unwinder is done before counting starts. The
// symbols are looked up only after counting stops.
#include "alloc/CountingAllocator.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

constexpr int kFramesPerTrace = 14;

struct Trace {
  std::array<void*, kFramesPerTrace> frames{};
  int depth = 0;
};

std::atomic<bool> counting{false};
std::atomic<std::size_t> counted{0};
std::array<Trace, alloctest::kTracedAllocations> traces;
// Set while a thread is inside the recording, so that an allocation the
// unwinder makes in there is not itself recorded (and cannot recurse).
thread_local bool recording = false;

void noteAllocation() {
  if (!counting.load(std::memory_order_relaxed) || recording) return;
  const std::size_t index = counted.fetch_add(1, std::memory_order_relaxed);
  if (index >= traces.size()) return;
  recording = true;
  Trace& t = traces[index];
  t.depth = backtrace(t.frames.data(), kFramesPerTrace);
  recording = false;
}

void* allocate(std::size_t size) noexcept {
  noteAllocation();
  return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  noteAllocation();
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a whole number of alignments.
  const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
  return std::aligned_alloc(align, rounded);
}

void* orThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}

// "binary(_ZN6engine5World5frameEd+0x4c) [0x...]" -> "engine::World::frame(double)+0x4c".
std::string readable(const char* symbol) {
  std::string line(symbol);
  const auto open = line.find('(');
  const auto plus = line.find('+', open);
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr,
                                                                             &status),
                                                         &std::free);
  if (status != 0 || !name) return line;
  return std::string(name.get()) + line.substr(plus, line.find(')', plus) - plus);
}

}  // namespace

namespace alloctest {

AllocationCount::AllocationCount() {
  // The first backtrace() loads the unwinder, which allocates: do it now.
  static const bool warmed = [] {
    std::array<void*, 2> frames{};
    return backtrace(frames.data(), static_cast<int>(frames.size())) >= 0;
  }();
  (void)warmed;
  for (Trace& t : traces) t.depth = 0;
  counted.store(0);
  counting.store(true);
}

AllocationCount::~AllocationCount() { stop(); }

void AllocationCount::stop() { counting.store(false); }

std::size_t AllocationCount::allocations() const { return counted.load(); }

std::string AllocationCount::where() const {
  std::string out;
  const std::size_t shown = std::min(counted.load(), traces.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const Trace& t = traces[i];
    out += "allocation " + std::to_string(i + 1) + ":\n";
    char** symbols = backtrace_symbols(t.frames.data(), t.depth);
    // Frame 0 is noteAllocation, 1 allocate, 2 operator new: start at the caller's.
    for (int f = 3; symbols && f < t.depth; ++f) out += "  " + readable(symbols[f]) + "\n";
    std::free(static_cast<void*>(symbols));
  }
  return out;
}

}  // namespace alloctest

// --- The replaced forms: plain, array, nothrow, aligned, and each delete. ---

void* operator new(std::size_t size) { return orThrow(allocate(size)); }
void* operator new[](std::size_t size) { return orThrow(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return orThrow(allocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return allocateAligned(size, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
