// LocalisedText: the text of a localisation key with named arguments that replace $NAME$ when it is
// rendered. Display code looks texts up with GetText(TEXT_TAG, "KEY").
#pragma once

#include "core/string.h"
#include "text/textgrammar.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTextEntry;

// The caller's source position; kept for the reader of a log, not used by the look-up.
struct STextLookupTag
{
  const char* file;
  int32_t line;
};

#define TEXT_TAG (STextLookupTag{__FILE__, __LINE__})

class CTextArgument
{
public:
  explicit CTextArgument(const CString& name) : m_Name(name) {}
  virtual ~CTextArgument() = default;

  const CString& GetName() const { return m_Name; }
  virtual std::unique_ptr<CTextArgument> Clone() const = 0;
  virtual STextGrammar GetGrammar(const STextGrammar& requested) const { return {}; }
  virtual CString ToString(const STextGrammar& requested) const = 0;
  virtual int32_t ToInteger() const = 0;

private:
  CString m_Name;
};

class CTextStringArgument : public CTextArgument
{
public:
  CTextStringArgument(const CString& name, const CString& value) : CTextArgument(name), m_Value(value) {}
  std::unique_ptr<CTextArgument> Clone() const override;
  CString ToString(const STextGrammar&) const override { return m_Value; }
  // The leading decimal number of the text, 0 without digits.
  int32_t ToInteger() const override;

private:
  CString m_Value;
};

class CTextIntegerArgument : public CTextArgument
{
public:
  CTextIntegerArgument(const CString& name, int32_t value) : CTextArgument(name), m_Value(value) {}
  std::unique_ptr<CTextArgument> Clone() const override;
  // Singular for exactly 1, plural for every other number.
  STextGrammar GetGrammar(const STextGrammar& requested) const override;
  CString ToString(const STextGrammar&) const override { return CString(m_Value); }
  int32_t ToInteger() const override { return m_Value; }

private:
  int32_t m_Value;
};

class LocalisedText;

class CTextNestedArgument : public CTextArgument
{
public:
  CTextNestedArgument(const CString& name, const LocalisedText& value);
  ~CTextNestedArgument() override;
  std::unique_ptr<CTextArgument> Clone() const override;
  STextGrammar GetGrammar(const STextGrammar& requested) const override;
  CString ToString(const STextGrammar& requested) const override;
  int32_t ToInteger() const override { return 0; }

private:
  std::unique_ptr<LocalisedText> m_Value;
};

class LocalisedText
{
public:
  // A text on an entry of the current database; the entry is never null.
  explicit LocalisedText(const CTextEntry* entry);
  LocalisedText(const LocalisedText& other);
  LocalisedText& operator=(const LocalisedText& other);
  LocalisedText(LocalisedText&&) noexcept = default;
  LocalisedText& operator=(LocalisedText&&) noexcept = default;
  ~LocalisedText();

  // Setting a name again replaces its value and moves it to the end of the list.
  void SetArgument(const CString& name, const CString& value);
  void SetArgument(const CString& name, const char* value) { SetArgument(name, CString(value)); }
  void SetArgument(const CString& name, int32_t value);
  void SetArgument(const CString& name, const LocalisedText& value);

  // The text with its arguments filled in; a text of exactly "*" shows nothing.
  CString ToString(const STextGrammar& requested) const;
  // The grammar the text offers when it is an argument of another.
  STextGrammar GetGrammar(const STextGrammar& requested) const;
  // Exact name comparison; null when absent.
  const CTextArgument* FindArgument(const CString& name) const;

private:
  void Put(std::unique_ptr<CTextArgument> argument);

  const CTextEntry* m_Entry;
  std::vector<std::unique_ptr<CTextArgument>> m_Arguments;
};

// A key no table holds is registered and shows as itself; the empty key shows nothing.
LocalisedText GetText(const STextLookupTag& tag, const CString& key);

// The grammar display code renders with: the language record of the system settings. Until the settings
// set it, English.
const STextGrammar& GetDisplayGrammar();
void SetDisplayGrammar(const STextGrammar& grammar);
