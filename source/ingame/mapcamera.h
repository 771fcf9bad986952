// CMapCamera: the camera of the game map. It keeps the map point under the camera and its height, turns the arrow
// keys, the screen edges and the mouse wheel into scrolling and zooming once a frame, tilts the view towards the
// horizon as it comes down below the counter distance, and tells the renderers how much of the map is in view.
// Its eye and look-at points are relative to that map point: height is the y axis, the map's y the z axis.
#pragma once

#include "core/list.h"
#include "core/point.h"
#include "gfx/vectormath.h"
#include "scene/camera.h"

#include <cstdint>

class CGraphics;
class CInputEvent;
class CKeyboard;
class CMouse;

class CMapCamera : public CCamera
{
public:
  // The screen is the graphics object's back buffer (none without one); the map's size is the loaded map's.
  explicit CMapCamera(CGraphics* graphics);
  CMapCamera(CGraphics* graphics, int32_t mapWidth, int32_t mapHeight);

  // One frame: seconds are capped at half a second; mapWidth is the width x wraps at. Key events with neither
  // code nor message (one a frame with keyboard input) are marked handled by each direction that applies to them.
  void Update(CKeyboard* keyboard, CMouse* mouse, int32_t mapWidth, CList<CInputEvent>& events, float seconds);
  // The look-at point from the height: straight down with the always-counters option, else tilted below the
  // counter distance; the minimum height follows the minimum zoom.
  void UpdateTilt();

  CPoint<float> GetPosition() const { return {m_X, m_Y}; }
  // Without bounds.
  void SetPosition(float x, float y)
  {
    m_X = x;
    m_Y = y;
  }
  // The point in the middle of the tilted view.
  void CenterOn(const CPoint<float>& point);
  float GetHeight() const { return m_Height; }
  // Without the limits; the next zoom applies them.
  void SetHeight(float height);
  int32_t GetMinHeight() const { return m_MinHeight; }
  int32_t GetMaxHeight() const { return m_MaxHeight; }
  // Half the height down (up), inside the limits.
  void ZoomIn();
  void ZoomOut();
  // Ignored unless above 0.
  void SetMinimumZoom(float value);
  float GetMinimumZoom() const { return m_MinimumZoom; }
  // One wheel event reached the map: the next frame zooms a step for it, unless zoom is locked. Events that came
  // in one frame each take their step, so that a slow frame loses no notch.
  void ArmWheelZoom();
  bool IsWheelArmed() const { return m_WheelSteps > 0; }
  // For a frame that does not update the camera: its notches are not kept for a later one.
  void DropWheelZoom() { m_WheelSteps = 0; }
  // Unlocking arms the wheel.
  void SetZoomLocked(bool locked);
  bool IsZoomLocked() const { return m_ZoomLocked; }
  void SetScrollLocked(bool locked) { m_ScrollLocked = locked; }
  bool IsScrollLocked() const { return m_ScrollLocked; }
  // A held or suspended camera stays where it is: frames move it neither by keys, edges nor wheel. The screen
  // holds it while the device is lost and suspends it until the device is back.
  void SetHold(bool hold) { m_Hold = hold; }
  bool IsHeld() const { return m_Hold; }
  void SetSuspended(bool suspended) { m_Suspended = suspended; }
  bool IsSuspended() const { return m_Suspended; }
  // The map pixels around the position that count as in view.
  int32_t GetViewWidth() const;
  int32_t GetViewHeight() const;
  const Vector3& GetLookOffset() const { return m_Look; }
  const Vector3& GetEyeOffset() const { return m_Eye; }
  float GetMaxX() const { return m_MaxX; }
  float GetMaxY() const { return m_MaxY; }

private:
  // Look-at point, then eye point, to the engine camera.
  void HandPoints();

  CGraphics* m_Graphics;
  bool m_AlwaysCounters;
  float m_MaxX;
  float m_MaxY;
  float m_MinX = 0.0f;
  float m_MinY = 0.0f;
  // The screen area whose edges scroll the map, taken once.
  int32_t m_ViewLeft = 0;
  int32_t m_ViewTop = 0;
  int32_t m_ViewRight = 0;
  int32_t m_ViewBottom = 0;
  float m_X = 400.0f;
  float m_Y = 200.0f;
  float m_Height = 330.0f;
  int32_t m_MinHeight = 50;
  int32_t m_MaxHeight = 1000;
  int32_t m_WheelSteps = 0;
  bool m_ZoomLocked = false;
  bool m_ScrollLocked = false;
  bool m_Hold = false;
  bool m_Suspended = false;
  float m_AspectRatio;
  float m_MinimumZoom = 40.0f;
  Vector3 m_Eye;
  Vector3 m_Look;
};
