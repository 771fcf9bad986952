/*
 * Applies clicks and button steps to the province template held as the current pick, and draws
 * nothing itself. Two pieces of state steer it: the mode, which follows the chosen option, and the
 * pick, which follows the clicks. An edit goes to whichever property of the pick the mode names.
 * The return values tell the caller what happened, so that it can bring the display up to date.
 */
#include "screens/nudge/nudgeedits.h"

#include "economy/building.h"
#include "map/map.h"
#include "map/provincetemplate.h"

namespace
{
// The steps are single-precision constants added in double precision.
constexpr double SMALL_STEP = static_cast<double>(0.1f);
constexpr double LABEL_STEP = static_cast<double>(0.3f);
constexpr double HEIGHT_STEP = static_cast<double>(0.05f);
// This is 180 divided by single-precision pi, and FULL_TURN is twice that same pi, so an angle
// turned into degrees and back rests on one value.
constexpr double DEGREES_PER_RADIAN = 57.29577791868205;
constexpr double FULL_TURN = 6.2831854820251465;

float Add(float value, double step) { return static_cast<float>(static_cast<double>(value) + step); }
} // namespace

bool CNudgeEdits::SelectOption(const CString& option)
{
  if (option == OPTION_CITY)
    m_Mode = MODE_CITY;
  else if (option == OPTION_UNIT)
    m_Mode = MODE_UNIT;
  else if (option == OPTION_LABEL)
    m_Mode = MODE_LABEL;
  else
  {
    const CBuilding* building = CBuildingDataBase::GetInstance()->GetBuilding(option);
    if (building == nullptr || !building->IsOnMap())
      return false;
    // Both members are written only once the key has proved to be a building on the map, so a
    // failed choice leaves the old one. The building is kept when another mode is chosen later,
    // which is why IsNavalBaseChosen tests the mode too.
    m_Building = building;
    m_Mode = MODE_BUILDING;
  }
  return true;
}

bool CNudgeEdits::IsNavalBaseChosen() const
{
  return m_Mode == MODE_BUILDING && m_Building != nullptr &&
         m_Building == CBuildingDataBase::GetInstance()->GetNavalBaseBuilding();
}

CNudgeEdits::EClick CNudgeEdits::Click(CProvinceTemplate* picked, int32_t x, int32_t z)
{
  // The naval base comes before any look at picked, so the click may land in a province other than
  // the pick: the position and the linked province id are still stored on the pick. With nothing
  // picked, the click goes on to the selection below.
  if (m_Selected != nullptr && IsNavalBaseChosen())
  {
    const int32_t id = m_Map.GetProvinceIdAt(x, z);
    if (x < 1 || z < 1 || m_Map.IsSeaProvince(id))
    {
      Deselect();
      return CLICK_DESELECTED;
    }
    m_Selected->SetBuildingPosition(m_Building, CMapPoint(static_cast<float>(x), static_cast<float>(z)));
    m_Selected->SetLinkedProvinceId(id);
    return CLICK_MOVED;
  }
  if (picked == nullptr)
  {
    Deselect();
    return CLICK_DESELECTED;
  }
  if (picked == m_Selected)
  {
    if (x <= 0 || z <= 0)
      return CLICK_IGNORED;
    MoveChosen(static_cast<float>(x), static_cast<float>(z));
    return CLICK_MOVED;
  }
  Select(picked);
  return CLICK_SELECTED;
}

void CNudgeEdits::Select(CProvinceTemplate* picked)
{
  if (m_Mode == MODE_NONE)
    m_Mode = MODE_LABEL;
  m_Selected = picked;
}

// Needs a pick: Click calls this only when picked, already known not to be null, equals
// m_Selected. Unit positions are cut to whole pixels, the others stay floating point.
void CNudgeEdits::MoveChosen(float x, float z)
{
  switch (m_Mode)
  {
  case MODE_CITY:
    m_Selected->SetCityPosition(CMapPoint(x, z));
    break;
  case MODE_UNIT:
    m_Selected->SetPosition(CPoint<int32_t>(static_cast<int32_t>(x), static_cast<int32_t>(z)));
    break;
  case MODE_LABEL:
    m_Selected->SetTextPosition(CMapPoint(x, z));
    break;
  case MODE_BUILDING:
    if (m_Building != nullptr)
      m_Selected->SetBuildingPosition(m_Building, CMapPoint(x, z));
    break;
  default:
    break;
  }
}

