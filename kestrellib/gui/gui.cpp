/*
 * Runs the life of the GUI's objects and the path of an input event through them. Layout blocks
 * become element types in m_Types, the Create methods look those types up by name to build
 * controls, and m_Objects holds what has been registered until Update, DeleteAllNow or the
 * destructor deletes it. Update works in a fixed order: flagged objects go first, then events are
 * offered, then leftovers reach the fallback, then objects update and the focus moves. Handlers
 * may call back into the manager at nearly any point, so m_ResetPending, m_SkipObjectUpdate,
 * m_Updating and m_Retired carry the state that keeps the running pass off objects taken out
 * beneath it.
 */
#include "gui/gui.h"

#include "core/assert.h"
#include "core/exception.h"
#include "core/log.h"
#include "gui/3dbutton.h"
#include "gui/3dbuttontype.h"
#include "gui/buttonmenu.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/guiobject.h"
#include "gui/icon.h"
#include "gui/layouttype.h"
#include "gui/listbox.h"
#include "gui/overlappingelementsbox.h"
#include "gui/radiobuttongrouptype.h"
#include "gui/scrollbartype.h"
#include "gui/textbox.h"
#include "gui/textbutton.h"
#include "gui/tooltipspritebutton.h"
#include "gui/windowtype.h"
#include "scene/2dobject.h"
#include "scene/graphics.h"
#include "system/mouse.h"
#include "script/keywords.h"
#include "script/lexer.h"
#include "script/objectblock.h"
#include "script/scriptreader.h"

#include <algorithm>
#include <vector>

CGui* g_Gui = nullptr;

namespace
{
// The event's isKey holds a kind number, not a truth value, so it is compared with these
// constants. A kind that is neither still goes to the objects under the mouse in Update, but the
// fallback ignores it.
constexpr int32_t KIND_MOUSE = 0;
constexpr int32_t KIND_KEY = 1;
constexpr int32_t KEY_TAB = 9;

// The device's present state wins when the event carries a device; the action is consulted only
// without one. A release of the left button with the right one still down therefore counts as held
// when there is a device, and as not held when there is none.
bool IsButtonHeld(const CInputEvent& event)
{
  if (event.device != nullptr)
    return event.device->IsLeftDown() || event.device->IsRightDown() || event.device->IsMiddleDown();
  return event.action == CInputEvent::ACTION_BUTTON_DOWN || event.action == CInputEvent::ACTION_DOUBLE_CLICK;
}
} // namespace

CGui::CGui(CGraphics* graphics) : m_Graphics(graphics)
{
  g_Gui = this;
  // The list holds pointers only, and up to OBJECT_RESERVE of them can be added before the vector
  // has to move its storage.
  m_Objects.reserve(OBJECT_RESERVE);
}

CGui::~CGui()
{
  // The menus' windows are this manager's objects.
  ShutdownButtonMenus(this);
  // All objects get Destroy before the first is deleted, so one that reaches for another while
  // closing still finds it allocated. IsPurging answers true throughout.
  m_Purging = true;
  for (CGuiObject* object : m_Objects)
    if (object != nullptr)
      object->Destroy();
  FreeRetired();
  // Each object leaves the list before its destructor runs, and the list is read afresh on each
  // turn, so a destructor that searches or changes it does not meet the object being deleted. The
  // scene and the type table are members and outlive this loop.
  while (!m_Objects.empty())
  {
    CGuiObject* object = m_Objects.back();
    m_Objects.pop_back();
    delete object;
  }
  m_Focus = m_Hover = nullptr;
  // A manager built later has already put itself in g_Gui; its pointer must survive the end of
  // this one.
  if (g_Gui == this)
    g_Gui = nullptr;
}

void CGui::AddObject(CGuiObject* object)
{
  // Nulls are turned away here, which is why most loops over m_Objects dereference their entries
  // without a test.
  if (object != nullptr)
    m_Objects.push_back(object);
}

bool CGui::IsKnownObject(const CGuiObject* object) const
{
  // Only addresses are compared and the object itself is not read. A match says that some
  // registered object lives at that address, which may be a newer one than the caller remembers.
  return std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end();
}

CGuiObject* CGui::FindObjectByName(const CString& name) const
{
  // Objects on their way out are passed over, so a successor of the same name can be found while
  // the old one still waits for the next update.
  for (CGuiObject* object : m_Objects)
    if (!object->IsPendingDeletion() && object->GetName() == name)
      return object;
  return nullptr;
}

