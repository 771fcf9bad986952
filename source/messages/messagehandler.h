// Messages to the player: the message types read by name, the handler that shows a message as its type asks
// (popup, pause, map text, log entry), the popup dialog and the messages that carry a callback. The raiser
// decides whether a message concerns the local player; the handler tests no country.
#pragma once

#include "core/point.h"
#include "core/string.h"
#include "core/stringhashtable.h"
#include "gui/button.h"
#include "gui/fixedwindow.h"
#include "gui/textbox.h"
#include "ingame/ingameidler.h"
#include "ingame/tordialog.h"
#include "messages/messagevalue.h"
#include "script/id.h"
#include "script/persistent.h"
#include "types/countrytag.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>


// The six categories the message log filters by; index 5, "cat_other", is every other name's.
constexpr int32_t MESSAGE_CATEGORY_COUNT = 6;
constexpr int32_t MESSAGE_CATEGORY_OTHER = 5;
const CString& GetMessageCategoryName(int32_t category);
// Compared exactly; any other text gives MESSAGE_CATEGORY_OTHER.
int32_t FindMessageCategory(const CString& name);

// A named record of what the player sees of its messages: logged, shown over the province on the map, as a
// popup, as a popup that pauses the game, and in which category.
class CMessageType : public CPersistent
{
public:
  // Popup layouts; the raisers of battle and election messages set theirs on the shared type.
  enum ELayout : int32_t
  {
    LAYOUT_STANDARD = 0,
    LAYOUT_COMBAT_HISTORY = 2,
    LAYOUT_ELECTION_RESULT = 3,
  };

  explicit CMessageType(const CString& name) : m_Name(name) {}

  // "log", "onmap", "popup", "idle", "option" and "pausepopup" as yes or no; "categories" as a category name.
  void ReadMember(ScriptReader& reader, int32_t key) override;
  // The six switches as yes or no, then the category's name; the layout is never written.
  void WriteMembers(ScriptWriter& writer) const override;
  // ReadMember without the fallback: false, and nothing read, for a key that is no setting.
  bool ReadSetting(ScriptReader& reader, int32_t key);
  // Every setting, the layout too; the name stays.
  void CopySettings(const CMessageType& other);

  const CString& GetName() const { return m_Name; }
  int32_t GetLayout() const { return m_Layout; }
  void SetLayout(int32_t layout) { m_Layout = layout; }
  int32_t GetCategory() const { return m_Category; }
  bool IsOnMap() const { return m_OnMap; }
  bool IsLogged() const { return m_Log; }
  bool IsPopup() const { return m_Popup; }
  bool IsIdle() const { return m_Idle; }
  bool IsPausePopup() const { return m_PausePopup; }
  // The player's four choices, set by the settings window and the settings page.
  void SetLogged(bool on) { m_Log = on; }
  void SetPopup(bool on) { m_Popup = on; }
  void SetOnMap(bool on) { m_OnMap = on; }
  void SetPausePopup(bool on) { m_PausePopup = on; }
  // The popup asks for agreement or refusal instead of a plain acknowledgement.
  bool IsOption() const { return m_Option; }

private:
  int32_t m_Category = MESSAGE_CATEGORY_OTHER;
  bool m_OnMap = false;
  bool m_Log = true;
  bool m_Popup = false;
  bool m_Idle = false;
  bool m_PausePopup = false;
  CString m_Name;
  int32_t m_Layout = LAYOUT_STANDARD;
  bool m_Option = false;
};

// The one type of every name no type has; never in the handler's table.
class CNullMessageType : public CMessageType
{
public:
  CNullMessageType() : CMessageType("NULL_MESSAGE") {}
};

// The answer to a message: false closes its popup.
template <typename T> using MessageCallback = bool (T::*)(CMessage*);

