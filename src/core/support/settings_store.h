#pragma once
// The user's settings (window layout, recent projects, the save ring, the photo picker's window
// and folder): named values, each a number or a text, like the values of a registry key.
// The editor keeps them in a file of its own (core/project/file_settings_store.h); tests use the
// in-memory store.

#include <QHash>
#include <QString>
#include <optional>
#include <variant>

#include "core/support/status.h"

namespace tessello {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Nothing when the value is missing or is of the other kind.
  virtual std::optional<int> ReadInt(const QString& name) const = 0;
  virtual std::optional<QString> ReadString(const QString& name) const = 0;
  std::optional<bool> ReadBool(const QString& name) const;  // any non-zero number is true
  virtual bool Contains(const QString& name) const = 0;

  virtual void WriteInt(const QString& name, int value) = 0;
  virtual void WriteString(const QString& name, const QString& value) = 0;
  void WriteBool(const QString& name, bool value) { WriteInt(name, value ? 1 : 0); }
  virtual void Remove(const QString& name) = 0;

  // Makes the values written so far durable.
  virtual Status Sync() = 0;
};

// Values in memory; names match without regard to letter case.
class MemorySettingsStore : public SettingsStore {
 public:
  using Value = std::variant<int, QString>;

  std::optional<int> ReadInt(const QString& name) const override;
  std::optional<QString> ReadString(const QString& name) const override;
  bool Contains(const QString& name) const override;
  void WriteInt(const QString& name, int value) override;
  void WriteString(const QString& name, const QString& value) override;
  void Remove(const QString& name) override;
  Status Sync() override;

  int Count() const { return static_cast<int>(values_.size()); }

 protected:
  static QString Fold(const QString& name) { return name.toCaseFolded(); }

  struct Named {
    QString name;  // as first written
    Value value;
  };
  QHash<QString, Named> values_;  // by folded name
};

}  // namespace tessello
