#pragma once
// Window translation for Qt widgets. A window's section is its object name; its components are
// the named widgets, actions and menus it owns (a dialog of its own is another window). Which
// kind carries which text is decided here once, for the reader and the template writer alike:
//
//   Caption   button and label text, group box and menu title, action text, tab text of a page
//   Caption2  the second line of a start-page button
//   Hint      tool tip (of an action only when it differs from the action's text)
//   lines     lines of a plain-text memo
//   items     items of a combo box (font lists excepted: font names are not texts), and rows of
//             a list widget whose rows are the window's own fixed texts (kFixedItemsProperty)
//
// An unnamed label of a form row is named after its field: field name + "Label".

#include <QString>
#include <QStringList>
#include <vector>

#include "core/language/language.h"

class QWidget;

namespace tessello {

// Set to true on a list widget whose rows are fixed texts of the window, not data.
inline constexpr const char* kFixedItemsProperty = "fixedItems";

// Translates the window from the language file of the run (nothing without one). A section,
// when given, becomes the window's object name first. Windows call it once, when their controls
// exist and before they assign texts of the message table.
void TranslateForm(QWidget* window, const QString& section = {});
void TranslateComponents(const std::vector<QWidget*>& windows);

// The texts of the window as a translator's template sees them.
WindowTexts WindowTextsOf(QWidget* window);

// Writes the template of the windows to path (entries already in the file are kept).
Status ExportLanguageTemplate(const std::vector<QWidget*>& windows, const QString& path);

// What keeps a window from being fully translated by the file: its template keys that the file
// has no non-empty value for, and the texts shown by unnamed widgets (which no file can reach),
// as "unnamed <class>: <text>". Empty when the window is fully covered.
QStringList UntranslatedTexts(QWidget* window, const IniFile& file);

}  // namespace tessello
