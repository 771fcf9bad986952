/*
 * Keeps the message types with their settings, routes each message to a popup, a text on the map
 * or the log as its type asks, and fills the windows that show them. Settings are read into types
 * that the handler owns and finds by name, are changed in place by the settings window, and are
 * written back when its OK button is pressed. Route reads those settings afresh for each message,
 * so a change counts from the next one. The free functions at the end serve the popups: texts are
 * made first, then laid out, and the height the layout returns can place what stands below.
 */
#include "messages/messagehandler.h"

#include "commands/controlcommands.h"
#include "core/exception.h"
#include "core/log.h"
#include "country/country.h"
#include "files/virtualfilesystem.h"
#include "gui/checkbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/packedposition.h"
#include "gui/piechart.h"
#include "gui/textbox.h"
#include "gui/tooltipspritebutton.h"
#include "ingame/ingameidler.h"
#include "ingame/politicsentries.h"
#include "log/logcategories.h"
#include "net/session.h"
#include "politics/ideology.h"
#include "politics/ideologydata.h"
#include "politics/minister.h"
#include "province/province.h"
#include "script/keywords.h"
#include "script/scriptreader.h"
#include "script/scripttoken.h"
#include "script/scriptwriter.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "text/localisedtext.h"
#include "unit/unit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<CMessageHandler> g_Handler;

// Reads one entry's block into its type, counting the members that are no setting: they are passed over as the
// reader passes over any unknown key, and do not end the file.
class CEntryReader : public CPersistent
{
public:
  explicit CEntryReader(CMessageType& type) : m_Type(type) {}
  void ReadMember(ScriptReader& reader, int32_t key) override
  {
    if (m_Type.ReadSetting(reader, key))
      return;
    CPersistent::ReadMember(reader, key);
    ++m_Skipped;
  }
  int32_t GetSkipped() const { return m_Skipped; }

private:
  CMessageType& m_Type;
  int32_t m_Skipped = 0;
};

// Indexed by category number, so the order must follow the category values. These names are also
// what the settings file holds: a renamed one would no longer be found and would read back as the
// last resort, "other".
const CString CATEGORY_NAMES[MESSAGE_CATEGORY_COUNT] = {"cat_combat",   "cat_diplomacy", "cat_units",
                                                        "cat_province", "cat_events",    "cat_other"};
} // namespace

// A number outside the table, such as -1 or MESSAGE_CATEGORY_COUNT, gives the name of the "other"
// category instead of reading past the array. The reference is to the static table, so a caller
// may keep it.
const CString& GetMessageCategoryName(int32_t category)
{
  if (category < 0 || category >= MESSAGE_CATEGORY_COUNT)
    category = MESSAGE_CATEGORY_OTHER;
  return CATEGORY_NAMES[category];
}

// The reverse of GetMessageCategoryName. An unknown name is not reported; it simply becomes
// "other".
int32_t FindMessageCategory(const CString& name)
{
  for (int32_t i = 0; i < MESSAGE_CATEGORY_COUNT; ++i)
    if (CATEGORY_NAMES[i] == name)
      return i;
  return MESSAGE_CATEGORY_OTHER;
}

void CMessageType::ReadMember(ScriptReader& reader, int32_t key)
{
  if (!ReadSetting(reader, key))
    CPersistent::ReadMember(reader, key);
}

// Answers whether the key is a setting, not whether its value could be read: a bad value still
// gives true, and the fault shows only in the reader. ReadMember and CEntryReader both build on
// this, and differ in that the latter counts the keys refused here.
bool CMessageType::ReadSetting(ScriptReader& reader, int32_t key)
{
  switch (key)
  {
  case KEYWORD_LOG: reader.ReadBool(m_Log); break;
  case KEYWORD_ONMAP: reader.ReadBool(m_OnMap); break;
  case KEYWORD_POPUP: reader.ReadBool(m_Popup); break;
  case KEYWORD_IDLE: reader.ReadBool(m_Idle); break;
  case KEYWORD_OPTION: reader.ReadBool(m_Option); break;
  case KEYWORD_PAUSEPOPUP: reader.ReadBool(m_PausePopup); break;
  case KEYWORD_CATEGORIES:
  {
    CString name;
    // Without a readable string the category stays as it was.
    if (reader.ReadString(name))
      m_Category = FindMessageCategory(name);
    break;
  }
  default: return false;
  }
  return true;
}