CGuiObject* CGui::FindVisibleObjectOfType(const CGuiType* type) const
{
  // The match is on the type's address, not its name: an object built from a type that has since
  // been replaced under the same name does not match the new one.
  for (CGuiObject* object : m_Objects)
    if (object->IsVisible() && object->GetType() == type)
      return object;
  return nullptr;
}

// Both callbacks run before m_Focus changes, so GetFocus still answers with the previous holder
// inside OnFocusGained. Null simply drops the focus. Passing the present holder runs its loss and
// its gain in turn.
void CGui::SetFocus(CGuiObject* object)
{
  if (m_Focus != nullptr)
    m_Focus->OnFocusLost();
  if (object != nullptr)
    object->OnFocusGained();
  m_Focus = object;
}

void CGui::MakeExclusive(const CString& name)
{
  // Each object is tried by its own name and then by its children before the next object is looked
  // at. With a window holding a child "ok" listed ahead of an object named "ok", the child is the
  // one that becomes exclusive.
  for (CGuiObject* object : m_Objects)
  {
    if (object->GetName() == name)
    {
      object->SetExclusive(true);
      break;
    }
    if (object->MakeChildExclusive(name))
      break;
  }
  // From here on Offer refuses objects that are not exclusive, even when the name matched nothing.
  m_ExclusiveMode = true;
}

// Only the objects are touched; m_ExclusiveMode stays as it was and has its own switch,
// ClearExclusiveMode.
void CGui::ClearAllExclusive()
{
  for (CGuiObject* object : m_Objects)
    object->ClearExclusive();
}

float CGui::GetMaxDepth() const
{
  // Starting from zero hides negative depths: depths of -3 and 2.5 give 2.5, while -3 alone gives
  // 0, as does an empty list.
  float depth = 0.0f;
  for (const CGuiObject* object : m_Objects)
    depth = std::max(depth, object->GetDepth());
  return depth;
}

void CGui::DeleteAll()
{
  for (CGuiObject* object : m_Objects)
  {
    if (object == nullptr)
    {
      AssertFailed("Null object in the GUI's list", "gui", 93, nullptr, nullptr);
      continue;
    }
    object->Destroy();
  }
  // Update clears this flag at its end. If a handler calls DeleteAll while events are being
  // routed, it is therefore the running update whose object pass is skipped.
  m_SkipObjectUpdate = true;
}

void CGui::DeleteAllNow()
{
  // The graphics object's records are dropped before any object is freed, so that it keeps no hits
  // on objects about to go.
  if (m_Graphics != nullptr)
  {
    m_Graphics->ClearPickResults();
    m_Graphics->Clear2dCollisionObjects();
  }
  // Offer, CycleFocus and the object pass all stop on this flag, and only the end of an Update
  // clears it. Set outside an update, it makes the next one route no events to objects. The focus
  // below is dropped without OnFocusLost.
  m_ResetPending = true;
  m_Focus = nullptr;
  m_Hover = nullptr;
  m_KeyRecipients.clear();
  std::vector<CGuiObject*> objects;
  // The list is emptied before the first destructor runs. The swap also hands the reserved storage
  // away, hence the new reserve.
  objects.swap(m_Objects);
  m_Objects.reserve(OBJECT_RESERVE);
  // A handler that empties the GUI is itself among the objects: it is freed once the update returns.
  if (m_Updating)
    m_Retired.insert(m_Retired.end(), objects.begin(), objects.end());
  else
    for (CGuiObject* object : objects)
      delete object;
}

void CGui::FreeRetired()
{
  // The pointers move to a local list first, so m_Retired is already empty while the destructors
  // run.
  std::vector<CGuiObject*> retired;
  retired.swap(m_Retired);
  for (CGuiObject* object : retired)
    delete object;
}

bool CGui::Offer(CGuiObject* object, CInputEvent& event, CMouse* input)
{
  // The null case is normal: a hit whose observer is no CGuiObject arrives here as null. A true
  // answer thus also tells the caller that the object is not null.
  if (object == nullptr || !object->IsVisible() || m_ResetPending || (m_ExclusiveMode && !object->IsExclusive()))
    return false;
  // The handler works on a copy, so whatever it changes in the event stays unseen by the list and
  // by the next object offered it. Only the handled flag is carried back, through the return
  // value.
  CInputEvent copy = event;
  copy.stamp = m_EventStamp;
  copy.handled = false;
  object->HandleEvent(copy, input);
  return copy.handled;
}

