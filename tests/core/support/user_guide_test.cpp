#include "core/language/user_guide.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "support/files.h"

namespace tessello {
namespace {

using testing::ReadText;

TEST(UserGuide, FollowsTheWindowsLanguage) {
  // A folder where German has a guide of its own and French has none.
  QTemporaryDir dir;
  const QString folder = dir.path() + u'/';
  ASSERT_TRUE(QDir(folder).mkpath("Help/de"));
  QFile german(folder + "Help/de/index.html");
  ASSERT_TRUE(german.open(QIODevice::WriteOnly));
  german.close();
  struct Case {
    int language;
    const char* guide;
  } cases[] = {
      {kRussianLanguageId, "Help/ru/index.html"},
      {kNoLanguageId, "Help/ru/index.html"},  // the built-in texts are Russian
      {kEnglishLanguageId, "Help/en/index.html"},
      {2, "Help/de/index.html"},
      {1, "Help/en/index.html"},  // no French guide: English is the nearer
      {999, "Help/en/index.html"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserGuidePath(folder, c.language), folder + c.guide) << c.language;
}

// Every page a guide links to, every picture it shows and every section it points at is there,
// and both guides show the same pictures and sections.
TEST(UserGuide, ShippedGuidesAreWholeAndAlike) {
  const QString data = QStringLiteral(TESSELLO_DATA_DIR "/");
  const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
  const QRegularExpression anchor(QStringLiteral("id=\"([^\"]+)\""));
  QSet<QString> targets[2];
  int i = 0;
  for (int language : {kRussianLanguageId, kEnglishLanguageId}) {
    const QString page = UserGuidePath(data, language);
    const QString html = ReadText(page);
    ASSERT_FALSE(html.isEmpty()) << page.toStdString();
    QSet<QString> ids;
    for (const auto& m : anchor.globalMatch(html)) ids.insert(m.captured(1));
    for (const auto& m : link.globalMatch(html)) {
      const QString target = m.captured(1);
      targets[i].insert(target);
      if (target.startsWith('#')) {
        EXPECT_TRUE(ids.contains(target.mid(1)))
            << page.toStdString() << " " << target.toStdString();
      } else if (!target.contains("://")) {
        EXPECT_TRUE(QFileInfo(QFileInfo(page).dir().filePath(target)).isFile())
            << page.toStdString() << " " << target.toStdString();
      }
    }
    ++i;
  }
  EXPECT_EQ(targets[0], targets[1]);
  // One picture of each style.
  for (const char* style : {"ellipse", "way", "room", "sun", "spiral", "haos", "index", "mosaic"})
    EXPECT_TRUE(targets[0].contains(QStringLiteral("../images/%1.jpg").arg(style))) << style;
}

}  // namespace
}  // namespace tessello
