/*
 * Keeps typed values in a map in which a key's kind stays fixed while the key is present; reads
 * and writes of another kind are logged and refused. The typed getters and setters go through
 * read() and write(), which hold those checks. beginTransaction() and endTransaction() must come
 * in pairs: the outermost pair copies the whole map and either drops the copy or puts it back.
 */
#include "services/MemoryPreferenceStore.h"

#include <cmath>

#include "engine/Log.h"

namespace services {

using platform::PrefKind;
using platform::prefKindName;
using platform::prefKindOf;
using platform::PrefValue;

// A missing key and a value of another kind both give T{}, but only the second is logged. Reading
// never inserts the key.
template <typename T>
T MemoryPreferenceStore::read(std::string_view key, PrefKind kind) {
  auto found = values_.find(key);
  if (found == values_.end()) return T{};
  if (const T* value = std::get_if<T>(&found->second)) return *value;
  engine::Log::error(platform::wrongKindReadMessage(key, prefKindName(prefKindOf(found->second)), kind));
  return T{};
}

void MemoryPreferenceStore::write(std::string_view key, PrefValue value) {
  if (catalogue_) {
    if (const std::optional<PrefKind> kind = catalogue_(key); kind && *kind != prefKindOf(value)) {
      engine::Log::error(platform::wrongKindWriteMessage(key, prefKindName(*kind), prefKindOf(value)));
      return;
    }
  }
  // The stored kind decides from here on: after setInt("a", 1), a setFloat("a", 2) is logged and
  // the 1 stays.
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (found->second.index() == value.index()) {
    found->second = std::move(value);
  } else {
    engine::Log::error(
        platform::wrongKindWriteMessage(key, prefKindName(prefKindOf(found->second)), prefKindOf(value)));
  }
}

std::int32_t MemoryPreferenceStore::getInt(std::string_view key) { return read<std::int32_t>(key, PrefKind::Int); }

void MemoryPreferenceStore::setInt(std::string_view key, std::int32_t value) { write(key, value); }

float MemoryPreferenceStore::getFloat(std::string_view key) { return read<float>(key, PrefKind::Float); }

void MemoryPreferenceStore::setFloat(std::string_view key, float value) {
  // Refused here because write() looks at the kind alone and would let it in.
  if (std::isnan(value)) {
    engine::Log::error(platform::notANumberMessage(key));
    return;
  }
  write(key, value);
}

std::string MemoryPreferenceStore::getString(std::string_view key) { return read<std::string>(key, PrefKind::String); }

void MemoryPreferenceStore::setString(std::string_view key, std::string_view value) { write(key, std::string(value)); }

std::optional<PrefValue> MemoryPreferenceStore::stored(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void MemoryPreferenceStore::beginTransaction() {
  if (depth_++ == 0) {
    before_ = values_;
    doomed_ = false;
  }
}

void MemoryPreferenceStore::endTransaction(bool keep) noexcept {
  if (!keep) doomed_ = true;
  // An inner scope only leaves its mark in doomed_: begin, begin, end(false), end(true) reaches
  // depth 0 with doomed_ set, so the outer true does not save the writes.
  if (--depth_ > 0) return;
  if (doomed_) {
    // Moved and not copied, as a copy could throw inside this noexcept method.
    values_ = std::move(*before_);
    engine::Log::error(platform::rolledBackMessage());
  }
  before_.reset();
  doomed_ = false;
}

}  // namespace services