void CGui::Consume(CList<CInputEvent>& events, CList<CInputEvent>::Node* node)
{
  // The flag is set before the removal because a locked list keeps the node; the flag then stops
  // later passes from offering the event again.
  node->value.handled = true;
  events.RemoveAt(node);
}

void CGui::Update(CMouse* input, CKeyboard* keys, CList<CInputEvent>& events)
{
  s_LastObjectCount = static_cast<int32_t>(m_Objects.size());
  m_KeyTranslator = keys;
  // A handler can start another Update, for instance through UpdateWithKey. The earlier value is
  // kept so that the inner call does not end the outer one's updating state.
  const bool nested = m_Updating;
  m_Updating = true;

  // This must precede the deletions below, or m_Focus would point to freed memory. OnFocusLost is
  // not called.
  if (m_Focus != nullptr && m_Focus->IsPendingDeletion())
    m_Focus = nullptr;

  m_Purging = true;
  std::vector<CGuiObject*> doomed;
  // The partition keeps the survivors' order, on which first-match lookups and the Tab order
  // depend. With A, B, C, D listed and B and D flagged, A and C stay in that order. The flagged
  // ones are out of m_Objects before any is deleted, so destructors do not find them there.
  const auto kept = std::stable_partition(m_Objects.begin(), m_Objects.end(),
                                          [](const CGuiObject* object) { return !object->IsPendingDeletion(); });
  doomed.assign(kept, m_Objects.end());
  m_Objects.erase(kept, m_Objects.end());
  for (CGuiObject* object : doomed)
    delete object;
  m_Purging = false;

  CPoint<float> point;
  if (input != nullptr)
  {
    const CPoint<int32_t> position = input->GetPosition();
    point = CPoint<float>(static_cast<float>(position.x), static_cast<float>(position.y));
  }
  m_Hover = nullptr;
  if (m_Graphics != nullptr)
    m_Graphics->FindCollisions(point);
  m_KeyRecipients.clear();

  bool pickedElsewhere = false;
  // An object that took a press and asked for the focus: keys typed after it in the same frame are its own, as a
  // slow frame can gather a click into a box and the first keys meant for it.
  CGuiObject* clicked = nullptr;
  for (CList<CInputEvent>::Node* node = events.GetHead(); node != nullptr;)
  {
    // The successor is taken before the event is offered, since consuming it may remove this node.
    CList<CInputEvent>::Node* next = node->next;
    CInputEvent& event = node->value;
    if (node->removed || event.handled)
    {
      node = next;
      continue;
    }
    if (event.isKey == KIND_KEY)
    {
      // The reset test comes first because clicked may have been taken out by DeleteAllNow. The
      // request is cleared here so that the object pass does not grant it a second time.
      if (clicked != nullptr && !m_ResetPending && clicked->m_FocusRequest && !clicked->IsPendingDeletion() &&
          (m_Focus == nullptr || !m_Focus->KeepsFocus()))
      {
        clicked->m_FocusRequest = false;
        SetFocus(clicked);
      }
      // The click counts only for the first key after it, whether or not the focus was granted;
      // later keys go by m_Focus.
      clicked = nullptr;
      if (m_Focus != nullptr && Offer(m_Focus, event, input))
      {
        Consume(events, node);
        node = next;
        continue;
      }
      // The drawn objects are gathered at the first key the focus does not take and reused for the
      // frame's later keys. The pointers hold until then: flagged objects are deleted only when an
      // update starts, and retired ones when the outermost returns.
      if (m_KeyRecipients.empty() && m_Graphics != nullptr)
      {
        std::vector<TCollisionObserver*> observers;
        m_Graphics->CollectDrawnObservers(observers);
        for (TCollisionObserver* observer : observers)
          if (auto* object = dynamic_cast<CGuiObject*>(observer))
            m_KeyRecipients.push_back(object);
      }
      // A handler may register or delete objects: the recipients of this event are those found before it.
      const std::vector<CGuiObject*> recipients = m_KeyRecipients;
      for (CGuiObject* object : recipients)
        if (Offer(object, event, input))
        {
          Consume(events, node);
          break;
        }
    }
    else if (m_Graphics != nullptr)
    {
      // Every kind but the keyboard's goes to the objects under the mouse, a button's to those where it went down or
      // up. A release closes the button menus unless one of their buttons takes it.
      if (event.action == CInputEvent::ACTION_BUTTON_UP)
        OnButtonMenuRelease();
      // With a press recorded at (100, 50) and the pointer at (140, 50) by the time the frame
      // runs, the pick is made at (100, 50). The positions differ, so pickedElsewhere asks for a
      // fresh pick at (140, 50) after the loop.
      const CPoint<float> at = event.placed ? CPoint<float>(static_cast<float>(event.position.x),
                                                            static_cast<float>(event.position.y))
                                            : point;
      if (!(at == point))
        pickedElsewhere = true;
      const std::vector<SCollisionRecord> hits = m_Graphics->FindCollisions(at);
      for (const SCollisionRecord& hit : hits)
      {
        if (hit.suppressed)
          continue;
        CGuiObject* object = dynamic_cast<CGuiObject*>(hit.observer);
        if (Offer(object, event, input))
        {
          // Reading the object after its handler is possible because DeleteAllNow only retires
          // objects during an update. The last press to qualify before a key wins.
          if (!m_ResetPending && object->m_FocusRequest)
            clicked = object;
          Consume(events, node);
          break;
        }
      }
    }
    node = next;
  }
  // The objects' updates and the next frame's pick see what lies under the pointer now, not where a button went.
  if (pickedElsewhere)
  {
    // The marks are wiped first, so that those left by the picks at other places do not add to the
    // pick at the pointer. m_Graphics cannot be null here, as pickedElsewhere is set only in the
    // branch that has tested it.
    for (CGuiObject* object : m_Objects)
      object->m_MouseOver = false;
    m_Hover = nullptr;
    m_Graphics->FindCollisions(point);
  }

  // A second pass, begun only after all events have been offered to the objects. Without graphics,
  // mouse events come straight here. What the fallback leaves unhandled stays in the list for the
  // caller.
  for (CList<CInputEvent>::Node* node = events.GetHead(); node != nullptr;)
  {
    CList<CInputEvent>::Node* next = node->next;
    if (!node->removed && !node->value.handled)
    {
      node->value.stamp = m_EventStamp;
      HandleUnhandledEvent(node->value);
      if (node->value.handled)
        events.RemoveAt(node);
    }
    node = next;
  }

  CGuiObject* candidate = nullptr;
  if (!m_ResetPending && !m_SkipObjectUpdate)
  {
    // Objects registered during the pass wait for the next frame.
    const size_t count = m_Objects.size();
    // The pass goes by index because an object's Update may register others and move the vector's
    // storage, and the size is checked again because the list may shrink. A DeleteAllNow ends the
    // pass after the current object.
    for (size_t i = 0; i < count && i < m_Objects.size() && !m_ResetPending; ++i)
    {
      CGuiObject* object = m_Objects[i];
      if (!object->IsVisible())
        continue;
      object->Update(input);
      // The mark set by the pick becomes last frame's state and is cleared, so the next pick
      // starts clean and an object can tell the pointer entering or leaving.
      object->m_MouseWasOver = object->m_MouseOver;
      object->m_MouseOver = false;
      if (object->m_FocusRequest)
      {
        // Later requests overwrite earlier ones: if the second and the fifth object both ask, the
        // fifth gets the focus. Every request met is cleared, so one refused because the present
        // focus keeps it is dropped and not carried to the next frame.
        candidate = object;
        object->m_FocusRequest = false;
      }
    }
  }
  if (!m_ResetPending && candidate != nullptr && !candidate->IsPendingDeletion() &&
      (m_Focus == nullptr || !m_Focus->KeepsFocus()))
    SetFocus(candidate);
  m_ResetPending = false;
  m_SkipObjectUpdate = false;

  m_Updating = nested;
  // Only the outermost update frees the retired objects, as a handler of one may still be running
  // further up the call stack during a nested update.
  if (!nested)
    FreeRetired();
}

