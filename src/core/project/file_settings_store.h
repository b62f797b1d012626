#pragma once
// The editor's settings file: the settings store kept as an INI text beside the user's other
// configuration.

#include <QHash>
#include <QSet>
#include <QString>

#include "core/support/settings_store.h"
#include "core/support/status.h"

namespace tessello {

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
