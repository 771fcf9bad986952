// CGui: the one GUI manager, reached through g_Gui. It holds the element types read from the GUI layout files
// by name; the game's manager (CTorGui) adds its own type keywords.
#pragma once

#include "core/string.h"
#include "gui/guitype.h"
#include "script/persistent.h"

#include <cstdint>

class CGraphics;

// What the screens and controls ask of the manager.
class TGui
{
public:
  virtual ~TGui() = default;
  // The element type of that name (compared without case), or null.
  virtual CGuiType* GetType(const CString& name) const = 0;
};

class CGui : public TGui, public CPersistent, public CFactory
{
public:
  // Becomes g_Gui. The graphics object may be null (no device): the files are read all the same.
  explicit CGui(CGraphics* graphics);
  CGui(const CGui&) = delete;
  CGui& operator=(const CGui&) = delete;
  // Every type goes, the replaced ones too; g_Gui is cleared.
  ~CGui() override;

  CGuiType* GetType(const CString& name) const override { return m_Types.Find(name); }

  // "guitypes": each type of the block is entered under its name when the block ends; a name read before is
  // replaced. Any other key is skipped as "Unexpected".
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The manager is never written.
  void Write(ScriptWriter& writer) const override {}
  // An empty element type for a type keyword of a "guitypes" block. Keywords whose element types come later
  // are skipped whole; any other as "Unexpected".
  CPersistent* CreateElement(ScriptReader& reader, int32_t key) override;

  // Reads one layout file through the virtual file system; false when it cannot be opened. The reader reports
  // faults in the file, and the types read before a fault stay.
  bool ReadLayoutFile(const CString& path);
  // Completes every registered type, in name order, once the files are read.
  void ResolveAllTypes();

  CGraphics* GetGraphics() const { return m_Graphics; }
  const CGuiTypeTable& GetTypes() const { return m_Types; }

protected:
  // The type with its origin set, for a factory's answer.
  CGuiType* Made(CGuiType* type, ScriptReader& reader);

private:
  CGraphics* m_Graphics;
  CGuiTypeTable m_Types;
};

// The manager while one lives; null otherwise.
extern CGui* g_Gui;
