// What a province keeps of its nuclear installations shown to every country: since when and for how many days a
// spy's report lays them open. Kept by province id for the running game: the game state forgets it at its reset
// and its end, and the province's save block carries it.
#pragma once

#include "core/date.h"

#include <cstdint>

class ScriptReader;
class ScriptWriter;

struct SNuclearSite
{
  CTorDate start;
  int32_t days = 0;
};

class CNuclearSites
{
public:
  // The province's installations shown from the date for the days, in place of an earlier showing.
  static void Show(int32_t province, const CTorDate& start, int32_t days);
  // Null while they were never shown.
  static const SNuclearSite* Find(int32_t province);
  // Shown, and the days not run out by the date.
  static bool IsShown(int32_t province, const CTorDate& date);
  static void ForgetAll();

  // Nothing for a province never shown; else its "show_nuclear" block.
  static void Write(ScriptWriter& writer, int32_t province);
  // The block of the current member; a negative day count is reported and read as none.
  static void Read(ScriptReader& reader, int32_t province);
};
