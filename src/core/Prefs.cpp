#include "core/Prefs.h"

namespace core {

std::int32_t Prefs::get(IntKey key) const { return store_->getInt(key.name); }
void Prefs::set(IntKey key, std::int32_t value) { store_->setInt(key.name, value); }
float Prefs::get(FloatKey key) const { return store_->getFloat(key.name); }
void Prefs::set(FloatKey key, float value) { store_->setFloat(key.name, value); }
std::string Prefs::get(StringKey key) const { return store_->getString(key.name); }
void Prefs::set(StringKey key, std::string_view value) { store_->setString(key.name, value); }

}  // namespace core
