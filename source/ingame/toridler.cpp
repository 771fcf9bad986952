/*
 * Does the frame work that screen controllers share: showing the tooltip, running and deleting
 * updateables, collecting refresh requests and drawing. Init hands over the mouse and keyboard,
 * Start makes the tooltip box, and Stop releases the box and the updateables. UpdateTooltip does
 * nothing while there is no box, and takes its text, clock and render view from virtual calls that
 * the derived controller answers. Requests and map mode flags only gather here until the code that
 * acts on them clears them.
 */
#include "ingame/toridler.h"

#include "app/application.h"
#include "core/assert.h"
#include "gui/gui.h"
#include "ingame/ingameidler.h"
#include "net/session.h"
#include "state/currentgamestate.h"
#include "gui/packedposition.h"
#include "gui/textbox.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "scene/renderview.h"
#include "system/clock.h"
#include "system/mouse.h"

#include <utility>

namespace
{
// Kept across controllers: where the mouse was and the whole second at which it last moved.
CPoint<float> g_TooltipMouse;
int32_t g_TooltipMoveSecond = 0;

// The cut comes before the wrapping, so line breaks added by the wrapping do not count towards it.
constexpr int32_t TOOLTIP_MAX_CHARACTERS = 2000;
} // namespace

// The qualified name fixes the call to this class's Stop, as overrides of derived classes can no
// longer run here. After an earlier Stop it finds a null box and an empty list, so a second run is
// harmless.
CTorIdler::~CTorIdler() { CTorIdler::Stop(); }

void CTorIdler::ForgetTooltipMouse()
{
  g_TooltipMouse = CPoint<float>();
  g_TooltipMoveSecond = 0;
}

void CTorIdler::Start()
{
  CGui* gui = GetGui();
  if (gui == nullptr || gui->GetType("ToolTip") == nullptr)
    return;
  m_TooltipBox = gui->CreateTextBox("ToolTip");
  if (m_TooltipBox == nullptr)
    return;
  m_TooltipBox->AttachToTopLayer();
  m_TooltipBox->Hide();
}

