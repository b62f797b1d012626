#include "core/project/templates.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "core/engine/collage_document.h"
#include "core/engine/ui_host.h"
#include "core/ini/ini_file.h"
#include "core/layers/text_layer.h"
#include "core/support/app_folders.h"
#include "support/status_check.h"

namespace tessello {
namespace {

class QuietUi : public UiHost {
 public:
  MsgResult ShowMessageBox(const QString& text, int flags) override {
    messages << text;
    flagsSeen = flags;
    return MsgResult::Ok;
  }
  void BeginProgress(const QString&, const StopToken& stop) override {}
  void SetProgressMax(int) override {}
  void SetProgress(int) override {}
  void EndProgress() override {}
  void PumpMessages() override {}
  QStringList messages;
  int flagsSeen = 0;
};

void Touch(const QString& path, const QByteArray& content = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(content);
}

TEST(Templates, KindFoldersAndNumbering) {
  const std::pair<int, const char*> kinds[] = {{1, "3d"},      {2, "3d"},      {3, "3d"},
                                               {4, "Regular"}, {5, "Regular"}, {6, "Haos"},
                                               {7, "Simple"},  {0, "Simple"},  {9, "Simple"}};
  for (auto [type, folder] : kinds) EXPECT_EQ(TemplateKindFolder(type), folder) << type;
  EXPECT_EQ(TemplateKindFolderOfChoice(1), "Haos");

  QTemporaryDir dir;
  EXPECT_EQ(NextTemplateNumber(dir.path()), 0);
  Touch(dir.filePath("0.blank"));
  Touch(dir.filePath("2.blank"));
  Touch(dir.filePath("1.bmp"));  // a preview alone does not take the number
  EXPECT_EQ(NextTemplateNumber(dir.path()), 1);
  EXPECT_EQ(TemplateSettingsFileFor("/x/Simple/12.bmp"), "/x/Simple/12.blank");
}

TEST(Templates, ListingShowsShippedThenUserPicturesInNumberOrder) {
  QTemporaryDir program, user;
  QDir().mkpath(program.filePath("Collages/Haos"));
  QDir().mkpath(user.filePath("Collages/Haos"));
  for (const char* n : {"10.bmp", "2.bmp", "10.blank", "2.blank"})
    Touch(program.filePath(QString("Collages/Haos/") + n));
  Touch(user.filePath("Collages/Haos/0.bmp"));
  const QStringList list = ListTemplatePreviews(1, program.path() + "/", user.path() + "/");
  ASSERT_EQ(list.size(), 3);
  EXPECT_TRUE(list[0].endsWith("Haos/2.bmp"));
  EXPECT_TRUE(list[1].endsWith("Haos/10.bmp"));
  EXPECT_TRUE(list[2].startsWith(user.path()));
  EXPECT_TRUE(ListTemplatePreviews(3, program.path() + "/", user.path() + "/").isEmpty());
}

TEST(Templates, ReadingKeepsTheCanvasSizeAndDefaultsToEllipse) {
  QTemporaryDir dir;
  CollageSettings s;
  s.W = 1234;
  s.H = 567;
  s.collageType = 7;
  EXPECT_EQ(LoadCollageSettings(dir.filePath("missing.blank"), s, dir.path() + "/").kind(),
            ErrorKind::NotFound);
  EXPECT_EQ(s.collageType, 7);

  Touch(dir.filePath("0.blank"), "[1]\r\nw=10\r\nh=20\r\nsc=33\r\n");
  ASSERT_TRUE(LoadCollageSettings(dir.filePath("0.blank"), s, dir.path() + "/").ok());
  EXPECT_EQ(s.collageType, 1);  // no "Collage" section: an ellipse
  EXPECT_EQ(s.scale, 33);
  EXPECT_EQ(s.W, 1234);
  EXPECT_EQ(s.H, 567);

  Touch(dir.filePath("1.blank"), "[Collage]\r\nType=5\r\n[5]\r\nrows=4\r\n");
  ASSERT_TRUE(LoadCollageSettings(dir.filePath("1.blank"), s, dir.path() + "/").ok());
  EXPECT_EQ(s.collageType, 5);
  EXPECT_EQ(s.rows, 4);
  EXPECT_EQ(s.scale, 50);  // read default, not the earlier value
}

TEST(Templates, SavingWritesTheNextNumberWithItsPreview) {
  QuietUi ui;
  CollageDocument doc(&ui);
  EXPECT_TRUE(SaveCollageAsTemplate(doc).isEmpty());  // no canvas: nothing happens
  EXPECT_TRUE(ui.messages.isEmpty());

  doc.settings.collageType = 6;
  doc.settings.W = 640;
  doc.settings.H = 480;
  doc.canvas.SetSize(640, 480, 0xFF0000FF);
  auto* text = doc.layers.Add(std::make_unique<TextLayer>());
  text->FontHeight = 100;
  text->draw();
  text->location = {0, 0, 320, 240};  // the top-left quarter
  doc.photos = {"/somewhere/photo.jpg"};

  const QString first = SaveCollageAsTemplate(doc);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first, *EnsureUserDataFolder("Collages/Haos") + "0.blank");
  EXPECT_EQ(ui.messages, QStringList{"Сохранение шаблона завешено."});
  EXPECT_EQ(ui.flagsSeen & mb::IconInformation, mb::IconInformation);
  EXPECT_EQ(SaveCollageAsTemplate(doc), *EnsureUserDataFolder("Collages/Haos") + "1.blank");

