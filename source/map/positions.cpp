// The world map's positions file: where each province's units, name, city and buildings are drawn, and
// the ports its naval bases open onto.
#include "core/log.h"
#include "economy/building.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/map_local.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/scriptreader.h"

namespace
{
// Turns a building key into a building that is never a null pointer while the database holds its
// null building, because the callers use the result without a test. The value after an unknown key
// is still read, which keeps the reader at the right place for the next key.
CBuilding* BuildingOfKey(const ScriptToken& key)
{
  CBuildingDataBase* buildings = CBuildingDataBase::GetInstance();
  CBuilding* building = buildings->GetBuilding(key.GetString());
  return building != nullptr ? building : buildings->GetNullBuilding();
}
} // namespace

void CMap::ReadPositions()
{
  RequireMapFileName(m_Definition.positions, "positions");
  ScriptReader reader(new TextLexer(m_Definition.positions), ScriptReader::FALLBACK_FILE_NAME, true);
  ReadPositions(reader);
}

// Numbers the rows in two passes: first the ports, in the order in which the file names their
// naval bases, then the open sea zones by id. With two ports accepted, these get 0 and 1 and the
// first open sea zone gets 2, so reordering the entries of the file changes the rows of the ports.
void CMap::ReadPositions(ScriptReader& reader)
{
  // The rows of the naval-distance table are handed out afresh.
  int32_t nextSeaIndex = 0;
  // Both passes give a number only where the index is negative. An index left from an earlier
  // reading would be kept and could clash with a new one.
  for (const auto& provinceTemplate : m_Templates)
    provinceTemplate->SetSeaIndex(-1);

  // Finds the sea zone a naval base opens onto: the province under the position if that is sea,
  // otherwise the first sea pixel touching it. Each early return leaves the template without a
  // link, port or row from this position.
  auto openPort = [this, &nextSeaIndex](CProvinceTemplate& port, const CMapPoint& position)
  {
    const CPoint<int32_t> point = position.ToIntPoint();
    const int32_t under = GetProvinceIdAt(point.x, point.y);
    if (under == 0)
      return;
    int32_t found = under;
    if (!IsSeaProvince(found))
    {
      // The order decides when two zones touch the position, as the first sea pixel wins. For land
      // at (10, 20) the pixels tried are (11, 20), (10, 21), (9, 20) and (10, 19); diagonals are
      // not tried.
      const CPoint<int32_t> around[4] = {{point.x + 1, point.y}, {point.x, point.y + 1}, {point.x - 1, point.y},
                                         {point.x, point.y - 1}};
      for (const CPoint<int32_t>& pixel : around)
      {
        const int32_t id = GetProvinceIdAt(pixel.x, pixel.y);
        if (id != 0 && IsSeaProvince(id))
        {
          found = id;
          break;
        }
      }
    }
    if (!IsSeaProvince(found))
    {
      KLOG(LOG_ERROR) << "Naval base position in " << port.GetName() << " [" << port.GetId()
                      << "] too far from a sea template." << std::endl;
      return;
    }
    // IsLake answers true for a sea zone that has no adjacencies yet. The adjacencies must
    // therefore be in place before the positions are read, or no port would open and no sea zone
    // would get a row.
    const CProvinceTemplate* sea = GetTemplate(found);
    if (sea == nullptr || sea->IsLake())
      return;
    // With several accepted positions in an entry the link follows the last one, while the row
    // stays that of the first.
    port.SetLinkedProvinceId(found);
    if (CProvince* province = port.GetProvince())
      province->CreatePort(found);
    // A second naval base in the same entry opens no second row.
    if (port.GetSeaIndex() < 0)
      port.SetSeaIndex(nextSeaIndex++);
  };

  ReadFileMembers(
      reader,
      [&](ScriptReader& in, const ScriptToken& entryKey)
      {
        // Other keys have their value consumed, so the next read starts at a key again.
        if (!entryKey.IsType(TOKEN_INTEGER))
        {
          in.SkipValue();
          return;
        }
        if (!in.HasUnreadBlock())
        {
          in.ReportMalformed();
          return;
        }
        // Entries of ids the map does not have are reported and passed over whole.
        const int32_t id = LenientInt(entryKey);
        // Province 0 is excluded as well as ids past the end: with 100 provinces, 1 to 99 pass.
        CProvinceTemplate* found = in.CheckRange(id, 1, GetProvinceCount() - 1) ? GetTemplate(id) : nullptr;
        if (found == nullptr)
          return;
        CProvinceTemplate& entry = *found;
        ReadBlockMembers(
            in,
            [&](ScriptReader& member, const ScriptToken& key)
            {
              switch (key.GetType())
              {
              case KEYWORD_UNIT:
              {
                // The present point is the starting value, so a coordinate that the read leaves
                // untouched keeps it.
                CPoint<int32_t> point = entry.GetUnitPosition();
                member.ReadIntPoint(point);
                // The point is stored before the check: one outside the province is logged but
                // stays in use.
                entry.SetPosition(point);
                if (GetProvinceIdAt(point.x, point.y) != id)
                  KLOG(LOG_ERROR) << "Unit position outside province for #" << id << " " << entry.GetName()
                                  << std::endl;
                break;
              }
              case KEYWORD_TEXT_POSITION:
              {
                CPoint<float> point(entry.GetTextPosition().x, entry.GetTextPosition().y);
                member.ReadFloatPoint(point);
                const CMapPoint text(point.x, point.y);
                entry.SetTextPosition(text);
                // A sea zone without a unit point of its own puts its units under its name.
                if (!entry.IsLand() && entry.GetUnitPosition() == entry.GetDefaultPosition())
                {
                  KLOG(LOG_VAK_DEBUG) << "mapunit: " << id << ": " << entry.GetUnitPosition().x << " "
                                      << entry.GetUnitPosition().y << std::endl;
                  const CPoint<int32_t> unit = text.ToIntPoint();
                  // The order of the two keys does not matter. A unit point read later replaces
                  // this one, and one read earlier has already moved the units off the default
                  // position, so this branch is not taken.
                  entry.SetPosition(unit);
                  if (GetProvinceIdAt(unit.x, unit.y) != id)
                    KLOG(LOG_ERROR) << "Unit position outside province for seazone #" << id << " "
                                    << entry.GetName() << std::endl;
                }
                break;
              }
              case KEYWORD_TEXT_ROTATION:
              {
                float rotation = entry.GetTextRotation();
                member.ReadFloat(rotation);
                entry.SetTextRotation(rotation);
                break;
              }
              case KEYWORD_TEXT_SCALE:
              {
                float scale = entry.GetTextScale();
                member.ReadFloat(scale);
                entry.SetTextScale(scale);
                break;
              }
              case KEYWORD_CITY:
              {
                CPoint<float> point(entry.GetCityPosition().x, entry.GetCityPosition().y);
                member.ReadFloatPoint(point);
                entry.SetCityPosition(CMapPoint(point.x, point.y));
                break;
              }
              case KEYWORD_BUILDING_POSITION:
                ReadBlockMembers(member,
                                 [&](ScriptReader& building, const ScriptToken& buildingKey)
                                 {
                                   CBuilding* type = BuildingOfKey(buildingKey);
                                   CMapPoint old = entry.GetBuildingPosition(type);
                                   CPoint<float> point(old.x, old.y);
                                   building.ReadFloatPoint(point);
                                   const CMapPoint position(point.x, point.y);
                                   entry.SetBuildingPosition(type, position);
                                   // Only a naval base position named in the file opens a port.
                                   // The default position at the centre opens none, so a land
                                   // province without such an entry keeps the index -1.
                                   if (type->IsValid() &&
                                       type == CBuildingDataBase::GetInstance()->GetNavalBaseBuilding())
                                     openPort(entry, position);
                                 });
                break;
              case KEYWORD_BUILDING_NUDGE:
                ReadBlockMembers(member,
                                 [&](ScriptReader& building, const ScriptToken& buildingKey)
                                 {
                                   CBuilding* type = BuildingOfKey(buildingKey);
                                   float nudge = entry.GetBuildingNudge(type);
                                   building.ReadFloat(nudge);
                                   entry.SetBuildingNudge(type, nudge);
                                 });
                break;
              default:
                member.SkipValue();
                break;
              }
            });
      });

  // Then every open sea zone, by id.
  for (int32_t id = 1; id < static_cast<int32_t>(m_Templates.size()); ++id)
  {
    // Land without a port and lakes keep -1, and a zone that already has a row is not numbered
    // again.
    CProvinceTemplate& provinceTemplate = *m_Templates[static_cast<size_t>(id)];
    if (!provinceTemplate.IsLand() && provinceTemplate.GetSeaIndex() < 0 && !provinceTemplate.IsLake())
      provinceTemplate.SetSeaIndex(nextSeaIndex++);
  }
  // The indexes run from 0 without gaps, so the next free one is also the count: three ports and
  // five open sea zones give 8.
  m_SeaIndexCount = nextSeaIndex;
}
