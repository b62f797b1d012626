// A language file as the program reads one: the message table, the windows' texts by section,
// component and property, and a template written from what was read, which must give the same
// texts back.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/imageio/picture_filters.h"
#include "core/ini/ini_file.h"
#include "core/language/language.h"
#include "core/locale/messages.h"
#include "fuzz_support.h"

using namespace tessello;

namespace {

// "Window.Component.Property" keys of a section, as the windows ask for them.
struct TextKey {
  QString component, property;
};

std::vector<TextKey> KeysOf(const IniFile& file, const QString& window) {
  std::vector<TextKey> out;
  const QString prefix = window + u'.';
  for (const QString& key : file.Keys(window)) {
    if (!key.startsWith(prefix, Qt::CaseInsensitive)) continue;
    const QString rest = key.mid(prefix.size());
    const qsizetype dot = rest.lastIndexOf(u'.');
    if (dot < 0)
      out.push_back({QString(), rest});
    else
      out.push_back({rest.left(dot), rest.mid(dot + 1)});
  }
  return out;
}

// The window's texts as the file gives them, the shape the template writer takes.
WindowTexts TextsOf(const IniFile& file, const QString& window) {
  WindowTexts w;
  w.name = window;
  for (const TextKey& k : KeysOf(file, window)) {
    const std::optional<QString> text = TranslatedText(&file, window, k.component, k.property);
    if (k.component.isEmpty()) {
      if (k.property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) w.caption = text;
      continue;
    }
    ComponentTexts c;
    c.name = k.component;
    if (k.property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) c.caption = text;
    if (k.property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0) c.hint = text;
    for (int i = 0; i < 4; ++i) {
      if (auto line = TranslatedMemoLine(&file, window, k.component, i)) {
        if (!c.lines) c.lines = QStringList();
        c.lines->append(*line);
      }
      if (auto item = TranslatedItem(&file, window, k.component, i)) {
        if (!c.items) c.items = QStringList();
        c.items->append(*item);
      }
    }
    w.components.push_back(std::move(c));
  }
  return w;
}

// Every caption the template holds reads back as the text it was written from.
void CheckTemplate(const std::vector<WindowTexts>& windows) {
  IniFile written(IniDialect::Language);
  AddLanguageTemplate(written, windows);
  IniFile back(IniDialect::Language);
  back.LoadFromBytes(written.ToBytes());
  for (const WindowTexts& w : windows)
    for (const ComponentTexts& c : w.components) {
      if (!c.caption || c.name.isEmpty() || c.name.startsWith(QLatin1String("out"))) continue;
      if (*c.caption == c.name || *c.caption == QLatin1String("-") || c.caption->isEmpty())
        continue;
      const std::optional<QString> read =
          TranslatedText(&back, w.name, c.name, QStringLiteral("Caption"));
      if (read != c.caption) fuzz::Fail("a caption written to the template reads back changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto file = std::make_unique<IniFile>(IniDialect::Language);
  file->LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  MessageTable table;
  LoadMessageTable(table, file.get());
  for (const MessageKey& k : MessageKeys())
    (void)ReadLangString(file.get(), k.section, k.key, k.builtIn);
  (void)table.ProjectFilter();
  (void)BackgroundFilter(table);
  (void)PhotoFilter(table);
  (void)table.SaveImageFilter();
  (void)table.PsdFilter();
  (void)table.PdfFilter();
  std::vector<WindowTexts> windows;
  for (const QString& section : file->Sections()) windows.push_back(TextsOf(*file, section));
  CheckTemplate(windows);
  return 0;
}