  IniFile ini;
  ASSERT_TRUE(Succeeded(ini.Load(first)));
  EXPECT_EQ(ini.ReadInteger("Collage", "type", 0), 6);
  EXPECT_FALSE(ini.KeyExists("Collage", "Layers"));
  EXPECT_FALSE(ini.KeyExists("6", "imagecount"));
  EXPECT_FALSE(ini.SectionExists("Layer0"));

  QFile bmp(first.chopped(6) + ".bmp");
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  const QByteArray head = bmp.read(30);
  EXPECT_EQ(head.left(2), "BM");
  EXPECT_EQ(uchar(head[28]), 32);  // bits per pixel
  const QImage preview(bmp.fileName());
  ASSERT_EQ(preview.size(), QSize(320, 240));
  EXPECT_EQ(preview.pixel(300, 220) & 0xFFFFFF, 0x0000FFu);  // background, squeezed
}

// A save killed between a template's settings file and its preview leaves the settings alone:
// the list never offers them (a preview alone is a template that keeps the settings, and is
// offered), and the next save tidies settings old enough to belong to no running save, keeping
// whole templates (a preview in another format included) and settings a save may still be
// completing. The next number's lone preview is replaced by the new template's.
TEST(Templates, SettingsAKilledSaveLeftAreNeverOfferedAndGoAtTheNextSave) {
  QTemporaryDir program, user;
  const QString folder = user.filePath("Collages/Haos/");
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto age = [&](const QString& name) {
    QFile f(folder + name);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-120),
                              QFileDevice::FileModificationTime));
  };
  for (const char* n : {"0.bmp", "0.blank", "1.bmp", "2.blank", "3.png", "3.blank"}) {
    Touch(folder + n);
    age(n);
  }
  Touch(folder + "5.blank");  // a save running elsewhere right now
  const auto listed = [&] {
    QStringList names;
    for (const QString& p : ListTemplatePreviews(1, program.path() + "/", user.path() + "/"))
      names << QFileInfo(p).fileName();
    return names;
  };
  EXPECT_EQ(listed(), (QStringList{"0.bmp", "1.bmp", "3.png"}));

  QuietUi ui;
  CollageDocument doc(&ui);
  doc.settings.collageType = 6;
  doc.canvas.SetSize(64, 48, 0xFF00FF00);
  const Result<QString> saved = SaveTemplateInFolder(doc, folder);
  ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
  EXPECT_EQ(*saved, folder + "1.blank");
  EXPECT_FALSE(QFile::exists(folder + "2.blank"));
  EXPECT_TRUE(QFile::exists(folder + "5.blank"));
  EXPECT_EQ(listed(), (QStringList{"0.bmp", "1.bmp", "3.png"}));
  EXPECT_EQ(QImage(folder + "1.bmp").size(), QSize(320, 240));
}

// A template the wizard cannot offer (no preview) is not half-saved, and the user is told why.
TEST(Templates, APreviewThatCannotBeWrittenSavesNothingAndSaysWhy) {
  QuietUi ui;
  CollageDocument doc(&ui);
  doc.settings.collageType = 4;
  doc.canvas.SetSize(64, 48, 0xFF00FF00);
  const QString folder = *EnsureUserDataFolder("Collages/Regular");
  ASSERT_TRUE(QDir(folder).mkpath("0.bmp"));  // a folder where the preview should go

  EXPECT_TRUE(SaveCollageAsTemplate(doc).isEmpty());
  EXPECT_FALSE(QFile::exists(folder + "0.blank"));
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].startsWith("Ошибка при сохранении проекта: "));
  EXPECT_TRUE(ui.messages[0].contains(folder + "0.bmp")) << ui.messages[0].toStdString();
  EXPECT_EQ(ui.flagsSeen & mb::IconError, mb::IconError);
  QDir(folder).rmdir("0.bmp");
}

}  // namespace
}  // namespace tessello
