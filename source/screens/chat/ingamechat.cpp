/*
 * Runs the multiplayer chat: a window of player entries that choose who gets a message, an edit
 * line that sends, and a list of received lines. Who is a recipient is kept on the players in the
 * game state; the entries only mirror it, so each change is written to the player first and
 * ShowTargets then redraws. Sending posts a command and adds no line itself: lines appear when
 * OnChatMessage accepts a message. The window and the binding to the buffer can come in either
 * order, and TrimChatList, called with the current time, ages the lines out.
 */
#include "screens/chat/ingamechat.h"

#include "commands/chatmessage.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/button.h"
#include "gui/chatmessage.h"
#include "gui/checkbox.h"
#include "gui/editbox.h"
#include "gui/fixedwindow.h"
#include "gui/gui.h"
#include "gui/guitype.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
#include "gui/textbuffer.h"
#include "ingame/ingameidler.h"
#include "messages/messagehandler.h"
#include "messages/messagevalue.h"
#include "net/session.h"
#include "politics/faction.h"
#include "scene/graphics.h"
#include "screens/chatlines.h"
#include "state/currentgamestate.h"
#include "state/player.h"
#include "types/flagshield.h"

#include <memory>

namespace
{
CPoint<int32_t> LayoutPosition(CGui* gui, const char* name)
{
  const auto* position = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->GetType(name)) : nullptr;
  return position != nullptr ? CPoint<int32_t>(position->GetPosition().x, position->GetPosition().y)
                             : CPoint<int32_t>();
}
} // namespace

CInGameChat::CInGameChat(CInGameIdler& controller, CChatBuffer& buffer, CGuiListbox* list, bool bindNow)
    : m_Controller(controller), m_Buffer(buffer), m_List(list)
{
  if (bindNow)
    Bind();
}

CInGameChat::~CInGameChat()
{
  // Done while m_Bound is still true, as SetWindow takes the observer off the edit line only when
  // bound.
  SetWindow(nullptr);
  if (m_Bound)
    m_Buffer.RemoveObserver(&m_Glue);
}

void CInGameChat::SetWindow(CFixedWindow* window)
{
  // Setting the same window again does nothing; otherwise the edit line would get its observer a
  // second time.
  if (window == m_Window)
    return;
  // The GUI may have destroyed the old window already. Its entries and edit line are then not
  // touched, and the clear below merely drops the stale pointers.
  const bool live = m_Window != nullptr && g_Gui != nullptr && g_Gui->IsKnownObject(m_Window);
  if (live)
  {
    RemoveEntries();
    if (CEditBox* edit = GetEditLine(); edit != nullptr && m_Bound)
      edit->GetBuffer().RemoveObserver(&m_EditObserver);
  }
  m_Entries.clear();
  m_Window = window;
  if (m_Bound)
    if (CEditBox* edit = GetEditLine())
      edit->GetBuffer().AddObserver(&m_EditObserver);
}

void CInGameChat::Bind()
{
  if (m_Bound)
    return;
  m_Bound = true;
  m_Buffer.AddObserver(&m_Glue);
  // With no window yet this finds no edit line, and SetWindow attaches the observer later.
  // Whichever of the two calls comes second does it, so it is attached once.
  if (CEditBox* edit = GetEditLine())
    edit->GetBuffer().AddObserver(&m_EditObserver);
}

CEditBox* CInGameChat::GetEditLine() const { return m_Window != nullptr ? m_Window->GetEditBox("chat_message") : nullptr; }

CCheckBox* CInGameChat::GetShield(const SChatPlayerEntry& entry) const
{
  return entry.window != nullptr ? dynamic_cast<CCheckBox*>(entry.window->GetCheckBox("shield")) : nullptr;
}

bool CInGameChat::IsOpen() const { return m_Window != nullptr && m_Window->IsVisible(); }

void CInGameChat::RemoveEntries()
{
  if (m_Window == nullptr)
    return;
  // The window forgets the entries, which then go.
  m_Window->ClearWindows();
  m_Window->ForgetObjects();
  for (SChatPlayerEntry& entry : m_Entries)
    if (entry.window != nullptr)
    {
      if (CCheckBox* shield = GetShield(entry))
        shield->RemoveObserver(&m_ShieldObserver);
      if (CButton* name = entry.window->GetButton("name"))
        name->RemoveObserver(&m_NameObserver);
      entry.window->Hide();
      entry.window->Destroy();
      entry.window = nullptr;
    }
  m_Entries.clear();
}

