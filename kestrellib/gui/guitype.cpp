/*
 * Turns the element blocks of the layout files into types and builds controls from them. Each
 * member of a block goes to the type's ReadMember, which tries its own keys first and leaves the
 * rest to the base, where an unknown key is logged. The finished types enter CGuiTypeTable, which
 * owns them and finds them by name. Resolve then fills gaps from parent types in that table, so it
 * has to run after the types are entered and before the Create functions read the keys. Those
 * functions hand the new control to the caller.
 */
#include "gui/guitype.h"

#include "core/log.h"
#include "gui/checkbox.h"
#include "gui/gui_local.h"
#include "gui/icon.h"
#include "gui/multispritebutton.h"
#include "gui/packedposition.h"
#include "gui/textbutton.h"
#include "gui/tooltipbutton.h"
#include "gui/tooltipspritebutton.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "text/localisedtext.h"
#include "text/textdatabase.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <strings.h>

namespace
{
// The index of a word is its EOrientation value, so the order here must follow the enum: "CENTER"
// stands at index 4, ORIENTATION_CENTER.
constexpr const char* ORIENTATION_WORDS[] = {"UPPER_LEFT", "UPPER_RIGHT", "LOWER_LEFT", "LOWER_RIGHT",
                                             "CENTER",     "CENTER_UP",   "CENTER_DOWN"};

// The text of a key in the current language; none when the texts do not have the key.
std::optional<CString> LookUpText(ScriptReader& reader)
{
  CString key;
  reader.ReadString(key);
  if (key.IsEmpty() || !GetTextDatabase()->HasKey(key))
    return std::nullopt;
  return LocaliseKey(key);
}


// The name as the type tree compares it.
std::string Folded(const CString& name)
{
  // EndBlock compares names through this copy, so it has to fold characters with the same function
  // as the tree. Otherwise two spellings the tree holds equal would both be inserted.
  std::string folded = name.GetStdString();
  for (char& c : folded)
    c = ternary_detail::Fold(c);
  return folded;
}

} // namespace

int32_t GetGuiKeyword(const ScriptReader& reader, int32_t key)
{
  if (key != TOKEN_INTEGER)
    return key;
  // A real number, or a word that is no keyword, keeps TOKEN_INTEGER and so ends up as an unknown
  // key.
  const int32_t keyword = FindKeyword(reader.GetKeyToken().GetText());
  return keyword >= 0 ? keyword : key;
}

int32_t GetOrientationNumber(const CString& word)
{
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(ORIENTATION_WORDS)); ++i)
    if (word == ORIENTATION_WORDS[i])
      return i;
  return ORIENTATION_UPPER_LEFT;
}

void ApplyOrientation(int32_t orientation, int32_t width, int32_t height, int32_t& x, int32_t& y)
{
  // With a reference area of 800 by 600, the point (10, 20) becomes (410, 320) for CENTER and
  // (410, 620) for CENTER_DOWN. Halves are whole-number divisions, so a width of 801 adds 400.
  // UPPER_LEFT and unlisted values leave the point alone.
  switch (orientation)
  {
  case ORIENTATION_UPPER_RIGHT: x += width; break;
  case ORIENTATION_LOWER_LEFT: y += height; break;
  case ORIENTATION_LOWER_RIGHT:
    x += width;
    y += height;
    break;
  case ORIENTATION_CENTER:
    x += width / 2;
    y += height / 2;
    break;
  case ORIENTATION_CENTER_UP: x += width / 2; break;
  case ORIENTATION_CENTER_DOWN:
    x += width / 2;
    y += height;
    break;
  default: break;
  }
}

// --- The table ---

CGuiTypeTable::CGuiTypeTable() = default;
// Defined here because the table's unique_ptr members need the complete CGuiType to delete it, and
// the header only declares that class ahead of the table.
CGuiTypeTable::~CGuiTypeTable() = default;

