#include "app/reloadregistry.h"

#include "files/virtualfilesystem.h"
#include "gui/gui.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
using Registry = std::map<std::string, std::vector<CReloadDispatcher*>>;

// Never destroyed: objects that outlive the static destructors may still leave it at exit.
Registry& GetRegistry()
{
  static Registry* registry = new Registry;
  return *registry;
}

// The name under which a file's objects registered: GUI files and scripts are named from the data folder.
CString RegisteredName(CString path, const char* extension, const char* folder)
{
  if (path.Find(extension) < 0)
    return path;
  // A name already in the folder (as a layout file's own source name is) keeps it once.
  if (!GetSystem()->FileExists(path) && path.GetStdString().rfind(folder, 0) != 0)
    path = folder + path;
  return path;
}
} // namespace

CReloadableInterface::CReloadableInterface(const CString& name) : m_ReloadName(name)
{
  ReloadRegistry::Add(m_ReloadName, this);
}

CReloadableInterface::~CReloadableInterface() { ReloadRegistry::Remove(m_ReloadName, this); }

void ReloadRegistry::Add(const CString& name, CReloadDispatcher* dispatcher)
{
  GetRegistry()[name.GetStdString()].push_back(dispatcher);
}

void ReloadRegistry::Remove(const CString& name, CReloadDispatcher* dispatcher)
{
  Registry& registry = GetRegistry();
  const auto entry = registry.find(name.GetStdString());
  if (entry == registry.end())
    return;
  std::vector<CReloadDispatcher*>& list = entry->second;
  const auto found = std::find(list.begin(), list.end(), dispatcher);
  if (found == list.end())
    return;
  list.erase(found);
  if (list.empty())
    registry.erase(entry);
}

int32_t ReloadRegistry::GetCount(const CString& name)
{
  const Registry& registry = GetRegistry();
  const auto entry = registry.find(name.GetStdString());
  return entry == registry.end() ? 0 : static_cast<int32_t>(entry->second.size());
}

bool ReloadChangedFile(CString path)
{
  if (path.Find(".gui") >= 0)
  {
    path = RegisteredName(path, ".gui", "interface/");
    // The manager takes up the file's types, and its windows the new types, before the objects built from
    // them rebuild. Faults in the file are the reader's to report; the answer is the objects'.
    if (g_Gui != nullptr && VirtualFileSystem::Exists(path))
    {
      g_Gui->ReadLayoutFile(path);
      g_Gui->ResolveAllTypes();
      g_Gui->RefreshWindows();
    }
  }
  else
    path = RegisteredName(path, ".lua", "script/");
  Registry& registry = GetRegistry();
  const std::string name = path.GetStdString();
  const auto entry = registry.find(name);
  if (entry == registry.end())
    return true;
  // A dispatcher may register or leave while it rebuilds, or make another leave: the list as it stood is
  // told, less those that left meanwhile.
  const std::vector<CReloadDispatcher*> dispatchers = entry->second;
  bool succeeded = true;
  for (CReloadDispatcher* dispatcher : dispatchers)
  {
    const auto current = registry.find(name);
    if (current == registry.end() ||
        std::find(current->second.begin(), current->second.end(), dispatcher) == current->second.end())
      continue;
    succeeded = dispatcher->OnFileChanged() && succeeded;
  }
  return succeeded;
}

SReloadCommand RunReloadCommand(const CString& command, const CString& argument)
{
  SReloadCommand result;
  if (command == "rll")
  {
    if (!argument.IsEmpty())
    {
      ReloadChangedFile(argument);
      result.line = argument + " reloaded!";
    }
    return result;
  }
  if (argument.IsEmpty())
  {
    result.line = "Valid arguments are: file";
    return result;
  }
  if (argument.Find(".lua") >= 0)
  {
    result.handled = false;
    return result;
  }
  result.remember = ReloadChangedFile(argument);
  result.line = result.remember ? argument + " reloaded!" : CString("Failure reload file");
  return result;
}
