// What a province keeps of the guerrillas supported in it besides their sender: the ideology of the country that
// last supported them (the ideology the sender's rebels take when they rise there), the guerrilla units that
// support was paid for and whether they were supported at all. Kept by province id for the running game: the game state forgets it at its reset and its
// end, and the province's save block carries it.
#pragma once

#include <cstdint>

class CCountry;
class CIdeology;
class CProvince;
class ScriptReader;
class ScriptWriter;
struct SRandomLocation;

struct SGuerrillaSupport
{
  // Null when the supporter had no ruling ideology.
  const CIdeology* ideology = nullptr;
  // As counted when last supported; the province's count moves on with its people and risk.
  int32_t units = 0;
  bool supported = false;
};

class CGuerrillaSupport
{
public:
  // The support of the province, renewed: the ideology, the units, and the flag set.
  static void Record(int32_t province, const CIdeology* ideology, int32_t units);
  // Null while the province's guerrillas were never supported.
  static const SGuerrillaSupport* Find(int32_t province);
  static void ForgetAll();

  // Nothing for a province without support; else its "support_guerrilla" block.
  static void Write(ScriptWriter& writer, int32_t province);
  // The block of the current member; an unknown ideology is reported and leaves the ideology unset.
  static void Read(ScriptReader& reader, int32_t province);
};

// The ideology recorded with the province's guerrillas; null when none is.
const CIdeology* GetGuerrillaIdeology(int32_t province);

// The sponsor's guerrillas are to rise in the province: the sponsor becomes its sender unless it has one, the
// rising comes in GUERRILLAS_BASE_REBEL_DURATION days, GUERRILLAS_ESTIMATE_REBEL_TIME more or less by a draw of
// the game's generator, the support takes the sponsor's ideology, the sponsor pays supplies and money for each
// guerrilla unit, and the province carries "guerrillas_support" for the days. Answers the units.
int32_t SponsorGuerrillas(CProvince& province, CCountry& sponsor, int32_t modifierDays, const SRandomLocation& draw,
                          int32_t drawTag);
