/*
 * Applies scenario edits to a running province and carries them into its script history. Most
 * edits change the province first and then go through RecordEdit, which reads the history file
 * afresh, adds one entry dated with the game's current date and writes the whole history back to
 * the same path. The two building functions write their result to a ".test" path instead, and
 * UpdateNationalWaters changes the owner without touching a file. File trouble is caught and
 * logged in the helpers, so a change already made to the running province stands even when its
 * entry could not be recorded.
 */
#include "province/provinceedit.h"

#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/building.h"
#include "economy/construction.h"
#include "economy/economybuilding.h"
#include "economy/economygoods.h"
#include "economy/population.h"
#include "economy/provinceeconomy.h"
#include "files/virtualfilesystem.h"
#include "history/provincehistory.h"
#include "ingame/ingameidler.h"
#include "log/logcategories.h"
#include "map/adjacencyrecord.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/lexer.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/logswitches.h"

#include <map>
#include <memory>
#include <vector>

namespace
{
const CTorDate& Now() { return CCurrentGameState::GetInstance()->GetCurrentDate(); }

// The province's history file as it is on disc now, or null (with an error line) when it has none.
std::unique_ptr<CProvinceHistory> ReadHistoryFile(CProvince& province)
{
  const CString& path = province.GetHistoryFile();
  if (path.IsEmpty() || !VirtualFileSystem::Exists(path))
  {
    KLOG(LOG_ERROR) << "No history file to edit for province " << province.GetName() << ": \"" << path << "\""
                    << std::endl;
    return nullptr;
  }
  auto history = std::make_unique<CProvinceHistory>(&province);
  try
  {
    // The reader lives only inside the try block, so it is gone before a caller opens the same
    // path for writing.
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    history->ReadFile(reader);
  }
  catch (const CFileException& error)
  {
    KLOG(LOG_ERROR) << "Could not read the history of province " << province.GetName() << ": " << error.GetText()
                    << std::endl;
    // Entries parsed before the exception are dropped with the history. Returning null keeps
    // RecordEdit from writing a half-read history over the file.
    return nullptr;
  }
  return history;
}

// Start values at the top level, dated entries in blocks under their dates, in the history's order.
void WriteHistoryFile(const CProvince& province, const CProvinceHistory& history, const CString& path)
{
  try
  {
    ScriptWriter writer(new VirtualFile(path, FileStream::TYPE_TEXT, true), true);
    history.WriteMembers(writer);
  }
  catch (const CFileException& error)
  {
    // The failure ends here as a log line; callers get no result to test.
    KLOG(LOG_ERROR) << "Could not write the history of province " << province.GetName() << ": " << error.GetText()
                    << std::endl;
  }
}

// Takes out the first entry dated this very hour with the keyword, if any.
void RemoveSameHourEntry(CProvinceHistory& history, int32_t keyword)
{
  // The history gives up its whole list and gets the remaining entries back one by one, in the
  // order they were taken. An entry with the same keyword but another date stays, as does a second
  // match.
  std::vector<std::unique_ptr<CHistoryEntry>> entries = history.TakeEntries();
  for (auto entry = entries.begin(); entry != entries.end(); ++entry)
    if ((*entry)->GetKeyword() == keyword && (*entry)->GetDate() == Now())
    {
      // The erase invalidates the loop's iterator, so the loop has to end here.
      entries.erase(entry);
      break;
    }
  for (std::unique_ptr<CHistoryEntry>& entry : entries)
    history.AddEntry(std::move(entry));
}

// R1 to R3 with one new entry made by make, after the same-hour entry of removeKeyword (0: none) went.
template <typename Make> void RecordEdit(CProvince& province, int32_t removeKeyword, Make make)
{
  // The file is read again for each edit, so entries written by earlier edits are kept. Without a
  // readable file nothing is written and make is never called.
  std::unique_ptr<CProvinceHistory> history = ReadHistoryFile(province);
  if (history == nullptr)
    return;
  if (removeKeyword != 0)
    RemoveSameHourEntry(*history, removeKeyword);
  // make runs after the caller has changed the province, so it can read the new state. It leaves
  // the date unset; the entry is dated here for every edit that comes this way.
  std::unique_ptr<CHistoryEntry> entry = make();
  entry->SetDate(Now());
  history->AddEntry(std::move(entry));
  WriteHistoryFile(province, *history, province.GetHistoryFile());
}

// Sets the tag on a change of any kind derived from CProvinceTagChange and hands it back as a
// plain history entry, which lets the controller, core and owner edits share it.
std::unique_ptr<CHistoryEntry> TagChange(std::unique_ptr<CProvinceTagChange> change, const CCountryTag& tag)
{
  change->SetTag(tag);
  return change;
}

// The first economy-building construction of the country for the province and template.
CConstruction* FindConstruction(CCountry& country, const CProvince& province, const CEconomyBuildingTemplate* made)
{
  // Province and template are compared by address, so another building under construction in the
  // same province does not match.
  for (CConstruction* construction : country.GetConstructions())
    if (construction != nullptr && construction->IsEconomyBuilding() && construction->GetProvince() == &province &&
        construction->GetEconomyBuildingTemplate() == made)
      return construction;
  return nullptr;
}

// An unfinished building of the old controller goes, with the construction that was raising it.
template <typename Building, typename Clear>
void RemoveUnfinished(CCountry* oldController, CProvince& province, Building* building, Clear clear)
{
  // A finished building stays with the province under its new controller.
  if (building == nullptr || !building->IsInProgress())
    return;
  // The construction is looked up through the building's template, so this has to come before
  // clear() takes the building from the province. The building is cleared even when there is no
  // old controller or no matching construction.
  if (oldController != nullptr)
    if (CConstruction* construction = FindConstruction(*oldController, province, building->GetTemplate()))
    {
      oldController->RemoveConstruction(construction);
      delete construction;
    }
  clear();
}
} // namespace

