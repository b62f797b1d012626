// Shared main for every test program: a Qt application object (offscreen) and a throwaway HOME
// and XDG folders, so no test reads or writes the user's own settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "core/support/thread_pool.h"

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  const QByteArray h = home.path().toUtf8();
  qputenv("HOME", h);
  qputenv("XDG_CONFIG_HOME", h + "/.config");
  qputenv("XDG_DATA_HOME", h + "/.local/share");
  qputenv("XDG_CACHE_HOME", h + "/.cache");
  qputenv("XDG_STATE_HOME", h + "/.local/state");
  qputenv("XDG_RUNTIME_DIR", h + "/run");
  QDir().mkpath(home.path() + "/run");
  QFile::setPermissions(home.path() + "/run",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  TestApp app(argc, argv);
  const tessello::PoolTasksFinishFirst poolTasksFinishFirst;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
