#include "screens/chat/ingamechat.h"

#include "commands/chatmessage.h"
#include "country/country.h"
#include "diplomacy/diplomacystatus.h"
#include "gui/chatmessage.h"
#include "gui/fixedwindow.h"
#include "gui/icon.h"
#include "gui/listbox.h"
#include "gui/textbox.h"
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

CInGameChat::CInGameChat(CInGameIdler& controller, CChatBuffer& buffer, CGuiListbox* list)
    : m_Controller(controller), m_Buffer(buffer), m_List(list)
{
  m_Buffer.AddObserver(&m_Glue);
}

CInGameChat::~CInGameChat() { m_Buffer.RemoveObserver(&m_Glue); }

std::vector<SChatPlayerEntry> CInGameChat::GetEntries() const
{
  std::vector<SChatPlayerEntry> entries;
  if (const CCurrentGameState* state = CCurrentGameState::GetExisting())
    for (const CPlayer& player : state->GetPlayers())
      entries.push_back({CString("player_") + CString(player.GetMachineId()), player.GetName(), player.IsChatTarget()});
  return entries;
}

bool CInGameChat::SendChatMessage(const CString& text)
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  CSession* session = m_Controller.GetSession();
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
  const bool toAll = static_cast<int32_t>(recipients.size()) == players;
  const CCountryTag& country = local.GetCountry();
  session->PostCommand(std::make_unique<CChatMessageCommand>(
      std::make_unique<CCountryChatMessage>(country.GetIndex(), country.GetName(), text, local.GetName(),
                                            std::move(recipients), toAll),
      &m_Buffer, CString()));
  return true;
}

void CInGameChat::SelectTargets(bool (*recipient)(const CPlayer& player, const CCountryTag& local))
{
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (state == nullptr)
    return;
  const CCountryTag local = m_Controller.GetPlayerTag();
  std::vector<int32_t> machines;
  for (const CPlayer& player : state->GetPlayers())
    machines.push_back(player.GetMachineId());
  for (const int32_t machine : machines)
  {
    CPlayer& player = state->FindPlayerByMachine(machine);
    player.SetChatTarget(recipient(player, local));
  }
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
        if (player.GetCountry().GetIndex() == local.GetIndex() || own->GetRelation(player.GetCountry()).HasAlliance())
          return true;
        const CFaction* faction = own->GetFaction();
        return faction != nullptr && faction->IsValid() && other->GetFaction() == faction;
      });
}

void CInGameChat::SelectChatTargetEnemies()
{
  SelectTargets(
      [](const CPlayer& player, const CCountryTag& local)
      {
        const CCountry* own = local.GetCountry();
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
}

void CInGameChat::OnChatMessage(CChatMessage* message)
{
  const auto* personal = dynamic_cast<const CPersonalChatMessage*>(message);
  CCurrentGameState* state = CCurrentGameState::GetExisting();
  if (personal == nullptr || state == nullptr)
    return;
  const CString& local = state->GetLocalPlayer().GetName();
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
    CStandardlistboxItem probe(gui, 0, LINE_TEMPLATE);
    const CTextBox* box = probe.GetWindow() != nullptr ? probe.GetWindow()->GetTextBox("text") : nullptr;
    CGraphics* graphics = g_Graphics;
    if (box != nullptr && graphics != nullptr)
      lines = WrapTextLines(graphics->FindFont(box->GetFontName()), box->GetMaxWidth(), message.text);
    probe.DestroyWindow();
  }
  if (lines.empty())
    lines = message.text.Split('\n');
  for (const CString& line : lines)
  {
    auto row = std::make_unique<CStandardlistboxItem>(gui, 0, first ? LINE_TEMPLATE : MORE_LINES_TEMPLATE);
    if (CFixedWindow* window = row->GetWindow())
    {
      if (CTextBox* text = window->GetTextBox("text"))
        text->SetText(line);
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
}