// Blocks do not nest: a second call before EndBlock starts an empty list, and the types pending in
// the old one stay owned without entering the index.
void CGuiTypeTable::BeginBlock() { m_Block = std::make_unique<std::vector<CGuiType*>>(); }

void CGuiTypeTable::EndBlock()
{
  if (m_Block == nullptr)
    return;
  // Moving the list out leaves m_Block null, which closes the block: from here on Add inserts
  // straight into the index.
  const std::unique_ptr<std::vector<CGuiType*>> block = std::move(m_Block);
  // The balanced order alone would let either of two entries of a name stay: only the last of each enters.
  std::set<std::string> seen;
  // Filled from the back, so the first type met under a name is the one added last. For types
  // added as "a", "b", "A" it holds "A", "b", and the first "a" is dropped from the index but
  // stays owned. The loop below runs backwards again to insert in the order of adding.
  std::vector<CGuiType*> last;
  for (auto type = block->rbegin(); type != block->rend(); ++type)
    if (seen.insert(Folded((*type)->GetName())).second)
      last.push_back(*type);
  m_Index.BeginBulkInsert();
  for (auto type = last.rbegin(); type != last.rend(); ++type)
    m_Index.Insert((*type)->GetName(), *type);
  m_Index.EndBulkInsert();
}

void CGuiTypeTable::Add(CGuiType* type)
{
  if (type == nullptr)
    return;
  // Ownership is taken before the type is indexed, and nothing here removes an entry again. That
  // keeps a replaced type's address valid for controls built from it.
  m_Owned.emplace_back(type);
  // Inside a block the type cannot be found until EndBlock, so a look-up meanwhile still gives the
  // earlier type of that name. Outside a block the name must already have been read, since it is
  // the index key.
  if (m_Block != nullptr)
    m_Block->push_back(type);
  else
    m_Index.Insert(type->GetName(), type);
}

CGuiType* CGuiTypeTable::Find(const CString& name) const { return m_Index.Find(name); }

// --- The base ---

void CGuiType::SetOrigin(ScriptReader& reader, CGraphics* graphics, CGui* gui)
{
  m_Graphics = graphics;
  m_Gui = gui;
  m_SourceFile = reader.GetFileName();
  SetKeyword(reader.GetKeyToken().GetType());
}

void CGuiType::ReadMember(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_NAME:
    reader.ReadString(m_Name);
    break;
  case KEYWORD_SCOPE:
    reader.ReadString(m_Scope);
    break;
  case KEYWORD_ZOR_TOOLTIP:
    // The optional is assigned whole, so a repeated key whose text is not found clears the tooltip
    // an earlier one set.
    m_Tooltip = LookUpText(reader);
    break;
  case KEYWORD_ZOR_TOOLTIP_DELAYED:
    m_DelayedTooltip = LookUpText(reader);
    break;
  // Accepted without effect, so that it is not logged as an unknown key.
  case KEYWORD_DONTRENDER:
    break;
  default:
    // In place of the reader's "Unexpected": the caller passes a block value over whole.
    ReportUnknownKey(reader);
    break;
  }
}

void CGuiType::ReportUnknownKey(ScriptReader& reader)
{
  KLOG_AT("guitype", 60, LOG_KESTREL_ERROR)
      << "Unknown gui statement '" << reader.GetKeyToken().GetText() << " = " << reader.GetValueToken().GetText()
      << "' in " << reader.GetFileName() << " #" << reader.GetLine() << std::endl;
}

// --- Buttons ---

