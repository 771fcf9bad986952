// CTutorialHost: what the tutorial asks of the screen it runs in. The in-game screen is the one host; the front
// end's tutorial screen reads chapters with none, and tests give their own.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>

class C2dObject;
class CGui;
class CUnitTemplate;

class CTutorialHost
{
public:
  virtual ~CTutorialHost() = default;

  // A request to the screen: close or open a view, select, lock selections, pause, map mode, disband, the AI.
  virtual void HandleTutorialRequest(int32_t kind, int32_t value, int32_t x, int32_t y, const CString& name) = 0;
  void HandleTutorialRequest(int32_t kind, int32_t value, int32_t argument)
  {
    HandleTutorialRequest(kind, value, 0, argument, CString());
  }
  // A question about the screen: whether a view is open or closed, what is selected.
  virtual bool TestTutorialState(int32_t kind, int32_t value, int32_t argument, const CString& name) = 0;

  virtual bool IsPaused() const = 0;
  virtual float GetCameraHeight() const = 0;
  virtual void SetCameraHeight(float height) = 0;
  virtual void SetZoomLocked(bool locked) = 0;
  virtual void CenterOnProvince(int32_t province) = 0;
  virtual int32_t GetGameSpeed() const = 0;
  // The game's speed steps go by command.
  virtual void SetGameSpeed(int32_t speed) = 0;
  // The template's unit for the owner, by command.
  virtual void PlaceUnit(std::shared_ptr<const CUnitTemplate> unit, const CCountryTag& owner) = 0;
  // "all" for every section.
  virtual void ShowOutlinerSection(const CString& name, bool show) = 0;
  virtual bool IsInGameMenuVisible() const = 0;
  virtual CCountryTag GetPlayerTag() const = 0;
  virtual void PlayHintSound() = 0;
  // A page's close button: the selection cleared, then the quit dialog.
  virtual void OpenQuitDialog() = 0;
  // Where page windows are made; null for none (no windows are built).
  virtual CGui* GetGui() const = 0;
  virtual C2dObject* GetGuiRoot() const = 0;
};
