// Element types of the GUI layout files: the base every type derives from (its name, scope, tooltips and the
// keys every type understands), the table that holds types by name, the orientation words, and the button,
// icon and list-box types. Window types are in windowtype.h.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "script/persistent.h"
#include "script/ternary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class C2dObject;
class CCheckBox;
class CGraphics;
class CGui;
class CGuiType;
class CIcon;
class CScene;
class CPlainSpriteButton;
class CTextButton;
class CTooltipSpriteButton;
class CTooltipButton;
class CMultiSpriteButton;
class ScriptReader;

// The anchor of the reference area that an element's position is relative to.
enum EOrientation : int32_t
{
  ORIENTATION_UPPER_LEFT = 0,
  ORIENTATION_UPPER_RIGHT = 1,
  ORIENTATION_LOWER_LEFT = 2,
  ORIENTATION_LOWER_RIGHT = 3,
  ORIENTATION_CENTER = 4,
  ORIENTATION_CENTER_UP = 5,
  ORIENTATION_CENTER_DOWN = 6,
};

// "UPPER_LEFT" 0 ... "CENTER_DOWN" 6, compared exactly; any other word, the empty one too, gives 0.
int32_t GetOrientationNumber(const CString& word);
// Moves (x, y) to the orientation's anchor of a reference area of width by height whose corner is (x, y).
void ApplyOrientation(int32_t orientation, int32_t width, int32_t height, int32_t& x, int32_t& y);

// The keyword of the member the reader holds. The text lexer makes a number of every word that begins with a
// digit, so "3dposition" and "3dButtonType" come as numbers: their text names the keyword.
int32_t GetGuiKeyword(const ScriptReader& reader, int32_t key);

// Text alignment of "format" and "textFormat".
enum ETextFormat : int32_t
{
  TEXT_FORMAT_LEFT = 0,
  TEXT_FORMAT_RIGHT = 1,
  TEXT_FORMAT_CENTRE = 2,
};

// Element types by name, compared without case. The table owns every type given to it, also one that a later
// type of the same name replaced: controls keep pointers to the type they were built from, and a reload
// replaces types while they live. A replaced type goes when the table goes.
class CGuiTypeTable
{
public:
  CGuiTypeTable();
  CGuiTypeTable(const CGuiTypeTable&) = delete;
  CGuiTypeTable& operator=(const CGuiTypeTable&) = delete;
  ~CGuiTypeTable();

  // The types added between the two enter at the end, in the order that keeps the name tree balanced. Of two
  // types of one name the one added later is found, within a block as across blocks.
  void BeginBlock();
  void EndBlock();
  // Takes the type. It is found under the name it has now (at the block's end, inside a block); a type
  // without a name is kept but never found.
  void Add(CGuiType* type);
  CGuiType* Find(const CString& name) const;
  // Every type that can be found, in the order of the name tree (name order, case folded).
  template <typename Visit> void ForEach(Visit&& visit) const { m_Index.ForEachValue(visit); }
  // Types added, the replaced ones included.
  size_t GetOwnedCount() const { return m_Owned.size(); }

private:
  CTernary<CGuiType*> m_Index;
  std::vector<std::unique_ptr<CGuiType>> m_Owned;
  // The types of the open block; null outside one.
  std::unique_ptr<std::vector<CGuiType*>> m_Block;
};

class CGuiType : public CPersistent
{
public:
  CGuiType() = default;
  CGuiType(const CGuiType&) = delete;
  CGuiType& operator=(const CGuiType&) = delete;

  // The keys of every element type: "name", "scope", "zor_tooltip", "zor_tooltip_delayed" and "dontRender"
  // (ignored). Any other key is logged on "Kestrel Error" with its value, file and line, and its value is
  // passed over.
  void ReadMember(ScriptReader& reader, int32_t key) override;

  virtual const CString& GetName() const { return m_Name; }
  // Completes the type after every file is read; table is where the type was entered (the manager's registry,
  // or the child table of the window type that holds it).
  virtual void Resolve(const CGuiTypeTable& table) {}
  virtual CString GetParentName() const { return CString(); }
  // The script function a click runs; only buttons have one.
  virtual CString GetScriptFunction() const { return CString(); }
  virtual bool IsIconType() const { return false; }

