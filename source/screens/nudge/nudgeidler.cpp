/*
 * Runs the map-object placement tool as its own idler: it sets up a view, a test unit, the tool
 * window and a console, then handles input and draws once per update. Clicks on the map and
 * presses on the window's buttons go to the edits object, which changes the province template; the
 * code here then carries the change to the label, buildings, test unit and text boxes. The option
 * group and the edits' mode describe the same choice, and Refresh copies it from the group to the
 * edits. The window stays hidden while no province is picked.
 */
#include "screens/nudge/nudgeidler.h"

#include "app/application.h"
#include "config/settings.h"
#include "core/log.h"
#include "country/country.h"
#include "economy/building.h"
#include "gfx/vectormath.h"
#include "graphics/provincemanager.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/button.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/listbox.h"
#include "gui/radiobuttongroup.h"
#include "gui/textbox.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "map/map.h"
#include "map/provincetemplate.h"
#include "province/province.h"
#include "screens/console/console.h"
#include "scene/renderview.h"
#include "unit/unit.h"
#include "state/currentgamestate.h"
#include "state/idcounters.h"
#include "system/clock.h"
#include "system/keyboard.h"
#include "system/mouse.h"
#include "system/systeminterface.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
constexpr float FIELD_OF_VIEW = 0.785f;
constexpr float NEAR_PLANE = 8.0f;
constexpr float FAR_PLANE = 250.0f;
// The section sign opens and closes the console.
std::function<void(int)>& ExitHook()
{
  static std::function<void(int)> hook = [](int code) { std::exit(code); };
  return hook;
}

// Puts x in the low 16 bits and y in the high 16: 1280 by 1024 gives 0x04000500. The mask keeps a
// negative or large x from spilling into y.
uint32_t Packed(int32_t x, int32_t y)
{
  return (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16);
}

// Three decimals, so 12.5 reads 12.500. The buffer size bounds the text: a longer number is cut
// short.
CString Decimals(float value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return CString(text);
}

CString Whole(int32_t value) { return CString(std::to_string(value).c_str()); }

// The option names of the window's three check boxes.
constexpr std::array<const char*, 3> OPTIONS = {CNudgeEdits::OPTION_CITY, CNudgeEdits::OPTION_UNIT,
                                                CNudgeEdits::OPTION_LABEL};
} // namespace

// The observers stand in the order of BUTTONS, because BuildWindow and CloseWindow pair the two by
// index. Moving an entry in one list alone would tie buttons to the wrong actions.
CNudgeIdler::CNudgeIdler(CTorGraphics* graphics, CGui* gui, CTorApplication* application)
    : m_Graphics(graphics), m_Gui(gui), m_Application(application),
      m_ButtonObservers{{{this, &CNudgeIdler::OnUp},
                         {this, &CNudgeIdler::OnZero},
                         {this, &CNudgeIdler::OnDown},
                         {this, &CNudgeIdler::OnXPlus},
                         {this, &CNudgeIdler::OnXMinus},
                         {this, &CNudgeIdler::OnZPlus},
                         {this, &CNudgeIdler::OnZMinus},
                         {this, &CNudgeIdler::Save},
                         {this, &CNudgeIdler::OnRotationPlus},
                         {this, &CNudgeIdler::OnRotationPlusPlus},
                         {this, &CNudgeIdler::OnRotationMinus},
                         {this, &CNudgeIdler::OnRotationMinusMinus}}},
      m_OptionObserver(this, &CNudgeIdler::Refresh)
{
  const CGuiType* type = m_Gui != nullptr ? m_Gui->GetType(WINDOW) : nullptr;
  m_LayoutFile = type != nullptr ? type->GetSourceFile() : CString();
  // Registered only when the window's layout file is known; the destructor takes the entry out
  // under the same name, so m_LayoutFile must not change in between.
  if (!m_LayoutFile.IsEmpty())
    ReloadRegistry::Add(m_LayoutFile, this);
  m_Camera = std::make_unique<CMapCamera>(graphics);
  m_Options = std::make_unique<CRadioButtonGroup>(nullptr, nullptr, m_Gui);
  // Without a map there are no edits and m_Edits stays null, which is why the click, step,
  // rotation and save handlers test it first.
  if (CMap* map = GetMap())
    m_Edits = std::make_unique<CNudgeEdits>(*map);
  // Every province at full intelligence while the tool runs.
  CCurrentGameState::GetInstance()->SetFogOfWar(false);
  m_Camera->SetPosition(1000.0f, 600.0f);
  if (CTorGraphicalMap* graphicalMap = GetGraphicalMap())
    graphicalMap->SetCamera(m_Camera.get());
}

