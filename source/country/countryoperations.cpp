/*
 * Stateless helpers that work on a country through its public accessors: they filter its units,
 * date a lifted fog, look up localised names, sum manpower costs and rewrite the colour in its
 * definition file. The name lookups render a text key with the display grammar. The colour writer
 * reads the whole file into memory, rebuilds it line by line and then writes it out.
 */
#include "country/countryoperations.h"

#include "core/byteblob.h"
#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "state/currentgamestate.h"
#include "log/logcategories.h"
#include "text/localisedtext.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
// The key of a data-language line: the text before "=", blanks trimmed.
std::string LineKey(const std::string& line)
{
  const size_t equals = line.find('=');
  if (equals == std::string::npos)
    return std::string();
  const size_t first = line.find_first_not_of(" \t");
  // The search runs backwards from just before the sign, so blanks in between drop out: in "color
  // = { 1 2 3 }" the sign is at 6, last is 4 and the key is "color". With nothing but blanks
  // before the sign, first equals the sign's position and the key is empty.
  const size_t last = line.find_last_not_of(" \t", equals == 0 ? 0 : equals - 1);
  return first < equals && last != std::string::npos && last >= first ? line.substr(first, last - first + 1)
                                                                      : std::string();
}

// Rounded to the nearest, not cut: 0.5 gives 127.5 and so 128.
int32_t Component(float value) { return static_cast<int32_t>(std::lround(value * 255.0f)); }
} // namespace

CList<CUnit*> GetArmies(const CCountry& country)
{
  CList<CUnit*> armies;
  for (CUnit* unit : country.GetUnits())
    if (unit->IsArmy())
      armies.Append(unit);
  return armies;
}

void RemoveFogOfWar(CCountry& country, const CCountryTag& target, int32_t days)
{
  CTorDate until = CCurrentGameState::GetInstance()->GetCurrentDate();
  until.AddDays(days);
  country.AddRemoveFow(target, until);
}

void ClearTextVariables(CCountry& country) { country.GetTextVariables().clear(); }

CString GetGovernmentName(const CCountry& country)
{
  const CString& key = country.GetGovernment().GetKey();
  if (country.IsPuppet())
  {
    // A result equal to the key itself counts as no text, and the plain government name is used
    // instead.
    const CString variant = key + "_vassal";
    const CString vassal = GetText(TEXT_TAG, variant).ToString(GetDisplayGrammar());
    if (vassal != variant)
      return vassal;
  }
  return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar());
}

CString GetMapName(const CCountry& country)
{
  return GetText(TEXT_TAG, CString(country.GetCountryTag().GetTag()) + "_map").ToString(GetDisplayGrammar());
}

CFixedPoint GetManpowerCost(const CCountry& country, const std::vector<const CSubUnitDefinition*>& types, bool reserve,
                            float factor)
{
  int64_t sum = 0;
  for (const CSubUnitDefinition* type : types)
  {
    if (type == nullptr)
      continue;
    CSubUnitDefinition current;
    country.GetCurrentSubUnitStats(*type, current);
    sum += country.GetBuildCostMP(&current, reserve).GetRaw();
  }
  // Multiplied before dividing, so the fraction is cut once, from the total: a raw sum of 2500 at
  // factor 1.5 gives 2500 * 1500 / 1000 = 3750.
  return CFixedPoint::FromSaturatedRaw(sum * std::lround(factor * 1000.0f) / 1000);
}

bool SaveColorToFile(const CCountry& country)
{
  const CString& path = CCountryDataBase::GetInstance()->GetCountryFile(country.GetCountryTag().GetIndex());
  if (path.IsEmpty() || !VirtualFileSystem::Exists(path))
    return false;
  const CColor& color = country.GetColor();
  const std::string replacement = "color = { " + std::to_string(Component(color.GetRed())) + " " +
                                  std::to_string(Component(color.GetGreen())) + " " +
                                  std::to_string(Component(color.GetBlue())) + " }";
  try
  {
    CByteBlob bytes;
    {
      // The inner block closes the reader before the same path is opened for writing.
      VirtualFile in(path, FileStream::TYPE_BINARY, false);
      in.ReadAll(bytes);
    }
    const std::string text(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    std::string written;
    size_t start = 0;
    while (start < text.size())
    {
      size_t end = text.find('\n', start);
      const bool last = end == std::string::npos;
      if (last)
        end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      // Lines leave with "\r\n" whatever ending they had, which is why the old "\r" was taken off;
      // a last line without a newline gains one.
      written += (LineKey(line) == "color" ? replacement : line) + "\r\n";
      start = end + 1;
    }
    // Writes go to the write folder: the copy there is read before the data folder's file from now on.
    VirtualFile out(path, FileStream::TYPE_BINARY, true);
    out.WriteData(written.data(), static_cast<int32_t>(written.size()));
  }
  catch (const CFileException& exception)
  {
    KLOG(LOG_ERROR) << "The colour of " << country.GetCountryTag().GetTag() << " was not saved: " << exception.GetText()
                    << std::endl;
    return false;
  }
  return true;
}
