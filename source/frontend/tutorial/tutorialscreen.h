// CTutorialScreen: the front end's view that lists the tutorial's chapters by category and starts one as a game
// of this machine alone.
#pragma once

#include "core/string.h"
#include "frontend/frontendview.h"
#include "gui/observers.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFixedWindow;
class CGuiListbox;
class CTutorial;
class CTutorialChapter;

class CTutorialScreen : public CFrontEndView
{
public:
  static constexpr const char* PANEL = "tutorial_panel";

  // The panel is the front end's; the tutorial's chapters are read now.
  CTutorialScreen(CFrontEnd* frontEnd, CFixedWindow* panel);
  ~CTutorialScreen() override;

  // A seed for the game generator and the local human player, posted to the game session.
  void Activate() override;
  void Show() override;
  void Hide() override;
  void Update() override {}

  void SelectCategory(int32_t category);
  // The number of the category's first chapter; -1 for none.
  int32_t FillChapterList();
  void SelectChapter(int32_t number);
  void OnBack();
  void OnPlay();

  // The category numbers in ascending order.
  const std::vector<int32_t>& GetCategories() const { return m_Categories; }
  int32_t GetSelectedCategory() const { return m_SelectedCategory; }
  int32_t GetSelectedChapter() const { return m_SelectedChapter; }
  const CTutorial& GetTutorial() const { return *m_Tutorial; }
  CFixedWindow* GetPanel() const { return m_Panel; }
  // The chapter whose number (its index) it is; null for none.
  const CTutorialChapter* FindChapter(int32_t number) const;

private:
  CGuiListbox* GetList(const char* name) const;
  void SetText(const char* box, const CString& text) const;
  void ResetPlayerAssignments() const;

  CFixedWindow* m_Panel;
  std::unique_ptr<CTutorial> m_Tutorial;
  std::vector<int32_t> m_Categories;
  int32_t m_SelectedCategory = 0;
  int32_t m_SelectedChapter = -1;
  CButtonObserverGlue<CTutorialScreen> m_BackObserver{this, &CTutorialScreen::OnBack};
  CButtonObserverGlue<CTutorialScreen> m_PlayObserver{this, &CTutorialScreen::OnPlay};
};