// Writes the same seven keys that ReadSetting takes. A new setting has to be added to both, and to
// CopySettings, or it is lost on saving, on loading, or when a later file overrides a known type.
void CMessageType::WriteMembers(ScriptWriter& writer) const
{
  writer.WriteMember(KEYWORD_LOG, m_Log);
  writer.WriteMember(KEYWORD_ONMAP, m_OnMap);
  writer.WriteMember(KEYWORD_POPUP, m_Popup);
  writer.WriteMember(KEYWORD_IDLE, m_Idle);
  writer.WriteMember(KEYWORD_OPTION, m_Option);
  writer.WriteMember(KEYWORD_PAUSEPOPUP, m_PausePopup);
  writer.WriteMember(KEYWORD_CATEGORIES, GetMessageCategoryName(m_Category));
}

// The name is left alone, because the handler's table finds the type by it.
void CMessageType::CopySettings(const CMessageType& other)
{
  m_Category = other.m_Category;
  m_OnMap = other.m_OnMap;
  m_Log = other.m_Log;
  m_Popup = other.m_Popup;
  m_Idle = other.m_Idle;
  m_PausePopup = other.m_PausePopup;
  m_Layout = other.m_Layout;
  m_Option = other.m_Option;
}

// Made on first use. After DestroyInstance the next call makes a new handler, so references and
// type pointers taken from the old one must not be kept across it.
CMessageHandler& CMessageHandler::Get()
{
  if (g_Handler == nullptr)
    g_Handler = std::make_unique<CMessageHandler>();
  return *g_Handler;
}

void CMessageHandler::DestroyInstance() { g_Handler.reset(); }

// One shared object stands for "no such type", so callers of FindMessageType need no null check.
// Its address is its mark: the settings window compares against it before writing.
CMessageType& CMessageHandler::GetNullMessageType()
{
  static CNullMessageType nullType;
  return nullType;
}

// Reads named blocks until the end of the input. It may run over several files in turn: a name
// already known takes the new settings, others are added. A faulty entry ends the reading, but the
// entries before it stay in force.
void CMessageHandler::ReadMessageTypes(std::unique_ptr<ScriptReader> reader)
{
  while (reader->PeekType() != TOKEN_END)
  {
    reader->NextToken();
    auto type = std::make_unique<CMessageType>(reader->GetKeyToken().GetString());
    // The block reports its own faults when it ends; they are counted here.
    const int32_t errors = reader->GetTotalErrorCount();
    CEntryReader entry(*type);
    reader->ReadObject(entry);
    // Each member passed over is expected to have raised the reader's count by one, so those are
    // taken off before comparing. With 3 errors before the block and two unknown keys the count is
    // 5, and 5 - 2 = 3 lets the entry through; one real fault more gives 4 and stops the reading.
    if (reader->GetTotalErrorCount() - entry.GetSkipped() != errors || reader->IsBad())
    {
      KLOG(LOG_ERROR) << "Failed to read message types" << std::endl;
      return;
    }
    // The known object is updated rather than replaced, so pointers to it held elsewhere, by
    // messages for instance, stay good.
    if (CMessageType* known = m_Table.Find(type->GetName()))
      known->CopySettings(*type);
    else
      Add(std::move(type));
  }
}

CMessageType* CMessageHandler::FindMessageType(const CString& name)
{
  if (CMessageType* type = m_Table.Find(name))
    return type;
  KLOG(LOG_ERROR) << "Failed to find message type: " << name << std::endl;
  return &GetNullMessageType();
}

// Unlike FindMessageType, a missing name is no error here: the type is created under it. Asking
// twice for one name gives the same object.
CMessageType& CMessageHandler::AddMessageType(const CString& name)
{
  if (CMessageType* type = m_Table.Find(name))
    return *type;
  return Add(std::make_unique<CMessageType>(name));
}

// The table holds a bare pointer and m_Types owns the object, so the pointer is taken before the
// move empties the argument. Growing the vector moves only the owning pointers, never the types,
// and so the table stays right. Callers look the name up first; nothing here checks for a
// duplicate.
CMessageType& CMessageHandler::Add(std::unique_ptr<CMessageType> type)
{
  m_Table.Insert(type.get());
  m_Types.push_back(std::move(type));
  return *m_Types.back();
}

// The pointers do not own the types and are good only as long as the handler; the vector itself is
// a snapshot that later additions do not reach.
std::vector<CMessageType*> CMessageHandler::GetMessageTypes() const
{
  std::vector<CMessageType*> types;
  types.reserve(m_Types.size());
  for (const std::unique_ptr<CMessageType>& type : m_Types)
    types.push_back(type.get());
  return types;
}

