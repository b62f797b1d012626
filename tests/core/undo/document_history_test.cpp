#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include "core/engine/collage_document.h"
#include "core/project/collage_fixture.h"
#include "core/project/project_io.h"
#include "core/support/app_folders.h"
#include "core/undo/undo_history.h"
#include "support/status_check.h"

namespace tessello {
namespace {

using testing::FixtureCollage;

// Writes down what a document announces, in order.
struct Announcements {
  QStringList seen;
  explicit Announcements(CollageDocument& doc) {
    DocumentNotifier& n = doc.Notifier();
    auto note = [this](const char* what) { return [this, what] { seen << what; }; };
    QObject::connect(&n, &DocumentNotifier::documentChanged, note("document"));
    QObject::connect(&n, &DocumentNotifier::canvasChanged, note("canvas"));
    QObject::connect(&n, &DocumentNotifier::layersChanged, note("layers"));
    QObject::connect(&n, &DocumentNotifier::selectionChanged, note("selection"));
    QObject::connect(&n, &DocumentNotifier::photosReplaced, note("photos"));
    QObject::connect(&n, &DocumentNotifier::nameChanged, note("name"));
    QObject::connect(&n, &DocumentNotifier::projectOpened, note("opened"));
    QObject::connect(&n, &DocumentNotifier::aboutToSave, note("aboutToSave"));
    QObject::connect(&n, &DocumentNotifier::saved, note("saved"));
    QObject::connect(&n, &DocumentNotifier::modifiedChanged,
                     [this](bool on) { seen << (on ? "modified" : "unmodified"); });
    QObject::connect(&n, &DocumentNotifier::edited, [this](DocumentPart part, bool) {
      seen << QString("edited %1").arg(int(part));
    });
  }
  QStringList Take() { return std::exchange(seen, {}); }
};

// Whoever saves, opens or edits the document, it says so; a failed save or open says only that
// it was about to.
TEST(DocumentHistory, TheDocumentAnnouncesItsOwnChanges) {
  FixtureCollage f;
  Announcements a(f.doc);
  const QString path = f.dir.filePath("a.tslo");
  ASSERT_TRUE(Succeeded(SaveCollageProject(f.doc, path, ProgramFolder()).file));
  EXPECT_EQ(a.Take(), (QStringList{"aboutToSave", "unmodified", "name", "saved"}));

  f.doc.Edited(DocumentPart::Settings);
  EXPECT_EQ(a.Take(), (QStringList{"modified", "edited 0"}));
  EXPECT_FALSE(
      SaveCollageProject(f.doc, f.dir.filePath("no/such/b.tslo"), ProgramFolder()).file.ok());
  EXPECT_EQ(a.Take(), QStringList{"aboutToSave"});
  EXPECT_TRUE(f.doc.Modified);

  Layer* first = f.doc.layers.At(0);
  f.doc.SetSelection(first);
  f.doc.SetSelection(first);
  EXPECT_EQ(a.Take(), QStringList{"selection"}) << "a selection is announced once";

  EXPECT_FALSE(LoadCollageProject(f.doc, f.dir.filePath("missing.tslo"), ProgramFolder()).ok());
  EXPECT_EQ(a.Take(), QStringList{});
  ASSERT_TRUE(Succeeded(LoadCollageProject(f.doc, path, ProgramFolder())));
  const QStringList opened = a.Take();
  EXPECT_EQ(opened.first(), "selection") << "the old layers leave the selection first";
  EXPECT_EQ(opened.mid(opened.indexOf("unmodified")),
            (QStringList{"unmodified", "opened", "photos", "name", "canvas", "document"}));
  EXPECT_EQ(f.doc.Selection(), nullptr);
}

// The history beside the document works without a window: it hears the save and the edits it
// does not hold, and announces what each step brings back.
TEST(DocumentHistory, UndoingBackToTheSaveClearsModifiedUntilASettingChanges) {
  FixtureCollage f;
  UndoHistory history(f.doc);
  ASSERT_TRUE(Succeeded(SaveCollageProject(f.doc, f.dir.filePath("a.tslo"), ProgramFolder()).file));
  Announcements a(f.doc);

  Layer* layer = f.doc.layers.At(0);
  const FloatRect before = layer->location;
  UndoHistory::Change change = history.Begin(*layer, false);
  layer->location = {before.left + 5, before.top, before.right + 5, before.bottom};
  f.doc.Edited(DocumentPart::Layers);
  history.Commit(std::move(change));
  a.Take();

  ASSERT_TRUE(history.Undo(QString()));
  EXPECT_EQ(layer->location, before);
  EXPECT_FALSE(f.doc.Modified);
  EXPECT_EQ(a.Take(), (QStringList{"unmodified", "layers"}));
  ASSERT_TRUE(history.Redo(QString()));
  EXPECT_TRUE(f.doc.Modified);
  EXPECT_EQ(layer->location.left, before.left + 5);

  // A setting is a step too, and so is the photo list: each comes back exactly, and undoing
  // every step since the save leaves the project unmodified.
  const CollageSettings settingsBefore = f.doc.settings;
  const QStringList photosBefore = f.doc.photos;
  f.doc.settings.rows += 3;
  f.doc.Edited(DocumentPart::Settings);
  QCoreApplication::processEvents();  // the photo comes with another action
  f.doc.photos.append(f.doc.photos.first());
  f.doc.Edited(DocumentPart::Photos);
  a.Take();
  ASSERT_TRUE(history.Undo(QString()));
  EXPECT_EQ(f.doc.photos, photosBefore);
  EXPECT_NE(f.doc.settings, settingsBefore);
  EXPECT_TRUE(a.Take().contains("photos"));
  ASSERT_TRUE(history.Undo(QString()));
  EXPECT_EQ(f.doc.settings, settingsBefore);
  EXPECT_TRUE(f.doc.Modified) << "the move is still there";
  ASSERT_TRUE(history.Undo(QString()));
  EXPECT_EQ(layer->location, before);
  EXPECT_FALSE(f.doc.Modified);
  ASSERT_TRUE(history.Redo(QString()));
  ASSERT_TRUE(history.Redo(QString()));
  ASSERT_TRUE(history.Redo(QString()));
  EXPECT_EQ(f.doc.settings.rows, settingsBefore.rows + 3);
  EXPECT_EQ(f.doc.photos.size(), photosBefore.size() + 1);
  EXPECT_TRUE(f.doc.Modified);
}

// What one action changes is one step (a slider that ticks its box first); one control moved on
// and on in the next events (a slider dragged, digits typed) joins it; another control starts a
// step of its own.
TEST(DocumentHistory, EditsOfOneSettingJoinIntoOneStep) {
  FixtureCollage f;
  UndoHistory history(f.doc);
  const CollageSettings before = f.doc.settings;
  f.doc.settings.ShadowEnabled = !before.ShadowEnabled;
  f.doc.Edited(DocumentPart::Settings);
  for (int i = 1; i <= 3; ++i) {
    f.doc.settings.ShadowW = before.ShadowW + i;
    f.doc.Edited(DocumentPart::Settings);
    QCoreApplication::processEvents();  // the next value comes with the next event
  }
  EXPECT_EQ(history.Stack().count(), 1);
  f.doc.settings.cols += 1;
  f.doc.Edited(DocumentPart::Settings);
  EXPECT_EQ(history.Stack().count(), 2);
  QCoreApplication::processEvents();
  f.doc.Edited(DocumentPart::Settings);  // nothing changed: no step
  EXPECT_EQ(history.Stack().count(), 2);
  ASSERT_TRUE(history.Undo(QString()));
  EXPECT_EQ(f.doc.settings.cols, before.cols);
  EXPECT_EQ(f.doc.settings.ShadowW, before.ShadowW + 3);
  ASSERT_TRUE(history.Undo(QString()));
  EXPECT_EQ(f.doc.settings, before);
}

}  // namespace
}  // namespace tessello
