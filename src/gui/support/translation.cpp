/*
 * Applies a language file to a top-level window: it collects the window's named widgets and
 * actions, then replaces each text the file gives a translation for. Those texts are the captions,
 * second captions and hints read through the carriers, the lines of plain-text memos, and the rows
 * of item lists. The same collection, read without changes, feeds the exported language template
 * and the list of texts a file leaves untranslated.
 */
#include "gui/support/translation.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <functional>

#include "gui/controls/two_line_button.h"
#include "gui/support/action_text.h"
#include "gui/support/texts.h"

namespace tessello {

namespace {

// One text a kind of component carries: how to read it (nothing when the component has no
// such text) and how to set it.
struct TextCarrier {
  // The key under the component's name in the language file, such as "Caption" or "Hint".
  const char* property;
  // Translate calls set only when get returns a value, so a setter may assume the component is of
  // the kind its getter accepted.
  std::function<std::optional<QString>(QObject*)> get;
  std::function<void(QObject*, const QString&)> set;
};

// The tab widget of a page, or null when the widget is not a tab page.
QTabWidget* TabOf(QObject* o) {
  auto* stack = qobject_cast<QStackedWidget*>(o->parent());
  // A tab page's parent is the tab widget's internal stacked widget, whose parent is the tab
  // widget.
  return stack ? qobject_cast<QTabWidget*>(stack->parent()) : nullptr;
}

// A tool button showing an action takes its texts from the action, which is the component.
bool ShowsAnAction(QObject* o) {
  auto* tool = qobject_cast<QToolButton*>(o);
  return tool && tool->defaultAction();
}

// Qt gives an action without a tool tip its text as one; only a tool tip of its own is a hint.
QString OwnToolTip(const QAction* a) {
  QString plain = a->text();
  // Strips the text the way Qt does when deriving a tool tip: "&Open..." becomes "Open". A tool
  // tip of exactly "Open" is then the derived one and yields an empty hint.
  plain.remove(u'&');
  if (plain.endsWith(QLatin1String("..."))) plain.chop(3);
  return a->toolTip() == plain.trimmed() ? QString() : a->toolTip();
}

std::optional<QString> CaptionOf(QObject* o) {
  if (auto* a = qobject_cast<QAction*>(o)) {
    if (a->isSeparator()) return std::nullopt;
    return a->text();
  }
  if (auto* m = qobject_cast<QMenu*>(o)) return m->title();
  // Checked before QAbstractButton, since a tool button is one; its texts belong to the action,
  // which is its own component.
  if (ShowsAnAction(o)) return std::nullopt;
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
  if (auto* t = qobject_cast<QToolBar*>(o)) return t->windowTitle();
  if (QTabWidget* tabs = TabOf(o)) return tabs->tabText(tabs->indexOf(static_cast<QWidget*>(o)));
  return std::nullopt;
}

void SetCaption(QObject* o, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(o)) return SetActionText(a, text);
  if (auto* m = qobject_cast<QMenu*>(o)) {
    m->setTitle(text);
    // The menu's title and the entry that shows it in the parent menu or menu bar are set
    // together.
    return SetActionText(m->menuAction(), text);  // the menu's own entry in its parent
  }
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(text);
  if (auto* l = qobject_cast<QLabel*>(o)) {
    // Labels a layout made for itself (form rows) are not plain by birth.
    l->setTextFormat(Qt::PlainText);
    return l->setText(text);
  }
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(text);
  if (auto* t = qobject_cast<QToolBar*>(o)) {
    t->setWindowTitle(text);
    return SetActionText(t->toggleViewAction(), text);  // its entry in the window's menus
  }
  // Objects of any other kind are left unchanged.
  if (QTabWidget* tabs = TabOf(o)) tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(o)), text);
}

std::optional<QString> HintOf(QObject* o) {
  if (auto* a = qobject_cast<QAction*>(o)) return OwnToolTip(a);
  if (ShowsAnAction(o)) return std::nullopt;
  // Every named widget carries a hint, even an empty one, so each is looked up in the file.
  if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
  return std::nullopt;
}

void SetHint(QObject* o, const QString& text) {
  if (auto* a = qobject_cast<QAction*>(o)) return a->setToolTip(PlainToolTip(text));
  if (auto* w = qobject_cast<QWidget*>(o)) w->setToolTip(PlainToolTip(text));
}