CNudgeIdler::~CNudgeIdler()
{
  // The observer leaves the group before the group is cleared, so the clearing cannot call Refresh
  // on a half-destroyed object. The flag is needed because Start, which adds the observer, may not
  // have run.
  if (m_OptionObserverAdded)
    m_Options->RemoveObserver(&m_OptionObserver);
  m_Options->Clear();
  CloseWindow();
  // At the application's end the GUI may have gone first, with the console's parts.
  if (m_Console != nullptr && g_Gui == nullptr)
    m_Console->ForgetGui();
  m_Console.reset();
  m_InputEvents.RemoveAll();
  // The map's camera is reset only if it is still this one: the map must not keep a pointer to a
  // camera about to be destroyed, but another one set meanwhile has to stay.
  if (CTorGraphicalMap* graphicalMap = GetGraphicalMap(); graphicalMap != nullptr && graphicalMap->GetCamera() == m_Camera.get())
    graphicalMap->SetCamera(nullptr);
  if (!m_LayoutFile.IsEmpty())
    ReloadRegistry::Remove(m_LayoutFile, this);
}

void CNudgeIdler::SetExitHook(std::function<void(int)> hook)
{
  ExitHook() = hook ? std::move(hook) : [](int code) { std::exit(code); };
}

void CNudgeIdler::Stop()
{
  // The tool is left only by ending the program.
  ExitHook()(0);
}

void CNudgeIdler::GetMouseTooltip(SToolTipText& result) { result = SToolTipText(); }
void CNudgeIdler::GetElementTooltip(SToolTipText& result, CGuiObject*) { result = SToolTipText(); }

CProvince* CNudgeIdler::GetSelectedProvince() const
{
  const CProvinceTemplate* selected = m_Edits != nullptr ? m_Edits->GetSelected() : nullptr;
  return selected != nullptr ? selected->GetProvince() : nullptr;
}