// A message that carries a callback on an object it does not own; the message log calls it when its entry is
// clicked. The object must outlive the message and its copies.
template <typename T> class CFunctionMessage : public CMessage
{
public:
  CFunctionMessage(T* object, MessageCallback<T> callback, const CMessageType* type,
                   const TextVariableList& variables, const CCountryTag& first, CProvince* province,
                   const CCountryTag& second, const CID& id)
      : CMessage(type, variables, first, province, second, CString(), id), m_Object(object), m_Callback(callback)
  {
  }
  // As a message's copy, with the answer 0; the date stays the source's, as the log's rebuilt lines show it.
  CFunctionMessage(const CFunctionMessage& other)
      : CMessage(other), m_Object(other.m_Object), m_Callback(other.m_Callback)
  {
  }

  CMessage* Clone() const override { return new CFunctionMessage(*this); }
  void CallCallback() override
  {
    if (m_Object != nullptr && m_Callback != nullptr)
      (m_Object->*m_Callback)(this);
  }
  T* GetObject() const { return m_Object; }
  MessageCallback<T> GetCallback() const { return m_Callback; }

private:
  T* m_Object;
  MessageCallback<T> m_Callback;
};

class ScriptReader;
class ScriptWriter;
template <typename T> class CMessageDialog;

class CMessageHandler
{
public:
  // The messages kept; a new one beyond them pushes out the oldest.
  static constexpr size_t MAX_HANDLED_MESSAGES = 500;
  // The data's types, and the player's own, read after them and written by WriteCustomTypes.
  static constexpr const char* TYPES_FILE = "interface/messagetypes.txt";
  static constexpr const char* CUSTOM_TYPES_FILE = "messagetypes_custom.txt";
  using MessageQueue = std::deque<CMessage>;

  // Made on first use.
  static CMessageHandler& Get();
  static void DestroyInstance();

  // The entries of a message types file, each a name and its block. A name read before takes the new settings
  // and keeps its place; a new one is appended. A fault in an entry ends the file with "Failed to read message
  // types"; the types read before it stay.
  void ReadMessageTypes(std::unique_ptr<ScriptReader> reader);
  // The type of the name (compared exactly); an unknown name is logged and gives the null type, never null.
  CMessageType* FindMessageType(const CString& name);
  // A type of the defaults under the name, unless the name is known; for tests.
  CMessageType& AddMessageType(const CString& name);
  static CMessageType& GetNullMessageType();
  // In the order they were first read.
  std::vector<CMessageType*> GetMessageTypes() const;
  // Every type, in that order, as name = { ... } into "messagetypes_custom.txt" in the write folder. A file that
  // cannot be written is logged with the file layer's text, and the settings stay as they are in memory.
  void WriteCustomTypes() const;

  // The window a popup of the type is built from; empty for none. The special names win over the layout.
  static CString ChooseWindowTemplate(const CMessageType& type);

  // Shows the message as its type asks: a popup (the popup window itself comes with the message dialog), a pause
  // of a single-player game that is not paused, a text over its province on the map, an entry of the message
  // log (a callback's message when there is a callback, else a copy). Nothing without an in-game controller or
  // while the handler is off. Every message handed in while the handler is on is also kept (GetHandledMessages).
  template <typename T> void HandleMessage(const CMessage& message, T* object, MessageCallback<T> callback)
  {
    Route(
        message,
        [&message, object, callback](CInGameIdler* idler, const CString& window)
        { return std::make_unique<CMessageDialog<T>>(idler, message, object, callback, window); },
        [&message, object, callback]() -> std::unique_ptr<CMessage>
        {
          if (callback == nullptr)
            return std::make_unique<CMessage>(message);
          return std::make_unique<CFunctionMessage<T>>(object, callback, message.GetType(),
                                                       message.GetTextVariables(), message.GetFirstCountry(),
                                                       message.GetProvince(), message.GetSecondCountry(),
                                                       message.GetId());
        });
  }
  void HandleMessage(const CMessage& message) { HandleMessage<CMessageHandler>(message, nullptr, nullptr); }
  // The game's start switches the handler on, the front end off; it is on when made, so that tools and tests
  // raise messages without a game start.
  void Enable() { m_Enabled = true; }
  void Disable() { m_Enabled = false; }
  bool IsEnabled() const { return m_Enabled; }

