// CInGameIdler: the in-game screen controller. So far what the map and the provinces ask of it: the
// player's selection, the camera, the map view's scroll offset and the refresh requests.
#pragma once

#include "core/point.h"
#include "map/selectable.h"

#include <cstdint>
#include <vector>

class CRenderView;

class CInGameIdler
{
public:
  // A refresh the screen owes: what to refresh (bits) and the province it concerns (0 for none).
  struct SUpdateRequest
  {
    uint32_t kinds;
    int32_t provinceId;
  };

  CInGameIdler() = default;
  CInGameIdler(const CInGameIdler&) = delete;
  CInGameIdler& operator=(const CInGameIdler&) = delete;
  virtual ~CInGameIdler() = default;

  // This machine's id in the session of the running game; so far always that of a new session.
  int32_t GetMachineId() const;

  CSelection& GetSelection() { return m_Selection; }
  void ClearSelection() { m_Selection.Clear(); }
  // Drops the armies, navies and air units from the selection.
  void ClearUnitSelection();

  // Queues a refresh for the next frame; one already queued is not queued twice.
  void RequestUpdate(uint32_t kinds, int32_t provinceId);
  const std::vector<SUpdateRequest>& GetUpdateRequests() const { return m_Requests; }

  // The view whose camera and viewport turn screen positions into map positions. Not owned; null until the
  // screen has one.
  CRenderView* GetRenderView() const { return m_RenderView; }
  void SetRenderView(CRenderView* view) { m_RenderView = view; }
  // The map view's scroll offset in map pixels.
  const CPoint<float>& GetMapScrollOffset() const { return m_ScrollOffset; }
  void SetMapScrollOffset(const CPoint<float>& offset) { m_ScrollOffset = offset; }

private:
  CSelection m_Selection;
  std::vector<SUpdateRequest> m_Requests;
  CRenderView* m_RenderView = nullptr;
  CPoint<float> m_ScrollOffset;
};