void CMessageHandler::WriteCustomTypes() const
{
  // The settings window's OK button saves: a full disc or a locked folder must not end the game.
  try
  {
    ScriptWriter writer(new VirtualFile(CUSTOM_TYPES_FILE, FileStream::TYPE_TEXT, true), true);
    for (const std::unique_ptr<CMessageType>& type : m_Types)
      writer.WriteNamedObject(type->GetName(), *type);
  }
  catch (const CException& exception)
  {
    KLOG(LOG_ERROR) << "Could not write the message settings to " << CUSTOM_TYPES_FILE << ": "
                    << exception.GetDescription() << std::endl;
  }
}

// The name decides before the layout: AIRATTACKUS gets CombatStartPopup whatever its layout says.
// An empty answer means that no window belongs to the type, and Route then opens none.
CString CMessageHandler::ChooseWindowTemplate(const CMessageType& type)
{
  const CString& name = type.GetName();
  for (const char* combat : {"ATTACKTHEM", "ATTACKUS", "AIRATTACKTHEM", "AIRATTACKUS", "NAVALATTACKTHEM", "NAVALATTACKUS"})
    if (name == combat)
      return "CombatStartPopup";
  if (name == "LANDBATTLEOVER")
    return "DefaultPopup_big";
  if (name == "NUCLEARIMPACTTHEY" || name == "NUCLEARIMPACTUS")
    return "NuclearImpact_big";
  if (name == "NAVALBATTLEOVER")
    return "NavalCombatEndPopup";
  if (type.GetLayout() == CMessageType::LAYOUT_STANDARD)
    return "DefaultPopup";
  if (type.GetLayout() == CMessageType::LAYOUT_ELECTION_RESULT)
    return "ElectionResultPopup";
  return CString();
}

namespace
{
// Null while there is no game state, or when the state has no idler; users of it have to check.
CInGameIdler* RunningIdler()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetInGameIdler() : nullptr;
}

CString LocalPlayerName()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  return state != nullptr ? state->GetLocalPlayer().GetName() : CString();
}
} // namespace

// The two makers are called only when their result is wanted, so a message that is neither shown
// nor logged costs no window and no log entry. Popup, map text and log are independent of each
// other, and one message can cause all three.
void CMessageHandler::Route(const CMessage& message, const PopupMaker& makePopup,
                            const std::function<std::unique_ptr<CMessage>()>& makeLogEntry)
{
  if (!m_Enabled)
    return;
  // The oldest message goes before the new one is added, which keeps the list at
  // MAX_HANDLED_MESSAGES at most. The message is kept before the idler is looked for, so those
  // arriving without a running game are remembered too.
  if (m_Handled.size() >= MAX_HANDLED_MESSAGES)
    m_Handled.pop_front();
  m_Handled.push_back(message);

  CInGameIdler* idler = RunningIdler();
  if (idler == nullptr)
    return;
  const CMessageType* type = message.GetType();
  if (type == nullptr)
  {
    KLOG(LOG_ERROR) << "Bad messagetype" << std::endl;
    return;
  }

  // A type set only to pause opens its window as well.
  if (type->IsPopup() || type->IsPausePopup())
  {
    const CString window = ChooseWindowTemplate(*type);
    if (!window.IsEmpty())
      idler->AddUpdateable(makePopup(idler, window));
    // Whether or not a window was chosen; only a single-player game. The pause goes through the session, so
    // that one raised while a command runs takes effect on a later pass, and pauses only a running game.
    // A controller without a session pauses at once.
    if (type->IsPausePopup() && !idler->IsMultiplayer() && !idler->IsPaused())
    {
      if (CSession* session = idler->GetSession())
        session->PostCommand(std::make_unique<CPauseGame>(LocalPlayerName(), false, true));
      else
        idler->RequestPause(true);
    }
  }

  if (type->IsOnMap())
  {
    LocalisedText text = GetText(TEXT_TAG, type->GetName() + "_MAP");
    // The variables' values are themselves text keys and are looked up before they go into the
    // sentence.
    for (const STextVariable& variable : message.GetTextVariables())
      text.SetArgument(variable.key, GetText(TEXT_TAG, variable.value));
    if (CProvince* province = message.GetProvince())
      ShowMapText(province, text.ToString(GetDisplayGrammar()));
  }

  if (type->IsLogged())
    idler->AddMessageLogEntry(makeLogEntry());
}

namespace
{
// Set from outside through SetMapTextMaker; while it is null, ShowMapText treats every text as
// lacking its graphics type.
CMessageHandler::MapTextMaker s_MapTextMaker = nullptr;
} // namespace

void CMessageHandler::SetMapTextMaker(MapTextMaker maker) { s_MapTextMaker = maker; }

