/*
 * Keeps one entry per unit id with the unit's map object, and a plain counter of its own while
 * that object's avatar has no close counter. A lookup through FindEntry builds the entry on first
 * use and stamps it with the current frame; EndFrame then erases the entries whose stamp is old,
 * so BeginFrame has to come before a frame's lookups and EndFrame after them. UpdateCounter is the
 * main path: it sets the viewer, the display level and the style, refreshes the object and passes
 * on the stack position. The short-lived order projections are owned here as well and are swept in
 * EndFrame.
 */
#include "graphics/unitcounters.h"

#include "config/maprenderingoptions.h"
#include "config/settings.h"
#include "country/country.h"
#include "gfx/color.h"
#include "graphics/counter.h"
#include "graphics/projection.h"
#include "graphics/provincegraphics.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "graphics/unitavatar.h"
#include "graphics/unitmapobject.h"
#include "graphics/wenavatar.h"
#include "province/province.h"
#include "unit/subunit.h"
#include "system/systeminterface.h"
#include "unit/unit.h"

#include <string>

namespace
{
// Indexed by the unit kind, so the order of the names must match the order of the kinds in CUnit.
constexpr const char* TYPE_NAMES[CUnit::KIND_COUNT] = {"theatre_counter", "army_counter", "division_counter",
                                                       "fleet_counter", "air_counter"};

CString NumberText(int32_t value) { return value < 0 ? CString("?") : CString(std::to_string(value).c_str()); }
} // namespace

CUnitCounters::SEntry::SEntry() = default;
CUnitCounters::SEntry::~SEntry() = default;
CUnitCounters::SEntry::SEntry(SEntry&&) noexcept = default;

// The avatar's close counter wins over the entry's own; the result is null when neither exists.
CCounterObject* CUnitCounters::SEntry::Counter() const
{
  if (CCounterObject* close = object != nullptr ? object->GetCloseCounter() : nullptr)
    return close;
  return counter.get();
}

CUnitCounters::CUnitCounters(CTorGraphics* graphics)
    : m_Graphics(graphics), m_Pictures(std::make_unique<CCounterPictures>(graphics))
{
}

CUnitCounters::~CUnitCounters()
{
  // The vector holds bare owning pointers, so the projections must be deleted by hand before it is
  // emptied.
  for (CProjectionObject* projection : m_OrderProjections)
    delete projection;
  m_OrderProjections.clear();
  // The objects hold the pictures' types' textures only through the cache, which goes last.
  m_Counters.clear();
  m_Pictures.reset();
}

