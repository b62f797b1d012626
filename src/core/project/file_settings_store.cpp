#include "core/project/file_settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>

#include "core/ini/ini_file.h"
#include "core/locale/messages.h"
#include "core/support/atomic_file.h"
#include "core/support/startup_notices.h"

namespace tessello {

namespace {

constexpr const char* kSection = "Tessello";

QString Escape(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += u'"';
  for (QChar c : text) {
    if (c == u'\\')
      out += QLatin1String("\\\\");
    else if (c == u'\r')
      out += QLatin1String("\\r");
    else if (c == u'\n')
      out += QLatin1String("\\n");
    else
      out += c;
  }
  out += u'"';
  return out;
}

QString Unescape(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\' && i + 1 < text.size()) {
      const QChar n = text[++i];
      out += n == u'r' ? QChar(u'\r') : n == u'n' ? QChar(u'\n') : n;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

FileSettingsStore::FileSettingsStore(const QString& path) : path_(path) {
  // An unreadable settings file leaves the defaults; the window still opens. One that can never
  // be read (a device, a FIFO, binary or oversized content) is moved out of the way, or every
  // start would fail the same way and the next sync would throw it away unseen.
  const Status read = Reload();
  if (read.ok()) return;
  const ErrorKind kind = read.kind();
  if (kind != ErrorKind::Unsupported && kind != ErrorKind::TooLarge &&
      kind != ErrorKind::UnknownFormat)
    return;
  const QString aside = path + QStringLiteral(".broken-") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  // The entry itself is renamed, never copied: a link to a device is moved as a link.
  const bool moved =
      std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
  AddStartupNotice({"MSG_SETTINGS_SET_ASIDE",
                    moved ? QStringLiteral("%1\n→ %2").arg(read.text(), aside) : read.text()});
}

FileSettingsStore::~FileSettingsStore() {
  if (!changed_.isEmpty()) (void)Sync();
}

QString FileSettingsStore::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Varnholt Labs/Tessello.conf");
}

Status FileSettingsStore::ReadFile(const QString& path, QHash<QString, Named>* out) {
  out->clear();
  const QFileInfo info(path);
  if (!info.exists()) return {};
  // The editor writes far less; a file past this is not its own, and reading it would hold up
  // the start.
  constexpr qint64 kMaxSettingsFileSize = 1 << 20;
  if (info.isFile() && info.size() > kMaxSettingsFileSize)
    return Fail(ErrorKind::TooLarge, MessageText("ERR_FILE_TOO_LARGE").arg(path));
  IniFile ini(IniDialect::Language);  // values as written: the quotes tell texts from numbers
  if (Status read = ini.Load(path); !read.ok()) return read;
  for (const QString& key : ini.Keys(QString::fromLatin1(kSection))) {
    const QString raw = ini.ReadString(QString::fromLatin1(kSection), key, QString());
    int number = 0;
    if (raw.size() >= 2 && raw.startsWith(u'"') && raw.endsWith(u'"')) {
      out->insert(Fold(key), Named{key, Unescape(raw.mid(1, raw.size() - 2))});
    } else if (ParseIniInteger(raw, &number)) {
      out->insert(Fold(key), Named{key, number});
    }
  }
  return {};
}

Status FileSettingsStore::Reload() {
  changed_.clear();
  return ReadFile(path_, &values_);
}

void FileSettingsStore::WriteInt(const QString& name, int value) {
  MemorySettingsStore::WriteInt(name, value);
  changed_.insert(Fold(name));
}

void FileSettingsStore::WriteString(const QString& name, const QString& value) {
  MemorySettingsStore::WriteString(name, value);
  changed_.insert(Fold(name));
}

void FileSettingsStore::Remove(const QString& name) {
  MemorySettingsStore::Remove(name);
  changed_.insert(Fold(name));
}

Status FileSettingsStore::Sync() {
  if (changed_.isEmpty()) return {};
  // Put this run's changes over what is in the file now.
  QHash<QString, Named> merged;
  if (!ReadFile(path_, &merged).ok()) merged.clear();
  for (const QString& f : changed_) {
    const auto it = values_.constFind(f);
    if (it == values_.constEnd())
      merged.remove(f);
    else
      merged.insert(f, *it);
  }
  // Names in a stable order, so the file reads well and diffs little.
  QStringList order = merged.keys();
  order.sort();
  QString text = QStringLiteral("[%1]\r\n").arg(QString::fromLatin1(kSection));
  for (const QString& f : order) {
    const Named& n = merged[f];
    text += n.name + u'=';
    text += std::holds_alternative<int>(n.value) ? QString::number(std::get<int>(n.value))
                                                 : Escape(std::get<QString>(n.value));
    text += QLatin1String("\r\n");
  }
  const QFileInfo info(path_);
  if (!QDir().mkpath(info.absolutePath()))
    return Fail(ErrorKind::IoError,
                MessageText("ERR_CANNOT_CREATE_FOLDER").arg(info.absolutePath()));
  if (Status written = WriteFileAtomically(path_, text.toUtf8()); !written.ok()) return written;
  values_ = merged;
  changed_.clear();
  return {};
}

}  // namespace tessello
