#pragma once
// The user's settings (window layout, recent projects, the save ring, the photo picker's window
// and folder): named values, each a number or a text, like the values of a registry key.
// The editor keeps them in a file of its own; tests use the in-memory store.

#include <QHash>
#include <QSet>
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
  struct Named {
    QString name;  // as first written
    Value value;
  };
  QHash<QString, Named> values_;  // by folded name
};

// Values in a text file, replaced atomically on every Sync (temporary file, flush, rename), so
// a full disk or a crash never leaves a cut settings file. Before writing, the file is read
// again and only the values this run changed are put over it, so two running editors do not
// undo each other's other values. Lines: "name=123" for numbers, name="text" for texts
// (backslash, CR and LF escaped as \\, \r, \n).
class FileSettingsStore : public MemorySettingsStore {
 public:
  explicit FileSettingsStore(const QString& path);
  ~FileSettingsStore() override;  // syncs what is left unsaved, silently

  // The file of the editor's settings: ~/.config/Varnholt Labs/Tessello.conf (honouring
  // XDG_CONFIG_HOME).
  static QString DefaultPath();

  const QString& Path() const { return path_; }
  // Reads the file again (values not yet synced are lost); fails when it exists but cannot be
  // read.
  Status Reload();

  void WriteInt(const QString& name, int value) override;
  void WriteString(const QString& name, const QString& value) override;
  void Remove(const QString& name) override;
  Status Sync() override;

 private:
  static Status ReadFile(const QString& path, QHash<QString, Named>* out);

  QString path_;
  QSet<QString> changed_;  // folded names written or removed since the last sync
};

}  // namespace tessello