void CInGameChat::OpenChat(CFixedWindow* messageLog)
{
  CGui* gui = m_Controller.GetGui();
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (!m_Controller.IsMultiplayer() || m_Window == nullptr || gui == nullptr || state == nullptr)
    return;
  if (messageLog != nullptr)
    messageLog->Hide();
  CPoint<int32_t> at = LayoutPosition(gui, "chat_shield_start");
  const CPoint<int32_t> shortStep = LayoutPosition(gui, "chat_shield_offset");
  const CPoint<int32_t> longStep = LayoutPosition(gui, "chat_shield_offset_long");
  // Entries are rebuilt at every opening, so that players who joined or left since the last one
  // are accounted for and nobody is listed twice.
  RemoveEntries();
  std::vector<SChatPlayerEntry> entries = GetEntries();
  // Above LONG_ENTRIES players all entries use the short template, with its own step and no name
  // button hooked up.
  const bool small = static_cast<int32_t>(entries.size()) > LONG_ENTRIES;
  size_t index = 0;
  for (const CPlayer& player : state->GetPlayers())
  {
    // Pairs by position: GetEntries walks the same player list in the same order. The index moves
    // on even when the window can't be created, which keeps the later pairs right.
    SChatPlayerEntry& entry = entries[index++];
    entry.window = gui->GetType(small ? SHORT_ENTRY : LONG_ENTRY) != nullptr
                       ? gui->CreateWindow(small ? SHORT_ENTRY : LONG_ENTRY)
                       : nullptr;
    // Skipped before the position advances, so a failed entry leaves no gap in the row.
    if (entry.window == nullptr)
      continue;
    if (CCheckBox* shield = GetShield(entry))
    {
      if (auto* flag = dynamic_cast<IFlagShield*>(shield->GetSprite()))
        flag->SetFlag(player.GetCountry().GetIndex(), false);
      shield->AddObserver(&m_ShieldObserver);
    }
    if (CButton* name = small ? nullptr : entry.window->GetButton("name"))
    {
      name->SetText(player.GetName());
      name->AddObserver(&m_NameObserver);
    }
    m_Window->AddWindow(entry.childName, entry.window);
    entry.window->SetPositionXY(at.x, at.y);
    const CPoint<int32_t>& step = small ? shortStep : longStep;
    at = CPoint<int32_t>(at.x + step.x, at.y + step.y);
    entry.window->SetScope(SCOPE);
  }
  // The entries must be in the member before ShowTargets runs, since it works on m_Entries and not
  // on the local list.
  m_Entries = std::move(entries);
  ShowTargets();
  m_Window->SetScope(SCOPE);
  m_Window->Show();
  // After the show, which shows every element: the strike-outs of the players who get the messages go.
  ShowTargets();
  if (CEditBox* edit = GetEditLine())
    edit->RequestFocus();
}

void CInGameChat::CloseChat()
{
  if (m_Window == nullptr)
    return;
  CGui* gui = m_Controller.GetGui();
  // The focus is given up before hiding, and only if the chat line has it, so another field keeps
  // its own.
  if (CEditBox* edit = GetEditLine(); edit != nullptr && gui != nullptr && gui->GetFocus() == edit)
    gui->SetFocus(nullptr);
  m_Window->Hide();
}

// Copies the players' recipient flags onto the entries, pairing them by position and stopping when
// the entries run out. A checked shield means left out: a recipient has an unchecked shield and no
// strike-out.
void CInGameChat::ShowTargets()
{
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  size_t index = 0;
  for (const CPlayer& player : state->GetPlayers())
  {
    if (index >= m_Entries.size())
      break;
    SChatPlayerEntry& entry = m_Entries[index++];
    entry.target = player.IsChatTarget();
    if (CCheckBox* shield = GetShield(entry))
    {
      // Set silently because a change notification leads to OnChatShieldChanged, which calls this
      // method again.
      if (entry.target)
        shield->ClearSilently();
      else
        shield->SetSilently();
    }
    if (CIcon* strike = entry.window != nullptr ? entry.window->GetIcon("minishield_strikeout") : nullptr)
    {
      if (entry.target)
        strike->Hide();
      else
        strike->Show();
    }
  }
}

void CInGameChat::OnChatShieldChanged()
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  // Reads every shield, not just the one that changed, and inverts it: checked becomes no
  // recipient. An entry may outlast its player, hence the test before the lookup by machine.
  for (const SChatPlayerEntry& entry : m_Entries)
    if (const CCheckBox* shield = GetShield(entry); shield != nullptr && state->HasPlayerOfMachine(entry.machineId))
      state->FindPlayerByMachine(entry.machineId).SetChatTarget(!shield->IsChecked());
  ShowTargets();
}

void CInGameChat::OnNameClicked(CButton* button)
{
  for (const SChatPlayerEntry& entry : m_Entries)
    if (entry.window != nullptr && button != nullptr && entry.window->GetButton("name") == button)
    {
      ToggleChatTarget(entry.machineId);
      return;
    }
}

