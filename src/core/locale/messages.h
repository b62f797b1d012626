#pragma once
// The message table: named texts the code shows by itself (web addresses, titles, status texts,
// file-type names of dialog filters, message-box texts), each with a built-in Russian value,
// replaced once at start-up from the language file (core/language/language.h reads it).

#include <QString>
#include <functional>
#include <vector>

namespace tessello {

// One key: its language-file section, its name and its built-in value.
struct MessageKey {
  const char* section;
  const char* key;
  const char* builtIn;
};

// Every key in reading order: "URL", "CAPTIONS", "VERSION136", "MESSAGES", "ERRORS".
const std::vector<MessageKey>& MessageKeys();

class MessageTable {
 public:
  // Every entry at its built-in value.
  MessageTable();

  // The text of a key from a source such as a language file, given the built-in text as the
  // default.
  using TextSource = std::function<QString(const MessageKey& key, const QString& builtIn)>;

  // Starting from the built-in texts, asks the source (if any) for every key in order; then
  // CAPTION_TSLO becomes the text read + " " + CAPTION_MAIN.
  void Load(const TextSource& source);

  // The current text of a key; an empty text for an unknown key.
  QString Text(const QString& key) const;
  int Count() const { return static_cast<int>(values_.size()); }

  // Dialog filters ("description|patterns|..."), composed from the current entries. The open
  // dialogs' picture filters are in core/imageio/picture_filters.h.
  QString ProjectFilter() const;    // open and save project
  QString SaveImageFilter() const;  // save as image
  QString PsdFilter() const;        // save layered PSD
  QString PdfFilter() const;        // save as PDF

 private:
  std::vector<QString> values_;  // by the index of MessageKeys()
};

// The process-wide table.
MessageTable& Messages();

// Shorthand for Messages().Text(key).
QString MessageText(const char* key);

}  // namespace tessello