void CGuiButtonType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  // The type of the field picks the reader call, for example a CPoint field reads a pair of
  // numbers. Several keywords may share a field, and then the one read last wins: "font",
  // "buttonFont" and "origo" all write font.
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_UPSPRITE, &K::upSprite},
      {KEYWORD_DOWNSPRITE, &K::downSprite},
      {KEYWORD_OVERSPRITE, &K::overSprite},
      {KEYWORD_DISSABLESPRITE, &K::disableSprite},
      {KEYWORD_SPRITETYPE, &K::sprite},
      {KEYWORD_QUADTEXTURESPRITE, &K::sprite},
      {KEYWORD_FONT, &K::font},
      {KEYWORD_BUTTONFONT, &K::font},
      {KEYWORD_ORIGO, &K::font},
      {KEYWORD_TOOLTIP, &K::tooltip},
      {KEYWORD_TOOLTIPTEXT, &K::tooltipText},
      {KEYWORD_DELAYEDTOOLTIPTEXT, &K::delayedTooltipText},
      {KEYWORD_PARENT, &K::parent},
      {KEYWORD_POSITION, &K::position},
      {KEYWORD_SIZE, &K::size},
      {KEYWORD_BORDERSIZE, &K::borderSize},
      {KEYWORD_ORIENTATION, &K::orientation},
      {KEYWORD_SCALE, &K::scale},
      {KEYWORD_ROTATION, &K::rotation},
      {KEYWORD_UPSOUND, &K::upSound},
      {KEYWORD_DOWNSOUND, &K::downSound},
      {KEYWORD_OVERSOUND, &K::overSound},
      {KEYWORD_CLICKSOUND, &K::clickSound},
      {KEYWORD_SHORTCUT, &K::shortcut},
      {KEYWORD_LUACLICK, &K::luaClick},
  };
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  switch (key)
  {
  case KEYWORD_TEXT:
  case KEYWORD_BUTTONTEXT:
    // The text is replaced by its localised form at once, so its key is gone afterwards. The
    // tooltip texts stay keys instead and are localised on each call of their getters.
    if (reader.ReadString(m_Keys.text))
      m_Keys.text = LocaliseKey(m_Keys.text);
    break;
  case KEYWORD_FORMAT:
    ReadTextFormat(reader, m_Keys.format);
    break;
  default:
    CGuiType::ReadMember(reader, key);
    break;
  }
}

CString CGuiButtonType::GetTooltipText() const { return LocaliseKey(m_Keys.tooltipText); }

CString CGuiButtonType::GetDelayedTooltipText() const { return LocaliseKey(m_Keys.delayedTooltipText); }

void CGuiButtonType::Resolve(const CGuiTypeTable& table)
{
  SKeys& k = m_Keys;
  const auto allSet = [&k] { return !k.sprite.IsEmpty() && !k.tooltipText.IsEmpty() && !k.delayedTooltipText.IsEmpty(); };
  // Without a parent the whole branch is skipped, so such a type keeps empty tooltip texts and
  // gets no default ones.
  if (!k.parent.IsEmpty() && !allSet())
  {
    CParentChain<CGuiButtonType> chain(*this, table);
    const CGuiButtonType* parent = chain.Next();
    // Each field takes the first value met. If the parent has only a tooltip text and the
    // grandparent has a sprite and another tooltip text, the type gets the parent's text and the
    // grandparent's sprite. Next runs before allSet is tested again, so a broken link directly
    // behind the last parent used is still logged, while links farther up are not looked at.
    for (; parent != nullptr && !allSet(); parent = chain.Next())
    {
      const SKeys& p = parent->m_Keys;
      if (k.sprite.IsEmpty())
        k.sprite = p.sprite;
      if (k.tooltipText.IsEmpty())
        k.tooltipText = p.tooltipText;
      if (k.delayedTooltipText.IsEmpty())
        k.delayedTooltipText = p.delayedTooltipText;
    }
    if (!chain.GetBrokenName().IsEmpty())
      KLOG(LOG_KESTREL_ERROR) << "Unexpected parent '" << chain.GetBrokenName() << "' of button type '" << GetName()
                              << "': no button type, or one that leads back into the chain" << std::endl;
    if (k.tooltipText.IsEmpty())
      k.tooltipText = "Please add Text";
    if (k.delayedTooltipText.IsEmpty())
      k.delayedTooltipText = "Please add Text To the delayTooltip";
  }
  // Done for every type, with or without a parent. The word is the type's own and is not
  // inherited; until this runs, GetOrientation gives ORIENTATION_UPPER_LEFT.
  m_Orientation = GetOrientationNumber(k.orientation);
}

