// CUpdateable: what the in-game controller updates every frame and deletes once it answers false.
// CTorDialog: the game's dialog, a window built from a window template of the GUI files whose "AgreeButton",
// "DeclineButton" and "CloseButton" close it and whose shields show the player's country.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "gui/observers.h"
#include "ingame/tooltiptext.h"
#include "types/countrytag.h"

#include <cstdint>
#include <utility>
#include <vector>

class CButton;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CIcon;
class CInstantTextBox;
class CInGameIdler;
class CTorIdler;

class CUpdateable
{
public:
  CUpdateable() = default;
  CUpdateable(const CUpdateable&) = delete;
  CUpdateable& operator=(const CUpdateable&) = delete;
  virtual ~CUpdateable() = default;

  // False once the object is to be removed.
  virtual bool Update() = 0;
  // Whether the GUI object belongs to this object's window.
  virtual bool OwnsGuiObject(const CGuiObject* object) const { return false; }
  virtual void GetTooltip(SToolTipText& result, CGuiObject* object) { result = SToolTipText(); }
};

class CTorDialog : public CUpdateable
{
public:
  // The window comes from the controller's GUI manager (not owned, as the controller is not); without a manager
  // or a template of that name the dialog has no window and keeps its texts only.
  CTorDialog(CInGameIdler* idler, const CString& windowTemplate);
  // Under any screen controller, the front end's too; GetIdler then answers null.
  CTorDialog(CTorIdler* controller, const CString& windowTemplate);
  // Detaches every observer it attached and takes the window out of the GUI.
  ~CTorDialog() override;

  bool Update() override { return IsOpen(); }
  bool OwnsGuiObject(const CGuiObject* object) const override;

  bool IsOpen() const { return !m_Closed; }
  virtual void OnAgree() { Close(); }
  virtual void OnDecline() { Close(); }
  virtual bool IsValid() const { return true; }

  // The texts of the instant text boxes "Title" and "Description"; a window without the box logs one line.
  void SetTitle(const CString& title);
  void SetDescription(const CString& description);
  // The name every element of the window answers from now on (the tooltip code reads it).
  void SetElementNames(const CString& name);
  // The shields "LeftShield" and "RightShield" show the country, or the organisation of that id.
  void SetLeftShield(const CCountryTag& tag);
  void SetRightShield(const CCountryTag& tag);
  void SetLeftOrganisationShield(int32_t id);
  void SetRightOrganisationShield(int32_t id);
  // An icon of the named icon type takes the shield's place as the element "LeftIcon" / "RightIcon"; the
  // shield is hidden. Nothing without the shield or the type, with one line.
  void SetLeftIcon(const CString& iconType);
  void SetRightIcon(const CString& iconType);

  // The window's place in screen pixels from the top-left corner.
  virtual void SetPosition(int16_t x, int16_t y);
  virtual CPoint<int16_t> GetPosition() const;
  // The window in the middle of a screen of the size (nothing without a window).
  void CentreOnScreen(const CPoint<int32_t>& screen);
  virtual void Show();
  virtual void Hide();
  // Drawn above every other window, its shields and icons with it.
  virtual void BringToFront();
  // Drawn before every other window.
  virtual void SendToBack();
  // The window's elements of that name, or null.
  CButton* GetAgreeButton() const { return GetButton("AgreeButton"); }
  CButton* GetDeclineButton() const { return GetButton("DeclineButton"); }
  CInstantTextBox* GetInstantTextBox(const CString& name) const;
  CGuiListbox* GetListBox(const CString& name) const;
  CIcon* GetIcon(const CString& name) const;

  CInGameIdler* GetIdler() const { return m_Idler; }
  CTorIdler* GetController() const { return m_Controller; }
  const CString& GetWindowTemplate() const { return m_Template; }
  // Null when the dialog has no window.
  CFixedWindow* GetWindow() const { return m_Window; }
  const CString& GetTitle() const { return m_Title; }
  const CString& GetDescription() const { return m_Description; }
  // The countries the shields show; the null tag where the window has no such shield or it shows an
  // organisation.
  const CCountryTag& GetLeftShield() const { return m_LeftShield; }
  const CCountryTag& GetRightShield() const { return m_RightShield; }

protected:
  void Close() { m_Closed = true; }
  // The dialog's decline observer, which closes it.
  CButtonObserver* GetDeclineObserver() { return &m_DeclineObserver; }
  // Adds the observer to the window's button (null: nothing) and remembers it, so that the dialog detaches it
  // before the window goes. A derived dialog whose observers are its own members calls DetachAll in its
  // destructor.
  void Attach(CButton* button, CButtonObserver* observer);
  // The window's button of that name, or null.
  CButton* GetButton(const char* name) const;
  void Detach(CButton* button, CButtonObserver* observer);
  void DetachAll();

private:
  bool HasShield(const char* name) const;
  // The shield's flag, through the icon's sprite; false when the window has no such shield.
  bool SetShieldFlag(const char* name, int32_t index, bool organisation);
  void SetIcon(const char* shieldName, const char* iconName, const CString& iconType);
  // False once the manager that built the window has gone (with the window and its buttons).
  bool IsWindowAlive() const;

  CTorIdler* m_Controller;
  CInGameIdler* m_Idler = nullptr;
  CString m_Template;
  CFixedWindow* m_Window = nullptr;
  CButtonObserverGlue<CTorDialog> m_AgreeObserver;
  CButtonObserverGlue<CTorDialog> m_DeclineObserver;
  std::vector<std::pair<CButton*, CButtonObserver*>> m_Attached;
  bool m_Closed = false;
  CString m_Title;
  CString m_Description;
  CCountryTag m_LeftShield;
  CCountryTag m_RightShield;
};
