/*
 * Registers the help menu's commands in the command table: the user guide, the web pages, the
 * button that pops up the menu of other programs, the language choice and the about box. Each web
 * item and program item is visible only when IsRealAddress accepts the message-table text under
 * its key. The language items read and write one setting in the store; a change shows a message
 * about the next start instead of switching the window now. The guide opens in a HelpWindow that
 * is made on the first call and reused after that.
 */
#include "gui/mainwindow/commands/help_commands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include "core/engine/ui_host.h"
#include "core/language/language.h"
#include "core/support/app_folders.h"
#include "core/support/settings_store.h"
#include "core/support/shell.h"
#include "gui/dialogs/about_dialog.h"
#include "gui/dialogs/help_window.h"
#include "gui/mainwindow/commands/command_table.h"
#include "gui/mainwindow/commands/menu_layout.h"
#include "gui/mainwindow/window_host.h"
#include "gui/support/help.h"
#include "gui/support/texts.h"

namespace tessello {

HelpCommands::HelpCommands(CommandTable& table, WindowHost& window, UiHost& ui,
                           SettingsStore& store)
    : window_(window), ui_(ui), store_(store) {
  QStyle* style = window.Window().style();
  auto help = [this] { ShowHelp(); };
  auto site = [this] { OpenInShellKey("WWW_MAIN"); };
  table.Add({.name = "HelpItem",
             .caption = "&Справочная система",
             .run = help,
             .shortcut = QKeySequence(Qt::Key_F1)});
  table.Add({.name = "HelpButton",
             .caption = "Справка",
             .run = help,
             .icon = style->standardIcon(QStyle::SP_DialogHelpButton)});
  // The web pages, each under its message-table key; one whose address leads nowhere (the
  // placeholders of a build without a web site) is not offered.
  auto real = [](const char* key) { return IsRealAddress(Msg(key)); };
  const std::pair<const char*, const char*> urls[] = {{"Са&йт программы", "WWW_MAIN"},
                                                      {"&Техническая поддержка", "WWW_SUPPORT"},
                                                      {"Он-лайн &учебник", "WWW_HELP"},
                                                      {"П&римеры коллажей", "WWW_SAMPLES"}};
  // The items are named UrlItem1 to UrlItem4, one past the array index. Each handler captures the
  // key pointer, which points at a string literal and so still holds when the item is triggered.
  for (int i = 0; i < 4; ++i) {
    const char* key = urls[i].second;
    table.Add({.name = QString("UrlItem%1").arg(i + 1),
               .caption = urls[i].first,
               .run = [this, key] { OpenInShellKey(key); },
               .visible = real(key)});
  }
  table.Add({.name = "SiteButton",
             .caption = "Сайт",
             .run = site,
             .hint = "Сайт программы",
             .icon = style->standardIcon(QStyle::SP_DriveNetIcon),
             .visible = real("WWW_MAIN")});
  // The button is visible when at least one of the four program addresses is real. Each program
  // item below is still shown or hidden by its own address.
  bool anyProgram = false;
  for (int i = 1; i <= 4; ++i)
    anyProgram |= real(QString("WWW_PROGRAMM_%1").arg(i).toLatin1().constData());
  // The action is kept so that ShowSoftMenu can find the tool-bar widget that shows it.
  softButton_ = table.Add({.name = "SoftButton",
                           .caption = "Программы",
                           .run = [this] { ShowSoftMenu(); },
                           .hint = "Программы Varnholt Labs",
                           .icon = style->standardIcon(QStyle::SP_ComputerIcon),
                           .visible = anyProgram});
  for (int i = 1; i <= 4; ++i) {
    // The key is held in a QByteArray that the handler captures by value. A pointer into the
    // temporary from toLatin1 would no longer be valid by the time the item runs.
    const QByteArray key = QString("WWW_PROGRAMM_%1").arg(i).toLatin1();
    table.Add({.name = QString("SoftItem%1").arg(i),
               .caption = QString("Программа &%1").arg(i),
               .run = [this, key] { OpenInShellKey(key.constData()); },
               .visible = real(key.constData())});
  }
  // Each language under its own name, so anyone finds theirs whatever the window speaks.
  table.Add({.name = "LanguageItem",
             .caption = "&Как в системе",
             .run = [this] { ChooseLanguage(-1); },
             .checked = [this] { return ChosenLanguage() == -1; }});
  // The index into this array is the id written to the language setting, 0 to 6. The "system" item
  // above uses -1.
  const char* const names[] = {"&English", "&Français", "&Deutsch", "&Italiano",
                               "&Polski",  "&Русский",  "Esp&añol"};
  // Only languages the program can speak are offered: a missing file would mean Russian.
  for (int id = 0; id < 7; ++id) {
    table.Add({.name = QString("LanguageItem%1").arg(id),
               .caption = QString::fromUtf8(names[id]),
               .run = [this, id] { ChooseLanguage(id); },
               .checked = [this, id] { return ChosenLanguage() == id; },
               .visible = LanguageAvailable(id, ProgramFolder())});
  }
  table.Add({.name = "AboutItem", .caption = "&О программе...", .run = [this] { ShowAbout(); }});
}

void HelpCommands::ShowHelp() {
  // Always our own window: a desktop's URL handler reports success as soon as it starts, so a
  // missing browser could not be told from a working one, and the guide would silently not
  // appear.
  if (!helpWindow_) helpWindow_ = new HelpWindow(&window_.Window());
  // The window's parent is the main window, so it outlives this call. Later calls show the same
  // window at the guide page again.
  helpWindow_->ShowPage(WindowUserGuide());
}

void HelpCommands::OpenInShellKey(const char* key) { OpenInShell(Msg(key)); }

void HelpCommands::ShowAbout() {
  AboutDialog about(&window_.Window());
  about.exec();
}

// When nothing is stored, the value reads as -1, so the system item is the checked one.
int HelpCommands::ChosenLanguage() const { return store_.ReadInt(kLanguageSetting).value_or(-1); }

// Choosing the language already in effect does nothing. Otherwise the setting is written, or
// removed for -1, and then synced. Only a successful sync shows the next-start message; a failed
// one shows the sync's own error text instead.
void HelpCommands::ChooseLanguage(int id) {
  if (id == ChosenLanguage()) return;
  SettingsStore& store = store_;
  if (id < 0) {
    store.Remove(kLanguageSetting);
  } else {
    store.WriteInt(kLanguageSetting, id);
  }
  if (const Status synced = store.Sync(); !synced.ok()) {
    ui_.ShowMessageBox(synced.text(), mb::IconError | mb::Ok);
    return;
  }
  ui_.ShowMessageBox(Msg("MSG_LANGUAGE_NEXT_START"), mb::IconInformation | mb::Ok);
}

void HelpCommands::ShowSoftMenu() {
  // At the lower left corner of the button.
  QWidget* button = window_.ToolBar().widgetForAction(softButton_);
  // Without a tool-bar widget for the action there is nowhere to anchor the menu, so nothing pops
  // up.
  if (!button) return;
  window_.Menu(menu_name::kSoft)->popup(button->mapToGlobal(QPoint(0, button->height())));
}

}  // namespace tessello