void CInGameChat::OnConfirm()
{
  CEditBox* edit = GetEditLine();
  if (edit == nullptr)
    return;
  // The line is cleared only when the message was accepted, so a text that is too long stays there
  // to be shortened.
  if (SendChatMessage(edit->GetText()))
    edit->Clear(CString());
}

SToolTipText CInGameChat::GetChatPlayerTooltip(const CGuiObject* object) const
{
  SToolTipText tip;
  const CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (object == nullptr || state == nullptr)
    return tip;
  for (const SChatPlayerEntry& entry : m_Entries)
  {
    const CCheckBox* shield = GetShield(entry);
    if (shield == nullptr || shield != object || !state->HasPlayerOfMachine(entry.machineId))
      continue;
    const CPlayer& player = state->FindPlayerByMachine(entry.machineId);
    tip.title = player.GetName() + "(" + player.GetCountry().GetName() + ")";
    const uint32_t at = shield->GetDrawnPosition();
    // The tooltip's place travels packed in its number, 40 above the shield: one drawn at (200,
    // 300) gives (200, 260).
    tip.number = static_cast<int32_t>(PackPosition(PackedX(at), PackedY(at) - 40));
    break;
  }
  return tip;
}

void CInGameChat::TrimChatList(double now)
{
  // Kept even when there is nothing to trim, because AddLines has no clock of its own and takes
  // the time from here.
  m_Now = now;
  if (m_List == nullptr || m_List->GetItemCount() == 0)
    return;
  // Removes at most one row per call. With 6 rows and 4 visible lines, two calls in a row drop one
  // each without waiting; from then on a row goes only when more than LINE_SECONDS have passed
  // since the last removal.
  if (m_List->GetItemCount() <= m_Buffer.GetVisibleLines() && now - m_LastRemoval <= LINE_SECONDS)
    return;
  if (std::unique_ptr<CStandardlistboxItem> row = m_List->RemoveItem(m_List->GetItem(0), true))
  {
    row->Hide();
    row->DestroyWindow();
  }
  m_LastRemoval = now;
}

std::vector<SChatPlayerEntry> CInGameChat::GetEntries() const
{
  std::vector<SChatPlayerEntry> entries;
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CPlayer& player : state->GetPlayers())
      entries.push_back({CString("player_") + CString(player.GetMachineId()), player.GetName(), player.IsChatTarget(),
                         nullptr, player.GetMachineId()});
  return entries;
}

bool CInGameChat::SendChatMessage(const CString& text)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CSession* session = m_Controller.GetSession();
  // The trimming serves the blank test only: the text is measured and sent with its outer spaces.
  if (state == nullptr || session == nullptr || CString(text).Trim().IsEmpty() ||
      text.GetLength() > CChatMessage::MAX_TEXT_LENGTH)
    return false;
  const CPlayer local = state->GetLocalPlayer();
  std::vector<CString> recipients;
  int32_t players = 0;
  for (const CPlayer& player : state->GetPlayers())
  {
    ++players;
    if (player.IsChatTarget())
      recipients.push_back(player.GetName());
  }
  // With 4 players and 4 recipients the message goes to all; with 3 it carries those 3 names. With
  // none chosen the list is empty, and OnChatMessage then shows it to its sender alone.
  const bool toAll = static_cast<int32_t>(recipients.size()) == players;
  const CCountryTag& country = local.GetCountry();
  session->PostCommand(std::make_unique<CChatMessageCommand>(
      std::make_unique<CCountryChatMessage>(country.GetIndex(), country.GetName(), text, local.GetName(),
                                            std::move(recipients), toAll),
      &m_Buffer, CString()));
  return true;
}

// Takes a plain function pointer, so the lambdas passed in can't capture anything; the local
// country reaches them as an argument.
void CInGameChat::SelectTargets(bool (*recipient)(const CPlayer& player, const CCountryTag& local))
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const CCountryTag local = m_Controller.GetPlayerTag();
  // The machine ids are gathered first, then each player is looked up for the change, so the list
  // isn't being walked while its players are altered.
  std::vector<int32_t> machines;
  for (const CPlayer& player : state->GetPlayers())
    machines.push_back(player.GetMachineId());
  for (const int32_t machine : machines)
  {
    CPlayer& player = state->FindPlayerByMachine(machine);
    player.SetChatTarget(recipient(player, local));
  }
  ShowTargets();
}