  // The answers of messages that carry the handler as their callback object, on the message's province (else
  // the acting capital its countries give). GotoProvince centres the map on it; SelectProvince selects it alone
  // first unless it is selected. Both keep the popup open.
  bool GotoProvince(CMessage* message);
  bool SelectProvince(CMessage* message);
  // Selects the unit the message's id names alone and centres the map on its location; an id that names no
  // unit changes nothing. Always false: the popup closes.
  bool SelectUnit(CMessage* message);
  // The id type of a message that names no unit.
  static constexpr uint32_t NO_UNIT_ID_TYPE = 0xfffe;

  // The map's floating text over the province, of the graphics' type "MessageMapText" with its text block
  // given the text. A province of id 0, or one without a map object, shows nothing; without a graphics object
  // or that type (a headless game) nothing is shown and one error line is written for the handler's life.
  void ShowMapText(CProvince* province, const CString& text);
  // The graphical map's half of ShowMapText (the type, the map object and the text made over it), which the
  // map's folder sets: this folder may not include the map.
  enum EMapTextResult
  {
    MAP_TEXT_SHOWN,
    MAP_TEXT_NO_MAP_OBJECT,
    MAP_TEXT_NO_TEXT_TYPE,
  };
  using MapTextMaker = EMapTextResult (*)(int32_t provinceId, const CString& text);
  static void SetMapTextMaker(MapTextMaker maker);

  // True the first time a window template and element is named: its missing element is logged once a run.
  bool IsFirstMissingElement(const CString& windowTemplate, const std::string& element)
  {
    return m_MissingElements.insert({windowTemplate.GetStdString(), element}).second;
  }

  // Oldest first. The game state's reset empties it: no message of one game reaches the next.
  const MessageQueue& GetHandledMessages() const { return m_Handled; }
  void ClearHandledMessages() { m_Handled.clear(); }

private:
  using PopupMaker = std::function<std::unique_ptr<CUpdateable>(CInGameIdler*, const CString&)>;
  void Route(const CMessage& message, const PopupMaker& makePopup,
             const std::function<std::unique_ptr<CMessage>()>& makeLogEntry);
  // Appends a type of a name not known yet.
  CMessageType& Add(std::unique_ptr<CMessageType> type);

  StringHashTable<CMessageType> m_Table;
  std::vector<std::unique_ptr<CMessageType>> m_Types;
  MessageQueue m_Handled;
  bool m_MapTextTypeReported = false;
  std::set<std::pair<std::string, std::string>> m_MissingElements;
  bool m_Enabled = true;
};

// The window in which the player changes a message type's settings: a checked box turns its setting on. OK writes
// the four boxes into the type, which governs the type's next message at once, and saves every type's settings to
// "messagetypes_custom.txt"; cancel drops the boxes.
class CMessageSettingWindow : public CUpdateable
{
public:
  // The type is the handler's, which keeps it for the whole run.
  CMessageSettingWindow(CInGameIdler* idler, const CString& windowTemplate, const CMessageType* type);
  ~CMessageSettingWindow() override;

  bool Update() override { return IsOpen(); }
  bool IsOpen() const { return !m_Closed; }
  void SetPosition(int32_t x, int32_t y);
  // 0 by 0 without a window.
  CPoint<int16_t> GetSize() const;
  void Hide();
  // Null without a GUI manager or a template of the name.
  CFixedWindow* GetWindow() const { return m_Window; }
  const CMessageType* GetType() const { return m_Type; }
  void OnOk();
  void OnCancel() { m_Closed = true; }

private:
  CMessageType* m_Type;
  bool m_Closed = false;
  CFixedWindow* m_Window = nullptr;
  CButton* m_OkButton = nullptr;
  CButton* m_CancelButton = nullptr;
  CButtonObserverGlue<CMessageSettingWindow> m_OkObserver;
  CButtonObserverGlue<CMessageSettingWindow> m_CancelObserver;
};

// Opens the settings window of the type 150 pixels above the mouse cursor, moved in where it would cross the
// screen's right or bottom edge (never right or down: near the top or left it may stick out), and hands it to
// the controller.
void OpenMessageSettingWindow(CInGameIdler* idler, const CMessageType* type);

