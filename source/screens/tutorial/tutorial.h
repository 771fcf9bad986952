// CTutorial: the chapters of the tutorial folder, one of which runs inside a game, page after page, and the bar
// that stands for a minimised page. It writes nothing into save games: its caller names the chapter to run.
#pragma once

#include "app/reloadregistry.h"
#include "core/string.h"
#include "gui/observers.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFixedWindow;
class CTutorialChapter;
class CTutorialHost;
class CTutorialPage;

class CTutorial : public CReloadableInterface
{
public:
  static constexpr const char* FOLDER = "tutorial";
  static constexpr const char* WINDOW_TYPE = "hints_window";
  // The layout file the tutorial reloads with when no window type names it.
  static constexpr const char* LAYOUT_FILE = "interface/tutorial.gui";

  // Loads every chapter; the host may be null (the chapters are read, nothing is shown).
  explicit CTutorial(std::unique_ptr<CTutorialHost> host);
  ~CTutorial() override;

  bool OnFileChanged() override { return Reload(); }
  bool Reload();
  // Position n (clamped to the chapters) started at its page 1; false without that page.
  bool StartChapter(int32_t position);
  // One frame; true when the chapters have ended.
  bool Update();
  bool CanTogglePause() const;
  // The current page again after the in-game menu closed.
  void ShowCurrentPage();

  int32_t GetChapterCount() const { return static_cast<int32_t>(m_Chapters.size()); }
  // Number 1 .. count; null outside.
  CTutorialChapter* GetChapter(int32_t number) const;
  // The position of the chapter numbered so (its index); without one, number - 1.
  int32_t FindPosition(int32_t number) const;
  // Null when none is current.
  CTutorialChapter* GetCurrentChapter() const;
  int32_t GetCurrentPosition() const { return m_Current; }
  bool IsFinished() const { return m_Finished; }
  CTutorialHost* GetHost() const { return m_Host.get(); }
  CFixedWindow* GetMinimizedBar() const { return m_Bar; }

  void CreateMinimizedBar();
  void UpdateMinimizedBar(CTutorialPage* page);
  void OnMaximize();

private:
  void Load();
  void Clear();
  void CloseBar();

  std::unique_ptr<CTutorialHost> m_Host;
  std::vector<std::unique_ptr<CTutorialChapter>> m_Chapters;
  std::vector<int32_t> m_SavedPages;
  int32_t m_Current = -1;
  bool m_Finished = false;
  CButtonObserverGlue<CTutorial> m_MaximizeObserver{this, &CTutorial::OnMaximize};
  CFixedWindow* m_Bar = nullptr;
};