void CInGameChat::SelectChatTargetAllies()
{
  SelectTargets(
      [](const CPlayer& player, const CCountryTag& local)
      {
        const CCountry* own = local.GetCountry();
        const CCountry* other = player.GetCountry().GetCountry();
        if (own == nullptr || other == nullptr)
          return false;
        // Players sharing the local country count as allies, the local player included.
        if (player.GetCountry().GetIndex() == local.GetIndex() || own->GetRelation(player.GetCountry()).HasAlliance())
          return true;
        const CFaction* faction = own->GetFaction();
        // The faction must exist and be valid before it is compared; otherwise two countries
        // without one would match as null equals null.
        return faction != nullptr && faction->IsValid() && other->GetFaction() == faction;
      });
}

void CInGameChat::SelectChatTargetEnemies()
{
  SelectTargets(
      [](const CPlayer& player, const CCountryTag& local)
      {
        const CCountry* own = local.GetCountry();
        // The own country is chosen along with those at war with it, so the local player and any
        // partner in the same country still get the message.
        return player.GetCountry().GetIndex() == local.GetIndex() ||
               (own != nullptr && own->GetRelation(player.GetCountry()).HasWar());
      });
}

void CInGameChat::SelectChatTargetAll()
{
  SelectTargets([](const CPlayer&, const CCountryTag&) { return true; });
}

void CInGameChat::SelectChatTargetNone()
{
  SelectTargets([](const CPlayer&, const CCountryTag&) { return false; });
}

void CInGameChat::ToggleChatTarget(int32_t machineId)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr || !state->HasPlayerOfMachine(machineId))
    return;
  CPlayer& player = state->FindPlayerByMachine(machineId);
  player.SetChatTarget(!player.IsChatTarget());
  ShowTargets();
}

void CInGameChat::OnChatMessage(CChatMessage* message)
{
  const auto* personal = dynamic_cast<const CPersonalChatMessage*>(message);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (personal == nullptr || state == nullptr)
    return;
  const CString& local = state->GetLocalPlayer().GetName();
  // A message not meant for all is shown only to its sender and its recipients, told apart by
  // player name.
  if (!personal->toAll)
  {
    bool named = personal->GetUser() == local;
    for (const CString& recipient : personal->GetRecipients())
      named = named || recipient == local;
    if (!named)
      return;
  }
  m_Shown.push_back(personal->text);
  AddLines(*personal);
  CMessageHandler& handler = CMessageHandler::Get();
  handler.HandleMessage(CMessage(handler.FindMessageType(CString("CHATMESSAGE")), {{CString("TEXT"), personal->text}},
                                 state->GetLocalCountry(), nullptr, CCountryTag()));
}

void CInGameChat::AddLines(const CChatMessage& message)
{
  CGui* gui = m_Controller.GetGui();
  if (m_List == nullptr || gui == nullptr)
    return;
  const auto* country = dynamic_cast<const CCountryChatMessage*>(&message);
  bool first = true;
  // The lines that fit the first row's "text" box, measured on a row made for it.
  std::vector<CString> lines;
  {
    // This row exists only for measuring and never enters the list, so its window is destroyed
    // explicitly below.
    CStandardlistboxItem probe(gui, 0, LINE_TEMPLATE);
    const CTextBox* box = probe.GetWindow() != nullptr ? probe.GetWindow()->GetTextBox("text") : nullptr;
    CGraphics* graphics = g_Graphics;
    if (box != nullptr && graphics != nullptr)
      lines = WrapTextLines(graphics->FindFont(box->GetFontName()), box->GetMaxWidth(), message.text);
    probe.DestroyWindow();
  }
  // Reached when the box or the graphics is missing, or when wrapping gave nothing: the text is
  // then split at its own line breaks, however wide the pieces are.
  if (lines.empty())
    lines = message.text.Split('\n');
  for (const CString& line : lines)
  {
    // Only the first line uses the template whose shield gets the sender's flag; the rest use the
    // continuation template.
    auto row = std::make_unique<CStandardlistboxItem>(gui, 0, first ? LINE_TEMPLATE : MORE_LINES_TEMPLATE);
    if (CFixedWindow* window = row->GetWindow())
    {
      if (CTextBox* text = window->GetTextBox("text"))
        text->SetText(line);
      // The literal is split because a hex escape takes in every hex digit after it, so "b" would
      // become part of the number. "W" is no hex digit and needs no split.
      if (CTextBox* shadow = window->GetTextBox("text_shadow"))
        shadow->SetText(CString("\xA7" "b") + line + "\xA7W");
      if (first && country != nullptr)
        if (CIcon* shield = window->GetIcon("shield"))
          if (auto* flag = dynamic_cast<IFlagShield*>(shield->GetSprite()))
            flag->SetFlag(country->GetIdentity(), false);
    }
    m_List->AddItem(std::move(row), true);
    first = false;
  }
  // The oldest line stays for no less than LINE_SECONDS more.
  m_LastRemoval = m_Now;
  m_List->RaiseSprite();
}