// A popup's texts: the type's name + "_HEADER", "_1" ... "_6", "_BTN1" ... "_BTN3". The message's variables are
// arguments (their values localised, in list order) of the header and the lines, not of the button labels.
struct SMessageTexts
{
  CString header;
  CString lines[6];
  CString buttons[3];
};
SMessageTexts MakeMessageTexts(const CMessage& message);
// The side detail variables' raw values into "Line_left_1", "Line_right_1", "Line_left_2", "Line_right_2".
void SetMessageSideDetails(const CFixedWindow* window, const CMessage& message);
// "Header" and "Line1" (coloured when asked); then lines 2-6 that have text as centred text rows of the list box
// "textlist" when the window has one, else on "Line2" ... "Line6", lines 3-6 that have text stacked from the bottom
// of "Line2" one gap apart. The y below them; none when a required element is missing (logged with the window).
std::optional<int32_t> LayOutMessageLines(const CFixedWindow* window, const CString& windowTemplate,
                                          const SMessageTexts& texts, bool coloured, const CGui* gui);
// "Header" (shown) and "Line1" ... "Line6" take the plain texts where they stand.
void SetMessageTextsInPlace(const CFixedWindow* window, const CString& windowTemplate, const SMessageTexts& texts);
// With "Line_left_1": the first detail row at y, the second the maximum height of "Line_right_1" below it; the
// other three detail boxes are then required.
void PlaceMessageSideDetails(const CFixedWindow* window, const CString& windowTemplate, int32_t y);
// The text cut by its last character while its width in the box's font reaches the box's maximum width less 16,
// with ".." when anything was cut.
CString FitHistoryText(const CTextBox& box, const CString& text);
// A "combathistory_entry" row in "combathistory" per variable keyed "COMBATHISTORY" (damage: every key that
// begins with "DAMAGE"), its "history_text" fitted; the list's row count.
int32_t AddMessageHistoryRows(const CFixedWindow* window, const CString& windowTemplate, const CMessage& message,
                              CGui* gui, bool damage);
// "combathistory" at y, then 84 pixels lower when it has rows: "combatstart_divider" and the side details.
void PlaceCombatHistory(const CFixedWindow* window, const CString& windowTemplate, int32_t y, bool withRows);
// The result chart's slices from the message's per-ideology result, the head of state's and government's rows,
// the local player's policies 1 ... 10 alternately into the two policy lists, and "Title".
void FillElectionResult(const CFixedWindow* window, const CString& windowTemplate, const CMessage& message,
                        CInGameIdler* idler, const SMessageTexts& texts);