void CMessageHandler::ShowMapText(CProvince* province, const CString& text)
{
  // Id 0 counts as no place to show a text, just like a null province.
  if (province == nullptr || province->GetId() == 0)
    return;
  const EMapTextResult result = s_MapTextMaker != nullptr ? s_MapTextMaker(province->GetId(), text) : MAP_TEXT_NO_TEXT_TYPE;
  // Only this result is reported, and only once per handler, since otherwise each message on the
  // map would log the same line again.
  if (result == MAP_TEXT_NO_TEXT_TYPE && !m_MapTextTypeReported)
  {
    m_MapTextTypeReported = true;
    KLOG(LOG_ERROR) << "Messages: no graphics object type \"MessageMapText\"; no message is shown on the map."
                    << std::endl;
  }
}

// Centres the view on the message's province. The answer is true even when there is no message,
// province or running game.
bool CMessageHandler::GotoProvince(CMessage* message)
{
  CInGameIdler* idler = RunningIdler();
  CProvince* province = message != nullptr ? message->FindShownProvince() : nullptr;
  if (idler != nullptr && province != nullptr)
    idler->CenterOnProvince(province);
  return true;
}

bool CMessageHandler::SelectProvince(CMessage* message)
{
  CInGameIdler* idler = RunningIdler();
  CProvince* province = message != nullptr ? message->FindShownProvince() : nullptr;
  if (idler == nullptr || province == nullptr)
    return true;
  // A province already selected leaves the selection untouched, including whatever else is
  // selected with it. Otherwise the old selection is cleared first, so that the province ends up
  // alone in it.
  if (!province->IsSelected())
  {
    idler->ClearSelection();
    idler->GetSelection().Add(*province);
  }
  idler->CenterOnProvince(province);
  return true;
}

// Finds the unit through the registry by the message's id, so a unit that is no longer registered
// is simply not selected. Every path answers false, where the two province handlers above answer
// true on every path.
bool CMessageHandler::SelectUnit(CMessage* message)
{
  CInGameIdler* idler = RunningIdler();
  if (idler == nullptr || message == nullptr)
    return false;
  const CID& id = message->GetId();
  if (id.IsNull() || id.GetType() == NO_UNIT_ID_TYPE)
    return false;
  // Whatever else the registry holds under the id (a province, a leader) is no unit to select.
  CUnit* unit = dynamic_cast<CUnit*>(IdRegistry::Find(id));
  if (unit == nullptr)
    return false;
  idler->ClearSelection();
  idler->GetSelection().Add(*unit);
  // A unit without a location is still selected; only the view stays where it is.
  if (CProvince* location = unit->GetLocation())
    idler->CenterOnProvince(location);
  return false;
}

namespace
{
// The window's four boxes and the settings they stand for, in the order the window sets them.
struct SSettingBox
{
  const char* name;
  bool (CMessageType::*get)() const;
  void (CMessageType::*set)(bool);
};
// The constructor reads each box's state through get and OnOk writes it back through set, so one
// row here is enough to tie a further box to a setting. Settings without a row, such as idle, are
// not touched by the window.
constexpr SSettingBox SETTING_BOXES[] = {{"log_button", &CMessageType::IsLogged, &CMessageType::SetLogged},
                                         {"popup_button", &CMessageType::IsPopup, &CMessageType::SetPopup},
                                         {"onmap_button", &CMessageType::IsOnMap, &CMessageType::SetOnMap},
                                         {"pause_button", &CMessageType::IsPausePopup, &CMessageType::SetPausePopup}};
} // namespace

// The type comes in const but OnOk writes to it, which is valid only because the handler makes its
// types as non-const objects. Without a gui or a window the object still exists, merely empty, and
// its other methods check m_Window for that.
CMessageSettingWindow::CMessageSettingWindow(CInGameIdler* idler, const CString& windowTemplate,
                                             const CMessageType* type)
    : m_Type(const_cast<CMessageType*>(type)), m_OkObserver(this, &CMessageSettingWindow::OnOk),
      m_CancelObserver(this, &CMessageSettingWindow::OnCancel)
{
  CGui* gui = idler != nullptr ? idler->GetGui() : nullptr;
  m_Window = gui != nullptr ? gui->CreateWindow(windowTemplate) : nullptr;
  if (m_Window == nullptr)
    return;
  m_Window->Show();
  m_OkButton = m_Window->GetButton("ok_button");
  if (m_OkButton != nullptr)
    m_OkButton->AddObserver(&m_OkObserver);
  m_CancelButton = m_Window->GetButton("cancel_button");
  if (m_CancelButton != nullptr)
    m_CancelButton->AddObserver(&m_CancelObserver);
  if (m_Type != nullptr)
  {
    if (CTextBox* title = m_Window->GetTextBox("title_text"))
      title->SetText(GetText(TEXT_TAG, m_Type->GetName() + "_SETUP").ToString(GetDisplayGrammar()));
    for (const SSettingBox& setting : SETTING_BOXES)
      if (auto* box = dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(setting.name)))
      {
        if ((m_Type->*setting.get)())
          box->SetSilently();
        else
          box->ClearSilently();
      }
  }
  m_Window->BringToFront();
}