const std::vector<TextCarrier>& Carriers() {
  // TextsOf reads the second entry as the Caption2 carrier, so the order of these entries matters.
  static const std::vector<TextCarrier> carriers = {
      {"Caption", CaptionOf, SetCaption},
      {"Caption2",
       [](QObject* o) -> std::optional<QString> {
         if (auto* b = qobject_cast<TwoLineButton*>(o)) return b->Caption2();
         return std::nullopt;
       },
       [](QObject* o, const QString& t) { qobject_cast<TwoLineButton*>(o)->SetCaption2(t); }},
      {"Hint", HintOf, SetHint},
  };
  return carriers;
}

QPlainTextEdit* MemoOf(QObject* o) { return qobject_cast<QPlainTextEdit*>(o); }

// The rows of a combo box (font lists excepted: font names are not texts) or of a list marked
// as holding fixed texts.
struct ItemList {
  QComboBox* combo = nullptr;
  QListWidget* list = nullptr;
  // ItemListOf sets exactly one of the two pointers, which every member here relies on.
  int Count() const { return combo ? combo->count() : list->count(); }
  QString Text(int i) const { return combo ? combo->itemText(i) : list->item(i)->text(); }
  void Set(int i, const QString& t) const {
    combo ? combo->setItemText(i, t) : list->item(i)->setText(t);
  }
};

std::optional<ItemList> ItemListOf(QObject* o) {
  auto* combo = qobject_cast<QComboBox*>(o);
  // A font combo box is a combo box too and is excluded here.
  if (combo && !qobject_cast<QFontComboBox*>(combo)) return ItemList{combo, nullptr};
  auto* list = qobject_cast<QListWidget*>(o);
  if (list && list->property(kFixedItemsProperty).toBool()) return ItemList{nullptr, list};
  return std::nullopt;
}

QStringList LinesOf(QPlainTextEdit* memo) {
  // An empty memo has no lines; splitting its empty text would give one empty line instead.
  return memo->document()->isEmpty() ? QStringList() : memo->toPlainText().split(u'\n');
}

QStringList ItemsOf(const ItemList& list) {
  QStringList items;
  for (int i = 0; i < list.Count(); ++i) items << list.Text(i);
  return items;
}

// The top-level window an object belongs to; a menu belongs to the window it drops from.
QWidget* OwningWindow(QObject* o) {
  // The walk starts with the object itself. A menu is a window of its own, so the walk passes it
  // and goes on to the window it belongs to.
  for (QObject* p = o; p; p = p->parent()) {
    auto* w = qobject_cast<QWidget*>(p);
    if (w && w->isWindow() && !qobject_cast<QMenu*>(w)) return w;
  }
  return nullptr;
}

void NameFormLabels(QWidget* window) {
  for (QFormLayout* form : window->findChildren<QFormLayout*>()) {
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
      QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
      auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
      QWidget* f = field ? field->widget() : nullptr;
      // A layout-made label takes its field's name plus "Label": the label beside "widthEdit"
      // becomes "widthEditLabel". Named labels and labels of unnamed fields are left alone.
      if (l && f && l->objectName().isEmpty() && !f->objectName().isEmpty())
        l->setObjectName(f->objectName() + QStringLiteral("Label"));
    }
  }
}