// The order matters: the in-game object types are loaded before the view and the test unit are
// made, and the window exists before the console and the first option choice. The loading screen
// put up first is released last.
void CNudgeIdler::Start()
{
  if (m_Graphics != nullptr)
  {
    m_Graphics->ShowLoadingScreen(LOADING_TEXT, true, false);
    m_Graphics->UnloadObjectTypes(CObjectType::LOAD_FRONTEND);
    m_Graphics->LoadObjectTypes(CObjectType::LOAD_INGAME);
  }
  if (m_RenderView == nullptr && m_Graphics != nullptr)
  {
    CPoint<int32_t> screen;
    m_Graphics->GetScreenSize(screen);
    const CCamera& camera = *m_Camera;
    m_RenderView = m_Graphics->CreateRenderView(
        camera.GetEyePosition(), camera.GetLookAtPoint(), Vector3(0.0f, 0.0f, 1.0f), false, FIELD_OF_VIEW,
        screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f, NEAR_PLANE, FAR_PLANE,
        true, 0, Packed(screen.x, screen.y));
  }
  CTorGraphicalMap* graphicalMap = GetGraphicalMap();
  if (graphicalMap != nullptr)
    graphicalMap->SetView(m_RenderView);
  m_FrameTimer.reset(GetSystem()->CreateClock());
  if (m_FrameTimer != nullptr)
    m_FrameTimer->Start();
  CTorIdler::Start();

  CCurrentGameState* state = CCurrentGameState::GetInstance();
  CCountryDataBase* countries = CCountryDataBase::GetInstance();
  CCountryTag owner = countries->GetCountryByTag(OWNER_TAG);
  // If the preferred tag is not valid, the country at index 1 stands in. With neither, no land
  // changes hands and there is no test unit, so later code tests m_TestUnit for null.
  if (!owner.IsValid() && countries->GetCountry(1) != nullptr)
    owner = countries->GetCountry(1)->GetCountryTag();
  if (owner.IsValid())
  {
    for (int32_t id = 1; id < state->GetProvinceCount(); ++id)
    {
      CProvince* province = state->GetProvince(id);
      // Only land without an owner is taken over; sea provinces and land that already has an owner
      // stay as they are.
      if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand() && !province->GetOwner().IsValid())
        province->Conquer(owner, state->GetCurrentDate(), true, true, true);
    }
    state->SetLocalCountry(owner);
    if (CCountry* country = owner.GetCountry())
    {
      std::unique_ptr<CUnit> army = CreateUnit(CUnit::KIND_DIVISION, owner);
      army->RegisterId(NewUnitId());
      // The plain pointer is taken before release() empties the unique_ptr. From AddUnit on the
      // country holds the unit, so m_TestUnit is not to be deleted here and is good only as long
      // as the country keeps it.
      m_TestUnit = army.get();
      country->AddUnit(army.release());
      m_TestUnit->RebuildMapObject();
    }
  }

  BuildWindow();
  m_Console = std::make_unique<CConsole>(m_Graphics, m_Gui, *this);
  // Chosen before the observer is added, so this first choice does not run Refresh while nothing
  // is picked. The edits' mode is still NONE at this point; their first pick turns it into the
  // label, which matches the box checked here.
  m_Options->Select(CNudgeEdits::OPTION_LABEL);
  m_Options->AddObserver(&m_OptionObserver);
  m_OptionObserverAdded = true;

  CMapRenderingOptions& options = GetSettings()->GetMapRenderingOptions();
  options.SetLayerMask(0xFFFF);
  options.SetMode(0);
  if (graphicalMap != nullptr)
  {
    graphicalMap->SetCamera(m_Camera.get());
    graphicalMap->RefreshProvinceModels();
    graphicalMap->ShowMapMode0();
    graphicalMap->RefreshMapColors(true);
  }
  if (m_Graphics != nullptr)
    m_Graphics->ReleaseLoadingScreens();
}

// Makes the window hidden, to be shown by the next pick. A button or check box list that the
// layout lacks is passed over. Also runs after a layout change, so it must add everything that
// CloseWindow took off.
void CNudgeIdler::BuildWindow()
{
  if (m_Gui == nullptr)
    return;
  m_Window = m_Gui->CreateWindow(WINDOW);
  if (m_Window == nullptr)
    return;
  m_Window->Hide();
  for (size_t index = 0; index < BUTTONS.size(); ++index)
    if (CButton* button = m_Window->GetButton(BUTTONS[index]))
      button->AddObserver(&m_ButtonObservers[index]);
  for (const char* option : OPTIONS)
    m_Options->AddCheckBox(dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(option)), option);
  auto* list = m_Window->GetListbox("buildings_list");
  if (list == nullptr)
    return;
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  for (int32_t index = 1; index < buildings.GetBuildingCount(); ++index)
  {
    const CBuilding* building = buildings.GetBuildingFromIndex(index);
    if (building == nullptr || !building->IsOnMap())
      continue;
    auto line = std::make_unique<CStandardlistboxItem>(m_Gui, 0, BUILDING_ITEM);
    CFixedWindow* window = line->GetWindow();
    if (window != nullptr)
    {
      if (CInstantTextBox* label = window->GetInstantTextBox("building_label"))
        label->SetText(building->GetName());
      // The building's key serves as the option name, and Refresh uses that same key to find which
      // building a checked box stands for.
      m_Options->AddCheckBox(dynamic_cast<CCheckBox*>(window->GetCheckBox("building_checkbox")), building->GetKey());
    }
    list->AddItem(std::move(line), true);
  }
}

void CNudgeIdler::CloseWindow()
{
  if (m_Window == nullptr)
    return;
  for (size_t index = 0; index < BUTTONS.size(); ++index)
    if (CButton* button = m_Window->GetButton(BUTTONS[index]))
      button->RemoveObserver(&m_ButtonObservers[index]);
  // The group holds check boxes that belong to the window, so it has to let go of them before the
  // window is destroyed.
  m_Options->Clear();
  // At the application's end the GUI may have gone first, with the window.
  if (g_Gui != nullptr && g_Gui->IsKnownObject(m_Window))
  {
    m_Window->Hide();
    m_Window->Destroy();
  }
  m_Window = nullptr;
}

