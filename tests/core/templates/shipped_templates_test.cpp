#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "core/masks/collage_mask.h"
#include "core/project/templates.h"
#include "core/settings/collage_settings.h"

namespace tessello {
namespace {

// The wizard offers the shipped templates of each kind; each must open as a collage of that kind
// with a usable preview and, for chaos, a mask that is really there.
TEST(ShippedTemplates, EveryKindOffersWorkingTemplatesAndAllStylesAreCovered) {
  const QString program = QStringLiteral(TESSELLO_DATA_DIR "/");
  QTemporaryDir user;
  QSet<int> styles;
  for (int kind = 0; kind < 4; ++kind) {
    const QStringList previews = ListTemplatePreviews(kind, program, user.path() + "/");
    ASSERT_GE(previews.size(), 3) << TemplateKindFolderOfChoice(kind).toStdString();
    for (const QString& preview : previews) {
      const QImage picture(preview);
      EXPECT_EQ(picture.size(), QSize(kTemplatePreviewWidth, kTemplatePreviewHeight))
          << preview.toStdString();
      const QString settingsFile = TemplateSettingsFileFor(preview);
      ASSERT_TRUE(QFileInfo(settingsFile).isFile()) << settingsFile.toStdString();
      CollageSettings s = ReadDefaultCollageset();
      s.W = 1000;
      s.H = 700;
      ASSERT_TRUE(LoadCollageSettings(settingsFile, s, program).ok()) << settingsFile.toStdString();
      EXPECT_EQ(TemplateKindFolder(s.collageType), TemplateKindFolderOfChoice(kind))
          << settingsFile.toStdString();
      EXPECT_EQ(s.W, 1000);
      EXPECT_EQ(s.H, 700);
      styles.insert(s.collageType);
      if (s.collageType == collage_type::Haos) {
        CollageMask mask;
        EXPECT_TRUE(LoadCollageMask(s.maskname, mask).ok()) << s.maskname.toStdString();
      }
    }
  }
  EXPECT_EQ(styles, (QSet<int>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace tessello
