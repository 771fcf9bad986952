// Test helper for the GUI's element types: a manager without a graphics object that reads layout texts from
// memory, and the lines logged on "Kestrel Error".
#pragma once

#include "core/log.h"
#include "gui/gui.h"
#include "support/recordinglog.h"
#include "support/scriptio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GuiFixture : public ::testing::Test
{
protected:
  // Reads the text as the layout file of that name.
  void Read(const std::string& text, const char* name = "interface/test.gui")
  {
    m_Gui.ReadFile(*MakeReader(text, false, name));
  }
  std::vector<std::string> Errors() const { return m_Log.TrimmedTexts(LOG_KESTREL_ERROR); }
  template <typename T> const T* Type(const char* name) const { return dynamic_cast<const T*>(m_Gui.GetType(name)); }

  RecordingLog m_Log{LOG_KESTREL_ERROR};
  CGui m_Gui{nullptr};
};