// A changed layout file replaces the whole window. The edits object is not touched, so the pick
// and its unsaved changes survive; the answer is false when the new layout yields no window.
bool CNudgeIdler::OnFileChanged()
{
  CloseWindow();
  BuildWindow();
  return m_Window != nullptr;
}

// Turns a screen point into a map pixel by following the ray under the cursor to the ground plane,
// where y is 0. The point is unprojected at depth 0 and depth 1 to get both ends of the ray. A
// miss of any sort answers (0, 0), which CNudgeEdits::Click takes as outside the map.
CPoint<int32_t> CNudgeIdler::ScreenToMap(CPoint<int32_t> at) const
{
  const CMap* map = GetMap();
  if (m_RenderView == nullptr || map == nullptr)
    return {0, 0};
  const CCamera& camera = m_RenderView->GetCamera();
  const D3DVIEWPORT9 viewport = m_RenderView->GetViewport();
  const Matrix4 identity;
  const Vector3 screenNear = {static_cast<float>(at.x), static_cast<float>(at.y), 0.0f};
  const Vector3 screenFar = {static_cast<float>(at.x), static_cast<float>(at.y), 1.0f};
  Vector3 nearPoint;
  Vector3 farPoint;
  if (D3DXVec3Unproject(&nearPoint, &screenNear, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &identity) == nullptr ||
      D3DXVec3Unproject(&farPoint, &screenFar, &viewport, &camera.GetProjectionMatrix(), &camera.GetViewMatrix(),
                        &identity) == nullptr)
    return {0, 0};
  const float rise = farPoint.y - nearPoint.y;
  if (rise == 0.0f)
    return {0, 0};
  // The share of the ray at which its height reaches zero: from 100 down to -100 the rise is -200
  // and t is 0.5. A level ray never gets there, and the check above keeps it from dividing by
  // zero.
  const float t = -nearPoint.y / rise;
  // The view looks from the origin: the camera's map position is the offset, as the map's pick takes it.
  const CPoint<float> position = m_Camera->GetPosition();
  const double x = static_cast<double>(position.x) + nearPoint.x + t * (farPoint.x - nearPoint.x);
  const double z = static_cast<double>(position.y) + nearPoint.z + t * (farPoint.z - nearPoint.z);
  // Written as negated comparisons so that NaN fails them too. The bound also keeps both values
  // within what a 32-bit integer can hold, as the casts below require.
  if (!(std::fabs(x) < 1.0e9) || !(std::fabs(z) < 1.0e9))
    return {0, 0};
  int32_t column = static_cast<int32_t>(x);
  const int32_t row = static_cast<int32_t>(z);
  const int32_t width = map->GetWidth();
  // The map wraps from side to side but not from top to bottom. On a map 5000 wide, column -20
  // becomes 4980 and 5010 becomes 10; one turn is allowed for, and anything still outside is a
  // miss.
  if (column < 0)
    column += width;
  if (column >= width)
    column -= width;
  if (row < 0 || row >= map->GetHeight() || column < 0 || column >= width)
    return {0, 0};
  return {column, row};
}

