// CEventWindow: the dialog of an event fired for the local player's country, holding the event and its own
// copy of the scope while it is open. It shows the event's picture, title, subtitle and description (with what
// its immediate block did) and one button per option whose trigger holds; the pick, or option 0 once four months
// passed unanswered, goes to every machine as a command.
#pragma once

#include "core/date.h"
#include "events/eventscope.h"
#include "gui/observers.h"
#include "ingame/tordialog.h"

#include <cstdint>
#include <vector>

class CButton;
class CEvent;

class CEventWindow : public CTorDialog
{
public:
  static constexpr int32_t MONTHS_OPEN = 4;
  static constexpr const char* COUNTRY_TEMPLATE = "EventWindow";
  static constexpr const char* PROVINCE_TEMPLATE = "Event_Province_Window";

  static constexpr const char* OPTION_PREFIX = "event_option";
  static constexpr const char* PICTURE_FOLDER = "gfx/pictures/events/";
  // A country event's window background, followed by the number of its options.
  static constexpr const char* BACKGROUND_PREFIX = "GFX_bg_event_";
  static constexpr const char* OPEN_SOUND = "message";
  // Clicks on the option buttons are taken this long after the window opened (the controller's clock).
  static constexpr double SECONDS_DISABLED = 1.0;

  // Tells the controller that a window of the event is open.
  CEventWindow(CInGameIdler* idler, const CEvent& event, const CEventScope& scope);
  // Tells the controller that it is gone.
  ~CEventWindow() override;

  // The option buttons are enabled once the first second passed. Past the expiry date option 0 is posted and the
  // window closes; it closes without posting once another machine's pick of the same firing has run.
  bool Update() override;
  // The option's button ("event_option" and its index); null for an option not shown or without a window.
  CButton* GetOptionButton(int32_t index) const;
  // The picture file shown; empty when the event names none or the file is missing.
  const CString& GetPictureFile() const { return m_PictureFile; }
  // The player's click on the option's button: posted once, for an option that is offered.
  void SelectOption(int32_t index);
  // Whether the option's trigger held on the window's scope when it opened.
  bool IsOptionShown(int32_t index) const;
  bool IsWaitingForPick() const { return m_Open; }
  const CTorDate& GetExpiryDate() const { return m_Expiry; }

  // Null once the window closed because its event went.
  const CEvent* GetEvent() const { return m_Event; }
  // The window's own copy, its own root.
  const CEventScope& GetScope() const { return m_Scope; }
  // An option button's tooltip: what the option does, for the firing its key names.
  void GetTooltip(SToolTipText& result, CGuiObject* object) override;
  // The key of an option button: event id, option index, seed, province and FROM's letters joined by "_".
  // Its tooltip rebuilds the scope from it: the seed, the local player's country as THIS, FROM and the
  // province; empty for a key that names no event's option.
  static CString DescribeOptionKey(const CString& key);
  using CTorDialog::Close;
  // After the events were read anew, each of the controller's event windows shows the event of its id; one whose
  // event went, or has another number of options now, closes without posting.
  static void RepointAll(CInGameIdler& idler);

private:
  void BuildWindow();
  void ShowPicture(const char* frameSprite);
  void AddOptionButtons(bool province);
  // A click on one of the option buttons.
  void OnOptionClicked(CButton* button);
  double Now() const;
  void PostPick(int32_t index) const;
  // The firing still waits for its pick in the game state.
  bool IsPickPending() const;

  void Repoint();

  const CEvent* m_Event;
  // Its event's id, which outlives the event read anew.
  uint32_t m_EventId;
  CEventScope m_Scope;
  bool m_Open = true;
  CTorDate m_Expiry;
  std::vector<bool> m_Shown;
  // One entry per option, null for an option not shown.
  std::vector<CButton*> m_Buttons;
  CButtonObserverGlue<CEventWindow> m_ClickObserver;
  double m_Opened = 0.0;
  bool m_Enabled = false;
  CString m_PictureFile;
};
