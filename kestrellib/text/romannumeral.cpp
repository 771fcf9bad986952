/*
 * Builds the numeral from the largest part down, fifties, a single XL, tens and then units from a
 * table, so 94 becomes L, XL, IV: "LXLIV".
 */
#include "text/romannumeral.h"

#include <string>

CString ToRomanNumeral(int32_t number)
{
  if (number < 1)
    return CString();
  std::string text(static_cast<size_t>(number / 50), 'L');
  int32_t rest = number % 50;
  if (rest >= 40)
  {
    text += "XL";
    rest -= 40;
  }
  text.append(static_cast<size_t>(rest / 10), 'X');
  rest %= 10;
  static const char* const UNITS[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  text += UNITS[rest];
  return CString(text.c_str());
}