void CGui::UpdateWithKey(CMouse* input, CKeyboard* keys, int32_t code, int32_t message)
{
  // An event nobody took in an earlier call is still in the list and would otherwise be routed
  // again.
  m_OwnEvents.RemoveAll();
  CInputEvent event;
  event.InitKey(code, message);
  m_OwnEvents.Append(event);
  Update(input, keys, m_OwnEvents);
}

void CGui::HandleUnhandledEvent(CInputEvent& event)
{
  if (event.isKey == KIND_MOUSE)
  {
    // A click outside the focus takes the focus away.
    if (m_Focus != nullptr && IsButtonHeld(event))
    {
      // The event is not marked handled, so it remains in the list even though it took the focus
      // away.
      m_Focus->OnFocusLost();
      m_Focus = nullptr;
    }
    return;
  }
  if (event.isKey == KIND_KEY && event.key == KEY_TAB)
  {
    CGuiObject* before = m_Focus;
    CycleFocus();
    // Tab counts as used only when the focus moved. If no other object can take it, the event
    // stays unhandled.
    if (m_Focus != before)
      event.handled = true;
  }
}

void CGui::CycleFocus()
{
  if (m_ResetPending)
    return;
  // The present focus is left out, so a lone candidate that already has the focus leaves found
  // null and nothing changes.
  auto takes = [this](const CGuiObject* object)
  { return object != m_Focus && object->CanTakeFocus() && object->IsVisible(); };
  CGuiObject* found = nullptr;
  const auto focus = std::find(m_Objects.begin(), m_Objects.end(), m_Focus);
  // The reverse iterator made from the focus starts at the object before it. With A, B, C, D
  // listed, C focused and B unable to take the focus, the search reaches A. From A it finds
  // nothing ahead, and the second loop starts at the end and gives D. Without a focus only the
  // second loop runs.
  if (m_Focus != nullptr && focus != m_Objects.end())
    for (auto it = std::make_reverse_iterator(focus); it != m_Objects.rend() && found == nullptr; ++it)
      if (takes(*it))
        found = *it;
  for (auto it = m_Objects.rbegin(); it != m_Objects.rend() && found == nullptr; ++it)
    if (takes(*it))
      found = *it;
  if (found != nullptr)
    SetFocus(found);
}

