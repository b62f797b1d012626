// The menus from the keyboard: every title and item has its own mnemonic in each language the
// program ships, Alt with a title's letter and F10 open the menus.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include "core/language/language.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/menu_layout.h"
#include "gui/mainwindow/main_window.h"

namespace tessello {
namespace {

// The letter after the single '&' of a caption, in lower case; none without one.
QChar Mnemonic(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return {};
}

// Each visible item of the menu, and of the menus it nests, has a letter no sibling has.
void ExpectMnemonics(QMenu* menu, const std::string& where) {
  QSet<QChar> taken;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString caption = a->menu() ? a->menu()->title() : a->text();
    const QChar letter = Mnemonic(caption);
    EXPECT_FALSE(letter.isNull()) << where << ": " << caption.toStdString() << " has no mnemonic";
    if (letter.isNull()) continue;
    EXPECT_FALSE(taken.contains(letter)) << where << ": " << caption.toStdString() << " repeats '"
                                         << QString(letter).toStdString() << "'";
    taken << letter;
    // The recent projects number themselves; their titles are file names.
    if (a->menu() && a->menu()->objectName() != menu_name::kRecent)
      ExpectMnemonics(a->menu(), where + " > " + caption.toStdString());
  }
}

class KeyboardTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SetLanguageFile(nullptr);
    if (GetParam() != kRussianLanguageId) {
      SetLanguage(GetParam(), TESSELLO_DATA_DIR);
      ASSERT_NE(LanguageFile(), nullptr);
    }
    form = std::make_unique<MainWindow>(ScriptedServices(&ui, &dialogs));
  }
  void TearDown() override {
    form.reset();
    SetLanguageFile(nullptr);
  }
  void ShowActive() {
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  testing::ScriptedUi ui;
  testing::ScriptedDialogs dialogs;
  std::unique_ptr<MainWindow> form;
};

TEST_P(KeyboardTest, EveryMenuAndItemHasItsOwnMnemonic) {
  QSet<QChar> titles;
  for (QAction* a : form->menuBar()->actions()) {
    const QChar letter = Mnemonic(a->text());
    EXPECT_FALSE(letter.isNull()) << a->text().toStdString();
    EXPECT_FALSE(titles.contains(letter)) << a->text().toStdString();
    titles << letter;
    ExpectMnemonics(a->menu(), a->text().toStdString());
  }
  ExpectMnemonics(form->Menu(menu_name::kImagePopup), "context menu");
}

TEST_P(KeyboardTest, AltWithTheLetterAndF10OpenTheMenus) {
  ShowActive();
  QMenuBar* bar = form->menuBar();
  QMenu* file = form->Menu("FileMenu");
  QMenu* edit = form->Menu("EditMenu");
  // Alt with the title's letter, sent with its text: QTest's key sequences know only ASCII keys,
  // and a Cyrillic letter is as much a mnemonic as a Latin one.
  const auto altWith = [this](QMenu* menu) {
    const QKeyCombination key = QKeySequence::mnemonic(menu->title())[0];
    QTest::sendKeyEvent(QTest::Click, form.get(), key.key(), QString(QChar(key.key())).toLower(),
                        key.keyboardModifiers());
  };

  altWith(file);
  EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
  EXPECT_EQ(bar->activeAction(), file->menuAction());
  file->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !file->isVisible(); }));

  altWith(edit);
  EXPECT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
  edit->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }));

  QTest::keyClick(form.get(), Qt::Key_F10);
  EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }));
  EXPECT_EQ(bar->activeAction(), bar->actions().first());
  file->close();
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, KeyboardTest,
                         ::testing::Values(kRussianLanguageId, kEnglishLanguageId, 1, 2, 3, 4, 6),
                         [](const auto& info) {
                           return LanguageFileName(info.param).chopped(4).toStdString();
                         });

}  // namespace
}  // namespace tessello