// One frame: gather mouse events, let the GUI have them, handle clicks and console keys, move the
// camera, then draw. The event list is emptied only after the camera has read it, and the keyboard
// is updated after its last reader.
void CNudgeIdler::Update(bool frame)
{
  CTorIdler::Update(frame);
  if (CApplication* application = ::GetApplication())
    application->UpdateSessions();
  const double now = m_FrameTimer != nullptr ? m_FrameTimer->GetTime() : 0.0;
  // The first frame has no earlier time to compare with, so it counts as zero seconds and the
  // camera does not jump.
  const float elapsed = m_LastFrameTime > 0.0 ? static_cast<float>(now - m_LastFrameTime) : 0.0f;
  m_LastFrameTime = now;
  if (m_Mouse != nullptr)
  {
    CInputEvent event;
    if (m_Mouse->Update())
    {
      event.InitMouseButton(m_Mouse, 1, 1);
      m_InputEvents.Append(event);
    }
    if (m_Mouse->GetWheel() != 0)
    {
      event.InitMouseButton(m_Mouse, 2, 1);
      m_InputEvents.Append(event);
    }
  }
  const CApplication* application = ::GetApplication();
  if (application != nullptr && !application->IsActive())
    m_InputEvents.RemoveAll();
  else if (m_Gui != nullptr)
    m_Gui->Update(m_Mouse, m_Keyboard, m_InputEvents);
  for (CInputEvent& event : m_InputEvents)
  {
    // A click is a press followed by a release. A release with no press seen before it, such as
    // one whose press was dropped while the application was inactive, does nothing.
    if (event.isKey == 0 && event.button == CInputEvent::BUTTON_LEFT)
    {
      if (event.action == CInputEvent::ACTION_BUTTON_DOWN)
        m_Armed = true;
      else if (event.action == CInputEvent::ACTION_BUTTON_UP && m_Armed)
      {
        m_Armed = false;
        Click(event.placed ? event.position : (m_Mouse != nullptr ? m_Mouse->GetPosition() : CPoint<int32_t>()));
      }
    }
    else if (event.isKey == 1 && m_Console != nullptr && m_Console->HandleKey(event, true, false))
      event.handled = true;
  }
  CMap* map = GetMap();
  m_Camera->Update(m_Keyboard, m_Mouse, map != nullptr ? map->GetWidth() : 0, m_InputEvents, elapsed);
  // The view takes the camera after it has moved, so the picture drawn below already shows this
  // frame's position.
  if (m_RenderView != nullptr)
    m_RenderView->SetCamera(*m_Camera);
  m_InputEvents.RemoveAll();
  if (m_Keyboard != nullptr)
    m_Keyboard->Update();
  Render();
}

// The map's own Render call comes before the scene is begun. Inside the scene the 3D view is drawn
// first and the 2D layer over it, and the finished picture is presented after EndScene.
void CNudgeIdler::Render()
{
  m_Scene.Update();
  if (m_Graphics == nullptr)
    return;
  CTorGraphicalMap* map = GetGraphicalMap();
  if (map != nullptr)
    map->Render(m_Camera.get(), m_RenderView);
  // A device that cannot draw now skips the rest of the frame. The return has to stand before
  // BeginScene, so that no scene is left open.
  if (!m_Graphics->CheckDevice())
    return;
  m_Graphics->BeginScene(false);
  m_Graphics->Clear();
  if (map != nullptr)
  {
    map->RenderView(m_Camera.get(), m_RenderView);
    map->Draw(m_Camera.get(), m_RenderView);
  }
  if (m_RenderView != nullptr)
    m_Graphics->RenderView(m_RenderView, &m_Scene, false);
  m_Graphics->RenderScene(false);
  m_Graphics->Render2d(false);
  m_Graphics->EndScene();
  m_Graphics->Present();
}

void CNudgeIdler::Click(CPoint<int32_t> at)
{
  if (m_Edits == nullptr)
    return;
  CTorGraphicalMap* graphicalMap = GetGraphicalMap();
  const CProvinceGraphics* entry =
      graphicalMap != nullptr
          ? graphicalMap->PickProvince(static_cast<float>(at.x), static_cast<float>(at.y), m_RenderView)
          : nullptr;
  CProvince* picked = entry != nullptr ? entry->GetProvince() : nullptr;
  CProvinceTemplate* pickedTemplate = picked != nullptr ? picked->GetTemplate() : nullptr;
  // Read before the edits handle the click, because that may change or clear the pick, and the
  // buildings shown in the old province still have to be cleared.
  CProvince* before = GetSelectedProvince();
  const CPoint<int32_t> point = ScreenToMap(at);
  switch (m_Edits->Click(pickedTemplate, point.x, point.y))
  {
  case CNudgeEdits::CLICK_DESELECTED:
    if (before != nullptr)
      ShowBuildings(*before, false);
    Deselect();
    return;
  case CNudgeEdits::CLICK_SELECTED:
    // The province before gives its shown buildings back.
    if (before != nullptr)
      ShowBuildings(*before, false);
    // CLICK_SELECTED comes back only for a picked template that is not null, so picked and
    // pickedTemplate can be used here without a test.
    if (pickedTemplate->IsLand())
      PickLand(*picked);
    else
      PickSea(*picked);
    MarkMoved();
    return;
  case CNudgeEdits::CLICK_MOVED:
    AfterChange(m_Edits->GetMode() == CNudgeEdits::MODE_LABEL);
    SetText("nudge_x", Whole(point.x));
    SetText("nudge_z", Whole(point.y));
    return;
  default:
    return;
  }
}