void CGui::ReadMember(ScriptReader& reader, int32_t key)
{
  if (key != KEYWORD_GUITYPES)
  {
    CPersistent::ReadMember(reader, key);
    return;
  }
  std::vector<CGuiType*> block;
  // This must be asked before the read below, which uses the block up.
  const bool isBlock = reader.HasUnreadBlock();
  ReadObjectBlockMember(reader, block, *this);
  // A block the input ended in is no fault of the data language: the reader does not report it.
  if (isBlock && !reader.GetLexer()->GetToken().IsType(TOKEN_CLOSE_BLOCK))
    reader.ReportMalformed();
  // The types are gathered first and entered in one go between BeginBlock and EndBlock. Those read
  // before a malformed end are entered too.
  m_Types.BeginBlock();
  for (CGuiType* type : block)
    m_Types.Add(type);
  m_Types.EndBlock();
}

CGuiType* CGui::Made(CGuiType* type, ScriptReader& reader)
{
  type->SetOrigin(reader, m_Graphics, this);
  return type;
}

CPersistent* CGui::CreateElement(ScriptReader& reader, int32_t key)
{
  switch (GetGuiKeyword(reader, key))
  {
  case KEYWORD_GUIBUTTONTYPE:
    return Made(new CGuiButtonType, reader);
  case KEYWORD_WINDOWTYPE:
    return Made(new CWindowType, reader);
  case KEYWORD_ICONTYPE:
    return Made(new CIconType, reader);
  case KEYWORD_LISTBOXTYPE:
    return Made(new CListBoxType, reader);
  case KEYWORD_POSITIONTYPE:
    return Made(new CPositionType, reader);
  case KEYWORD_TEXTBOXTYPE:
    return Made(new CTextBoxType, reader);
  // One class serves both text box keywords; the flag given here is what CreateTextBox and
  // CreateInstantTextBox later tell them apart by.
  case KEYWORD_INSTANTTEXTBOXTYPE:
    return Made(new CTextBoxType(true), reader);
  case KEYWORD_SCROLLBARTYPE:
    return Made(new CScrollbarType, reader);
  case KEYWORD_EDITBOXTYPE:
    return Made(new CEditBoxType, reader);
  case KEYWORD_RADIOBUTTONGROUPTYPE:
    return Made(new CRadioButtonGroupType, reader);
  case KEYWORD_DROPDOWNMENUTYPE:
    return Made(new CDropDownMenuType, reader);
  case KEYWORD_3DBUTTONTYPE:
    return Made(new C3dButtonType, reader);
  case KEYWORD_LAYOUT:
    return Made(new CLayoutType, reader);
  case KEYWORD_OVERLAPPINGELEMENTSBOXTYPE:
    return Made(new COverlappingElementsBoxType, reader);
  default:
    return CFactory::CreateElement(reader, key);
  }
}

