#pragma once
// A failed status in a test says why, so `ASSERT_TRUE(Succeeded(ini.Save(path)))` prints the
// file and the reason instead of only "false".

#include <gtest/gtest.h>

#include "core/support/status.h"

namespace tessello {

inline ::testing::AssertionResult Succeeded(const Status& s) {
  if (s.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << s.text().toStdString();
}

template <class T>
::testing::AssertionResult Succeeded(const Result<T>& r) {
  return Succeeded(r.status());
}

}  // namespace tessello
