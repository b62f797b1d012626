#include "app/cli.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace tessello {

bool IsCliCommand(const char* arg) {
  return std::strcmp(arg, "make") == 0 || std::strcmp(arg, "render") == 0 ||
         std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}

int RunCli(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  std::fprintf(stderr, "tessello: command line not available yet\n");
  return 2;
}

}  // namespace tessello