namespace ProvinceEdit
{
void EditPopulation(CProvince& province, int32_t delta)
{
  CPopulationPyramid& population = province.GetPopulation();
  // A pyramid without a type spreads any total over no bands: it takes the owner's type first, keeping its total.
  if (population.GetTemplate() <= 0)
  {
    // The total is read before Reset and put back after it, so that only the type changes. Without
    // an owner the type falls back to 1.
    const int32_t total = population.GetTotalPopulation();
    const CCountry* owner = province.GetOwner().IsValid() ? province.GetOwner().GetCountry() : nullptr;
    population.Reset(owner != nullptr ? owner->GetDefaultPopulationTemplate() : 1);
    population.SetPopulation(total);
  }
  population.SetPopulation(population.GetTotalPopulation() + delta);
  // The entry holds the resulting total, not the delta, which is why replacing the same-hour entry
  // loses nothing: from 1000, two edits of +100 first record 1100, then replace it with 1200.
  RecordEdit(province, KEYWORD_POPULATION_TOTAL,
             [&]
             {
               auto change = std::make_unique<CPopulationChange>(&province);
               change->SetPopulation(population.GetTotalPopulation(), population.GetTemplate());
               return change;
             });
}

void EditController(CProvince& province, const CCountryTag& tag)
{
  // Copied before the change, because afterwards the province names the new controller, while the
  // constructions to remove are in the old one's list.
  const CCountryTag oldTag = province.GetController();
  province.ChangeController(tag, Now(), true, true, true);
  RecordEdit(province, 0, [&] { return TagChange(std::make_unique<CControllerChange>(&province), tag); });
  CCountry* oldController = oldTag.IsValid() ? oldTag.GetCountry() : nullptr;
  CProvinceEconomy& economy = province.GetProvinceEconomy();
  RemoveUnfinished(oldController, province, economy.GetEconomyBuilding(), [&] { economy.SetEconomyBuilding(nullptr); });
  RemoveUnfinished(oldController, province, economy.GetSpecialBuilding(), [&] { economy.SetSpecialBuilding(nullptr); });
}

void EditCore(CProvince& province, const CCountryTag& tag)
{
  province.AddCore(tag, true);
  RecordEdit(province, 0, [&] { return TagChange(std::make_unique<CAddCoreChange>(&province), tag); });
}

void EditOwner(CProvince& province, const CCountryTag& tag)
{
  const CCountryTag oldTag = province.GetOwner();
  province.ChangeOwner(tag, Now(), true, false);
  RecordEdit(province, 0, [&] { return TagChange(std::make_unique<COwnerChange>(&province), tag); });
  CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler();
  // Both tags are tested because the player's list changes when a province is lost as well as when
  // one is gained. A blocking idler is left alone.
  if (idler != nullptr && !idler->IsBlocking() && (IsLocalPlayersCountry(tag) || IsLocalPlayersCountry(oldTag)))
    idler->FlagSixthPanel();
}

void EditEconomyGood(CProvince& province, int32_t goodsIndex, CFixedPoint amount)
{
  const CEconomyGoodsTemplateDataBase* goodsTypes = CEconomyGoodsTemplateDataBase::GetInstance();
  const CEconomyGoodsTemplate* goods = goodsTypes != nullptr ? goodsTypes->GetTemplate(goodsIndex) : nullptr;
  // An unknown index may come back as null or as the database's null template; both are turned
  // away before the province or its file changes.
  if (goods == nullptr || goods == CEconomyGoodsTemplateDataBase::GetNullTemplate())
  {
    KLOG(LOG_ERROR) << "No goods type " << goodsIndex << " to edit in province " << province.GetName() << std::endl;
    return;
  }
  province.GetProvinceEconomy().SetOnlyResource(goods, amount);
  RecordEdit(province, KEYWORD_ECONOMY_GOODS,
             [&]
             {
               auto change = std::make_unique<CEconomyGoodChange>(&province, *goods);
               change->SetValue(amount);
               return change;
             });
}

void WriteBuildingTestHistory(CProvince& province, CEconomyBuildingTemplate& buildingTemplate)
{
  // Checked here first so that a province without a file is passed over quietly; ReadHistoryFile
  // would log an error for it.
  const CString& path = province.GetHistoryFile();
  if (path.IsEmpty() || !VirtualFileSystem::Exists(path))
    return;
  std::unique_ptr<CProvinceHistory> history = ReadHistoryFile(province);
  if (history == nullptr)
    return;
  auto change = std::make_unique<CEconomyBuildingChange>(&province);
  change->SetTemplate(&buildingTemplate);
  change->SetSize(CFixedPoint::One());
  change->SetDate(Now());
  history->AddEntry(std::move(change));
  // The path differs from the one read, so the history file itself keeps its content.
  WriteHistoryFile(province, *history, path + ".test");
}

bool EditBuildingLevel(CProvince& province, int32_t level, const CString& buildingType)
{
  CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(buildingType);
  CProvinceBuilding* record = building != nullptr ? province.GetBuilding(building) : nullptr;
  if (record == nullptr)
  {
    KLOG(LOG_ERROR) << "No building type \"" << buildingType << "\" to edit in province " << province.GetName()
                    << std::endl;
    return false;
  }
  // The level is taken as raw thousandths: 2500 gives 2.5 for both the current and the maximum
  // level, which leaves nothing to repair.
  const CFixedPoint value = CFixedPoint::FromRaw(level);
  record->SetLevels(value, value);
  // A building adds its modifier value times its current level to the province's total, so the
  // total must be rebuilt after the level changes.
  province.UpdateModifiers();

  // A missing history file reads as an empty history: the copy then holds the one change.
  auto history = std::make_unique<CProvinceHistory>(&province);
  const CString& path = province.GetHistoryFile();
  // A file that exists but cannot be read also leaves the empty history in place.
  if (!path.IsEmpty() && VirtualFileSystem::Exists(path))
    if (std::unique_ptr<CProvinceHistory> read = ReadHistoryFile(province))
      history = std::move(read);
  auto change = std::make_unique<CBuildingChange>(&province, *building);
  change->SetValue(value);
  change->SetDate(Now());
  history->AddEntry(std::move(change));
  if (path.IsEmpty())
    KLOG(LOG_ERROR) << "No history file beside which to write the building edit of province " << province.GetName()
                    << std::endl;
  else
    WriteHistoryFile(province, *history, path + ".test");

  if (CInGameIdler* idler = CCurrentGameState::GetInstance()->GetInGameIdler())
    for (int32_t mode : {5, 10, 0})
      idler->FlagCountryRefresh(mode);
  // True means that the running province was changed; trouble with the history copy shows only in
  // the log.
  return true;
}

void UpdateNationalWaters(CProvince& province)
{
  const CCurrentGameState* state = CCurrentGameState::GetInstance();
  const CProvinceTemplate* place = province.GetTemplate();
  if (place == nullptr)
    return;
  // By country index: the walk is in index order, so equal sums go to the smaller index on every machine.
  std::map<int32_t, std::pair<CCountryTag, int64_t>> sums;
  // The adjacency kind is not looked at, so land across an impassable border counts too. Each land
  // neighbour with an owner adds that owner's weight once more.
  for (const CAdjacency& adjacency : place->GetAdjacencies())
  {
    const CProvince* neighbour = state->GetProvince(adjacency.neighbour);
    if (neighbour == nullptr || neighbour->GetTemplate() == nullptr || !neighbour->GetTemplate()->IsLand())
      continue;
    const CCountryTag& owner = neighbour->GetOwner();
    const CCountry* country = owner.IsValid() ? owner.GetCountry() : nullptr;
    if (country == nullptr)
      continue;
    // (1 + d / 10000) × (1 + m / 10000) of the ratings' thousandths, truncated, in exact integers.
    const int64_t diplomacy = 10000 + country->GetDiplomacyRating().GetRaw();
    const int64_t military = 10000 + country->GetMilitaryRating().GetRaw();
    std::pair<CCountryTag, int64_t>& sum = sums[owner.GetIndex()];
    sum.first = owner;
    // Truncation is per neighbour, before summing. Ratings of 5 and 5 give 15000 × 15000 /
    // 100000000 = 2, so four such provinces weigh 8, not the 9 that 4 × 2.25 would make.
    sum.second += diplomacy * military / 100000000;
  }
  CCountryTag tag;
  // Starting at 0 with a strict comparison means an owner whose sum is 0 is never chosen, and a
  // later owner with an equal sum does not displace an earlier one.
  int64_t best = 0;
  for (const auto& [index, sum] : sums)
    if (sum.second > best)
    {
      best = sum.second;
      tag = sum.first;
    }
  if (tag.IsNull())
    return;
  // As the history sets a sea zone's owner: no entry, no lists of owned provinces.
  province.ChangeOwner(tag, Now(), false, true);
  if (IsLogCategoryEnabled(LOG_VAK_DEBUG))
    KLOG(LOG_VAK_DEBUG) << "national water change " << province.GetName() << ": " << tag.GetName() << std::endl;
}
} // namespace ProvinceEdit
