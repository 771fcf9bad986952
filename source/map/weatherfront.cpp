/*
 * Moves a low-pressure front from province to province, and saves and restores it. An update
 * either counts down the wait or makes a move, in which the covered provinces pass their weather
 * to the neighbours lying in the front's heading and are then given up for them. A province's
 * front mark is the state fronts share: it keeps a front from entering a province that is already
 * marked, so the order of marking and unmarking matters. After a load, MarkProvinces has to run
 * once the provinces and fronts are read, because reading only fills the lists.
 */
#include "map/weatherfront.h"

#include "core/log.h"
#include "core/random.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "map/weathersettings.h"
#include "province/province.h"
#include "script/integerlist.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scriptwriter.h"
#include "text/localisedtext.h"

#include <algorithm>

namespace
{
constexpr CFixedPoint Raw(int32_t raw) { return CFixedPoint::FromRaw(raw); }

const char* const RANDOM_SOURCE = "weatherfront.cpp";
constexpr int32_t MOST_HOME_DISTANCE = 4000;
constexpr size_t MANY_PROVINCES = 100;
// Applied once a move: a rotation of 0.010 becomes 0.008, then 0.006, so the heading settles.
constexpr CFixedPoint ROTATION_DECAY = Raw(800);

CProvince* FindProvince(int32_t id)
{
  const CMap* map = GetMap();
  return map != nullptr ? map->GetProvince(id) : nullptr;
}

// The province of a saved id; an id the map lacks is an error line.
CProvince* ReadProvince(ScriptReader& reader, int32_t id)
{
  CProvince* province = FindProvince(id);
  if (province == nullptr)
    KLOG(LOG_ERROR) << reader.GetFileName() << "(" << reader.GetLine() << "): a weather front names province " << id
                    << ", which the map lacks; it is left out" << std::endl;
  return province;
}
} // namespace

// The home must not be null. It is not marked here; the first Update does that. The wait starts at
// 0, so that update moves at once.
CWeatherFront::CWeatherFront(CProvince* home, CFixedPoint direction, CFixedPoint rotation)
    : m_Direction(direction), m_Provinces{home}, m_Home(home), m_Rotation(rotation)
{
  // The defines refuse an offset below 1.000; without defines there is no offset to divide by.
  const int32_t offset = std::max(GetWeatherSetting(DEFINE_WEATHER_LOWPRESSUREOFFSET).GetTruncated(), 1);
  const int32_t draw = NextRandom(RandomLocation(RANDOM_SOURCE, 1));
  // The remainder stays below the offset: with an offset of 3 and a draw of 7, 1.000 is added to
  // the base.
  const CFixedPoint drop = GetWeatherSetting(DEFINE_WEATHER_LOWPRESSUREBASE) + CFixedPoint(draw % offset);
  CWeather& weather = home->GetWeather();
  weather.SetPressure(weather.GetPressure() - drop);
  // SetPressure stores what it is given, so a large drop has to be brought back into range here.
  weather.Clamp();
}

CWeatherFront::~CWeatherFront()
{
  // The mark is cleared without asking whose it is, so another front that lists the same province
  // loses its mark there too. The provinces must outlive the front.
  for (CProvince* province : m_Provinces)
    province->SetWeatherFront(nullptr);
}

CFixedPoint CWeatherFront::GetSpread(size_t covered)
{
  // In turns to each side: 2 provinces give 0.350, 10 give 0.200, 31 give 0.100 and 101 give
  // 0.050, since both halvings then apply.
  CFixedPoint spread = Raw(200);
  if (covered < 3)
    spread = Raw(350);
  if (covered > 30)
    spread = spread / CFixedPoint(2);
  if (covered > MANY_PROVINCES)
    spread = spread / CFixedPoint(2);
  return spread;
}

bool CWeatherFront::Update()
{
  // A delay of 3 means a move at every third call. The manager tells a coming move by a speed of 1
  // or less before the call, so both tests must change together.
  --m_Speed;
  if (m_Speed > 0)
  {
    // The manager takes the marks off before it updates the fronts, so a waiting front has to set
    // its own again.
    for (CProvince* province : m_Provinces)
      province->SetWeatherFront(this);
    return true;
  }
  m_Speed = GetWeatherSetting(DEFINE_WEATHER_WEATHERMOVEMENTDELAY).GetTruncated();
  // Taken before the swap below empties the list it counts.
  const CFixedPoint spread = GetSpread(m_Provinces.size());
  m_Direction = m_Direction + m_Rotation;
  m_Rotation = m_Rotation * ROTATION_DECAY;
  // Also guards the front() call below.
  if (m_Provinces.empty())
    return false;
  // A small front dies once its first province is more than 4000 from home; with four or more
  // provinces the distance is not asked.
  if (m_Provinces.size() < 4 && m_Home != nullptr)
  {
    const CMap* map = GetMap();
    if (map != nullptr && map->GetProvinceDistance(m_Provinces.front()->GetId(), m_Home->GetId()) > MOST_HOME_DISTANCE)
      return false;
  }

  // Marking the old provinces first makes the neighbour test below refuse them, so the front
  // cannot re-enter what it is leaving.
  for (CProvince* province : m_Provinces)
    province->SetWeatherFront(this);
  m_Left.swap(m_Provinces);
  m_Provinces.clear();

  const CFixedPoint normal = GetWeatherSetting(DEFINE_WEATHER_PRESSUREDEFAULT);
  const CFixedPoint threshold = GetWeatherSetting(DEFINE_WEATHER_PRESSURETHRESHOLD);
  const bool many = m_Left.size() > MANY_PROVINCES;
  const CMap* map = GetMap();
  for (CProvince* q : m_Left)
  {
    const CFixedPoint pressure = q->GetWeather().GetPressure();
    // A province at or above normal pressure carries the front no further; if all are, nothing is
    // entered and the front dies.
    if (pressure >= normal || q->GetTemplate() == nullptr || map == nullptr)
      continue;
    m_Entered.clear();
    for (const CAdjacency& adjacency : q->GetTemplate()->GetAdjacencies())
    {
      // Above 100 provinces each one enters at most one neighbour, so the front cannot grow
      // further.
      if (many && !m_Entered.empty())
        break;
      CProvince* s = map->GetProvince(adjacency.neighbour);
      // The neighbour's pressure may exceed this province's by the threshold at most: with a
      // threshold of 5, a province at 1005 enters one at 1010, and one at 1004 does not.
      if (s == nullptr || s->GetWeatherFront() != nullptr || pressure < s->GetWeather().GetPressure() - threshold ||
          !IsAngleInArc(m_Direction.GetRaw(), adjacency.direction, spread.GetRaw()))
        continue;
      // Marked at once, so that no later province of this move lists it a second time.
      s->SetWeatherFront(this);
      m_Provinces.push_back(s);
      m_Entered.push_back(&s->GetWeather());
    }
    q->GetWeather().SpreadTo(m_Entered);
  }
  // Only after the whole loop: a mark lifted earlier would let a later province enter this one
  // again.
  for (CProvince* province : m_Left)
    province->SetWeatherFront(nullptr);
  m_Left.clear();
  return !m_Provinces.empty();
}