void CNudgeIdler::Deselect()
{
  m_Edits->Deselect();
  SetVisible("nudge_warning", false);
  ShowRotationControls(false);
  if (m_Window != nullptr)
    m_Window->Hide();
}

void CNudgeIdler::PickLand(CProvince& province)
{
  // The first pick turns the edits' mode into the label on its own; this makes the check boxes
  // agree with it.
  if (m_Edits->GetMode() == CNudgeEdits::MODE_LABEL)
    m_Options->Select(CNudgeEdits::OPTION_LABEL);
  const CCountry* owner = province.GetOwner().GetCountry();
  // The city option is disabled in the capital of the province's owner. It is enabled again
  // explicitly, since the same check box serves the next province.
  if (CGuiObject* city = m_Window != nullptr ? m_Window->GetCheckBox(CNudgeEdits::OPTION_CITY) : nullptr)
  {
    if (owner != nullptr && owner->GetCapitalLocation() == &province)
      city->Disable();
    else
      city->Enable();
  }
  if (m_Window != nullptr)
    m_Window->Show();
  SetVisible("nudge_warning", false);
  ShowRotationControls(false);
  ShowWarning();
  SetText("nudge_name", province.GetName());
  const CPoint<int32_t>& position = province.GetTemplate()->GetUnitPosition();
  ShowPosition(static_cast<float>(position.x), static_cast<float>(position.y));
  Refresh();
  PlaceTestUnit();
}

// Moves the test unit to the picked province if that is land. After a sea pick it stays where it
// was, and without a test unit nothing happens.
void CNudgeIdler::PlaceTestUnit()
{
  CProvince* province = GetSelectedProvince();
  if (m_TestUnit != nullptr && province != nullptr && province->GetTemplate()->IsLand())
    m_TestUnit->SetLocation(province);
}

// A sea province starts from its label position, where land starts from the unit position, and
// neither the test unit nor the city option is touched.
void CNudgeIdler::PickSea(CProvince& province)
{
  if (m_Edits->GetMode() == CNudgeEdits::MODE_LABEL)
    m_Options->Select(CNudgeEdits::OPTION_LABEL);
  if (m_Window != nullptr)
    m_Window->Show();
  SetVisible("nudge_warning", false);
  SetText("nudge_name", province.GetName());
  const CProvinceTemplate& entry = *province.GetTemplate();
  ShowPosition(entry.GetTextPosition().x, entry.GetTextPosition().y);
  SetText("nudge_rotation", Decimals(entry.GetTextRotation()));
}

