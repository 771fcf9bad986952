/*
 * Shows a failed assertion as a modal SDL box and turns the pressed button into an answer. Ask
 * builds the box from GetAssertButtons and passes the id SDL hands back to AssertAnswerOfButton,
 * so both sides must agree on the BUTTON_ ids. InstallSdlAssertDialog registers the one dialog
 * object.
 */
#include "sdl/sdlassertdialog.h"

#include "core/codepage.h"
#include "sdl/sdlboxes.h"

#include <SDL.h>

namespace
{
enum
{
  BUTTON_DEBUG = 1,
  BUTTON_IGNORE = 2,
  BUTTON_ALWAYS_IGNORE = 3,
  BUTTON_ABORT = 4,
};
} // namespace

std::vector<SAssertButton> GetAssertButtons()
{
  return {{BUTTON_DEBUG, "Debug", false},
          {BUTTON_IGNORE, "Ignore", true},
          {BUTTON_ALWAYS_IGNORE, "Always ignore", false},
          {BUTTON_ABORT, "Abort", false}};
}

EAssertAnswer AssertAnswerOfButton(int buttonId)
{
  switch (buttonId)
  {
  case BUTTON_DEBUG:
    return EAssertAnswer::DEBUG;
  case BUTTON_IGNORE:
    return EAssertAnswer::IGNORE;
  case BUTTON_ALWAYS_IGNORE:
    return EAssertAnswer::ALWAYS_IGNORE;
  case BUTTON_ABORT:
    return EAssertAnswer::ABORT;
  // Ids outside 1 to 4 end here, such as the -1 that Ask starts from.
  default:
    return EAssertAnswer::NONE;
  }
}

bool SdlAssertDialog::IsAvailable() { return CanShowBoxes(); }

EAssertAnswer SdlAssertDialog::Ask(const std::string& caption, const std::string& text)
{
  const std::vector<SAssertButton> buttons = GetAssertButtons();
  std::vector<SDL_MessageBoxButtonData> data;
  for (const SAssertButton& button : buttons)
    data.push_back({button.isDefault ? Uint32(SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) : 0u, button.id,
                    button.label});
  // The converted texts need named locals: box holds bare pointers into title, message and data
  // until SDL_ShowMessageBox returns.
  const std::string title = Cp1252ToUtf8(caption);
  const std::string message = Cp1252ToUtf8(text);
  SDL_MessageBoxData box{};
  box.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  box.window = nullptr;
  box.title = title.c_str();
  box.message = message.c_str();
  box.numbuttons = static_cast<int>(data.size());
  box.buttons = data.data();
  int pressed = -1;
  // A box that cannot be shown is the same as no display: the site falls silent.
  if (SDL_ShowMessageBox(&box, &pressed) != 0)
    return EAssertAnswer::ALWAYS_IGNORE;
  return AssertAnswerOfButton(pressed);
}

void InstallSdlAssertDialog()
{
  // Static, because SetAssertDialog receives a pointer to it that must stay valid after this
  // function returns.
  static SdlAssertDialog dialog;
  SetAssertDialog(&dialog);
}