// The popup of one message, with its own copy of the message. Its window's "AgreeButton" closes it; so does a
// "DeclineButton", unless the message has a callback and its type asks for an answer: then the decline stores
// the answer 0 in the popup's copy and calls the callback, and the popup closes only when the callback answers
// false. A secondary click on the background or a button opens the type's settings window.
template <typename T> class CMessageDialog : public CTorDialog
{
public:
  // Without a callback, object and callback are null.
  CMessageDialog(CInGameIdler* idler, const CMessage& message, T* object, MessageCallback<T> callback,
                 CString windowTemplate)
      : CTorDialog(idler, windowTemplate), m_Idler(idler), m_Message(message),
        m_Answer0Observer(this, &CMessageDialog::ClickAnswer0), m_Answer1Observer(this, &CMessageDialog::ClickAnswer1),
        m_Callback(callback), m_Object(object),
        m_SettingsObserver(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           &CMessageDialog::OpenMessageSettings)
  {
    const int32_t layout = m_Message.GetType() != nullptr ? m_Message.GetType()->GetLayout() : -1;
    // Another kind keeps its template.
    if (layout == CMessageType::LAYOUT_STANDARD && windowTemplate == "NuclearImpact_big")
      BuildNuclearImpactLayout();
    else if (layout == CMessageType::LAYOUT_STANDARD)
      BuildStandardLayout(windowTemplate != "DefaultPopup_big" && windowTemplate != "CombatStartPopup");
    else if (layout == CMessageType::LAYOUT_COMBAT_HISTORY)
      BuildCombatHistoryLayout();
    else if (layout == CMessageType::LAYOUT_ELECTION_RESULT)
      BuildElectionResultLayout();
    SetElementNames("message_dialog");
  }
  ~CMessageDialog() override { DetachAll(); }

  bool OnAnswer0() { return Answer(0); }
  bool OnAnswer1() { return Answer(1); }
  void OpenMessageSettings(CButton*) { OpenMessageSettingWindow(m_Idler, m_Message.GetType()); }
  void GetTooltip(SToolTipText& result, CGuiObject* object) override;
  bool IsValid() const override { return true; }

  const CMessage& GetMessage() const { return m_Message; }

private:
  bool Answer(uint8_t answer)
  {
    m_Message.SetAnswer(answer);
    const bool keepOpen = m_Object != nullptr && m_Callback != nullptr && (m_Object->*m_Callback)(&m_Message);
    if (!keepOpen)
      Close();
    return keepOpen;
  }
  void ClickAnswer0() { OnAnswer0(); }
  void ClickAnswer1() { OnAnswer1(); }
  // The frame every layout but the election's runs around its body. First the settings glue on the background
  // and the three buttons, then the seven texts with the message's variables as their arguments and the detail
  // values in their boxes.
  SMessageTexts BeginFrame();
  // The settings glue on the background and the three buttons, each where present.
  void AttachSettingsObserver();
  // Last the buttons (sprite: the two-button background, empty to keep it), the shields and the header's layout.
  void EndFrame(const SMessageTexts& texts, const CString& sprite);
  // One or two buttons as the type asks, "DeclineButton" labelled, the others too with allLabels. A non-empty
  // sprite replaces the background's in two-button mode.
  void WireButtons(const SMessageTexts& texts, const CString& sprite, bool allLabels);
  // The text layout; small lets two-button mode take the small background.
  void BuildStandardLayout(bool small);
  void BuildCombatHistoryLayout();
  void BuildNuclearImpactLayout();
  void BuildElectionResultLayout();
  // Shields, then the header's layout.
  void FinishLayout();
  CGui* GetGui() const { return m_Idler != nullptr ? m_Idler->GetGui() : nullptr; }
  // Both countries: left the first, right the second; one: both show it; none: the player's stay.
  void SetMessageShields();

  CInGameIdler* m_Idler;
  CMessage m_Message;
  CButtonObserverGlue<CMessageDialog> m_Answer0Observer;
  CButtonObserverGlue<CMessageDialog> m_Answer1Observer;
  MessageCallback<T> m_Callback;
  T* m_Object;
  CButtonObserverGlue<CMessageDialog> m_SettingsObserver;
};

// The buttons of a popup's window as every layout sets them.
struct SMessageDialogButtons
{
  CButton* background;
  CButton* agree;
  CButton* decline;
  CButton* centerOk;
};
// With a template name, each of the three buttons missing is reported (ReportMissingPopupElement).
SMessageDialogButtons FindMessageDialogButtons(const CFixedWindow* window, const CString& windowTemplate = CString());
// The error line "The popup window <template> has no element <element>", once a template and element for the
// handler's life: every popup still opens and closes, without the element.
void ReportMissingPopupElement(const CString& windowTemplate, const std::string& element);

template <typename T> void CMessageDialog<T>::AttachSettingsObserver()
{
  const SMessageDialogButtons buttons = FindMessageDialogButtons(GetWindow(), GetWindowTemplate());
  for (CButton* button : {buttons.background, buttons.agree, buttons.decline, buttons.centerOk})
    Attach(button, &m_SettingsObserver);
}

template <typename T> SMessageTexts CMessageDialog<T>::BeginFrame()
{
  AttachSettingsObserver();
  const SMessageTexts texts = MakeMessageTexts(m_Message);
  SetMessageSideDetails(GetWindow(), m_Message);
  return texts;
}

template <typename T> void CMessageDialog<T>::EndFrame(const SMessageTexts& texts, const CString& sprite)
{
  WireButtons(texts, sprite, true);
  FinishLayout();
}

