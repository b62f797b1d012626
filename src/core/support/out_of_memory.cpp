/*
 * Turns a memory failure into a TooLarge status whose text names the use, the pixel size and the
 * megabytes needed. Photo gives only the name, since its size is not known yet.
 */
#include "core/support/out_of_memory.h"

#include "core/locale/messages.h"

namespace tessello {

Status OutOfMemoryFor(MemoryUse use, qint64 width, qint64 height, const QString& name) {
  // Four bytes a pixel, rounded up to whole megabytes.
  const qint64 megabytes = (width * height * 4 + (qint64(1) << 20) - 1) >> 20;
  // For example, 5000 × 3000 pixels is 60,000,000 bytes, which rounds up to 58 megabytes.
  QString text;
  switch (use) {
    case MemoryUse::Canvas:
      text = MessageText("MSG_NO_MEMORY_CANVAS").arg(width).arg(height).arg(megabytes);
      break;
    case MemoryUse::Layer:
      text = MessageText("MSG_NO_MEMORY_LAYER").arg(width).arg(height).arg(megabytes).arg(name);
      break;
    case MemoryUse::Photo:
      text = MessageText("MSG_NO_MEMORY_PHOTO").arg(name);
      break;
    case MemoryUse::File:
      text = MessageText("MSG_NO_MEMORY_FILE").arg(width).arg(height).arg(megabytes).arg(name);
      break;
  }
  return Fail(ErrorKind::TooLarge, text);
}

}  // namespace tessello
