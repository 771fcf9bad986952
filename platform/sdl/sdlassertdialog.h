// The assertion dialog as an SDL message box: "Debug", "Ignore" (the default), "Always ignore", "Abort".
#pragma once

#include "core/assert.h"

#include <string>
#include <vector>

struct SAssertButton
{
  int id;
  const char* label;
  bool isDefault;
};

// The buttons in the order shown, left to right.
std::vector<SAssertButton> GetAssertButtons();
// The answer of the button the box returned (-1: closed without a button).
EAssertAnswer AssertAnswerOfButton(int buttonId);

class SdlAssertDialog : public AssertDialog
{
public:
  // Only with a display and someone to answer (CanShowBoxes).
  bool IsAvailable() override;
  // The texts are the program's own (Windows-1252).
  EAssertAnswer Ask(const std::string& caption, const std::string& text) override;
};

// Makes the SDL box the engine's assertion dialog.
void InstallSdlAssertDialog();
