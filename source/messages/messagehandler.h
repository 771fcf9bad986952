// Messages to the player: a message type found by name, a message built on the spot with text variables, up
// to two countries and a province, handed to the handler. The raiser decides whether a message concerns the
// local player; the handler tests no country. Until the message screens exist the handler keeps the latest
// messages it is handed, in order, and shows nothing.
#pragma once

#include "core/string.h"
#include "types/countrytag.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

struct STextVariable
{
  CString key;
  CString value;
};
using TextVariableList = std::vector<STextVariable>;

class CMessageType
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

  const CString& GetName() const { return m_Name; }
  int32_t GetLayout() const { return m_Layout; }
  void SetLayout(int32_t layout) { m_Layout = layout; }

private:
  CString m_Name;
  int32_t m_Layout = LAYOUT_STANDARD;
};

// A value: it owns copies of everything but the type. The province is named by its id, so a message outlives
// the game it came from without pointing into it.
class CMessage
{
public:
  CMessage(const CMessageType* type, TextVariableList variables, const CCountryTag& first,
           const CCountryTag& second, int32_t provinceId = 0, const CString& text = CString())
    : m_Type(type), m_Variables(std::move(variables)), m_FirstCountry(first), m_SecondCountry(second),
      m_ProvinceId(provinceId), m_Text(text)
  {
  }

  const CMessageType* GetType() const { return m_Type; }
  const TextVariableList& GetTextVariables() const { return m_Variables; }
  // The value of the first variable of the key; null when there is none.
  const CString* FindTextVariable(const char* key) const;
  const CCountryTag& GetFirstCountry() const { return m_FirstCountry; }
  const CCountryTag& GetSecondCountry() const { return m_SecondCountry; }
  // 0 for none.
  int32_t GetProvinceId() const { return m_ProvinceId; }
  const CString& GetText() const { return m_Text; }

private:
  const CMessageType* m_Type;
  TextVariableList m_Variables;
  CCountryTag m_FirstCountry;
  CCountryTag m_SecondCountry;
  int32_t m_ProvinceId;
  CString m_Text;
};

class CMessageHandler
{
public:
  static constexpr const char* NULL_MESSAGE_TYPE = "NULL_MESSAGE";
  // The messages kept; a new one beyond them pushes out the oldest.
  static constexpr size_t MAX_HANDLED_MESSAGES = 500;
  using MessageQueue = std::deque<CMessage>;

  // Made on first use.
  static CMessageHandler& Get();
  static void DestroyInstance();

  // The type of the name (compared exactly); an unknown name is logged and gives the null type, never null.
  CMessageType* FindMessageType(const CString& name);
  // Stands in for reading the message types file: a name already known keeps its type.
  CMessageType& AddMessageType(const CString& name);
  static CMessageType& GetNullMessageType();

  // Dropped while the handler is off; kept otherwise, the oldest dropped when the queue is full.
  void HandleMessage(const CMessage& message);
  void Enable() { m_Enabled = true; }
  void Disable() { m_Enabled = false; }
  bool IsEnabled() const { return m_Enabled; }

  // Oldest first. The game state's reset empties it: no message of one game reaches the next.
  const MessageQueue& GetHandledMessages() const { return m_Handled; }
  void ClearHandledMessages() { m_Handled.clear(); }

private:
  std::unordered_map<CString, std::unique_ptr<CMessageType>> m_Types;
  MessageQueue m_Handled;
  bool m_Enabled = true;
};
