/*
 * Checks small helpers against tables of input and expected output: half-to-even rounding with
 * saturation, clamping of spin-edit text, case-insensitive list lookup, Windows colour conversion,
 * and whether an address counts as real.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/support/rounding.h"
#include "core/support/shell.h"
#include "core/support/text_helpers.h"
#include "core/support/win_color.h"

namespace tessello {
namespace {

// Values beyond the int range saturate to its limits and NaN gives zero; only exact halves go to
// the even neighbour, so values just off a half round normally.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0},
               {1.5, 2},
               {2.5, 2},
               {3.5, 4},
               {-0.5, 0},
               {-1.5, -2},
               {-2.5, -2},
               {2.4999999, 2},
               {2.5000001, 3},
               {-2.6, -3},
               {7.0, 7},
               {1e300, std::numeric_limits<int>::max()},
               {-1e300, std::numeric_limits<int>::min()},
               {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  // The 64-bit variant keeps values past the int range: 4294967296.5 is an exact half and goes to
  // the even 4294967296.
  EXPECT_EQ(RoundHalfEven64(4294967296.5), 4294967296LL);
}

// With bounds 1 and 25, empty text stays empty, text below 1 becomes 1, and text that is not a
// plain integer or overflows becomes the upper bound 25; a leading plus is accepted.
TEST(ClampIntText, SpinEditTexts) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},    {"x", "25"}, {"0", "1"},    {"30", "25"},
               {"7", "7"},  {"-3", "1"}, {"1.5", "25"}, {"99999999999", "25"},
               {"+4", "4"}, {"25", "25"}};
  for (const Case& c : cases) EXPECT_EQ(ClampIntText(c.in, 1, 25), QString(c.out)) << c.in;
}

TEST(IndexOfText, CaseInsensitiveFirstMatch) {
  // The first match wins, so the lowercase arial at index 2 is never returned, and the pointer
  // form returns -1 for a null list.
  const QStringList fonts{"Arial", "Times New Roman", "arial"};
  EXPECT_EQ(IndexOfText("ARIAL", fonts), 0);
  EXPECT_EQ(IndexOfText("times new roman", &fonts), 1);
  EXPECT_EQ(IndexOfText("Courier", fonts), -1);
  EXPECT_EQ(IndexOfText("Arial", nullptr), -1);
}

TEST(WinColor, ConvertsToAndFromArgb) {
  EXPECT_EQ(WinColorToArgb(0x0000FF), 0xFFFF0000u);  // red in the low byte
  EXPECT_EQ(WinColorToArgb(kWinYellow), 0xFFFFFF00u);
  EXPECT_EQ(ArgbToWinColor(0x800000FFu), 0xFF0000);  // blue, alpha dropped
  EXPECT_EQ(ArgbToWinColor(WinColorToArgb(0x123456)), 0x123456);
  // A system colour code resolves to a plain colour (button face).
  EXPECT_EQ(WinColorToArgb(SystemWinColor(15)), 0xFFF0F0F0u);
  // System colour codes are negative.
  EXPECT_LT(SystemWinColor(15), 0);
}

// Menu items open only addresses that lead somewhere: the names set aside for examples do not.
TEST(RealAddress, PlaceholdersAreNotReal) {
  const struct {
    const char* address;
    bool real;
  } cases[] = {{"https://www.debian.org/", true},
               {"http://tessello.debian.net/help/", true},
               {"mailto:someone@debian.org", true},
               {"https://tessello.example.org/", false},
               {"https://example.com/x", false},
               {"http://site.example/", false},
               {"http://localhost:8080/", false},
               {"http://a.test/", false},
               {"", false},
               {"   ", false}};
  for (const auto& c : cases) EXPECT_EQ(IsRealAddress(c.address), c.real) << c.address;
}

}  // namespace
}  // namespace tessello
