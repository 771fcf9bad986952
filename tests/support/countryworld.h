// The country fixtures' common start: the sample world's data folder searched and its defines current, a table of
// countries and the provinces, each handed to the game state. Their common end is in countryteardown.h.
#pragma once

#include "config/defines.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "province/province.h"
#include "state/currentgamestate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

// The library started with the sample world's data folder as its search path, and the defines read from it.
inline ::testing::AssertionResult SearchSampleDataAndLoadDefines()
{
  if (!VirtualFileSystem::Init(nullptr, nullptr))
    return ::testing::AssertionFailure() << "the virtual file system did not start";
  const CString data(KESTREL_DATA_DIR);
  VirtualFileSystem::SetSearchPath(&data, 1, nullptr, false, false);
  if (!LoadDefines())
    return ::testing::AssertionFailure() << "the sample world's defines were not read";
  return ::testing::AssertionSuccess();
}

// The country table emptied and filled with countries of the letters in order (index 1 on), then the game
// state's countries.
inline CCountryDataBase& MakeCountryTable(std::initializer_list<const char*> letters)
{
  CCountryDataBase& table = *CCountryDataBase::GetInstance();
  table.Clear();
  for (const char* tag : letters)
    table.AddCountry(tag);
  CCurrentGameState::GetInstance()->SetCountries(table);
  return table;
}

// The provinces, owned by the fixture, become the game state's, by id.
inline void HandProvincesToGameState(const std::vector<std::unique_ptr<CProvince>>& owned)
{
  std::vector<CProvince*> provinces;
  for (const std::unique_ptr<CProvince>& province : owned)
    provinces.push_back(province.get());
  CCurrentGameState::GetInstance()->SetProvinces(provinces);
}
