// Reloading data files while the program runs: objects register under the name of the file they were built
// from, and a reload asked for by name (from the console or a menu; nothing watches the disc) tells each of
// them to rebuild.
#pragma once

#include "core/string.h"

// Told that the file it registered for has changed.
class CReloadDispatcher
{
public:
  virtual ~CReloadDispatcher() = default;
  // Rebuilds what the object made from its file; true when that succeeded.
  virtual bool OnFileChanged() = 0;
};

// A dispatcher that registers itself under one name for its whole life.
class CReloadableInterface : public CReloadDispatcher
{
public:
  explicit CReloadableInterface(const CString& name);
  CReloadableInterface(const CReloadableInterface&) = delete;
  CReloadableInterface& operator=(const CReloadableInterface&) = delete;
  ~CReloadableInterface() override;

  const CString& GetReloadName() const { return m_ReloadName; }

private:
  CString m_ReloadName;
};

// The process's registry. Names are compared byte by byte. Dispatchers are not owned: each registration is
// removed before its object goes.
namespace ReloadRegistry
{
// Appends the dispatcher to the name's list; added twice, it is told twice.
void Add(const CString& name, CReloadDispatcher* dispatcher);
// Takes away the dispatcher's first entry under the name; an unknown name or dispatcher changes nothing.
void Remove(const CString& name, CReloadDispatcher* dispatcher);
// The number of entries under the name.
int32_t GetCount(const CString& name);
} // namespace ReloadRegistry

// Tells every dispatcher registered under the path, in registration order, and answers whether all of them
// succeeded (true when none is registered). A path naming a ".gui" file that does not exist on the disc as
// given is taken as "interface/" + path, a ".lua" one as "script/" + path; any other name is used as it is
// and need not name a file at all ("defines"). A ".gui" file that exists is first read again into the GUI
// manager (g_Gui), whose types are then resolved and whose windows take them up; one that does not is not
// read, and its registrants are told all the same. The file's read does not enter the answer.
bool ReloadChangedFile(CString path);

// What the console's "reload" and "rll" commands do with the reload.
struct SReloadCommand
{
  // The line the console prints; empty for none.
  CString line;
  // Whether the argument becomes the console's last reloaded name, which "rll" is later given.
  bool remember = false;
  // False for a script (".lua"), which the console reloads itself.
  bool handled = true;
};
// "reload" with its argument: "<argument> reloaded!" when the reload succeeded, else "Failure reload file";
// "Valid arguments are: file" without one. "rll" with the last reloaded name: "<name> reloaded!" whatever
// the reload answered; nothing without a name.
SReloadCommand RunReloadCommand(const CString& command, const CString& argument);