CString CWeatherFront::GetTooltip() const
{
  LocalisedText text = GetText(TEXT_TAG, CString("WEATHER_FRONT"));
  text.SetArgument(CString("DIR"), GetDirectionName(m_Direction));
  return text.ToString(GetDisplayGrammar());
}

void CWeatherFront::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_DIRECTION, m_Direction);
  writer.WriteMember(KEYWORD_ROTATION, m_Rotation);
  writer.WriteMember(KEYWORD_SPEED, m_Speed);
  writer.WriteMember(KEYWORD_HOME, m_Home != nullptr ? m_Home->GetId() : 0);
  std::vector<int32_t> ids;
  ids.reserve(m_Provinces.size());
  for (const CProvince* province : m_Provinces)
    ids.push_back(province->GetId());
  WriteIntegerList(writer, KEYWORD_PROVINCES, ids);
  ids.clear();
  // Marks are not saved themselves; this second list names the exceptions that MarkProvinces must
  // pass over.
  for (const CProvince* province : m_Provinces)
    if (province->GetWeatherFront() != this)
      ids.push_back(province->GetId());
  if (!ids.empty())
    WriteIntegerList(writer, KEYWORD_LEFT, ids);
}

void CWeatherFront::MarkProvinces()
{
  for (CProvince* province : m_Provinces)
    if (std::find(m_Left.begin(), m_Left.end(), province) == m_Left.end())
      province->SetWeatherFront(this);
  // The list becomes the move's scratch space again.
  m_Left.clear();
}

void CWeatherFront::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_DIRECTION:
    reader.ReadFixedPoint(m_Direction);
    break;
  case KEYWORD_ROTATION:
    reader.ReadFixedPoint(m_Rotation);
    break;
  case KEYWORD_SPEED:
    reader.ReadInt(m_Speed);
    break;
  case KEYWORD_HOME:
  {
    int32_t id = 0;
    if (reader.ReadInt(id))
      m_Home = ReadProvince(reader, id);
    break;
  }
  case KEYWORD_PROVINCES:
  case KEYWORD_LEFT:
  {
    std::vector<int32_t> ids;
    ReadIntegerList(reader, ids);
    // Ids are appended in saved order, which keeps the first province that the home distance is
    // measured from.
    std::vector<CProvince*>& list = key == KEYWORD_PROVINCES ? m_Provinces : m_Left;
    for (const int32_t id : ids)
      if (CProvince* province = ReadProvince(reader, id))
        list.push_back(province);
    break;
  }
  default:
    reader.SkipValue();
    break;
  }
}

CString GetDirectionName(CFixedPoint direction)
{
  // Eighths of a turn, with west centred on 0 and north on 250. The first bound not below the
  // heading wins, so the rows must stay ascending: 300 is north, and 950 passes them all and stays
  // west.
  static constexpr struct
  {
    int32_t bound;
    const char* key;
  } NAMES[] = {{63, "DIR_WEST"},  {188, "DIR_NORTHWEST"}, {313, "DIR_NORTH"}, {438, "DIR_NORTHEAST"},
               {563, "DIR_EAST"}, {688, "DIR_SOUTHEAST"}, {813, "DIR_SOUTH"}, {938, "DIR_SOUTHWEST"}};
  const char* key = "DIR_WEST";
  for (const auto& name : NAMES)
    if (direction.GetRaw() <= name.bound)
    {
      key = name.key;
      break;
    }
  return GetText(TEXT_TAG, CString(key)).ToString(GetDisplayGrammar());
}

bool IsAngleInArc(int32_t direction, int32_t centre, int32_t halfWidth)
{
  const int32_t hi = (centre + halfWidth) % 1000;
  const int32_t lo = (centre - halfWidth) % 1000;
  if (lo < hi)
    return lo <= direction && direction <= hi;
  // The arc runs through the zero point: centre 900 and half-width 200 give lo 700 and hi 100, so
  // 950 and 50 both lie inside.
  return direction >= lo || direction <= hi;
}
