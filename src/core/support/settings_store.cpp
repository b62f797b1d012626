/*
 * Keeps settings in memory under their case-folded name, so "Window" and "WINDOW" reach one entry.
 * Each entry holds the name as first written and an int or a text. Booleans are stored as ints for
 * every store.
 */
#include "core/support/settings_store.h"

namespace tessello {

std::optional<bool> SettingsStore::ReadBool(const QString& name) const {
  const auto v = ReadInt(name);
  // A missing value or a text value gives nothing, not false.
  if (!v) return std::nullopt;
  return *v != 0;
}

std::optional<int> MemorySettingsStore::ReadInt(const QString& name) const {
  const auto it = values_.constFind(Fold(name));
  // A name that holds text reads as missing here, even though Contains reports true for it.
  if (it == values_.constEnd() || !std::holds_alternative<int>(it->value)) return std::nullopt;
  return std::get<int>(it->value);
}

std::optional<QString> MemorySettingsStore::ReadString(const QString& name) const {
  const auto it = values_.constFind(Fold(name));
  if (it == values_.constEnd() || !std::holds_alternative<QString>(it->value)) return std::nullopt;
  return std::get<QString>(it->value);
}

bool MemorySettingsStore::Contains(const QString& name) const {
  return values_.contains(Fold(name));
}

void MemorySettingsStore::WriteInt(const QString& name, int value) {
  auto it = values_.find(Fold(name));
  // Rewriting under another letter case keeps the first spelling and replaces only the value,
  // which may change kind between number and text.
  if (it == values_.end())
    values_.insert(Fold(name), Named{name, value});
  else
    it->value = value;
}

void MemorySettingsStore::WriteString(const QString& name, const QString& value) {
  auto it = values_.find(Fold(name));
  if (it == values_.end())
    values_.insert(Fold(name), Named{name, value});
  else
    it->value = value;
}

void MemorySettingsStore::Remove(const QString& name) { values_.remove(Fold(name)); }

// There is nothing to persist in memory, so this always succeeds.
Status MemorySettingsStore::Sync() { return {}; }

}  // namespace tessello