CMessageSettingWindow::~CMessageSettingWindow()
{
  // A manager that went first took the window and its buttons with it.
  if (m_Window == nullptr || g_Gui == nullptr || !g_Gui->IsKnownObject(m_Window))
    return;
  // The observers are members of this object, so they have to be taken off the buttons before it
  // goes; a button still holding one would call into freed memory. This comes before Remove, while
  // the buttons still exist.
  if (m_OkButton != nullptr)
    m_OkButton->RemoveObserver(&m_OkObserver);
  if (m_CancelButton != nullptr)
    m_CancelButton->RemoveObserver(&m_CancelObserver);
  m_Window->Remove();
}

void CMessageSettingWindow::OnOk()
{
  // The null type is shared by all failed lookups, so writing to it would change the settings for
  // every one of them. The file is written in any case, with all types and not just this one.
  if (m_Window != nullptr && m_Type != nullptr && m_Type != &CMessageHandler::GetNullMessageType())
    for (const SSettingBox& setting : SETTING_BOXES)
      if (auto* box = dynamic_cast<CCheckBox*>(m_Window->GetCheckBox(setting.name)))
        (m_Type->*setting.set)(box->IsChecked());
  m_Closed = true;
  CMessageHandler::Get().WriteCustomTypes();
}

void CMessageSettingWindow::SetPosition(int32_t x, int32_t y)
{
  if (m_Window != nullptr)
    m_Window->SetPosition(PackPosition(x, y));
}

CPoint<int16_t> CMessageSettingWindow::GetSize() const
{
  return m_Window != nullptr ? m_Window->GetSize() : CPoint<int16_t>();
}

void CMessageSettingWindow::Hide()
{
  if (m_Window != nullptr)
    m_Window->Hide();
}

// Opens the window at the cursor, raised by 150, and pushes it back inside the right and lower
// screen edges.
void OpenMessageSettingWindow(CInGameIdler* idler, const CMessageType* type)
{
  if (idler == nullptr)
    return;
  auto window = std::make_unique<CMessageSettingWindow>(idler, "MessageSettingWindow", type);
  const CPoint<int32_t> cursor = idler->GetCursorPosition();
  int32_t x = cursor.x;
  int32_t y = cursor.y - 150;
  const CPoint<int16_t> size = window->GetSize();
  const CPoint<int32_t> screen = idler->GetScreenSize();
  // The subtraction comes to y = screen.y - size.y. With y 750, a height of 400 and a screen of
  // 1080, the window would end at 1150, so y drops by 70 to 680. The line for x works the same
  // way.
  if (y + size.y > screen.y)
    y -= y + size.y - screen.y;
  if (x + size.x > screen.x)
    x -= x + size.x - screen.x;
  window->SetPosition(x, y);
  // The position is set before this, because the move leaves the local pointer null.
  idler->AddUpdateable(std::move(window));
}

void ReportMissingPopupElement(const CString& windowTemplate, const std::string& element)
{
  if (CMessageHandler::Get().IsFirstMissingElement(windowTemplate, element))
    KLOG(LOG_ERROR) << "The popup window " << windowTemplate << " has no element " << element << std::endl;
}

// Buttons that are not found stay null in the answer. They are reported only when a template name
// is given, so a caller for whom they are optional passes an empty one.
SMessageDialogButtons FindMessageDialogButtons(const CFixedWindow* window, const CString& windowTemplate)
{
  if (window == nullptr)
    return {};
  const SMessageDialogButtons buttons = {window->GetBackground(), window->GetButton("AgreeButton"),
                                         window->GetButton("DeclineButton"), window->GetButton("CenterOK")};
  if (!windowTemplate.IsEmpty())
  {
    const std::pair<CButton*, const char*> named[] = {
        {buttons.agree, "AgreeButton"}, {buttons.decline, "DeclineButton"}, {buttons.centerOk, "CenterOK"}};
    for (const auto& [button, name] : named)
      if (button == nullptr)
        ReportMissingPopupElement(windowTemplate, name);
  }
  return buttons;
}

