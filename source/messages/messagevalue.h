// CMessage: a message to the player as a value, with its text variables, its countries, its province, the id of
// what it is about and the election result it shares with its copies.
#pragma once

#include "core/string.h"
#include "script/id.h"
#include "types/countrytag.h"

#include <cstdint>
#include <memory>
#include <vector>

class CIdeologyData;
class CMessageType;
class CProvince;

struct STextVariable
{
  CString key;
  CString value;
};
using TextVariableList = std::vector<STextVariable>;

// A message to the player, a value: it owns copies of everything but the type and the province, and shares
// its election result with its copies. The handled-messages queue that holds copies is emptied with the game,
// so no province pointer outlives it.
class CMessage
{
public:
  // Without a province, the acting capital of the first country, else of the second, stands in. The date text
  // is the game's date and hour when the message is made. The message takes the result data.
  CMessage(const CMessageType* type, const TextVariableList& variables, const CCountryTag& first,
           CProvince* province, const CCountryTag& second, const CString& text = CString(), const CID& id = CID(),
           CIdeologyData* result = nullptr);
  // Everything but the answer, which starts at 0; the result data is shared, the province not looked up again.
  CMessage(const CMessage& other);
  CMessage& operator=(const CMessage&) = delete;
  virtual ~CMessage() = default;

  // A heap copy the caller owns.
  virtual CMessage* Clone() const { return new CMessage(*this); }
  // Messages with a callback call it with themselves.
  virtual void CallCallback() {}

  const CMessageType* GetType() const { return m_Type; }
  const TextVariableList& GetTextVariables() const { return m_Variables; }
  // The value of the first variable of the key; null when there is none.
  const CString* FindTextVariable(const char* key) const;
  const CCountryTag& GetFirstCountry() const { return m_FirstCountry; }
  const CCountryTag& GetSecondCountry() const { return m_SecondCountry; }
  CProvince* GetProvince() const { return m_Province; }
  // 0 for none.
  int32_t GetProvinceId() const;
  // The province, else the acting capital of the first country when it is set, else of the second; null for
  // none.
  CProvince* FindShownProvince() const;
  const CString& GetText() const { return m_Text; }
  const CID& GetId() const { return m_Id; }
  const std::shared_ptr<CIdeologyData>& GetResult() const { return m_Result; }
  const CString& GetDateText() const { return m_DateText; }
  // The message log's line: the date text, a blank, the type's NAME_LOG text with each variable's value (made a
  // text) as the argument of its key, and " (value)" of the last "EVENTID" variable. The date text is taken anew
  // from the game when it is empty or refreshDate is set, and kept.
  CString GetLogText(bool refreshDate);
  void SetAnswer(uint8_t answer) { m_Answer = answer; }
  uint8_t GetAnswer() const { return m_Answer; }

private:
  CString m_DateText;
  const CMessageType* m_Type;
  TextVariableList m_Variables;
  CCountryTag m_FirstCountry;
  CCountryTag m_SecondCountry;
  CProvince* m_Province;
  uint8_t m_Answer = 0;
  CString m_Text;
  CID m_Id;
  std::shared_ptr<CIdeologyData> m_Result;
};
