// The in-game screen's drawing of a frame: the map, the scene and the two 2D layers, timed; while the device is
// lost the camera is held and the music paused; the debug overlays and the short notices on top.
#include "screens/ingamescreen.h"

#include "audio/music.h"
#include "audio/sound.h"
#include "config/settings.h"
#include "core/log.h"
#include "graphics/frontlinerenderer.h"
#include "graphics/hierarchylines.h"
#include "graphics/torgraphicalmap.h"
#include "graphics/torgraphics.h"
#include "gui/gui.h"
#include "gui/guiobject.h"
#include "ingame/mapcamera.h"
#include "log/logcategories.h"
#include "orders/battleplanmanager.h"
#include "scene/battlearrow.h"
#include "scene/font.h"
#include "scene/graphics.h"
#include "scene/mapinfo.h"
#include "scene/renderview.h"
#include "state/currentgamestate.h"
#include "system/clock.h"
#include "system/mouse.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>

namespace
{
// The frame's timings for every in-game screen of the program.
struct SFrameTimings
{
  int32_t frames = 0;
  int64_t second = 0;
  int32_t fps = 0;
  double previousEnd = 0.0;
  // Stays 0 until the first frame has run, which DrawDebugInfo takes as a frame length of 0
  // instead of the whole clock reading.
  double previousStart = 0.0;
  // Other time, the map's update, the 3D and the 2D drawing, in seconds.
  std::array<float, 4> current{};
  // One row per entry of current, in the same order, in whole microseconds with the newest at
  // index 0. The rows move only when BuildDebugText runs, so they stand still while the debug
  // overlay is off.
  std::array<std::array<int32_t, CInGameScreen::TIMING_HISTORY>, 4> histories{};
  int32_t screenshotNotice = 0;
  int32_t mapSavedNotice = 0;
};

SFrameTimings& Timings()
{
  static SFrameTimings timings;
  return timings;
}

constexpr const char* SEPARATOR = "--------------------------------------------------";
// Indexed together with current and histories, so a new timing needs its label at the same
// position.
constexpr const char* TIMING_LABELS[] = {"  Other Time:                  ", "  GraphicalMapUpdate:  ",
                                         "  3D Render Time:               ", "  2D Render Time:               "};
// The rectangle the overlays are drawn into.
constexpr int32_t OVERLAY_LEFT = 0;
constexpr int32_t OVERLAY_TOP = 100;
constexpr int32_t OVERLAY_WIDTH = 600;

CString Localised(const char* key) { return GetText(TEXT_TAG, key).ToString(GetDisplayGrammar()); }

void DrawOverlay(const CString& text)
{
  CGraphics* graphics = g_Graphics;
  const CFont* font = graphics != nullptr ? graphics->FindFont("FPS_Font") : nullptr;
  if (font == nullptr)
    return;
  CPoint<int32_t> size;
  const_cast<CFont*>(font)->DrawString(text.GetCharPtr(), 0, 0, OVERLAY_LEFT, OVERLAY_TOP, OVERLAY_WIDTH, 0, 0, 0,
                                       size);
}
} // namespace

const std::array<std::array<int32_t, CInGameScreen::TIMING_HISTORY>, 4>& CInGameScreen::GetTimingHistories()
{
  return Timings().histories;
}

int32_t CInGameScreen::GetScreenshotNoticeFrames() { return Timings().screenshotNotice; }

void CInGameScreen::ResetFrameStatics()
{
  Timings() = SFrameTimings();
  s_InputHoldOff = 0;
  s_MultiplayerAIStarted = false;
  s_CurrentSong = -1;
  s_PauseTimingStart = 0.0;
  s_PauseLogged = false;
  s_TooltipDebug = false;
}