// Text keys are the type's name plus a suffix: lines[0] comes from "_1" and lines[5] from "_6",
// buttons[0] from "_BTN1". The variables are filled into the header and lines but not into the
// buttons. A message without a type uses the null type's name.
SMessageTexts MakeMessageTexts(const CMessage& message)
{
  const CString name = message.GetType() != nullptr ? message.GetType()->GetName()
                                                    : CMessageHandler::GetNullMessageType().GetName();
  const auto make = [&message, &name](const std::string& suffix, bool arguments)
  {
    LocalisedText text = ::GetText(TEXT_TAG, name + suffix.c_str());
    if (arguments)
      for (const STextVariable& variable : message.GetTextVariables())
        text.SetArgument(variable.key, ::GetText(TEXT_TAG, variable.value));
    return text.ToString(GetDisplayGrammar());
  };
  SMessageTexts texts;
  texts.header = make("_HEADER", true);
  for (int32_t line = 0; line < 6; ++line)
    texts.lines[line] = make("_" + std::to_string(line + 1), true);
  for (int32_t button = 0; button < 3; ++button)
    texts.buttons[button] = make("_BTN" + std::to_string(button + 1), false);
  return texts;
}

namespace
{
// The message variable's key, then the text box that shows its value: attacker on the left,
// defender on the right, totals in the second row.
const char* const SIDE_DETAILS[][2] = {{"ATTDETAIL", "Line_left_1"},
                                       {"DEFDETAIL", "Line_right_1"},
                                       {"ATTTOTAL", "Line_left_2"},
                                       {"DEFTOTAL", "Line_right_2"}};

// The window's text box; a required one missing is logged with the window's name.
CTextBox* RequiredTextBox(const CFixedWindow* window, const CString& windowTemplate, const std::string& name)
{
  // The window must not be null; callers check it first.
  CTextBox* box = window->GetTextBox(name.c_str());
  if (box == nullptr)
    ReportMissingPopupElement(windowTemplate, name);
  return box;
}

// Moves the box vertically only; its x stays as the window's data placed it. Null is ignored.
void MoveTextBox(CTextBox* box, int32_t y)
{
  if (box != nullptr)
    box->SetPosition(PackPosition(PackedX(box->GetPosition()), y));
}
} // namespace

// Puts the values in as they are, without a text lookup. When a key comes twice the last value
// stands, and a box the window lacks is skipped without a report.
void SetMessageSideDetails(const CFixedWindow* window, const CMessage& message)
{
  if (window == nullptr)
    return;
  for (const STextVariable& variable : message.GetTextVariables())
    for (const auto& detail : SIDE_DETAILS)
      if (variable.key == detail[0])
        if (CTextBox* box = window->GetTextBox(detail[1]))
          box->SetText(variable.value);
}

std::optional<int32_t> LayOutMessageLines(const CFixedWindow* window, const CString& windowTemplate,
                                          const SMessageTexts& texts, bool coloured, const CGui* gui)
{
  if (window == nullptr)
    return std::nullopt;
  // The literals are split because C is a hex digit: written in one piece, the escape would take
  // it in as part of the character's number.
  const auto colour = [coloured](const CString& text)
  { return coloured ? CString("\xA7" "C") + text + "\xA7" "W" : text; };
  if (CTextBox* header = RequiredTextBox(window, windowTemplate, "Header"))
    header->SetText(colour(texts.header));
  if (CTextBox* line1 = RequiredTextBox(window, windowTemplate, "Line1"))
    line1->SetText(colour(texts.lines[0]));
  if (CGuiListbox* list = window->GetListbox("textlist"))
  {
    for (int32_t line = 1; line < 6; ++line)
      if (!texts.lines[line].IsEmpty())
        list->AddTextItem(CString(), texts.lines[line], TEXT_FORMAT_CENTRE);
    return PackedY(list->GetPosition()) + list->GetStackedContentSize().y;
  }
  // Index 0 stays null, since Line1 was handled above. The texts go in before any height is read,
  // because a box's height can depend on its text.
  CTextBox* lines[6] = {};
  for (int32_t line = 1; line < 6; ++line)
  {
    lines[line] = RequiredTextBox(window, windowTemplate, "Line" + std::to_string(line + 1));
    if (lines[line] != nullptr)
      lines[line]->SetText(colour(texts.lines[line]));
  }
  if (lines[1] == nullptr)
    return std::nullopt;
  const CPositionType* gapType =
      gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType("popup_textline_dist")) : nullptr;
  if (gapType == nullptr)
    ReportMissingPopupElement(windowTemplate, "popup_textline_dist");
  // Without the gap the lines still stack, touching.
  const int32_t gap = gapType != nullptr ? gapType->GetPosition().y : 0;
  // Line2 keeps its place and the others stack below it. With Line2 at 100, all heights 20 and a
  // gap of 5, y starts at 120; an empty Line3 takes neither gap nor height, Line4 goes to 125, and
  // the answer is 145 if the rest are empty.
  int32_t y = PackedY(lines[1]->GetPosition()) + lines[1]->GetHeight();
  for (int32_t line = 2; line < 6; ++line)
    if (lines[line] != nullptr && !texts.lines[line].IsEmpty())
    {
      y += gap;
      MoveTextBox(lines[line], y);
      y += lines[line]->GetHeight();
    }
  return y;
}

