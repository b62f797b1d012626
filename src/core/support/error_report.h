#pragma once
// The seven-line report shown when an unexpected failure reaches the application.

#include <QString>
#include <QStringList>

namespace tessello {

inline constexpr const char* kProgramVersion = "1.36";

struct ErrorReportFacts {
  QString programTitle;  // CAPTION_MAIN
  QString className;     // the failure's type name
  QString message;
  int collageType = 0;
  int layersCount = 0;  // every layer on the canvas, the selection frame included
  int canvasWidth = 0;  // canvas bitmap size
  int canvasHeight = 0;
  int W = 0, H = 0;  // settings canvas size
  double picW = 0, picH = 0;
};

QStringList ErrorReportLines(const ErrorReportFacts& f);

// The readable name of a C++ type (demangled where the compiler's names are mangled).
QString ReadableTypeName(const char* mangled);

}  // namespace tessello