// Despite its name this draws the whole frame. The scene opened by BeginScene stays open until the
// overlays and notices have followed the 2D layer, so they land on top. When the device cannot be
// used the drawing of the scene is skipped, yet the clocks, the scene's update and the overlay
// texts still run.
void CInGameScreen::DrawDebugInfo()
{
  SFrameTimings& timings = Timings();
  CClock* timer = GetTimer();
  const auto now = [timer] { return timer != nullptr ? timer->GetTime() : 0.0; };
  const double start = now();
  ++timings.frames;
  const auto second = static_cast<int64_t>(std::floor(start));
  // The first frame of a new whole second closes the count and is itself included. If the count
  // was last reset by a frame at 4.20, frames at 4.70 and 5.10 raise it to 2, and the second of
  // them stores an fps of 2.
  if (second != timings.second)
  {
    timings.fps = timings.frames;
    timings.frames = 0;
    timings.second = second;
  }
  // Time spent outside this method: from the end of the previous call to the start of this one.
  timings.current[0] = static_cast<float>(start - timings.previousEnd);
  const double frameSeconds = timings.previousStart > 0.0 ? start - timings.previousStart : 0.0;
  timings.previousStart = start;
  CRenderView* view = GetRenderView();
  CMapCamera* camera = GetMapCamera();
  if (view != nullptr)
    view->UpdateFrustum();
  GetScene()->Update();

  CGraphics* graphics = g_Graphics;
  CTorGraphicalMap* map = m_GraphicalMap;
  // Stands at the start so that, when the map's update is skipped, the 3D time below is measured
  // from the start of the frame.
  double mapEnd = start;
  if (graphics != nullptr && graphics->IsDeviceAvailable())
  {
    if (map != nullptr)
      map->Render(camera, view);
    mapEnd = now();
    timings.current[1] = static_cast<float>(mapEnd - start);
  }
  bool rendered = false;
  if (graphics != nullptr && graphics->CheckDevice())
  {
    graphics->BeginScene(false);
    if (map != nullptr)
      map->RenderShadows(camera, view);
    graphics->Clear();
    if (map != nullptr)
    {
      map->RenderView(camera, view);
      // The fronts of units no longer selected under an agent go before the others are drawn.
      if (CFrontLineRenderer* fronts = GetFrontLineRenderer())
        fronts->PruneUnits();
      map->Draw(camera, view);
    }
    if (IsDragging())
      DrawDragBox();
    if (view != nullptr)
    {
      graphics->RenderView(view, GetScene(), false);
      // The fronts over the ground the view's drawing laid, under the battle plans.
      if (CFrontLineRenderer* fronts = GetFrontLineRenderer(); fronts != nullptr && camera != nullptr && map != nullptr)
        fronts->Render(*camera);
      if (m_HierarchyLines != nullptr && camera != nullptr && map != nullptr)
      {
        const CSelection& selection = GetSelection();
        // The cast gives null when the first selected object is not a unit. Update runs with that
        // null as well, and also while the option hides the lines; only the drawing depends on the
        // option.
        const auto* first = selection.GetCount() > 0 ? dynamic_cast<const CUnit*>(selection.GetList().GetHeadData()) : nullptr;
        m_HierarchyLines->Update(first, map);
        if (GetSettings()->GetMapRenderingOptions().IsRenderHierarchy())
          m_HierarchyLines->Render(*camera, static_cast<float>(frameSeconds), map->GetMapWidth());
      }
      // The battle plans over the map, once the view's drawing set the camera.
      CBattleArrow::ClearRenderQueues();
      CMapInfoObject::ClearRenderQueues();
      if (const CBattlePlanManager* plans = FindBattlePlanManager(this))
        plans->QueueVisiblePlans(GetMapScrollOffset(), IsBattlePlanWindowOpen());
      const Vector3& eye = view->GetCamera().GetEyePosition();
      const float cameraPosition[2] = {eye.x, eye.z};
      CBattleArrow::RenderAll(graphics, graphics->GetDevice(), cameraPosition);
      CMapInfoObject::RenderAll(graphics, graphics->GetDevice(), cameraPosition);
    }
    // Shadows, the view, the fronts and the plans count as 3D time; RenderScene and Render2d below
    // count as 2D time.
    const double sceneEnd = now();
    timings.current[2] = static_cast<float>(sceneEnd - mapEnd);
    graphics->RenderScene(false);
    graphics->Render2d(false);
    timings.current[3] = static_cast<float>(now() - sceneEnd);
    rendered = true;
  }
  else if (m_RenderingActive)
  {
    // Runs once for each loss, because m_RenderingActive is cleared at the end of the branch. That
    // matters for the music, whose pause is a toggle: a second call on the next lost frame would
    // undo the first. The camera's hold is read before it is overwritten.
    if (CMusic* music = GetMusicDevice())
      music->TogglePause();
    GetSoundDevice()->SetEnabled(false);
    m_SavedCameraHold = camera->IsHeld();
    camera->SetHold(true);
    camera->SetSuspended(true);
    m_RenderingActive = false;
  }

  const uint32_t switches = GetSettings()->GetMapRenderingOptions().GetLayerMask();
  if ((switches & SHOW_DEBUG_INFO_BIT) != 0)
  {
    BuildDebugText();
    DrawOverlay(m_DebugText);
  }
  else
    m_DebugText = CString();
  if ((switches & (SHOW_PROFILING_BIT | LOG_PROFILING_BIT)) != 0)
  {
    BuildProfilingText();
    if ((switches & SHOW_PROFILING_BIT) != 0)
      DrawOverlay(m_ProfilingText);
    if ((switches & LOG_PROFILING_BIT) != 0)
    {
      KLOG(LOG_APPLICATION_DEBUG) << m_ProfilingText << std::endl;
      // Logging is a single shot: its bit leaves the mask once the report is written, and the
      // other layer switches stay as they were.
      GetSettings()->GetMapRenderingOptions().SetLayerMask(switches & ~LOG_PROFILING_BIT);
    }
  }
  else
    m_ProfilingText = CString();

  if (rendered)
  {
    CTorGraphics* loading = GetGraphics();
    if (IsAutosaveNoticeShown() && loading != nullptr)
      loading->ShowLoadingScreen(Localised("AUTOSAVING"), false, false);
    for (auto [done, notice, key] : {std::tuple{m_ScreenshotDone, &timings.screenshotNotice, "SCREENSHOT_TAKEN"},
                                     std::tuple{m_MapLookDone, &timings.mapSavedNotice, "MAP_SAVED"}})
    {
      // A finished picture sets the full count, and the same frame already uses up one of it, so
      // the notice shows for NOTICE_FRAMES drawn frames including this one. A second picture in
      // the meantime restarts the count instead of adding to it.
      if (done)
        *notice = NOTICE_FRAMES;
      if (*notice > 0)
      {
        --*notice;
        if (loading != nullptr)
          loading->ShowLoadingScreen(Localised(key), false, false);
      }
    }
    graphics->EndScene();
    graphics->Present();
  }
  // Cleared after frames that were not drawn too, so a screenshot finished during such a frame
  // shows no notice.
  m_ScreenshotDone = false;
  m_MapLookDone = false;
  if (graphics != nullptr)
    graphics->UpdateTimedObjects();
  // Read last, so the overlays, the notices and Present do not count as other time in the next
  // frame; they fall into none of the four figures.
  timings.previousEnd = now();
}