const char* CUnitCounters::GetTypeName(int32_t kind)
{
  // The range check guards the table; a kind outside it gives an empty name instead of a read past
  // the end.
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

// An id number of 0 stands for "no id", which FindEntry turns away.
int32_t CUnitCounters::KeyOf(const CUnit& unit) { return static_cast<int32_t>(unit.GetId().GetNumber()); }

int32_t CUnitCounters::SelectionLookOf(const CUnit& unit)
{
  if (unit.IsSelected())
    return CUnitMapObject::LOOK_SELECTED;
  // Walks up the whole chain of command, so a division is marked when its army or the theatre
  // above that is selected. The unit's own selection was tested first and takes precedence.
  for (const CUnit* superior = unit.GetParent(); superior != nullptr; superior = superior->GetParent())
    if (superior->IsSelected())
      return CUnitMapObject::LOOK_SUPERIOR_SELECTED;
  return 0;
}

// Brings the object up to date first and only then decides whether the entry needs its own
// counter, because a rebuild can change whether a close counter exists. Expects entry.object to be
// set.
void CUnitCounters::Refresh(SEntry& entry, const CUnit& unit)
{
  CUnitMapObject& object = *entry.object;
  const CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  CUnitMapObject::SContext context;
  context.graphics = m_Graphics;
  context.map = m_Map;
  context.pictures = m_Pictures.get();
  context.alwaysCounters = options.IsAlwaysCounters();
  context.showUnitNames = options.IsShowUnitNames();
  // Read before object.Refresh, which takes the request back once it has rebuilt; afterwards the
  // answer would be lost and the kind's counter below would keep its old contents.
  const bool rebuilt = object.IsRebuildRequested();
  object.Refresh(unit, context);
  // The look follows the unit's selection and its superiors'; a look set on the counter stays until it changes.
  if (const int32_t look = SelectionLookOf(unit); look != object.GetSelectionLook())
  {
    object.SetSelectionLook(look);
    if (entry.counter != nullptr)
      entry.counter->SetSelected(look);
  }
  object.UpdateMovementArrow(unit, context);
  object.UpdateSelectionProjection(unit, context);
  if (object.GetCloseCounter() != nullptr)
  {
    // The close counter has taken over, so the entry's own is deleted. A pointer that GetCounter
    // gave out earlier for it is dead from here on, so callers should ask again and not keep it.
    entry.counter.reset();
    return;
  }
  if (entry.counter == nullptr)
  {
    auto* type = dynamic_cast<CCounterType*>(m_Graphics->FindObjectType(GetTypeName(unit.GetUnitKind())));
    // The entry then stays without a counter, and the type is looked for again at the next
    // refresh.
    if (type == nullptr)
      return;
    entry.counter.reset(static_cast<CCounterObject*>(type->CreateInstance()));
    // The look above is sent only when it changes, so a counter made later has to be given the
    // current one here.
    entry.counter->SetSelected(object.GetSelectionLook());
  }
  else if (!rebuilt)
    return;
  // The kind's counter shows what the close counter would.
  CCounterObject& counter = *entry.counter;
  const int32_t style = object.GetCounterStyle();
  if (const CCountry* owner = unit.GetOwner().GetCountry())
    counter.SetCountryColour(owner->GetColor());
  counter.SetLevel(GetEchelonLevel(unit));
  counter.SetCounterTexture(
      m_Pictures->GetTexture(CString(CUnitMapObject::MAP_PICTURE) + unitavatar::GetCounterSubUnitKey(unit, style)));
  // A lent unit flies the flag of the country it is lent to, while the counter's colour stays the
  // owner's.
  const CCountryTag& flag = unit.GetExpeditionaryOwner().IsNull() ? unit.GetOwner() : unit.GetExpeditionaryOwner();
  counter.SetShieldFlag(flag.GetIndex());
  const CString label = CUnitMapObject::GetCounterLabel(unit, style, context.showUnitNames);
  // Values of -1 become question marks, so below the numbers style the text reads "? - ?". A label
  // of LABEL_CUT characters or more is cut to LABEL_CUT - 1.
  counter.SetTexts(NumberText(unitavatar::GetCounterAttackValue(unit, style)) + " - " +
                       NumberText(unitavatar::GetCounterDefenceValue(unit, style)),
                   label.GetLength() >= CWenAvatar::LABEL_CUT ? label.Mid(0, CWenAvatar::LABEL_CUT - 1) : label);
}

CUnitCounters::SEntry* CUnitCounters::FindEntry(const CUnit& unit)
{
  const int32_t key = KeyOf(unit);
  // Tested before the map is indexed, since indexing would leave an empty entry behind for a unit
  // that cannot have one.
  if (key == 0 || m_Graphics == nullptr)
    return nullptr;
  SEntry& entry = m_Counters[key];
  if (entry.object == nullptr)
  {
    entry.object = std::make_unique<CUnitMapObject>();
    // The style the location's level is not known for yet: the unit is built again once it is.
    entry.displayLevel = DisplayLevelOf(unit, m_Player, m_FogOfWar, 0);
    entry.object->UpdateCounterStyle(entry.displayLevel);
    Refresh(entry, unit);
  }
  // Every successful call counts as a sighting, a plain GetCounter too, and keeps the entry
  // through this frame's EndFrame.
  entry.seen = m_Frame;
  return &entry;
}

CCounterObject* CUnitCounters::GetCounter(const CUnit& unit)
{
  SEntry* entry = FindEntry(unit);
  return entry != nullptr ? entry->Counter() : nullptr;
}

CUnitMapObject* CUnitCounters::GetMapObject(const CUnit& unit)
{
  SEntry* entry = FindEntry(unit);
  return entry != nullptr ? entry->object.get() : nullptr;
}

CUnitMapObject* CUnitCounters::FindMapObject(const CUnit& unit) const
{
  // Does not stamp the entry, so asking this way does not keep a unit's object alive.
  const auto entry = m_Counters.find(KeyOf(unit));
  return entry != m_Counters.end() ? entry->second.object.get() : nullptr;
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
  // With fog on and a province level of 4, a stranger's unit gets 4 and a friend's 10; with fog
  // off both get 10. A null player has no friends, so fog then leaves the province's level for all
  // units.
  return friendly || !fogOfWar ? FULL_DISPLAY_LEVEL : provinceDisplayLevel;
}

int32_t CUnitCounters::UpdateDisplayLevel(const CUnit& unit, const CCountryTag& player, bool fogOfWar,
                                          int32_t provinceDisplayLevel)
{
  // Stored before FindEntry, which builds a new object for this viewer.
  m_Player = player;
  m_FogOfWar = fogOfWar;
  SEntry* entry = FindEntry(unit);
  if (entry == nullptr || entry->Counter() == nullptr)
    return 0;
  // Changes the stored level alone; the object takes it over as its style at the next
  // UpdateCounter.
  entry->displayLevel = DisplayLevelOf(unit, player, fogOfWar, provinceDisplayLevel);
  return entry->displayLevel;
}

void CUnitCounters::UpdateCounter(const CUnit& unit, float, bool far, int32_t stackPosition, bool inStack,
                                  const CCountryTag& player, bool fogOfWar, int32_t provinceDisplayLevel)
{
  m_Player = player;
  m_FogOfWar = fogOfWar;
  SEntry* entry = FindEntry(unit);
  if (entry == nullptr)
    return;
  entry->displayLevel = DisplayLevelOf(unit, player, fogOfWar, provinceDisplayLevel);
  CUnitMapObject& object = *entry->object;
  // The style goes in before Refresh, so that a change of level, say from 4 to 10, rebuilds the
  // object in this same call and not one update late.
  object.UpdateCounterStyle(entry->displayLevel);
  Refresh(*entry, unit);
  object.UpdateStackDisplay(unit, far, stackPosition, inStack);
  // UpdateStackDisplay reaches the avatar's close counter; the entry's own counter has to be told
  // separately.
  if (entry->counter != nullptr)
    entry->counter->SetStackIndex(stackPosition);
}

int32_t CUnitCounters::GetDisplayLevel(const CUnit& unit) const
{
  const auto found = m_Counters.find(KeyOf(unit));
  return found != m_Counters.end() ? found->second.displayLevel : 0;
}

void CUnitCounters::Clear()
{
  // Frame number and picture cache stay, so objects made again later find their textures already
  // looked up.
  m_Counters.clear();
  for (CProjectionObject* projection : m_OrderProjections)
    delete projection;
  m_OrderProjections.clear();
}

void CUnitCounters::ShowOrderProjection(const CUnit& unit, const CProvince& province, const CString& type)
{
  CProvinceGraphics* entry = m_Map != nullptr ? m_Map->GetProvinceObject(province.GetId()) : nullptr;
  if (entry == nullptr || province.GetTemplate() == nullptr)
    return;
  const CPoint<int32_t> spot = CUnitMapObject::GetMapPoint(unit, province);
  const CPoint<int32_t> centre = entry->GetProvinceObject().GetMapPosition();
  // The projection is placed by its offset from the province's centre: a spot at (510, 300) with
  // the centre at (500, 320) gives (10, -20).
  if (CProjectionObject* projection =
          CreateProvinceProjection(*m_Map, type, province.GetId(), static_cast<float>(spot.x - centre.x),
                                   static_cast<float>(spot.y - centre.y)))
    m_OrderProjections.push_back(projection);
}

void CUnitCounters::EndFrame()
{
  const float now = GetTime();
  // The test deletes the projection and then has its slot removed. This holds because erase_if
  // runs the test once for each element, so no pointer is deleted twice or left in the list.
  std::erase_if(m_OrderProjections, [now](CProjectionObject* projection)
  {
    if (!projection->HasExpired(now))
      return false;
    delete projection;
    return true;
  });
  for (auto entry = m_Counters.begin(); entry != m_Counters.end();)
  {
    // erase gives the next entry, so the loop must not step on after it.
    if (entry->second.seen != m_Frame)
    {
      entry = m_Counters.erase(entry);
      continue;
    }
    // The province's update shows the counter that stands for the unit; the figure goes with it.
    if (const CWenAvatar* avatar = entry->second.object->GetAvatar())
      if (C3dObject* model = avatar->GetModel())
      {
        // Reads the counter's visibility as the province update left it, so this must run after
        // that update. A figure without a close counter is hidden.
        const CCounterObject* close = avatar->GetCloseCounter();
        if (close != nullptr && close->IsVisible())
          model->Show();
        else
          model->Hide();
      }
    ++entry;
  }
}