bool CGui::ReadLayoutFile(const CString& path)
{
  // Only a file error becomes a false result; an exception of another kind passes through to the
  // caller.
  try
  {
    ScriptReader reader(new TextLexer(path), ScriptReader::FALLBACK_FILE_NAME, true);
    ReadFile(reader);
  }
  catch (const CFileException&)
  {
    // The file system has logged it.
    return false;
  }
  return true;
}

void CGui::ResolveAllTypes()
{
  // Each type is handed the whole table and can look up others by name, which is why all files
  // have to be read first.
  m_Types.ForEach([this](CGuiType* type) { type->Resolve(m_Types); });
}

void CGui::RefreshWindows()
{
  // A window that rebuilds may add objects: the list as it stood is walked.
  const std::vector<CGuiObject*> objects = m_Objects;
  for (CGuiObject* object : objects)
    if (auto* window = dynamic_cast<CFixedWindow*>(object); window != nullptr && !window->IsPendingDeletion())
      window->RefreshFromType();
}

CIcon* CGui::CreateIcon(const CString& name, C2dObject* parent)
{
  // The cast fails both for an unknown name and for a name held by another kind of type, so either
  // case is logged the same way.
  auto* type = dynamic_cast<CIconType*>(GetType(name));
  if (type == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "No icon type '" << name << "'" << std::endl;
    return nullptr;
  }
  C2dObject* root = m_Graphics != nullptr ? m_Graphics->GetRoot2d() : nullptr;
  // Without graphics or a 2D root the icon is laid out against a screen of 0 by 0.
  const int32_t width = root != nullptr ? root->GetScreenWidth() : 0;
  const int32_t height = root != nullptr ? root->GetScreenHeight() : 0;
  CIcon* icon = type->CreateIcon(m_Graphics, this, parent, &m_Scene, width, height);
  AddObject(icon);
  return icon;
}

CEditBox* CGui::CreateEditBox(const CString& name, C2dObject* parent)
{
  auto* type = dynamic_cast<CEditBoxType*>(GetType(name));
  if (type == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "No edit box type '" << name << "'" << std::endl;
    return nullptr;
  }
  C2dObject* root = m_Graphics != nullptr ? m_Graphics->GetRoot2d() : nullptr;
  const int32_t width = root != nullptr ? root->GetScreenWidth() : 0;
  const int32_t height = root != nullptr ? root->GetScreenHeight() : 0;
  CEditBox* box = CreateEditBoxFromType(type, m_Graphics, this, parent, width, height);
  AddObject(box);
  return box;
}

namespace
{
CWindowType* WindowTypeOf(const CGui& gui, const CString& name)
{
  auto* type = dynamic_cast<CWindowType*>(gui.GetType(name));
  if (type == nullptr)
    KLOG(LOG_KESTREL_ERROR) << "No window type '" << name << "'" << std::endl;
  return type;
}
} // namespace

CFixedWindow* CGui::CreateWindowIn(const CString& name, C2dObject* parent)
{
  CWindowType* type = WindowTypeOf(*this, name);
  if (type == nullptr)
    return nullptr;
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
    m_Graphics->GetScreenSize(screen);
  return type->CreateWindow(m_Graphics, this, &m_Scene, parent, screen.x, screen.y);
}

CScrollingWindow* CGui::CreateScrollingWindow(const CString& name)
{
  CWindowType* type = WindowTypeOf(*this, name);
  return type != nullptr ? type->CreateScrollingWindow(m_Graphics, this) : nullptr;
}