// For windows whose boxes keep their places. Empty lines are set too, so that no earlier text
// remains in a box.
void SetMessageTextsInPlace(const CFixedWindow* window, const CString& windowTemplate, const SMessageTexts& texts)
{
  if (window == nullptr)
    return;
  if (CTextBox* header = RequiredTextBox(window, windowTemplate, "Header"))
  {
    header->SetText(texts.header);
    header->Show();
  }
  for (int32_t line = 0; line < 6; ++line)
    if (CTextBox* box = RequiredTextBox(window, windowTemplate, "Line" + std::to_string(line + 1)))
      box->SetText(texts.lines[line]);
}

void PlaceMessageSideDetails(const CFixedWindow* window, const CString& windowTemplate, int32_t y)
{
  // This box decides whether the window has side details at all: without it nothing is reported.
  // Once it is there, the other three are expected.
  CTextBox* left1 = window != nullptr ? window->GetTextBox("Line_left_1") : nullptr;
  if (left1 == nullptr)
    return;
  CTextBox* right1 = RequiredTextBox(window, windowTemplate, "Line_right_1");
  // Called only for the report; the boxes are fetched again below.
  RequiredTextBox(window, windowTemplate, "Line_left_2");
  RequiredTextBox(window, windowTemplate, "Line_right_2");
  // The row's height as the data gives it, not as its text happens to lay out.
  const int32_t rowHeight = right1 != nullptr ? right1->GetMaxHeight() : 0;
  MoveTextBox(left1, y);
  MoveTextBox(right1, y);
  // The second row stands one row height lower: with y 200 and a height of 18, at 218.
  MoveTextBox(window->GetTextBox("Line_left_2"), y + rowHeight);
  MoveTextBox(window->GetTextBox("Line_right_2"), y + rowHeight);
}

// Shortens the text from its end until it measures less than the limit, then adds "..". For a
// maximum width of 200 the limit is 184, and a text of exactly 184 is already cut. The dots are
// added after the measuring, so they have to find room in the 16 held back.
CString FitHistoryText(const CTextBox& box, const CString& text)
{
  const int32_t limit = box.GetMaxWidth() - 16;
  std::string fitted = text.GetStdString();
  bool cut = false;
  // An empty text ends it too: a box too narrow for any text would otherwise never be done.
  while (!fitted.empty() && box.GetTextWidth(CString(fitted.c_str())) >= limit)
  {
    fitted.pop_back();
    cut = true;
  }
  if (cut)
    fitted += "..";
  return CString(fitted.c_str());
}

// Adds one row per matching variable, in the message's order. The answer is the list's whole item
// count, so rows that were there before are included.
int32_t AddMessageHistoryRows(const CFixedWindow* window, const CString& windowTemplate, const CMessage& message,
                              CGui* gui, bool damage)
{
  if (window == nullptr)
    return 0;
  CGuiListbox* list = window->GetListbox("combathistory");
  if (list == nullptr)
  {
    ReportMissingPopupElement(windowTemplate, "combathistory");
    return 0;
  }
  for (const STextVariable& variable : message.GetTextVariables())
  {
    // For damage, any key that begins with DAMAGE is taken, so numbered keys match as well;
    // otherwise the key must be exactly COMBATHISTORY.
    const bool taken = damage ? std::strncmp(variable.key.GetCharPtr(), "DAMAGE", 6) == 0
                              : variable.key == "COMBATHISTORY";
    if (!taken)
      continue;
    auto row = std::make_unique<CStandardlistboxItem>(gui, 0, "combathistory_entry");
    if (row->GetWindow() != nullptr)
    {
      if (CTextBox* text = row->GetWindow()->GetTextBox("history_text"))
        text->SetText(FitHistoryText(*text, variable.value));
      else
        ReportMissingPopupElement("combathistory_entry", "history_text");
    }
    list->AddItem(std::move(row), true);
  }
  return list->GetItemCount();
}