// Brings the edits and the controls in line with the checked option. The height buttons are hidden
// first and shown again only for the label and building modes, so no mode has to undo what another
// one showed.
void CNudgeIdler::Refresh()
{
  SetVisible("nudge_up", false);
  SetVisible("nudge_zero", false);
  SetVisible("nudge_down", false);
  // The mode is still the previous one here, as SelectOption runs further down: this hides the
  // rotation controls on the way out of label mode, and the switch below shows them again if the
  // label is still chosen.
  if (m_Edits->GetMode() == CNudgeEdits::MODE_LABEL)
    ShowRotationControls(false);
  const CCheckBox* selected = m_Options->GetSelected();
  if (selected == nullptr)
    return;
  for (const char* name : OPTIONS)
    if (m_Options->GetCheckBox(name) == selected)
      m_Edits->SelectOption(name);
  // The group gives back a check box, not a name, so each building's key is looked up until its
  // box is the checked one.
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  for (int32_t index = 1; index < buildings.GetBuildingCount(); ++index)
    if (const CBuilding* building = buildings.GetBuildingFromIndex(index);
        building != nullptr && m_Options->GetCheckBox(building->GetKey()) == selected)
      m_Edits->SelectOption(building->GetKey());
  switch (m_Edits->GetMode())
  {
  case CNudgeEdits::MODE_LABEL:
    ShowRotationControls(true);
    SetVisible("nudge_up", true);
    SetVisible("nudge_zero", true);
    SetVisible("nudge_down", true);
    SetText("nudge_rotation", Whole(m_Edits->GetLabelDegrees()));
    break;
  case CNudgeEdits::MODE_BUILDING:
    // The height buttons go with the mode whose height they change (the city has none).
    SetVisible("nudge_up", true);
    SetVisible("nudge_zero", true);
    SetVisible("nudge_down", true);
    if (CProvince* province = GetSelectedProvince())
      ShowBuildings(*province, true);
    MarkMoved();
    break;
  default:
    break;
  }
  if (const CProvinceTemplate* entry = m_Edits->GetSelected())
  {
    const CMapPoint port = entry->GetNavalBasePosition();
    ShowPosition(port.x, port.y);
    SetVisible("nudge_warning", m_Edits->IsNavalBaseOnLand());
  }
}

void CNudgeIdler::OnStep(CNudgeEdits::EStep step)
{
  if (m_Edits == nullptr || !m_Edits->Step(step))
    return;
  // A step that succeeded means there is a pick, so the pointer can be followed without a test.
  CProvinceTemplate& entry = *m_Edits->GetSelected();
  const int32_t mode = m_Edits->GetMode();
  if (step == CNudgeEdits::STEP_UP || step == CNudgeEdits::STEP_ZERO || step == CNudgeEdits::STEP_DOWN)
  {
    if (mode == CNudgeEdits::MODE_LABEL)
    {
      RelayLabel();
      return;
    }
    AfterChange(false);
    return;
  }
  AfterChange(mode == CNudgeEdits::MODE_LABEL);
  const bool alongX = step == CNudgeEdits::STEP_X_PLUS || step == CNudgeEdits::STEP_X_MINUS;
  // The value is read back from the template after the step, so the box shows what was really
  // stored. Only the box of the moved axis is rewritten. The default case is the building mode,
  // since Step refuses to move anything when no mode is set.
  CMapPoint shown;
  switch (mode)
  {
  case CNudgeEdits::MODE_CITY: shown = entry.GetCityPosition(); break;
  case CNudgeEdits::MODE_UNIT:
    shown = CMapPoint(static_cast<float>(entry.GetUnitPosition().x), static_cast<float>(entry.GetUnitPosition().y));
    break;
  case CNudgeEdits::MODE_LABEL: shown = entry.GetTextPosition(); break;
  default: shown = entry.GetBuildingPosition(m_Edits->GetBuilding()); break;
  }
  SetText(alongX ? "nudge_x" : "nudge_z", Decimals(alongX ? shown.x : shown.y));
}

void CNudgeIdler::OnRotate(int32_t degrees)
{
  if (m_Edits == nullptr || m_Edits->GetSelected() == nullptr)
    return;
  SetText("nudge_rotation", Whole(m_Edits->Rotate(degrees)));
  if (m_Edits->GetMode() == CNudgeEdits::MODE_LABEL)
    RelayLabel();
}

void CNudgeIdler::Save()
{
  if (m_Edits == nullptr)
    return;
  const CString line = m_Edits->Save();
  if (!line.IsEmpty() && m_Console != nullptr)
    m_Console->AddLine(line);
}

// Carries an edit to what is on screen: the label if asked, the warning and the buildings in
// building mode, the test unit in unit mode. The map is told last, once these are in place.
void CNudgeIdler::AfterChange(bool relayLabel)
{
  if (relayLabel)
    RelayLabel();
  if (m_Edits->GetMode() == CNudgeEdits::MODE_BUILDING)
  {
    ShowWarning();
    if (CProvince* province = GetSelectedProvince())
      ShowBuildings(*province, true);
  }
  if (m_Edits->GetMode() == CNudgeEdits::MODE_UNIT)
    PlaceTestUnit();
  MarkMoved();
}