CTextBox* CGui::CreateTextBox(const CString& name)
{
  auto isTextBox = [](CGuiType* type) {
    auto* text = dynamic_cast<CTextBoxType*>(type);
    // Instant types count as missing here, so asking for one by name leads to the default text box
    // as well.
    return text != nullptr && !text->IsInstant() ? text : nullptr;
  };
  CTextBoxType* type = isTextBox(GetType(name));
  const bool fallback = type == nullptr;
  if (fallback)
    type = isTextBox(GetType("defaultTextBox"));
  if (type == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "No text box type '" << name << "'" << std::endl;
    return nullptr;
  }
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
    m_Graphics->GetScreenSize(screen);
  CTextBox* box = type->CreateTextBox(m_Graphics, this, screen.x, screen.y);
  if (fallback)
    box->SetText(CString("ERROR: The textbox didn't exist") + name);
  AddObject(box);
  return box;
}

CCheckBox* CGui::CreateCheckBox(const CString& name)
{
  // Check boxes, text buttons and icon buttons are all built from CGuiButtonType, so one type name
  // can serve all three methods.
  auto* type = dynamic_cast<CGuiButtonType*>(GetType(name));
  if (type == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "No button type '" << name << "'" << std::endl;
    return nullptr;
  }
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
    m_Graphics->GetScreenSize(screen);
  CCheckBox* box = type->CreateCheckBoxFromType(m_Graphics, this, nullptr, screen.x, screen.y);
  AddObject(box);
  return box;
}

// The template's body stands in this source file, so other source files cannot instantiate it.
template <typename Type> Type* CGui::FindTypeOf(const CString& name, const char* kind) const
{
  auto* type = dynamic_cast<Type*>(GetType(name));
  if (type == nullptr)
    KLOG(LOG_KESTREL_ERROR) << "No " << kind << " type '" << name << "'" << std::endl;
  return type;
}

template <typename Object> Object* CGui::Registered(Object* object)
{
  if (object != nullptr)
    AddObject(object);
  // Handing the pointer back lets a creator build, register and return in one expression, with
  // null passing through for a type that was not found.
  return object;
}

CTextButton* CGui::CreateButton(const CString& name)
{
  auto* type = FindTypeOf<CGuiButtonType>(name, "button");
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
    m_Graphics->GetScreenSize(screen);
  return Registered(type != nullptr ? type->CreateButton(m_Graphics, this, nullptr, screen.x, screen.y) : nullptr);
}

CGuiListbox* CGui::CreateListbox(const CString& name)
{
  auto* type = FindTypeOf<CListBoxType>(name, "list box");
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
    m_Graphics->GetScreenSize(screen);
  return Registered(type != nullptr ? new CGuiListbox(type, this, screen.x, screen.y) : nullptr);
}

CInstantTextBox* CGui::CreateInstantTextBox(const CString& name)
{
  auto* type = FindTypeOf<CTextBoxType>(name, "instant text box");
  // A missing or foreign type has been logged by FindTypeOf already; this covers the remaining
  // case of an ordinary text box type. Either way one line is written.
  if (type != nullptr && !type->IsInstant())
  {
    KLOG(LOG_KESTREL_ERROR) << "No instant text box type '" << name << "'" << std::endl;
    type = nullptr;
  }
  CPoint<int32_t> screen;
  if (m_Graphics != nullptr)
    m_Graphics->GetScreenSize(screen);
  // The static_cast is unchecked and relies on the IsInstant test above.
  return Registered(type != nullptr ? static_cast<CInstantTextBox*>(type->CreateTextBox(m_Graphics, this, screen.x,
                                                                                         screen.y))
                                    : nullptr);
}

COverlappingElementsBox* CGui::CreateOverlappingBox(const CString& name)
{
  auto* type = FindTypeOf<COverlappingElementsBoxType>(name, "overlapping elements box");
  return Registered(type != nullptr ? type->CreateOverlappingElementsBoxFromType(m_Graphics, nullptr) : nullptr);
}

C3dButton* CGui::Create3dButton(const CString& name)
{
  auto* type = FindTypeOf<C3dButtonType>(name, "3D button");
  return Registered(type != nullptr ? type->Create3dButtonFromType(m_Graphics, this, &m_Scene) : nullptr);
}

CTooltipSpriteButton* CGui::CreateIconButton(const CString& name)
{
  auto* type = dynamic_cast<CGuiButtonType*>(GetType(name));
  if (type == nullptr)
  {
    KLOG(LOG_KESTREL_ERROR) << "No button type '" << name << "'" << std::endl;
    return nullptr;
  }
  CTooltipSpriteButton* button = type->CreateTooltipButtonFromType(m_Graphics, this, nullptr);
  AddObject(button);
  return button;
}
