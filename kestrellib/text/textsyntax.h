// The syntax of localised texts, parsed once into pieces that render with the arguments of a LocalisedText:
//   $NAME$            the argument NAME
//   $NAME:%d$         the argument through a format ("%d" or "%s" with literal text around it)
//   $KEY#NAME$        the text of KEY in the grammar that the argument NAME offers
//   €text|TAGS€       a word with a grammar (0x80 or 0xBD around it), offered when it is the whole text
// A key holds one or more forms; rendering picks the form whose selector fits the requested grammar best.
#pragma once

#include "core/string.h"
#include "text/textgrammar.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTextArgument;
class CTextDatabase;
class LocalisedText;

// The two bytes that open and close an inline variant (the euro and one-half signs of Windows-1252).
inline constexpr char TEXT_VARIANT_BYTE = '\x80';
inline constexpr char TEXT_VARIANT_BYTE_2 = '\xBD';

class CTextPiece
{
public:
  virtual ~CTextPiece() = default;
  virtual std::unique_ptr<CTextPiece> Clone() const = 0;
  // Arguments are looked up by name in the text being rendered.
  virtual CString Render(const LocalisedText& arguments, const STextGrammar& requested) const = 0;
  virtual STextGrammar GetGrammar() const { return {}; }
  // Text that parses back into this piece.
  virtual CString GetSource() const = 0;
  // The arguments the piece reads.
  virtual std::vector<CString> GetArgumentNames() const { return {}; }
};

class CTextLiteral : public CTextPiece
{
public:
  explicit CTextLiteral(const CString& text) : m_Text(text) {}
  std::unique_ptr<CTextPiece> Clone() const override { return std::make_unique<CTextLiteral>(*this); }
  CString Render(const LocalisedText&, const STextGrammar&) const override { return m_Text; }
  CString GetSource() const override { return m_Text; }
  const CString& GetText() const { return m_Text; }

private:
  CString m_Text;
};

// A word with the grammar it offers to agreement tags.
class CTextVariant : public CTextLiteral
{
public:
  CTextVariant(const CString& text, const STextGrammar& grammar) : CTextLiteral(text), m_Grammar(grammar) {}
  std::unique_ptr<CTextPiece> Clone() const override { return std::make_unique<CTextVariant>(*this); }
  STextGrammar GetGrammar() const override { return m_Grammar; }
  CString GetSource() const override;

private:
  STextGrammar m_Grammar;
};

// $NAME$
class CTextTag : public CTextPiece
{
public:
  explicit CTextTag(const CString& name) : m_Name(name) {}
  std::unique_ptr<CTextPiece> Clone() const override { return std::make_unique<CTextTag>(*this); }
  CString Render(const LocalisedText& arguments, const STextGrammar& requested) const override;
  CString GetSource() const override { return "$" + m_Name + "$"; }
  std::vector<CString> GetArgumentNames() const override { return {m_Name}; }

private:
  CString m_Name;
};

// $NAME:FORMAT$, the format beginning with "%".
class CTextFormattedTag : public CTextPiece
{
public:
  CTextFormattedTag(const CString& name, const CString& format) : m_Name(name), m_Format(format) {}
  std::unique_ptr<CTextPiece> Clone() const override { return std::make_unique<CTextFormattedTag>(*this); }
  CString Render(const LocalisedText& arguments, const STextGrammar& requested) const override;
  CString GetSource() const override { return "$" + m_Name + ":" + m_Format + "$"; }
  std::vector<CString> GetArgumentNames() const override { return {m_Name}; }

private:
  CString m_Name;
  CString m_Format;
};

// $KEY#NAME$: the entry of KEY rendered in the grammar that the argument NAME offers.
class CTextKeyTag : public CTextPiece
{
public:
  CTextKeyTag(CTextDatabase* owner, const CString& key, const CString& argument)
      : m_Owner(owner), m_Key(key), m_Argument(argument)
  {
  }
  std::unique_ptr<CTextPiece> Clone() const override { return std::make_unique<CTextKeyTag>(*this); }
  CString Render(const LocalisedText& arguments, const STextGrammar& requested) const override;
  CString GetSource() const override { return "$" + m_Key + "#" + m_Argument + "$"; }

private:
  CTextDatabase* m_Owner;
  CString m_Key;
  CString m_Argument;
};

// A formatted tag for a format beginning with "%"; otherwise the literal "UNKNOWN TEXT FORMAT".
std::unique_ptr<CTextPiece> MakeFormattedTag(const CString& format, const CString& name);

// A format of the localisation data applied to one argument. Only "%d" or "%s" followed by literal text
// (where "%%" is one "%") is understood; any other format gives "Unknown format: " and the format.
// Data formats never reach printf.
CString ApplyTextFormat(const CString& format, const CTextArgument& value, const STextGrammar& requested);

class CParsedText
{
public:
  CParsedText() = default;
  CParsedText(const CParsedText& other);
  CParsedText& operator=(const CParsedText& other);
  CParsedText(CParsedText&&) noexcept = default;
  CParsedText& operator=(CParsedText&&) noexcept = default;

  // Never fails: an unclosed tag or variant stays as literal text and is logged.
  void Parse(CTextDatabase* owner, const CString& text);
  CString Render(const LocalisedText& arguments, const STextGrammar& requested) const;
  CString GetSource() const;
  std::vector<CString> GetArgumentNames() const;
  size_t GetPieceCount() const { return m_Pieces.size(); }
  const CTextPiece* GetPiece(size_t index) const { return m_Pieces[index].get(); }
  CTextDatabase* GetOwner() const { return m_Owner; }

private:
  CTextDatabase* m_Owner = nullptr;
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
  explicit CTextEntry(CTextDatabase* owner) : m_Owner(owner) {}

  // Parses the text with the entry's database as owner and appends the form.
  void AddForm(const STextGrammar& selector, const CString& text);
  bool HasForms() const { return !m_Forms.empty(); }
  const std::vector<STextForm>& GetForms() const { return m_Forms; }
  // The form that fits the requested grammar best (the earlier of equals); the empty text without forms.
  const CParsedText& ChooseForm(const STextGrammar& requested) const;
  // Texts that lead back to themselves through agreement tags stop at a fixed depth and render nothing
  // further down.
  CString Render(const STextGrammar& requested, const LocalisedText& arguments) const;
  // What a text on this entry offers as an argument: the grammar of a chosen form made of one piece.
  STextGrammar GetGrammar(const STextGrammar& requested) const;

private:
  CTextDatabase* m_Owner;
  std::vector<STextForm> m_Forms;
};