// Sets the list at y and the divider and side details below it. From y 300 they go to 384 when
// there are rows, and to 300 when there are none or the window has no list. The space is fixed,
// however many rows were added.
void PlaceCombatHistory(const CFixedWindow* window, const CString& windowTemplate, int32_t y, bool withRows)
{
  if (window == nullptr)
    return;
  if (CGuiListbox* list = window->GetListbox("combathistory"))
  {
    list->SetPosition(PackPosition(PackedX(list->GetPosition()), y));
    if (withRows)
      y += 84;
  }
  if (CIcon* divider = window->GetIcon("combatstart_divider"))
    divider->SetPosition(PackPosition(PackedX(divider->GetPosition()), y));
  PlaceMessageSideDetails(window, windowTemplate, y);
}

void FillElectionResult(const CFixedWindow* window, const CString& windowTemplate, const CMessage& message,
                        CInGameIdler* idler, const SMessageTexts& texts)
{
  if (window == nullptr)
    return;
  // Passes the list through, null or not, after reporting a missing one, so each use below still
  // checks for null.
  const auto required = [&windowTemplate](CGuiListbox* list, const char* name)
  {
    if (list == nullptr)
      ReportMissingPopupElement(windowTemplate, name);
    return list;
  };
  if (const std::shared_ptr<CIdeologyData>& result = message.GetResult())
  {
    CIcon* chart = window->GetIcon("result_chart");
    if (chart == nullptr)
      ReportMissingPopupElement(windowTemplate, "result_chart");
    else if (CPieChart* pie = chart->GetPieChart())
    {
      const CIdeologyDataBase& ideologies = *CIdeologyDataBase::GetInstance();
      std::vector<SChartSlice> slices;
      // Index 0 is left out of the chart. Raw values carry three decimals, so a raw 250000 becomes
      // a slice of 250.0.
      for (int32_t index = 1; index < ideologies.GetIdeologyCount(); ++index)
        if (const CIdeology* ideology = ideologies.GetIdeologyByIndex(index))
          slices.push_back({static_cast<float>(result->GetValue(index).GetRaw()) / 1000.0f, ideology->GetColor()});
      if (ideologies.GetIdeologyCount() <= 1)
        slices.clear();
      pie->SetSlices(slices, false);
    }
  }
  CGuiListbox* ministers[2] = {required(window->GetListbox("minister_list1"), "minister_list1"),
                            required(window->GetListbox("minister_list2"), "minister_list2")};
  const char* const positions[2] = {"head_of_state", "head_of_government"};
  for (int32_t side = 0; side < 2; ++side)
  {
    if (ministers[side] == nullptr)
      continue;
    // Emptied first, so that filling the same window again does not double the entry.
    ministers[side]->DeleteAllItems();
    const CGovernmentPosition* position =
        CGovernmentPositionDataBase::GetInstance()->GetGovernmentPosition(CString(positions[side]));
    ministers[side]->AddItem(std::make_unique<CMinisterItem>("minister_entry2", idler, CCountryTag(), position), true);
  }
  CGuiListbox* policies[2] = {required(window->GetListbox("policies_list1"), "policies_list1"),
                           required(window->GetListbox("policies_list2"), "policies_list2")};
  for (CGuiListbox* list : policies)
    if (list != nullptr)
      list->DeleteAllItems();
  const CCountry* player = idler != nullptr ? CCountryDataBase::GetInstance()->GetCountry(idler->GetPlayerTag()) : nullptr;
  // Group 0 is skipped, hence the one taken off, and no more than ten are shown. With 7 groups the
  // indices run from 1 to 6: 1, 3 and 5 go to the first list, 2, 4 and 6 to the second. Without a
  // player country both lists stay empty.
  const int32_t groups = std::min(10, GetPoliticsGroupCount(POLITICS_POLICIES) - 1);
  for (int32_t index = 1; player != nullptr && index <= groups; ++index)
  {
    CGuiListbox* list = policies[index % 2 == 1 ? 0 : 1];
    if (list == nullptr)
      continue;
    auto entry = std::make_unique<CGovPolicyEntry>("current_gov_policy_entry2", idler, &player->GetPolicyFromIndex(index));
    entry->Refresh();
    list->AddItem(std::move(entry), true);
  }
  for (CGuiListbox* list : policies)
    if (list != nullptr)
      list->Show();
  if (CInstantTextBox* title = window->GetInstantTextBox("Title"))
    title->SetText(texts.header + ": \xA7" "Y" + texts.lines[0] + "\xA7" "W");
  else
    ReportMissingPopupElement(windowTemplate, "Title");
}