// Passes the template's label position, rotation and scale to the map's province manager, which
// places the label. The position goes over as whole numbers while the template keeps its fraction,
// so a single step of 0.3 need not move the label visibly.
void CNudgeIdler::RelayLabel()
{
  const CProvinceTemplate* entry = m_Edits->GetSelected();
  CTorGraphicalMap* map = GetGraphicalMap();
  if (entry == nullptr || map == nullptr)
    return;
  map->GetProvinceManager().SetLabelPosition(entry->GetId(), entry->GetTextPosition().ToIntPoint(),
                                             entry->GetTextRotation(), entry->GetTextScale());
}

// Sets the warning only while the naval base is the chosen building; in other cases it is left as
// it is, so callers that want it gone hide it themselves.
void CNudgeIdler::ShowWarning()
{
  const CBuilding* building = m_Edits->GetBuilding();
  if (m_Edits->GetMode() != CNudgeEdits::MODE_BUILDING || building == nullptr ||
      building != CBuildingDataBase::GetInstance()->GetNavalBaseBuilding())
    return;
  SetVisible("nudge_warning", m_Edits->IsNavalBaseOnLand());
}

void CNudgeIdler::ShowBuildings(CProvince& province, bool show)
{
  const CBuildingDataBase& buildings = *CBuildingDataBase::GetInstance();
  const bool coastal = province.IsCoastal();
  for (int32_t index = 1; index < buildings.GetBuildingCount(); ++index)
  {
    CBuilding* building = buildings.GetBuildingFromIndex(index);
    if (building == nullptr || !building->IsOnMap())
      continue;
    const bool navalBase = building == buildings.GetNavalBaseBuilding();
    // A province without a port refuses a naval base with an error line: it has none to show or clear.
    if (navalBase && !province.HasPort())
      continue;
    // With show set, a coastal province gets 1 for its naval base and zero for its other map
    // buildings, while an inland one gets 1 for each building that reaches this line. With show
    // unset they all get zero. The models are refreshed once, after the loop.
    const bool shown = show && (!coastal || navalBase);
    province.BuildBuilding(building, shown ? CFixedPoint(1) : CFixedPoint(), false);
  }
  if (CTorGraphicalMap* map = GetGraphicalMap())
    map->RefreshProvinceModels();
}

void CNudgeIdler::MarkMoved()
{
  const CProvinceTemplate* entry = m_Edits->GetSelected();
  CTorGraphicalMap* map = GetGraphicalMap();
  // A refresh of the fog flags is what tells the map its objects moved.
  if (entry != nullptr && map != nullptr)
    map->RefreshProvinces(2u, {entry->GetId(), -1});
}

// Tries the instant text box of that name first and the plain one second. A name the layout does
// not have is passed over in silence, as is a missing window, so callers need no tests.
void CNudgeIdler::SetText(const char* name, const CString& text)
{
  if (m_Window == nullptr)
    return;
  if (CInstantTextBox* box = m_Window->GetInstantTextBox(name))
    box->SetText(text);
  else if (CTextBox* plain = m_Window->GetTextBox(name))
    plain->SetText(text);
}

// The name may belong to a button or to either kind of text box; the first one found is shown or
// hidden, and an unknown name does nothing.
void CNudgeIdler::SetVisible(const char* name, bool visible)
{
  if (m_Window == nullptr)
    return;
  CGuiObject* object = m_Window->GetButton(name);
  if (object == nullptr)
    object = m_Window->GetInstantTextBox(name);
  if (object == nullptr)
    object = m_Window->GetTextBox(name);
  if (object == nullptr)
    return;
  if (visible)
    object->Show();
  else
    object->Hide();
}

void CNudgeIdler::ShowPosition(float x, float z)
{
  SetText("nudge_x", Decimals(x));
  SetText("nudge_z", Decimals(z));
}

void CNudgeIdler::ShowRotationControls(bool visible)
{
  for (const char* name : {"nudge_rotation_title", "nudge_rotation", "nudge_rotation_plus", "nudge_rotation_plus_plus",
                           "nudge_rotation_minus", "nudge_rotation_minus_minus"})
    SetVisible(name, visible);
}