  // What the factory gives a new type before it reads its block: the graphics object (null without a device),
  // the manager, and from the reader the keyword the type is made for and the name of the file being read.
  void SetOrigin(ScriptReader& reader, CGraphics* graphics, CGui* gui);
  const CString& GetSourceFile() const { return m_SourceFile; }
  const CString& GetScope() const { return m_Scope; }
  // The localised texts of "zor_tooltip" and "zor_tooltip_delayed" as they were when read; null when the key
  // had no text.
  const CString* GetTooltip() const { return m_Tooltip ? &*m_Tooltip : nullptr; }
  const CString* GetDelayedTooltip() const { return m_DelayedTooltip ? &*m_DelayedTooltip : nullptr; }
  CGraphics* GetGraphics() const { return m_Graphics; }
  CGui* GetGui() const { return m_Gui; }

protected:
  // "Unknown gui statement 'key = value' in file #line" for the member just read.
  static void ReportUnknownKey(ScriptReader& reader);

private:
  CString m_Name;
  CString m_SourceFile;
  CString m_Scope;
  std::optional<CString> m_Tooltip;
  std::optional<CString> m_DelayedTooltip;
  CGraphics* m_Graphics = nullptr;
  CGui* m_Gui = nullptr;
};

// Walks a type's "parent" chain, nearest first, for the types inheritance copies from. The walk ends at an
// empty or unknown name, at a type of another class, and at a type it has seen before (loops of any length).
template <typename T> class CParentChain
{
public:
  CParentChain(const T& start, const CGuiTypeTable& table) : m_Table(table), m_Next(start.GetParentName())
  {
    m_Seen.push_back(&start);
  }

  // The next type of the chain, or null when it ended.
  const T* Next()
  {
    if (m_Next.IsEmpty())
      return nullptr;
    const T* type = dynamic_cast<const T*>(m_Table.Find(m_Next));
    for (const CGuiType* seen : m_Seen)
      if (seen == type)
        type = nullptr;
    if (type == nullptr)
    {
      m_Broken = m_Next;
      m_Next = CString();
      return nullptr;
    }
    m_Seen.push_back(type);
    m_Next = type->GetParentName();
    return type;
  }

  // The name the walk ended on when no type of the class or a type seen before had it; empty otherwise.
  const CString& GetBrokenName() const { return m_Broken; }

private:
  const CGuiTypeTable& m_Table;
  CString m_Next;
  CString m_Broken;
  std::vector<const CGuiType*> m_Seen;
};

// "guiButtonType" (also "multiSpriteButtonType" and "checkboxType" inside a window): the keys of a button.
class CGuiButtonType : public CGuiType
{
public:
  struct SKeys
  {
    CString upSprite;
    CString downSprite;
    CString overSprite;
    CString disableSprite;
    // "spriteType" or "quadTextureSprite".
    CString sprite;
    // "font", "buttonFont" or "origo".
    CString font;
    // "text" or "buttonText", localised when read.
    CString text;
    // The text box type that shows the tooltip; "NOTOOLTIP" or empty for none.
    CString tooltip;
    CString tooltipText;
    CString delayedTooltipText;
    CString parent;
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    CPoint<int32_t> borderSize;
    CString orientation = "UPPER_LEFT";
    int32_t format = TEXT_FORMAT_CENTRE;
    float scale = 1.0f;
    float rotation = 0.0f;
    CString upSound;
    CString downSound;
    CString overSound;
    CString clickSound;
    CString shortcut;
    CString luaClick;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // With a "parent": the sprite and the two tooltip texts it lacks from the nearest type of the chain that has
  // them, the texts that none has set to their "Please add Text" defaults; a parent that no button type has, or
  // that leads back into the chain, ends the walk with one line. Then the orientation number from the word.
  void Resolve(const CGuiTypeTable& table) override;
  CString GetParentName() const override { return m_Keys.parent; }
  CString GetScriptFunction() const override { return m_Keys.luaClick; }
  // The tooltip texts in the current language, as a control built now shows them.
  CString GetTooltipText() const;
  CString GetDelayedTooltipText() const;
  // The sprite button of the type's sprite, tooltip key and position under the parent (the 2D root without
  // one). A sprite type the graphics object lacks is logged and leaves the button without sprite. The caller
  // registers it.
  CTooltipSpriteButton* CreateTooltipButtonFromType(CGraphics* graphics, CGui* gui, C2dObject* parent);
  // The check box of the type's sprite, text, font, tooltip and shortcut under the parent (the 2D root without
  // one), anchored by the orientation in the reference area. The caller registers it.
  CCheckBox* CreateCheckBoxFromType(CGraphics* graphics, CGui* gui, C2dObject* parent, int32_t referenceWidth,
                                    int32_t referenceHeight);
  // The text button of every key of the type under the parent (the 2D root without one), anchored by the
  // orientation in the reference area. A sprite type the graphics object lacks, where no text sprite is made
  // of it, is logged and leaves the button without picture. The caller registers it.
  CTextButton* CreateButton(CGraphics* graphics, CGui* gui, C2dObject* parent, int32_t referenceWidth,
                            int32_t referenceHeight);
  // The plain sprite button of the sprite, position and tooltips. The caller registers it.
  CPlainSpriteButton* CreatePlainButton(CGraphics* graphics, CGui* gui, C2dObject* parent);
  // The tooltip button of the sprite, position, tooltip key and texts under the parent (the 2D root without
  // one). The caller registers it.
  CTooltipButton* CreateButtonKindAFromType(CGraphics* graphics, CGui* gui, C2dObject* parent);
  // The multi-sprite button: the text button CreateButton makes, which takes extra sprites. The caller registers
  // it.
  CMultiSpriteButton* CreateButtonKindBFromType(CGraphics* graphics, CGui* gui, C2dObject* parent,
                                                int32_t referenceWidth, int32_t referenceHeight);

