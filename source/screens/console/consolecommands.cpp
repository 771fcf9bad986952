#include "screens/console/consolecommands.h"

#include "screens/console/console.h"
#include "screens/ingamescreen.h"
#include "screens/resourcebar/resourcebar.h"

#include <array>

namespace
{
struct SCommand
{
  const char* word;
  void (*run)(CConsole& console, const std::vector<CString>& tokens);
};

void Help(CConsole& console, const std::vector<CString>&) { console.AddLine("No help for you!"); }

// The resource toolbar shown or hidden; not while a country screen covers the map.
void PaintResources(CConsole& console, const std::vector<CString>&)
{
  auto* screen = dynamic_cast<CInGameScreen*>(&console.GetOwner());
  CResourceBar* bar = screen != nullptr ? screen->GetResourceBar() : nullptr;
  if (bar == nullptr || screen->IsAnyCountryViewOpen())
    return;
  if (bar->IsVisible())
    bar->Hide();
  else
    bar->Show();
}

constexpr std::array<SCommand, 0> BEFORE_MULTIPLAYER_RULE{};
constexpr std::array<SCommand, 2> COMMANDS{{{"help", Help}, {"paintres", PaintResources}}};

template <size_t N>
bool Run(const std::array<SCommand, N>& table, CConsole& console, const std::vector<CString>& tokens)
{
  for (const SCommand& command : table)
    if (tokens.front() == command.word)
    {
      command.run(console, tokens);
      return true;
    }
  return false;
}
} // namespace

bool RunConsoleCommandBeforeMultiplayerRule(CConsole& console, const std::vector<CString>& tokens)
{
  return !tokens.empty() && Run(BEFORE_MULTIPLAYER_RULE, console, tokens);
}

bool RunConsoleCommand(CConsole& console, const std::vector<CString>& tokens)
{
  return !tokens.empty() && Run(COMMANDS, console, tokens);
}