// --- Icons ---

void CIconType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_SPRITETYPE, &K::sprite},
      {KEYWORD_BUTTONMESH, &K::sprite},
      {KEYWORD_SCALE, &K::scale},
      {KEYWORD_FRAME, &K::frame},
      {KEYWORD_ROTATION, &K::rotation},
      {KEYWORD_ALLWAYSTRANSPARENT, &K::alwaysTransparent},
  };
  // Must come before the table and the switch: "3dposition" arrives as a number token and would
  // otherwise not match KEYWORD_3DPOSITION.
  key = GetGuiKeyword(reader, key);
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  switch (key)
  {
  case KEYWORD_POSITION:
    reader.ReadIntPoint(m_Keys.position);
    m_Keys.is3d = false;
    break;
  case KEYWORD_3DPOSITION:
    // A malformed value keeps the previous coordinates, but the icon still becomes a 3D one.
    ReadPosition3d(reader, m_Keys.position3d);
    m_Keys.is3d = true;
    break;
  case KEYWORD_ORIENTATION:
    // Stored as a number right away, so icons need no Resolve step; an unknown word gives
    // ORIENTATION_UPPER_LEFT.
    ReadOrientationNumber(reader, m_Keys.orientation);
    break;
  default:
    CGuiType::ReadMember(reader, key);
    break;
  }
}

// --- List boxes ---

void CListBoxType::ReadMember(ScriptReader& reader, int32_t key)
{
  using K = SKeys;
  // The orientation stays a word here and is converted whenever GetOrientation is called. "step"
  // and "spacing" write the same field, so the later of the two counts.
  static const SKeyField<K> FIELDS[] = {
      {KEYWORD_PARENT, &K::parent},
      {KEYWORD_BACKGROUND, &K::background},
      {KEYWORD_POSITION, &K::position},
      {KEYWORD_SIZE, &K::size},
      {KEYWORD_OFFSET, &K::offset},
      {KEYWORD_BORDERSIZE, &K::borderSize},
      {KEYWORD_ORIENTATION, &K::orientation},
      {KEYWORD_PRIORITY, &K::priority},
      {KEYWORD_DROPDOWN, &K::dropDown},
      {KEYWORD_HEADING, &K::heading},
      {KEYWORD_STEP, &K::step},
      {KEYWORD_SPACING, &K::step},
      {KEYWORD_HORIZONTAL, &K::horizontal},
      {KEYWORD_SCROLLBARTYPE, &K::scrollbarType},
      {KEYWORD_MEMBERNAME, &K::memberName},
      {KEYWORD_ALLWAYSTRANSPARENT, &K::alwaysTransparent},
      {KEYWORD_FONT, &K::font},
      {KEYWORD_TEXTWIDTH, &K::textWidth},
      {KEYWORD_TEXTHEIGHT, &K::textHeight},
  };
  if (ReadKeyField(reader, key, m_Keys, FIELDS))
    return;
  if (key == KEYWORD_TEXTFORMAT)
    ReadTextFormat(reader, m_Keys.textFormat);
  else
    CGuiType::ReadMember(reader, key);
}

void CListBoxType::Resolve(const CGuiTypeTable& table)
{
  // Points are judged and copied as pairs. A size of (200, 0) counts as unset, so a parent's (180,
  // 90) replaces both numbers. If the parent's point is unset too, it is copied all the same and
  // the walk goes on. Unlike for buttons, a broken parent name is not logged.
  SKeys& k = m_Keys;
  const auto allSet = [&k]
  { return IsPointSet(k.size) && IsPointSet(k.position) && !k.background.IsEmpty() && IsPointSet(k.borderSize); };
  CParentChain<CListBoxType> chain(*this, table);
  for (const CListBoxType* parent = allSet() ? nullptr : chain.Next(); parent != nullptr; parent = chain.Next())
  {
    const SKeys& p = parent->m_Keys;
    if (!IsPointSet(k.size))
      k.size = p.size;
    if (!IsPointSet(k.position))
      k.position = p.position;
    if (k.background.IsEmpty())
      k.background = p.background;
    if (!IsPointSet(k.borderSize))
      k.borderSize = p.borderSize;
    if (allSet())
      break;
  }
}