  const SKeys& GetKeys() const { return m_Keys; }
  // Set by Resolve.
  int32_t GetOrientation() const { return m_Orientation; }

private:
  // One line when the graphics object has no sprite type of the type's sprite.
  void LogMissingSprite(CGraphics* graphics, const char* kind) const;

  SKeys m_Keys;
  int32_t m_Orientation = ORIENTATION_UPPER_LEFT;
};

// "iconType": a 2D icon drawn by a sprite type, or a 3D icon drawn by a mesh.
class CIconType : public CGuiType
{
public:
  struct SKeys
  {
    // "spriteType" for a 2D icon, "buttonMesh" for a 3D one.
    CString sprite;
    CPoint<int32_t> position;
    float position3d[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    // The number of the word read.
    int32_t orientation = ORIENTATION_UPPER_LEFT;
    int32_t frame = 1;
    float rotation = 0.0f;
    bool alwaysTransparent = false;
    // Whichever of "position" and "3dposition" came last decides.
    bool is3d = false;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  bool IsIconType() const override { return true; }
  // A 2D icon at the type's position, anchored in the reference area, showing the type's frame; a 3D icon in
  // the scene at "3dposition". A sprite type the graphics object lacks is logged once and leaves the icon
  // without sprite. The caller registers the icon.
  CIcon* CreateIcon(CGraphics* graphics, CGui* gui, C2dObject* parent, CScene* scene, int32_t refWidth,
                    int32_t refHeight);

  const SKeys& GetKeys() const { return m_Keys; }

private:
  SKeys m_Keys;
};

// "listBoxType": a scrolling list box, or a list box of text rows when it names a font.
class CListBoxType : public CGuiType, public CFactory
{
public:
  struct SKeys
  {
    CString parent;
    CString background;
    CPoint<int32_t> position;
    CPoint<int32_t> size;
    CPoint<int32_t> offset;
    CPoint<int32_t> borderSize;
    // The word; its number when a list box is built (GetOrientation).
    CString orientation;
    float priority = 0.0f;
    CString dropDown;
    CString heading;
    // "step" or "spacing".
    int32_t step = 1;
    bool horizontal = false;
    CString scrollbarType;
    CString memberName;
    bool alwaysTransparent = false;
    CString font;
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    int32_t textFormat = TEXT_FORMAT_LEFT;
  };

  void ReadMember(ScriptReader& reader, int32_t key) override;
  // Takes the size, position, background and border size it lacks from its parent chain; the orientation and
  // the step are never taken.
  void Resolve(const CGuiTypeTable& table) override;
  CString GetParentName() const override { return m_Keys.parent; }

  const SKeys& GetKeys() const { return m_Keys; }
  int32_t GetOrientation() const { return GetOrientationNumber(m_Keys.orientation); }

private:
  SKeys m_Keys;
};

// "positionType": a named point of the layout files, which screens read to place what they build.
class CPositionType : public CGuiType
{
public:
  void ReadMember(ScriptReader& reader, int32_t key) override;
  const CPoint<int32_t>& GetPosition() const { return m_Position; }

private:
  CPoint<int32_t> m_Position;
};

// A size or position counts as set when both numbers are non-zero.
inline bool IsPointSet(const CPoint<int32_t>& point) { return point.x != 0 && point.y != 0; }
