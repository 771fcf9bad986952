/*
 * Keeps the state of the paint tools and turns a button press on a province into a list of edit
 * commands. The toggles flip one flag each and answer with a text; OnPress then asks every flag in
 * turn, so several tools can add to the same list. Nothing here changes a province: the edits are
 * only built and handed to the caller. Between presses the object remembers the picked building
 * level and one country for each country tool.
 */
#include "screens/editing/painttools.h"

#include "commands/provincecommands.h"
#include "economy/building.h"
#include "economy/population.h"
#include "province/province.h"

namespace
{
// One level of a building, in thousandths.
constexpr int32_t LEVEL = 1000;

// The tool on becomes off, with its first text; off becomes on, with its second.
CString Toggle(bool& on, const char* offText, const char* onText)
{
  // The flip comes first, so the text describes the new state.
  on = !on;
  return CString(on ? onText : offText);
}

std::unique_ptr<CEditProvinceCommand> Edit(CEditProvinceCommand::EOperation operation, const CProvince& province)
{
  return std::make_unique<CEditProvinceCommand>(operation, province.GetId());
}

// A country tool: Ctrl picks the province's controller as the tool's country, else the province takes the country.
void PaintCountry(std::vector<std::unique_ptr<CEditProvinceCommand>>& edits, const CProvince& province, bool ctrl,
                  CCountryTag& tag, CEditProvinceCommand::EOperation operation)
{
  // The tag refers to the calling tool's own member, so a pick lasts for later presses.
  if (ctrl)
  {
    tag = province.GetController();
    return;
  }
  // A tag with index 0 paints nothing, also when it was just picked from a province whose
  // controller has that index.
  if (tag.GetIndex() == 0)
    return;
  auto edit = Edit(operation, province);
  edit->SetCountry(tag);
  edits.push_back(std::move(edit));
}
} // namespace

// The name is checked before the flag, so an unknown one changes nothing even while the tool is
// on. While it is on, any known name only switches it off: going from one building to another
// takes two calls. The picked level survives both.
CString CPaintTools::ToggleBuilding(const CString& building)
{
  if (CBuildingDataBase::GetInstance()->GetBuilding(building) == nullptr)
    return CString("Unknown building type");
  if (m_Building)
  {
    m_Building = false;
    m_BuildingKey = CString();
    return CString("Building paint off.");
  }
  m_Building = true;
  m_BuildingKey = building;
  return CString("Painting building: ") + BUILDING_HINT;
}

CString CPaintTools::TogglePopulation()
{
  return Toggle(m_Population, "Population paint off.",
                "Painting pop: (left/right) shft: +/- 10K, ctl: +- 100K alt: +/- 1M ");
}

CString CPaintTools::ToggleController()
{
  return Toggle(m_Controller, "Controller paint off.", "Painting controller, CTRL+click-pick tag, click-paint");
}

CString CPaintTools::ToggleCore()
{
  return Toggle(m_Core, "Core paint off.", "Painting core, CTRL+click-pick tag, click-paint");
}

CString CPaintTools::ToggleOwner()
{
  return Toggle(m_Owner, "Owner paint off.", "Painting owner, CTRL+click-pick tag, click-paint");
}

std::vector<std::unique_ptr<CEditProvinceCommand>> CPaintTools::OnPress(const CProvince& province, bool left,
                                                                         bool shift, bool ctrl, bool alt)
{
  std::vector<std::unique_ptr<CEditProvinceCommand>> edits;
  if (m_Building)
  {
    const CBuilding* type = CBuildingDataBase::GetInstance()->GetBuilding(m_BuildingKey);
    const CProvinceBuilding* record = type != nullptr ? province.GetBuilding(type) : nullptr;
    // The raw value is in thousandths, so level 3 reads as 3000; a province without the building
    // counts as 0.
    const int32_t value = record != nullptr ? record->GetMax().GetRaw() : 0;
    // The edit carries the level to reach, not a difference: Shift+left on 3000 passes 4000.
    const auto set = [&](int32_t level)
    {
      auto edit = Edit(CEditProvinceCommand::BUILDING_LEVEL, province);
      edit->SetValue(level).SetBuilding(m_BuildingKey);
      edits.push_back(std::move(edit));
    };
    // The right button needs at least one full level: below 1000 a pick keeps the former value and
    // Shift takes nothing away.
    if (!left && value >= LEVEL && ctrl)
      m_BuildingValue = value;
    if (!left && value >= LEVEL && shift)
      set(value - LEVEL);
    // Before any pick the stored level is 0, and that is what gets set.
    if (left && ctrl)
      set(m_BuildingValue);
    if (left && shift)
      set(value + LEVEL);
  }
  if (m_Population)
  {
    const int32_t people = province.GetPopulation().GetTotalPopulation();
    struct SStep
    {
      bool held;
      int32_t step;
    };
    // Each held key makes its own edit, and a click without a key makes none. Taking away needs
    // the whole step: with 50,000 people, Ctrl's 100,000 is skipped while Shift's 10,000 is taken.
    for (const SStep& step : {SStep{ctrl, 100000}, SStep{shift, 10000}, SStep{alt, 1000000}})
      if (step.held && (left || people >= step.step))
      {
        auto edit = Edit(CEditProvinceCommand::POPULATION, province);
        edit->SetValue(left ? step.step : -step.step);
        edits.push_back(std::move(edit));
      }
  }
  // The country tools answer to the left button alone. With Ctrl held, each one that is on picks
  // the same controller.
  if (left && m_Controller)
    PaintCountry(edits, province, ctrl, m_ControllerTag, CEditProvinceCommand::CONTROLLER);
  if (left && m_Core)
    PaintCountry(edits, province, ctrl, m_CoreTag, CEditProvinceCommand::CORE);
  if (left && m_Owner)
    PaintCountry(edits, province, ctrl, m_OwnerTag, CEditProvinceCommand::OWNER);
  return edits;
}