bool CNudgeEdits::Step(EStep step)
{
  if (m_Selected == nullptr)
    return false;
  CProvinceTemplate& entry = *m_Selected;
  if (step == STEP_UP || step == STEP_ZERO || step == STEP_DOWN)
  {
    if (m_Mode == MODE_LABEL)
    {
      // The limits are tested before the step, so 2.95 still rises to 3.05 while 3.0 stays put.
      // The answer is true even when the scale did not move.
      const float scale = entry.GetTextScale();
      if (step == STEP_UP && scale < 3.0f)
        entry.SetTextScale(Add(scale, SMALL_STEP));
      else if (step == STEP_DOWN && scale > 0.3f)
        entry.SetTextScale(Add(scale, -SMALL_STEP));
      else if (step == STEP_ZERO)
        entry.SetTextScale(1.0f);
      return true;
    }
    if (m_Mode != MODE_BUILDING || m_Building == nullptr)
      return false;
    const float height = entry.GetBuildingNudge(m_Building);
    entry.SetBuildingNudge(m_Building, step == STEP_ZERO ? 0.0f
                                       : step == STEP_UP ? Add(height, HEIGHT_STEP)
                                                         : Add(height, -HEIGHT_STEP));
    return true;
  }

  const bool alongX = step == STEP_X_PLUS || step == STEP_X_MINUS;
  const double sign = step == STEP_X_PLUS || step == STEP_Z_PLUS ? 1.0 : -1.0;
  // Works on a copy and shifts one axis; the map's z is held in the point's y.
  const auto moved = [&](CMapPoint point, double size)
  {
    if (alongX)
      point.x = Add(point.x, sign * size);
    else
      point.y = Add(point.y, sign * size);
    return point;
  };
  switch (m_Mode)
  {
  case MODE_CITY:
    entry.SetCityPosition(moved(entry.GetCityPosition(), SMALL_STEP));
    return true;
  case MODE_UNIT:
  {
    CPoint<int32_t> point = entry.GetUnitPosition();
    (alongX ? point.x : point.y) += static_cast<int32_t>(sign);
    entry.SetPosition(point);
    return true;
  }
  case MODE_LABEL:
    entry.SetTextPosition(moved(entry.GetTextPosition(), LABEL_STEP));
    return true;
  case MODE_BUILDING:
    if (m_Building == nullptr)
      return false;
    entry.SetBuildingPosition(m_Building, moved(entry.GetBuildingPosition(m_Building), SMALL_STEP));
    return true;
  default:
    return false;
  }
}

int32_t CNudgeEdits::GetLabelDegrees() const
{
  if (m_Selected == nullptr)
    return 0;
  return static_cast<int32_t>(static_cast<float>(m_Selected->GetTextRotation() * DEGREES_PER_RADIAN));
}

int32_t CNudgeEdits::Rotate(int32_t degrees)
{
  const bool label = m_Mode == MODE_LABEL && m_Selected != nullptr;
  const float radians = label ? m_Selected->GetTextRotation() : 0.0f;
  float turned =
      static_cast<float>(static_cast<double>(static_cast<float>(radians * DEGREES_PER_RADIAN)) + degrees);
  // One correction is enough for steps smaller than a full turn: 350 plus 45 gives 395 and becomes
  // 35, 0 minus 5 becomes 355. The template keeps the fraction of the angle, and only the returned
  // value is cut to whole degrees.
  if (degrees > 0 && turned >= 360.0f)
    turned -= 360.0f;
  else if (degrees < 0 && turned < 0.0f)
    turned += 360.0f;
  if (label)
    m_Selected->SetTextRotation(static_cast<float>(static_cast<double>(turned) / 360.0 * FULL_TURN));
  return static_cast<int32_t>(turned);
}

bool CNudgeEdits::IsNavalBaseOnLand() const
{
  if (m_Selected == nullptr)
    return false;
  const CMapPoint base = m_Selected->GetNavalBasePosition();
  return !m_Map.IsSeaProvince(m_Map.GetProvinceIdAt(static_cast<int32_t>(base.x), static_cast<int32_t>(base.y)));
}

CString CNudgeEdits::Save() const { return m_Map.SavePositions() ? CString(SAVED_LINE) : CString(); }
