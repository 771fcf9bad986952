// The text database: the texts of every localisation key in the chosen language, each parsed once into
// pieces that render with the arguments of a LocalisedText.
#pragma once

#include "core/string.h"
#include "text/textgrammar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CByteBlob;
class LocalisedText;

class CTextPiece
{
public:
  virtual ~CTextPiece() = default;
  virtual std::unique_ptr<CTextPiece> Clone() const = 0;
  virtual CString Render(const LocalisedText& arguments, const STextGrammar& requested) const = 0;
  virtual STextGrammar GetGrammar() const { return {}; }
  // Text that parses back into this piece.
  virtual CString GetSource() const = 0;
};

class CTextLiteral : public CTextPiece
{
public:
  explicit CTextLiteral(const CString& text) : m_Text(text) {}
  std::unique_ptr<CTextPiece> Clone() const override { return std::make_unique<CTextLiteral>(*this); }
  CString Render(const LocalisedText&, const STextGrammar&) const override { return m_Text; }
  CString GetSource() const override { return m_Text; }

private:
  CString m_Text;
};

// $NAME$: the value of the argument NAME.
class CTextTag : public CTextPiece
{
public:
  explicit CTextTag(const CString& name) : m_Name(name) {}
  std::unique_ptr<CTextPiece> Clone() const override { return std::make_unique<CTextTag>(*this); }
  CString Render(const LocalisedText& arguments, const STextGrammar& requested) const override;
  CString GetSource() const override { return "$" + m_Name + "$"; }

private:
  CString m_Name;
};

class CParsedText
{
public:
  CParsedText() = default;
  CParsedText(const CParsedText& other);
  CParsedText& operator=(const CParsedText& other);
  CParsedText(CParsedText&&) noexcept = default;
  CParsedText& operator=(CParsedText&&) noexcept = default;

  void Parse(const CString& text);
  CString Render(const LocalisedText& arguments, const STextGrammar& requested) const;
  CString GetSource() const;
  size_t GetPieceCount() const { return m_Pieces.size(); }
  const CTextPiece* GetPiece(size_t index) const { return m_Pieces[index].get(); }

private:
  std::vector<std::unique_ptr<CTextPiece>> m_Pieces;
};

struct STextForm
{
  STextGrammar selector;
  CParsedText text;
};

// The forms of one key.
class CTextEntry
{
public:
  void AddForm(const STextGrammar& selector, const CString& text);
  bool HasForms() const { return !m_Forms.empty(); }
  const std::vector<STextForm>& GetForms() const { return m_Forms; }
  // The form that fits the requested grammar best (the earlier of equals); the empty text without forms.
  const CParsedText& ChooseForm(const STextGrammar& requested) const;
  CString Render(const STextGrammar& requested, const LocalisedText& arguments) const;
  // What a text on this entry offers as an argument: the grammar of a chosen form made of one piece.
  STextGrammar GetGrammar(const STextGrammar& requested) const;

private:
  std::vector<STextForm> m_Forms;
};

class CTextDatabase
{
public:
  CTextDatabase() = default;
  CTextDatabase(const CTextDatabase&) = delete;
  CTextDatabase& operator=(const CTextDatabase&) = delete;

  // The null entry for the empty key; otherwise the key's entry, made without forms when absent.
  CTextEntry* FindOrCreateEntry(const CString& key);
  bool HasKey(const CString& key) const;
  CTextEntry* GetNullEntry() { return &m_NullEntry; }

private:
  CTextEntry m_NullEntry;
  // Keys compare exactly, case included.
  std::unordered_map<std::string, std::unique_ptr<CTextEntry>> m_Keys;
};

// The current database; an empty one is made on first use.
CTextDatabase* GetTextDatabase();
// Reads the joined localisation tables for one language column and makes the result the current database.
void CreateTextDatabase(const CByteBlob& blob, int32_t language);
