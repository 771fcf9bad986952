// The windows of the tutorial: CTutorialExtraPage (a window of text, pictures and buttons) and CTutorialPage (the
// page a chapter shows, with its effect, triggers and extra windows).
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "effect/effect.h"
#include "gui/observers.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CButton;
class CFixedWindow;
class CGuiObject;
class CTutorialEffect;
class CTutorialHost;
class CTutorialTrigger;

class CTutorialExtraPage : public CPersistent
{
public:
  class CTutorialOption : public CPersistent
  {
  public:
    void ReadMember(ScriptReader& reader, int32_t key) override;
    CString name;
    CString button;
    CString action;
    CString text;
    CString tooltip;
    CPoint<int32_t> position;
    bool positionGiven = false;
  };

  struct SItem
  {
    CString name;
    bool sprite = false;
    bool object = false;
  };

  explicit CTutorialExtraPage(CTutorialHost* host) : m_Host(host) {}
  CTutorialExtraPage(const CTutorialExtraPage&) = delete;
  CTutorialExtraPage& operator=(const CTutorialExtraPage&) = delete;
  // The window is hidden and closed first.
  ~CTutorialExtraPage() override;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Builds the window anew, hidden; without a host's GUI or a template there is none.
  virtual bool CreateWindow();
  virtual void Show();
  virtual void Hide();
  void SetMinimized(bool minimized);

  CTutorialHost* GetHost() const { return m_Host; }
  CFixedWindow* GetWindow() const { return m_Window; }
  bool IsWindowVisible() const;
  const CString& GetWindowTemplate() const { return m_WindowTemplate; }
  void SetWindowTemplate(const CString& name) { m_WindowTemplate = name; }
  const CString& GetTitle() const { return m_Title; }
  const std::vector<SItem>& GetItems() const { return m_Items; }
  const std::vector<std::unique_ptr<CTutorialOption>>& GetOptions() const { return m_Options; }
  bool HasContent() const { return !m_Items.empty() || !m_Options.empty(); }
  int32_t GetOrientation() const { return m_Orientation; }
  bool HidesOnParentHide() const { return m_HideOnParentHide; }
  bool IsMinimized() const { return m_Minimized; }
  bool IsContinuePressed() const { return m_ContinuePressed; }
  bool HasContinueButton() const { return m_HasContinueButton; }
  // The texts the window shows.
  const CString& GetPageText() const { return m_PageText; }
  const CString& GetObjectivesText() const { return m_ObjectivesText; }

  void OnClose();
  void OnContinue();
  void OnMinimize();

protected:
  CTutorialHost* m_Host;
  CFixedWindow* m_Window = nullptr;
  CString m_WindowTemplate;
  CString m_Title;
  std::vector<SItem> m_Items;
  std::vector<std::unique_ptr<CTutorialOption>> m_Options;
  CPoint<int32_t> m_Offset;
  int32_t m_Orientation = 0;
  bool m_OrientationGiven = false;
  bool m_HideOnParentHide = true;
  bool m_Minimized = false;
  bool m_ContinuePressed = true;
  bool m_HasContinueButton = false;
  CString m_PageText;
  CString m_ObjectivesText;

private:
  void CloseWindow();
  std::vector<CButton*> m_Buttons;
  CButtonObserverGlue<CTutorialExtraPage> m_CloseObserver{this, &CTutorialExtraPage::OnClose};
  CButtonObserverGlue<CTutorialExtraPage> m_ContinueObserver{this, &CTutorialExtraPage::OnContinue};
  CButtonObserverGlue<CTutorialExtraPage> m_MinimizeObserver{this, &CTutorialExtraPage::OnMinimize};
};

class CTutorialPage : public CTutorialExtraPage
{
public:
  // An extra window, one name of a GUI path and the element found for it.
  struct SPathEntry
  {
    CTutorialExtraPage* window = nullptr;
    CString name;
    CGuiObject* element = nullptr;
  };

  explicit CTutorialPage(CTutorialHost* host);
  ~CTutorialPage() override;

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The extra windows first, then the page.
  void Show() override;
  void Hide() override;

  // Its effect run and the GUI paths followed.
  void Enter();
  // True when done.
  bool CheckTriggers();
  void Leave();
  // Hidden, not done, waiting for its continue button again.
  void Reset();

  void DisableObjects();
  void ReleaseObjects();
  void ResolveConnectedIcons();
  void UpdateConnectedIcons();

  int32_t GetIndex() const { return m_Index; }
  void SetIndex(int32_t index) { m_Index = index; }
  int32_t GetNextPage() const { return m_NextPage; }
  bool IsDone() const { return m_Done; }
  bool IsExclusive() const { return m_Exclusive; }
  bool IsMoveable() const { return m_Moveable; }
  int32_t GetFlag() const { return m_Flag; }
  void SetFlag(int32_t flag) { m_Flag = flag; }
  const CCountryTag& GetCountry() const { return m_Country; }
  void SetCountry(const CCountryTag& country) { m_Country = country; }
  const CTutorialEffect& GetEffect() const { return *m_Effect; }
  const std::vector<std::unique_ptr<CTutorialTrigger>>& GetTriggers() const { return m_Triggers; }
  const std::vector<std::unique_ptr<CTutorialExtraPage>>& GetExtraWindows() const { return m_ExtraWindows; }
  const std::vector<std::vector<CString>>& GetDisabledPaths() const { return m_DisabledPaths; }
  const std::vector<std::vector<SPathEntry>>& GetConnectedPaths() const { return m_ConnectedPaths; }
  // The chapter's country, flags and window handed down; windows with content built.
  void TakeChapterDefaults(const CCountryTag& country, bool exclusive, bool moveable, const CString& window);

private:
  // The element at the end of the path from a top-level window of that name; null when it cannot be followed.
  CGuiObject* FollowPath(const std::vector<CString>& path) const;
  CEventScope MakeScope() const;

  std::unique_ptr<CTutorialEffect> m_Effect;
  CEffect m_LeaveEffect;
  CCountryTag m_Country;
  std::vector<std::unique_ptr<CTutorialTrigger>> m_Triggers;
  bool m_Exclusive = false;
  bool m_Moveable = true;
  int32_t m_Index = -1;
  int32_t m_NextPage = -1;
  std::vector<std::unique_ptr<CTutorialExtraPage>> m_ExtraWindows;
  bool m_Done = false;
  std::vector<std::vector<CString>> m_DisabledPaths;
  std::vector<CGuiObject*> m_DisabledObjects;
  std::vector<std::vector<SPathEntry>> m_ConnectedPaths;
  std::vector<SPathEntry> m_ActiveIcons;
  int32_t m_Flag = -1;
};
