#include "graphics/unitcounters.h"

#include "country/country.h"
#include "gfx/color.h"
#include "graphics/counter.h"
#include "graphics/shield.h"
#include "graphics/torgraphics.h"
#include "scene/spritetype.h"
#include "unit/subunit.h"
#include "unit/subunitdefinition.h"
#include "unit/unit.h"

#include <string>

namespace
{
constexpr const char* TYPE_NAMES[CUnit::KIND_COUNT] = {"theatre_counter", "army_counter", "division_counter",
                                                       "fleet_counter", "air_counter"};
constexpr const char* PICTURE = "GFX_map_counter_";

// Thousandths as whole units, rounded toward zero.
int32_t Whole(const CFixedPoint& value) { return value.GetRaw() / 1000; }
} // namespace

CUnitCounters::CUnitCounters(CTorGraphics* graphics) : m_Graphics(graphics)
{
  if (graphics != nullptr)
    m_PictureType = dynamic_cast<CSpriteType*>(graphics->FindSpriteType(PICTURE));
  if (m_PictureType != nullptr)
  {
    m_PictureType->AddRef();
    m_PictureTexture = m_PictureType->GetTexture() != nullptr ? m_PictureType->GetTextureIndex() : -1;
  }
}

CUnitCounters::~CUnitCounters()
{
  m_Counters.clear();
  if (m_PictureType != nullptr)
    m_PictureType->Release();
}

const char* CUnitCounters::GetTypeName(int32_t kind)
{
  return kind >= 0 && kind < CUnit::KIND_COUNT ? TYPE_NAMES[kind] : "";
}

int32_t CUnitCounters::GetEchelonLevel(const CUnit& unit)
{
  switch (unit.GetUnitKind())
  {
  case CUnit::KIND_THEATRE:
    return 5;
  case CUnit::KIND_ARMY:
    return 3;
  case CUnit::KIND_DIVISION:
    return unit.GetSubUnits().size() > 1 ? 1 : 0;
  case CUnit::KIND_NAVY:
    return 1;
  default:
    return 0;
  }
}

int32_t CUnitCounters::KeyOf(const CUnit& unit) { return static_cast<int32_t>(unit.GetId().GetNumber()); }

CUnitCounters::SEntry* CUnitCounters::FindEntry(const CUnit& unit)
{
  const int32_t key = KeyOf(unit);
  if (key == 0 || m_Graphics == nullptr)
    return nullptr;
  SEntry& entry = m_Counters[key];
  if (entry.counter == nullptr)
  {
    auto* type = dynamic_cast<CCounterType*>(m_Graphics->FindObjectType(GetTypeName(unit.GetUnitKind())));
    if (type == nullptr)
    {
      m_Counters.erase(key);
      return nullptr;
    }
    entry.counter.reset(static_cast<CCounterObject*>(type->CreateInstance()));
  }
  entry.seen = m_Frame;
  return &entry;
}

CCounterObject* CUnitCounters::GetCounter(const CUnit& unit)
{
  SEntry* entry = FindEntry(unit);
  return entry != nullptr ? entry->counter.get() : nullptr;
}

int32_t CUnitCounters::DisplayLevelOf(const CUnit& unit, const CCountryTag& player, bool fogOfWar,
                                      int32_t provinceDisplayLevel)
{
  bool friendly = false;
  if (!player.IsNull())
  {
    const CCountry* own = player.GetCountry();
    friendly = unit.GetOwner() == player || (own != nullptr && own->IsFriend(unit.GetOwner(), false));
  }
  return friendly || !fogOfWar ? FULL_DISPLAY_LEVEL : provinceDisplayLevel;
}

int32_t CUnitCounters::UpdateDisplayLevel(const CUnit& unit, const CCountryTag& player, bool fogOfWar,
                                          int32_t provinceDisplayLevel)
{
  SEntry* entry = FindEntry(unit);
  if (entry == nullptr)
    return 0;
  entry->displayLevel = DisplayLevelOf(unit, player, fogOfWar, provinceDisplayLevel);
  return entry->displayLevel;
}

void CUnitCounters::UpdateCounter(const CUnit& unit, float, bool, int32_t stackPosition, bool, const CCountryTag& player,
                                  bool fogOfWar, int32_t provinceDisplayLevel)
{
  SEntry* found = FindEntry(unit);
  if (found == nullptr)
    return;
  SEntry& entry = *found;
  CCounterObject* counter = entry.counter.get();
  entry.displayLevel = DisplayLevelOf(unit, player, fogOfWar, provinceDisplayLevel);
  counter->SetStackIndex(stackPosition);
  // The counter shows the unit's selection from its selection to its deselection; other looks set on the counter
  // stay until the unit's selection changes.
  if (unit.IsSelected() != entry.selected)
  {
    entry.selected = unit.IsSelected();
    counter->SetSelected(entry.selected ? CCounterObject::SELECTION_WHITE : CCounterObject::SELECTION_NONE);
  }
  counter->SetLevel(GetEchelonLevel(unit));
  counter->SetCounterTexture(m_PictureTexture);
  if (const CCountry* owner = unit.GetOwner().GetCountry())
    counter->SetCountryColour(owner->GetColor());
  if (counter->GetShield() == nullptr || counter->GetShield()->GetTag() != unit.GetOwner())
    counter->SetShieldFlag(unit.GetOwner().GetIndex());
  // The texts are made again only when their numbers change.
  const int32_t organisation = Whole(unit.GetAverageOrganisation());
  const int32_t strength = Whole(unit.SumStrengthRatios() * CFixedPoint(100));
  if (entry.textsMade && entry.organisation == organisation && entry.strength == strength)
    return;
  entry.textsMade = true;
  entry.organisation = organisation;
  entry.strength = strength;
  const std::string first = organisation < 0 ? std::string("?") : std::to_string(organisation);
  counter->SetTexts(CString((first + " - " + std::to_string(strength)).c_str()),
                    unit.GetShortenedName(SHORT_NAME_LENGTH));
}

int32_t CUnitCounters::GetDisplayLevel(const CUnit& unit) const
{
  const auto found = m_Counters.find(KeyOf(unit));
  return found != m_Counters.end() ? found->second.displayLevel : 0;
}

void CUnitCounters::EndFrame()
{
  for (auto entry = m_Counters.begin(); entry != m_Counters.end();)
    entry = entry->second.seen != m_Frame ? m_Counters.erase(entry) : std::next(entry);
}
