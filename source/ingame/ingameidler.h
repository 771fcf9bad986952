// CInGameIdler: the in-game screen controller. So far what the map asks of it: the player's selection,
// the camera and the map view's scroll offset.
#pragma once

#include "core/point.h"
#include "map/selectable.h"

class CCamera;

class CInGameIdler
{
public:
  CInGameIdler() = default;
  CInGameIdler(const CInGameIdler&) = delete;
  CInGameIdler& operator=(const CInGameIdler&) = delete;
  virtual ~CInGameIdler() = default;

  CSelection& GetSelection() { return m_Selection; }
  void ClearSelection() { m_Selection.Clear(); }

  // Not owned; null until the screen has one.
  CCamera* GetCamera() const { return m_Camera; }
  void SetCamera(CCamera* camera) { m_Camera = camera; }
  // The map view's scroll offset in map pixels.
  const CPoint<float>& GetMapScrollOffset() const { return m_ScrollOffset; }
  void SetMapScrollOffset(const CPoint<float>& offset) { m_ScrollOffset = offset; }

private:
  CSelection m_Selection;
  CCamera* m_Camera = nullptr;
  CPoint<float> m_ScrollOffset;
};