bool IsComponentName(const QString& name) {
  // Names beginning with "qt_" are those Qt gives its own internal objects.
  return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// The window's components in creation order: its named widgets, actions and menus.
std::vector<QObject*> Components(QWidget* window) {
  NameFormLabels(window);
  std::vector<QObject*> out;
  // The search is recursive. Objects under a nested window, such as a child dialog, are skipped
  // here, because they belong to that window.
  for (QObject* o : window->findChildren<QObject*>()) {
    if (!qobject_cast<QWidget*>(o) && !qobject_cast<QAction*>(o)) continue;
    if (OwningWindow(o) != window) continue;
    if (IsComponentName(o->objectName())) out.push_back(o);
  }
  return out;
}

ComponentTexts TextsOf(QObject* o) {
  ComponentTexts c;
  c.name = o->objectName();
  c.caption = CaptionOf(o);
  c.caption2 = Carriers()[1].get(o);
  c.hint = HintOf(o);
  if (QPlainTextEdit* memo = MemoOf(o)) c.lines = LinesOf(memo);
  if (const auto list = ItemListOf(o)) c.items = ItemsOf(*list);
  return c;
}

void Translate(QWidget* window, const IniFile* file) {
  const QString w = window->objectName();
  // The window's title sits under the window's section with an empty component name.
  if (auto t = TranslatedText(file, w, QString(), QStringLiteral("Caption")))
    window->setWindowTitle(*t);
  for (QObject* o : Components(window)) {
    const QString c = o->objectName();
    for (const TextCarrier& carrier : Carriers()) {
      if (!carrier.get(o)) continue;
      if (auto t = TranslatedText(file, w, c, carrier.property)) carrier.set(o, *t);
    }
    if (QPlainTextEdit* memo = MemoOf(o)) {
      QStringList lines = LinesOf(memo);
      for (int i = 0; i < lines.size(); ++i) {
        // A line without a translation keeps its text, and the memo is rewritten once with all its
        // lines.
        if (auto t = TranslatedMemoLine(file, w, c, i)) lines[i] = *t;
      }
      memo->setPlainText(lines.join(u'\n'));
    }
    if (const auto list = ItemListOf(o)) {
      for (int i = 0; i < list->Count(); ++i) {
        // Rows are matched by position, so a translation applies to whatever row stands at that
        // index.
        if (auto t = TranslatedItem(file, w, c, i)) list->Set(i, *t);
      }
    }
  }
}

}  // namespace

void TranslateForm(QWidget* window, const QString& section) {
  // With an empty section the window's current object name is the section it is read from.
  if (!section.isEmpty()) window->setObjectName(section);
  // Without a language file every text stays as built.
  if (const IniFile* file = LanguageFile()) Translate(window, file);
}

void TranslateComponents(const std::vector<QWidget*>& windows) {
  for (QWidget* w : windows) TranslateForm(w);
}

WindowTexts WindowTextsOf(QWidget* window) {
  WindowTexts texts;
  texts.name = window->objectName();
  texts.caption = window->windowTitle();
  for (QObject* o : Components(window)) texts.components.push_back(TextsOf(o));
  return texts;
}

Status ExportLanguageTemplate(const std::vector<QWidget*>& windows, const QString& path) {
  std::vector<WindowTexts> texts;
  for (QWidget* w : windows) texts.push_back(WindowTextsOf(w));
  // Every window's current texts go into one template file, and the result of writing it is
  // returned.
  return WriteLanguageTemplate(path, texts);
}

QStringList UntranslatedTexts(QWidget* window, const IniFile& file) {
  QStringList missing;
  // A template is built from the window's current texts, and each key whose value in the file is
  // empty or blank is reported. Only the key is listed, not its section.
  IniFile keys(IniDialect::Language);
  AddLanguageTemplate(keys, {WindowTextsOf(window)});
  for (const QString& section : keys.Sections()) {
    for (const QString& key : keys.Keys(section)) {
      if (file.ReadString(section, key, QString()).trimmed().isEmpty()) missing << key;
    }
  }
  // A second pass finds objects of this window that carry visible text but have no component name,
  // and so cannot be addressed by the file.
  for (QObject* o : window->findChildren<QObject*>()) {
    if (IsComponentName(o->objectName()) || OwningWindow(o) != window) continue;
    auto* menu = qobject_cast<QMenu*>(o->parent());
    if (menu && menu->menuAction() == o) continue;  // the menu is the component
    auto* bar = qobject_cast<QToolBar*>(o->parent());
    if (bar && bar->toggleViewAction() == o) continue;  // so is the tool bar
    if (!qobject_cast<QWidget*>(o) && !qobject_cast<QAction*>(o)) continue;
    const ComponentTexts c = TextsOf(o);
    for (const std::optional<QString>& t : {c.caption, c.caption2, c.hint}) {
      if (t && !t->trimmed().isEmpty())
        missing << QStringLiteral("unnamed %1: %2").arg(o->metaObject()->className(), *t);
    }
  }
  return missing;
}

}  // namespace tessello