template <typename T>
void CMessageDialog<T>::WireButtons(const SMessageTexts& texts, const CString& sprite, bool allLabels)
{
  const SMessageDialogButtons buttons = FindMessageDialogButtons(GetWindow());
  if (!m_Message.GetType()->IsOption())
  {
    // One button: the plain acknowledgement closes the popup.
    for (CButton* button : {buttons.agree, buttons.decline})
      if (button != nullptr)
        button->Hide();
    Attach(buttons.centerOk, GetDeclineObserver());
    if (allLabels && buttons.centerOk != nullptr)
      buttons.centerOk->SetText(texts.buttons[0]);
    return;
  }
  if (buttons.background != nullptr)
  {
    if (!sprite.IsEmpty())
      buttons.background->SetSpriteType(sprite);
    // A sprite made anew draws last, over the texts and buttons: the background goes back under them.
    buttons.background->LowerSprite();
  }
  else if (GetWindow() != nullptr)
    ReportMissingPopupElement(GetWindowTemplate(), "background");
  if (buttons.centerOk != nullptr)
    buttons.centerOk->Hide();
  if (allLabels && buttons.agree != nullptr)
    buttons.agree->SetText(texts.buttons[1]);
  if (buttons.decline != nullptr)
    buttons.decline->SetText(texts.buttons[2]);
  if (m_Callback != nullptr && buttons.decline != nullptr)
  {
    Detach(buttons.decline, GetDeclineObserver());
    Attach(buttons.decline, &m_Answer0Observer);
  }
}

template <typename T> void CMessageDialog<T>::SetMessageShields()
{
  const CCountryTag& first = m_Message.GetFirstCountry();
  const CCountryTag& second = m_Message.GetSecondCountry();
  if (first.IsNull() && second.IsNull())
    return;
  SetLeftShield(first.IsNull() ? second : first);
  SetRightShield(second.IsNull() ? first : second);
}

template <typename T> void CMessageDialog<T>::FinishLayout()
{
  SetMessageShields();
  if (GetWindow() != nullptr)
    if (CTextBox* header = GetWindow()->GetTextBox("Header"))
      header->UpdateLayout();
}

template <typename T> void CMessageDialog<T>::BuildStandardLayout(bool small)
{
  const SMessageTexts texts = BeginFrame();
  if (const std::optional<int32_t> y = LayOutMessageLines(GetWindow(), GetWindowTemplate(), texts, true, GetGui()))
    PlaceMessageSideDetails(GetWindow(), GetWindowTemplate(), *y);
  EndFrame(texts, small ? CString("HalyardPopupBackground_2") : CString());
}

template <typename T> void CMessageDialog<T>::BuildCombatHistoryLayout()
{
  const SMessageTexts texts = BeginFrame();
  const std::optional<int32_t> y = LayOutMessageLines(GetWindow(), GetWindowTemplate(), texts, false, GetGui());
  const int32_t rows = AddMessageHistoryRows(GetWindow(), GetWindowTemplate(), m_Message, GetGui(), false);
  if (y)
    PlaceCombatHistory(GetWindow(), GetWindowTemplate(), *y, rows > 0);
  EndFrame(texts, "HalyardPopupBackground_big");
}

template <typename T> void CMessageDialog<T>::BuildNuclearImpactLayout()
{
  const SMessageTexts texts = BeginFrame();
  SetMessageTextsInPlace(GetWindow(), GetWindowTemplate(), texts);
  AddMessageHistoryRows(GetWindow(), GetWindowTemplate(), m_Message, GetGui(), true);
  EndFrame(texts, CString());
}

template <typename T> void CMessageDialog<T>::BuildElectionResultLayout()
{
  AttachSettingsObserver();
  const SMessageTexts texts = MakeMessageTexts(m_Message);
  FillElectionResult(GetWindow(), GetWindowTemplate(), m_Message, m_Idler, texts);
  WireButtons(texts, "HalyardPopupBackground_2", false);
}

template <typename T> void CMessageDialog<T>::GetTooltip(SToolTipText& result, CGuiObject* object)
{
  GetIdler()->GetMessageTooltip(result, object, &m_Message, GetWindow());
}