CIcon* CIconType::CreateIcon(CGraphics* graphics, CGui* gui, C2dObject* parent, CScene* scene, int32_t refWidth,
                             int32_t refHeight)
{
  // 3D icons are looked up among the object types and 2D ones among the sprite types. Without a
  // graphics object the sprite counts as unknown, so the error is logged, and the icon is still
  // built.
  const bool known = graphics != nullptr && (m_Keys.is3d ? graphics->FindObjectType(m_Keys.sprite)
                                                         : graphics->FindSpriteType(m_Keys.sprite)) != nullptr;
  if (!known)
    KLOG(LOG_KESTREL_ERROR) << "Icon type '" << GetName() << "' names no such sprite '" << m_Keys.sprite << "'"
                            << std::endl;
  // A 3D icon is built with ORIENTATION_UPPER_LEFT whatever the type's own orientation, and the
  // type's frame is not applied to it.
  if (m_Keys.is3d)
    return new CIcon(this, graphics, gui, m_Keys.sprite, parent, scene, m_Keys.position3d[0], m_Keys.position3d[1],
                     m_Keys.position3d[2], false, m_Keys.scale, ORIENTATION_UPPER_LEFT, refWidth, refHeight,
                     m_Keys.rotation);
  auto* icon = new CIcon(this, graphics, gui, m_Keys.sprite, parent, scene, static_cast<float>(m_Keys.position.x),
                         static_cast<float>(m_Keys.position.y), 0.0f, true, m_Keys.scale, m_Keys.orientation,
                         refWidth, refHeight, m_Keys.rotation);
  icon->SetFrame(m_Keys.frame);
  return icon;
}

void CGuiButtonType::LogMissingSprite(CGraphics* graphics, const char* kind) const
{
  // Nothing is logged without a graphics object, unlike in CreateIcon.
  if (graphics != nullptr && graphics->FindSpriteType(m_Keys.sprite) == nullptr)
    KLOG(LOG_KESTREL_ERROR) << kind << " type '" << GetName() << "' names no such sprite '" << m_Keys.sprite << "'"
                            << std::endl;
}

CTooltipSpriteButton* CGuiButtonType::CreateTooltipButtonFromType(CGraphics* graphics, CGui* gui, C2dObject* parent)
{
  LogMissingSprite(graphics, "Button");
  // PackPosition puts x and y into 16 bits each, so (10, 20) becomes 20 * 65536 + 10 = 1310730.
  // Coordinates have to lie between -32768 and 32767 to survive this.
  return new CTooltipSpriteButton(parent, this, graphics, gui, m_Keys.sprite, m_Keys.tooltip,
                                  PackPosition(m_Keys.position.x, m_Keys.position.y));
}

CCheckBox* CGuiButtonType::CreateCheckBoxFromType(CGraphics* graphics, CGui* gui, C2dObject* parent,
                                                  int32_t referenceWidth, int32_t referenceHeight)
{
  LogMissingSprite(graphics, "Check box");
  CCheckBox::SArgs args;
  args.spriteType = m_Keys.sprite;
  args.position = PackPosition(m_Keys.position.x, m_Keys.position.y);
  // For "NOTOOLTIP" the argument keeps its default; the other Create functions pass the word on as
  // it is.
  if (m_Keys.tooltip != "NOTOOLTIP")
    args.tooltipType = m_Keys.tooltip;
  args.tooltipText = GetTooltipText();
  args.delayedTooltipText = GetDelayedTooltipText();
  args.parent = parent;
  args.text = m_Keys.text;
  args.font = m_Keys.font;
  args.orientation = m_Orientation;
  args.referenceWidth = referenceWidth;
  args.referenceHeight = referenceHeight;
  args.shortcut = m_Keys.shortcut;
  return new CCheckBox(this, graphics, gui, args);
}

