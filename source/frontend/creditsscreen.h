// CCreditsScreen: the front end's credits, the lines of "interface/credits.txt" scrolling up through a window
// in 35 text boxes; a box that leaves the top is replaced by one of the next line, 700 pixels lower.
#pragma once

#include "core/string.h"
#include "frontend/frontendview.h"
#include "gui/observers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CClock;
class CGraphics;
class CGui;
class CTextBox;

class CCreditsScreen : public CFrontEndView
{
public:
  static constexpr const char* CREDITS_FILE = "interface/credits.txt";
  static constexpr const char* WINDOW = "CreditsWindow";
  static constexpr const char* TEXT = "CreditsText";
  static constexpr const char* BOLD_TEXT = "CreditsTextBold";
  static constexpr int32_t BOX_COUNT = 35;
  static constexpr int32_t LINE_SPACING = 20;
  static constexpr float SPEED = 20.0f;
  static constexpr int32_t TOP_LIMIT = -86;
  static constexpr int32_t BOTTOM_LIMIT = 220;
  // Where the boxes that scrolled out wait once the file has no more lines.
  static constexpr int32_t PARKED = TOP_LIMIT - 100;

  // One line of the file: a first byte 0xA7 makes it bold, shown without that byte between the colour codes
  // of bold and plain text.
  struct SEntry
  {
    CString text;
    bool bold = false;
  };
  static SEntry MakeEntry(const std::string& line);

  // Neither is owned.
  CCreditsScreen(CFrontEnd* frontEnd, CGui* gui, CGraphics* graphics);
  // The boxes and the window go.
  ~CCreditsScreen() override;

  // Reads the file once more (its lines after those of earlier visits), makes the 35 boxes from the next line
  // on, below the window's bottom, and the window.
  void Activate() override;
  void Show() override {}
  void Hide() override;
  // Every box moves up by the elapsed seconds at the speed and shows between the limits; one above the top
  // takes the next line.
  void Update() override;
  // The window and the boxes hidden, the main menu shown.
  void OnBack();

  const std::vector<SEntry>& GetEntries() const { return m_Entries; }
  int32_t GetNextLine() const { return m_NextLine; }
  CTextBox* GetBox(int32_t index) const { return m_Boxes[static_cast<size_t>(index)]; }
  float GetBoxY(int32_t index) const { return m_Positions[static_cast<size_t>(index)].y; }
  CFixedWindow* GetWindow() const { return m_Window; }

private:
  struct SPosition
  {
    float x = 0.0f;
    float y = 0.0f;
  };
  // A box of the entry at the next line, which moves on; past the last line an empty plain box.
  CTextBox* MakeNextBox();
  void PlaceBox(int32_t index) const;
  void ReleaseBox(CTextBox*& box) const;
  void ReleaseScreen();

  CGui* m_Gui;
  CGraphics* m_Graphics;
  CButtonObserverGlue<CCreditsScreen> m_BackObserver;
  std::unique_ptr<CClock> m_Timer;
  double m_LastTime = 0.0;
  std::vector<SEntry> m_Entries;
  int32_t m_NextLine = 0;
  std::array<CTextBox*, BOX_COUNT> m_Boxes{};
  std::array<SPosition, BOX_COUNT> m_Positions{};
  CFixedWindow* m_Window = nullptr;
};