void CTorIdler::UpdateTooltip()
{
  if (m_TooltipBox == nullptr)
    return;
  const CPoint<int32_t> mouse = m_Mouse != nullptr ? m_Mouse->GetPosition() : CPoint<int32_t>();
  const CPoint<float> at(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
  CClock* timer = GetTimer();
  const double now = timer != nullptr ? timer->GetTime() : 0.0;
  // The time is cut to a whole second: a move at 12.9 stores 12, so the mouse counts as rested
  // just after 13.0, while a move at 12.0 waits the full second.
  if (at.x != g_TooltipMouse.x || at.y != g_TooltipMouse.y)
    g_TooltipMoveSecond = static_cast<int32_t>(now);
  g_TooltipMouse = at;

  SToolTipText tip;
  GetMouseTooltip(tip);
  CString text = tip.title;
  const bool rested = now - static_cast<double>(g_TooltipMoveSecond) > 1.0;
  // A tooltip whose every text waits for the rest (the map's) shows no rule above them.
  if (rested && !tip.text.IsEmpty())
    text = text.IsEmpty() ? tip.text : text + "\n--------------\n" + tip.text;
  if (rested && !tip.third.IsEmpty())
  {
    if (!text.IsEmpty())
      text = text + "\n--------------";
    text = text + "\n" + tip.third;
  }
  text = text.Trim();
  // The member keeps the trimmed text before cutting and wrapping, so an unchanged tooltip skips
  // the font lookup and the wrapping; only its position is renewed.
  if (text != m_LastTooltipText)
  {
    m_LastTooltipText = text;
    if (text.IsEmpty())
      m_TooltipBox->Hide();
    else
    {
      CString wrapped = text.Mid(0, TOOLTIP_MAX_CHARACTERS);
      CGui* gui = GetGui();
      const CFont* font =
          gui != nullptr && gui->GetGraphics() != nullptr ? gui->GetGraphics()->FindFont(m_TooltipBox->GetFontName()) : nullptr;
      if (font != nullptr)
      {
        // The wrapped text is written into the string that held the source, so the source is read
        // from a copy.
        const CString whole = wrapped;
        font->WrapText(whole.GetCharPtr(), wrapped, m_TooltipBox->GetMaxWidth() - 3 * m_TooltipBox->GetBorder().x,
                       INT32_MAX / 2, CPoint<int32_t>(), false, true);
      }
      m_TooltipBox->SetText(wrapped);
      m_TooltipBox->Show();
    }
  }

  // Placed every frame: at the tooltip's point (above it with placement 0), pushed inside the render view.
  const uint32_t size = m_TooltipBox->GetTextSize();
  const int32_t width = PackedX(size);
  const int32_t height = PackedY(size);
  int32_t x = PackedX(static_cast<uint32_t>(tip.number));
  int32_t y = PackedY(static_cast<uint32_t>(tip.number));
  if (tip.flag == 0)
    y -= height;
  // With a view 1024 wide, a box 100 wide at x 1000 moves to 924.
  if (const CRenderView* view = GetRenderView())
  {
    if (x + width > static_cast<int32_t>(view->GetWidth()))
      x = static_cast<int32_t>(view->GetWidth()) - width;
    if (y + height > static_cast<int32_t>(view->GetHeight()))
      y = static_cast<int32_t>(view->GetHeight()) - height;
  }
  m_TooltipBox->SetPosition(PackPosition(x, y));
}

void CTorIdler::Stop()
{
  if (m_TooltipBox != nullptr)
  {
    m_TooltipBox->Hide();
    m_TooltipBox->Destroy();
    m_TooltipBox = nullptr;
  }
  // Otherwise a box made by a later Start would stay hidden if its first text equalled the last
  // one shown here.
  m_LastTooltipText = CString();
  // Taken out first: a dialog's destructor may ask the controller for its updateables.
  std::vector<std::unique_ptr<CUpdateable>> updateables = std::move(m_Updateables);
  m_Updateables.clear();
  for (std::unique_ptr<CUpdateable>& updateable : updateables)
    updateable.reset();
}

void CTorIdler::RequestUpdate(uint32_t kinds, int32_t provinceId)
{
  int32_t queued = 0;
  for (const SUpdateRequest& request : m_Requests)
  {
    if (request.kinds == kinds && request.provinceId == provinceId)
      return;
    if (request.provinceId > 0)
      ++queued;
  }
  // Entries are counted, not distinct provinces, so one province queued with two different kinds
  // counts twice. With 110 entries above 0, a new province becomes a request for id 0; that id
  // skips this branch, so the call recurses only once.
  if (provinceId > 0 && queued >= MAX_QUEUED_PROVINCES)
  {
    RequestUpdate(kinds, 0);
    return;
  }
  m_Requests.push_back({kinds, provinceId});
}

void CTorIdler::FlagCountryRefresh(int32_t mapMode)
{
  KESTREL_ASSERT(mapMode >= 0 && mapMode < MAP_MODE_COUNT);
  if (mapMode >= 0 && mapMode < MAP_MODE_COUNT)
    m_MapModeFlags[static_cast<size_t>(mapMode)] = 1;
}

bool CTorIdler::IsMapModeFlagged(int32_t mapMode) const
{
  KESTREL_ASSERT(mapMode >= 0 && mapMode < MAP_MODE_COUNT);
  return mapMode >= 0 && mapMode < MAP_MODE_COUNT && m_MapModeFlags[static_cast<size_t>(mapMode)] == 1;
}

void CTorIdler::AddUpdateable(std::unique_ptr<CUpdateable> updateable)
{
  // Null is dropped here because the update pass and the tooltip search call through the entries
  // without a check.
  if (updateable != nullptr)
    m_Updateables.push_back(std::move(updateable));
}

void CTorIdler::UpdateUpdateables()
{
  std::vector<std::unique_ptr<CUpdateable>> finished;
  // An Update may add updateables and make the vector reallocate, so the loop goes by index up to
  // the count taken beforehand. Finished entries leave null slots, which are erased before the
  // finished objects are destroyed, so their destructors meet a list without gaps.
  const size_t count = m_Updateables.size();
  for (size_t i = 0; i < count; ++i)
    if (!m_Updateables[i]->Update())
      finished.push_back(std::move(m_Updateables[i]));
  std::erase_if(m_Updateables, [](const std::unique_ptr<CUpdateable>& updateable) { return updateable == nullptr; });
  for (std::unique_ptr<CUpdateable>& updateable : finished)
    updateable.reset();
}

void CTorIdler::GetUpdateableTooltip(SToolTipText& result, CGuiObject* object)
{
  result = SToolTipText();
  for (const std::unique_ptr<CUpdateable>& updateable : m_Updateables)
    if (updateable->OwnsGuiObject(object))
    {
      updateable->GetTooltip(result, object);
      return;
    }
}

void CTorIdler::Init(CMouse* mouse, CKeyboard* keyboard)
{
  m_Mouse = mouse;
  m_Keyboard = keyboard;
}

void CTorIdler::DrawFrame(bool inGame, CRenderView* view, CScene* scene, int32_t red, int32_t green, int32_t blue)
{
  CGraphics* graphics = g_Graphics;
  if (graphics == nullptr)
    return;
  if (graphics->WasDeviceReset())
  {
    if (m_Mouse != nullptr)
      m_Mouse->SetCursor(m_Mouse->GetCursorIndex());
    graphics->SetDeviceReset(false);
  }
  if (!graphics->CheckDevice())
    return;
  graphics->BeginScene(false);
  if (inGame)
    graphics->ClearToColor(red, green, blue);
  else
    graphics->Clear();
  if (view != nullptr && scene != nullptr)
    graphics->RenderView(view, scene, false);
  graphics->RenderScene(false);
  graphics->Render2d(false);
  graphics->EndScene();
  graphics->Present();
  graphics->UpdateTimedObjects();
}

int32_t CTorIdler::GetLocalMachineId() const
{
  return m_Session != nullptr ? m_Session->GetMachineId() : CSession::FIRST_MACHINE_ID;
}

CTorIdler* CTorIdler::GetCurrent()
{
  // The leading colons pick the free function; the plain name would find the virtual member, which
  // a static method cannot call. The cast gives null for an idler of another kind, and the game
  // state is then asked.
  const CApplication* application = ::GetApplication();
  if (auto* current = application != nullptr ? dynamic_cast<CTorIdler*>(application->GetIdler()) : nullptr)
    return current;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetInGameIdler() : nullptr;
}
