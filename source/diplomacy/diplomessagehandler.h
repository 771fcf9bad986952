// CDiploMessageHandler: the row of icons on the game screen behind which the requests of other countries wait
// for the local player; CDiploIcon is one icon, holding its request's dialog until the player opens it, turns
// it down or lets it lapse.
#pragma once

#include "core/string.h"
#include "gui/observers.h"
#include "types/countrytag.h"
#include "core/date.h"

#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CDiploMessageHandler;
class CFixedWindow;
class CGuiObject;
class CInGameIdler;
class CTorDialog;
struct SToolTipText;

class CDiploIcon
{
public:
  static constexpr const char* TEMPLATE = "diplomessageicon_entry_window";
  static constexpr const char* BUTTON = "diplomessageicon_button";
  static constexpr int32_t BLINK_HOURS = 120;
  static constexpr int32_t EXPIRY_HOURS = 168;

  // The dialog hidden until the icon is pressed; the window (none without the controller's GUI) hidden until
  // the row places it.
  CDiploIcon(CInGameIdler* idler, std::unique_ptr<CTorDialog> dialog, uint32_t kind, CDiploMessageHandler* handler,
             const CCountryTag& sender);
  CDiploIcon(const CDiploIcon&) = delete;
  CDiploIcon& operator=(const CDiploIcon&) = delete;
  ~CDiploIcon();

  // False once it is to go: opened, dismissed, or lapsed (declined then). Blinks while placed in its last two
  // days; elapsed are the seconds since the row was made.
  bool Update(double elapsed);
  // The dialog shown and handed to the controller, which owns it from then on.
  void OnOpen();
  // The request declined.
  void OnDismiss(CButton* button);

  CFixedWindow* GetWindow() const { return m_Window; }
  CButton* GetButton() const;
  CGuiObject* GetFlag() const;
  // Null once handed on.
  CTorDialog* GetDialog() const { return m_Dialog.get(); }
  // The dialog, which the icon forgets; for a row that is torn down.
  std::unique_ptr<CTorDialog> ReleaseDialog() { return std::move(m_Dialog); }
  uint32_t GetKind() const { return m_Kind; }
  const CCountryTag& GetSender() const { return m_Sender; }
  const CTorDate& GetArrival() const { return m_Arrival; }
  const CTorDate& GetBlinkFrom() const { return m_BlinkFrom; }
  const CTorDate& GetExpiry() const { return m_Expiry; }
  bool IsDone() const { return m_Done; }
  bool IsPlaced() const { return m_Placed; }
  void SetPlaced() { m_Placed = true; }
  // The button's transparency of the last blink (1 while it does not blink).
  float GetTransparency() const { return m_Transparency; }

private:
  void SetTransparency(float transparency);

  CInGameIdler* m_Idler;
  CFixedWindow* m_Window = nullptr;
  std::unique_ptr<CTorDialog> m_Dialog;
  uint32_t m_Kind;
  CCountryTag m_Sender;
  CDiploMessageHandler* m_Handler;
  CTorDate m_Arrival;
  CTorDate m_BlinkFrom;
  CTorDate m_Expiry;
  CButtonObserverGlue<CDiploIcon> m_OpenObserver;
  CButtonObserverGlue<CDiploIcon> m_DismissObserver;
  bool m_Done = false;
  bool m_Placed = false;
  float m_Transparency = 1.0f;
};

class CDiploMessageHandler
{
public:
  static constexpr const char* CONTAINER = "diplomessageicons_window";
  static constexpr const char* START = "diplomessageicon_start";
  static constexpr const char* OFFSET = "diplomessageicon_offset";
  static constexpr const char* SCOPE = "diplo_message";

  // The icons' windows go into the container (not owned; null: icons without windows); start is the clock's
  // seconds now, from which the blinking is timed.
  CDiploMessageHandler(CInGameIdler* idler, CFixedWindow* container, double start);
  CDiploMessageHandler(const CDiploMessageHandler&) = delete;
  CDiploMessageHandler& operator=(const CDiploMessageHandler&) = delete;
  ~CDiploMessageHandler();

  // An icon for the dialog, which the row owns from now on, at the end of the row; the dialog plays its
  // arrival sound.
  void AddIcon(std::unique_ptr<CTorDialog> dialog, uint32_t kind, const CCountryTag& sender);
  // Every frame, with the clock's seconds: the row at its place, the icons updated, those done removed.
  void Update(double clock);
  // The oldest icons that fit the container, left to right, named "diploicon_" and their place from 0; the
  // rest wait unplaced.
  void Layout();
  // "DIPLOICON_TIP" for the button or the flag of an icon whose kind has a tooltip; empty otherwise.
  SToolTipText GetToolTip(const CGuiObject* element) const;
  // The icons go with the dialogs they still hold, which answer nothing.
  void Clear();

  // Once per row: the open proposals to the local player were handed over again (a loaded game's, whose
  // icons were not saved).
  bool HasAskedOpenProposals() const { return m_AskedOpenProposals; }
  void SetAskedOpenProposals() { m_AskedOpenProposals = true; }

  const std::vector<std::unique_ptr<CDiploIcon>>& GetIcons() const { return m_Icons; }
  CFixedWindow* GetContainer() const { return m_Container; }
  double GetStartTime() const { return m_StartTime; }
  // The localisation key of the kind's tooltip type; null for kinds without a tooltip.
  static const char* GetTypeKey(uint32_t kind);

private:
  // Calls place (icon, x) for each icon that fits, in row order, with its place's x.
  template <typename Place> void ForEachFitting(Place&& place) const;

  CInGameIdler* m_Idler;
  CFixedWindow* m_Container;
  std::vector<std::unique_ptr<CDiploIcon>> m_Icons;
  double m_StartTime;
  bool m_AskedOpenProposals = false;
};
