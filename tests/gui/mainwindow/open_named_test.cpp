// Files handed to the editor, by a file manager's "Open with" or the command line as it starts, or
// dropped on its start page: photos land in the wizard's list, a project opens, and whatever is
// not opened is told by name before.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "core/imageio/picture_writer.h"
#include "gui/fakes/main_form_services.h"
#include "gui/fakes/scripted.h"
#include "gui/mainwindow/commands/project_commands.h"
#include "gui/mainwindow/main_window.h"
#include "gui/mainwindow/start_page.h"
#include "gui/photos/thumb_item_model.h"
#include "gui/photos/thumbnail_view.h"
#include "gui/wizard/wizard_dialog.h"
#include "gui/wizard/wizard_format_page.h"
#include "gui/wizard/wizard_kind_page.h"
#include "gui/wizard/wizard_photos_page.h"
#include "gui/wizard/wizard_template_page.h"
#include "support/wait.h"

namespace tessello {
namespace {

using testing::ScriptedDialogs;
using testing::ScriptedUi;
using testing::WaitUntil;

class OpenNamedTest : public ::testing::Test {
 protected:
  OpenNamedTest() {
    QDir().mkpath(Path("more"));
    for (const char* name : {"p0.png", "p1.png", "more/b.png", "more/a.png"})
      EXPECT_TRUE(SavePicture(Bitmap32(64, 48, 0xFF406080u), Path(name)).ok());
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // A window started with these arguments; its wizard records the list it opens with and, when
  // finish is set, makes the collage of them.
  std::unique_ptr<MainWindow> Start(const QStringList& args) {
    MainWindow::Services services = ScriptedServices(&ui, &dialogs, &store);
    services.args = args;
    services.runWizard = [this](WizardDialog& w) {
      shownBefore = ui.asked.size();
      listed = w.PhotosSheet()->ImageList()->Paths();
      if (!finish) return false;
      w.Start();
      w.Format()->ApplyPreset(6);
      w.onNextClicked();
      w.Kind()->SelectKind(0);
      w.onNextClicked();
      w.Templates()->View()->SelectRow(0);
      w.onNextClicked();
      w.onNextClicked();
      return w.result() == QDialog::Accepted;
    };
    auto form = std::make_unique<MainWindow>(services);
    form->show();
    return form;
  }

  QTemporaryDir dir;
  ScriptedUi ui{MsgResult::Ok};
  ScriptedDialogs dialogs;
  MemorySettingsStore store;
  bool finish = false;
  std::optional<QStringList> listed;  // the wizard's list as it opened
  qsizetype shownBefore = -1;         // message boxes shown before the wizard
};

TEST_F(OpenNamedTest, PhotosAndAFolderNamedAtStartAreTheWizardsListAndTheCollage) {
  finish = true;
  const auto form = Start({Path("p1.png"), Path("gone.jpg"), Path("more"), Path("p0.png")});
  ASSERT_TRUE(WaitUntil([&] { return listed.has_value(); }));
  // As named, the folder's pictures by name; the missing file told first, by name.
  EXPECT_EQ(*listed,
            (QStringList{Path("p1.png"), Path("more/a.png"), Path("more/b.png"), Path("p0.png")}));
  ASSERT_EQ(shownBefore, 1);
  EXPECT_TRUE(ui.asked[0].contains(Path("gone.jpg")));
  EXPECT_EQ(form->Document().photos, *listed);
  EXPECT_GT(form->Document().layers.ImageLayerCount(), 0);

  // Saved, then named with a photo: the project opens and the photo is said not to be opened.
  ASSERT_TRUE(form->Project().SaveCollage(Path("made.tslo")));
  listed.reset();
  ui.asked.clear();
  const auto again = Start({Path("p0.png"), Path("made.tslo")});
  ASSERT_TRUE(WaitUntil([&] { return again->Document().CurrentProjectFile == Path("made.tslo"); }));
  EXPECT_FALSE(listed.has_value()) << "no wizard beside a project";
  EXPECT_EQ(again->Document().photos, form->Document().photos);
  ASSERT_EQ(ui.asked.size(), 1);
  EXPECT_TRUE(ui.asked[0].contains(Path("p0.png")));
  EXPECT_TRUE(ui.asked[0].contains(Path("made.tslo")));
}

TEST_F(OpenNamedTest, NothingUsableNamedLeavesTheStartPageAndSaysWhy) {
  const auto form = Start({Path("gone.jpg"), Path("empty-folder-that-is-not-there")});
  ASSERT_TRUE(WaitUntil([&] { return !ui.asked.isEmpty(); }));
  testing::RunPendingEvents();
  EXPECT_FALSE(listed.has_value());
  EXPECT_TRUE(ui.asked[0].contains(Path("gone.jpg")));
  EXPECT_TRUE(form->ActionPanel().isVisible());
  EXPECT_FALSE(form->Document().HasCanvas());
}

void Send(QWidget& target, QEvent& event) { QCoreApplication::sendEvent(&target, &event); }

TEST_F(OpenNamedTest, FilesDroppedOnTheStartPageOpenTheWizardWithThem) {
  const auto form = Start({});
  StartPage& page = form->ActionPanel();
  ASSERT_TRUE(page.isVisible());
  const QPointF middle(page.width() / 2.0, page.height() / 2.0);

  QMimeData text;
  text.setText("p0.png");
  text.setUrls({QUrl("https://example.org/p0.png")});
  QDragEnterEvent refused(middle.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  Send(page, refused);
  EXPECT_FALSE(refused.isAccepted()) << "only local files are taken";

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(Path("more")), QUrl::fromLocalFile(Path("p0.png"))});
  QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  Send(page, enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(middle, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  Send(page, drop);
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(*listed, (QStringList{Path("more/a.png"), Path("more/b.png"), Path("p0.png")}));
  EXPECT_TRUE(ui.asked.isEmpty());

  // The wizard cancelled keeps its list, as it always does; a second drop adds to it.
  QMimeData one;
  one.setUrls({QUrl::fromLocalFile(Path("p1.png"))});
  // Qt hands a drop to the widget that took the drag's entry, as a real drag always makes it.
  QDragEnterEvent again(middle.toPoint(), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
  Send(page, again);
  QDropEvent second(middle, Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
  Send(page, second);
  EXPECT_EQ(listed->size(), 4);
  EXPECT_EQ(listed->last(), Path("p1.png"));
}

}  // namespace
}  // namespace tessello