namespace
{
// The arguments of a button from the type's keys; the tooltip texts in the player's language.
SButtonArgs ButtonArgs(const CGuiButtonType& type, C2dObject* parent)
{
  const CGuiButtonType::SKeys& k = type.GetKeys();
  // The reference width and height are not filled in here; callers that anchor the button in a
  // reference area set them afterwards.
  SButtonArgs args;
  args.spriteType = k.sprite;
  args.text = k.text;
  args.font = k.font;
  args.tooltipType = k.tooltip;
  args.tooltipText = type.GetTooltipText();
  args.delayedTooltipText = type.GetDelayedTooltipText();
  args.shortcut = k.shortcut;
  args.overSound = k.overSound;
  args.downSound = k.downSound;
  args.upSound = k.upSound;
  args.clickSound = k.clickSound;
  args.position = PackPosition(k.position.x, k.position.y);
  args.size = k.size;
  args.orientation = type.GetOrientation();
  args.alignment = k.format;
  args.scale = k.scale;
  args.rotation = k.rotation;
  args.parent = parent;
  return args;
}
} // namespace

CTextButton* CGuiButtonType::CreateButton(CGraphics* graphics, CGui* gui, C2dObject* parent, int32_t referenceWidth,
                                          int32_t referenceHeight)
{
  // With a text and a font, a name no type has becomes a text sprite type of its own.
  const bool textSprite = !m_Keys.sprite.IsEmpty() && !m_Keys.text.IsEmpty() && !m_Keys.font.IsEmpty();
  const bool textOnly = m_Keys.sprite.IsEmpty() && !m_Keys.text.IsEmpty() && !m_Keys.font.IsEmpty();
  // Both cases need a text and a font, so a missing sprite is logged only when one of those two is
  // empty.
  if (!textSprite && !textOnly)
    LogMissingSprite(graphics, "Button");
  SButtonArgs args = ButtonArgs(*this, parent);
  args.referenceWidth = referenceWidth;
  args.referenceHeight = referenceHeight;
  return new CTextButton(this, graphics, gui, args);
}

CPlainSpriteButton* CGuiButtonType::CreatePlainButton(CGraphics* graphics, CGui* gui, C2dObject* parent)
{
  LogMissingSprite(graphics, "Button");
  // No reference size is passed, so the arguments keep their default one.
  return new CPlainSpriteButton(this, graphics, gui, ButtonArgs(*this, parent));
}

CTooltipButton* CGuiButtonType::CreateButtonKindAFromType(CGraphics* graphics, CGui* gui, C2dObject* parent)
{
  LogMissingSprite(graphics, "Button");
  return new CTooltipButton(graphics, gui, this, m_Keys.sprite, PackPosition(m_Keys.position.x, m_Keys.position.y),
                            m_Keys.tooltip, GetTooltipText(), GetDelayedTooltipText(), parent);
}

CMultiSpriteButton* CGuiButtonType::CreateButtonKindBFromType(CGraphics* graphics, CGui* gui, C2dObject* parent,
                                                              int32_t referenceWidth, int32_t referenceHeight)
{
  // Checked even when the type has a text and a font, where CreateButton stays silent.
  LogMissingSprite(graphics, "Button");
  SButtonArgs args = ButtonArgs(*this, parent);
  args.referenceWidth = referenceWidth;
  args.referenceHeight = referenceHeight;
  return new CMultiSpriteButton(this, graphics, gui, args);
}

// --- Named points ---

void CPositionType::ReadMember(ScriptReader& reader, int32_t key)
{
  // The position is the only key of its own; the name under which screens find the point is read
  // by the base.
  if (key == KEYWORD_POSITION)
    reader.ReadIntPoint(m_Position);
  else
    CGuiType::ReadMember(reader, key);
}