void CInGameScreen::BuildDebugText()
{
  SFrameTimings& timings = Timings();
  std::ostringstream text;
  text << "                    DEBUG INFO\n" << SEPARATOR << "\n";
  for (size_t index = 0; index < timings.histories.size(); ++index)
  {
    std::array<int32_t, TIMING_HISTORY>& history = timings.histories[index];
    // Shifts the row one place to the right and drops the oldest value. The ranges overlap, so the
    // copy has to run from the back; a forward copy would spread the first value over the row.
    std::copy_backward(history.begin(), history.end() - 1, history.end());
    // Seconds become microseconds: 0.0125 is stored as 12500.
    history[0] = static_cast<int32_t>(timings.current[index] * 1000000.0f);
    int64_t sum = 0;
    int32_t peak = 0;
    // Starts at 1, so average and peak cover the earlier frames and leave out the current one,
    // which is printed on its own. Slots not yet used hold 0 and pull the average down until the
    // history has filled.
    for (size_t frame = 1; frame < history.size(); ++frame)
    {
      sum += history[frame];
      peak = std::max(peak, history[frame]);
    }
    text << TIMING_LABELS[index] << history[0] << "   Average: " << sum / (TIMING_HISTORY - 1) << "   Peak: " << peak
         << "\n";
  }
  text << "  FPS:                            " << timings.fps << "\n\n";
  text << "  Rendered Objects:    " << CGraphics::GetRenderedObjects() << "\n";
  text << "  Rendered 2d Objects: " << CGraphics::GetRendered2dObjects() << "\n\n";
  const CPoint<int32_t> mouse = m_Mouse != nullptr ? m_Mouse->GetPosition() : CPoint<int32_t>();
  text << "  Current mouse position " << mouse.x << " " << mouse.y << "\n\n";
  text << "  GUI Objects: " << (m_Gui != nullptr ? m_Gui->GetObjects().size() : 0) << "\n";
  if (const CGuiObject* hovered = m_Gui != nullptr ? m_Gui->GetHoverObject() : nullptr)
    text << "  GUI Object under mouse: " << hovered->GetName().GetCharPtr() << "\n";
  text << SEPARATOR << "\n";
  m_DebugText = CString(text.str().c_str());
}

void CInGameScreen::BuildProfilingText()
{
  // The engine keeps no timing sections yet: the report has its frame alone.
  m_ProfilingText = CString("                    PROFILING\n") + SEPARATOR + "\n" + SEPARATOR;
}
