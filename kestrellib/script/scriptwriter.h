// ScriptWriter: writes the data language to a file, in text form (with indentation) or in the binary token
// form, one token at a time. Persistent objects write their members through it inside brace blocks whose
// depth it tracks.
#pragma once

#include "core/fixedpoint.h"
#include "core/point.h"
#include "core/string.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CByteBlob;
class CID;
class CPersistent;
class CTorDate;
class FileStream;
class ScriptToken;

class ScriptWriter
{
public:
  // The longest string the text form holds between its two quotes, and a token's longest text.
  static constexpr int32_t MAX_QUOTED_TEXT = 253;
  static constexpr int32_t MAX_TOKEN_TEXT = 255;
  // Base64 characters per piece of a byte blob.
  static constexpr int32_t BLOB_PIECE = 254;
  // The keys of the two value tokens, which have no keyword text: an integer key and a word that is no
  // keyword, which the lexers read as those token types again.
  static constexpr int32_t LITERAL_INTEGER_KEY = 0;
  // Whether the text form can write the name as a key (WriteNamedObject and its kin): one word.
  static bool IsNameKey(const CString& name);
  static constexpr const char* LITERAL_STRING_KEY = "string";

  // Binary when the file was opened in binary form. The file must not be null.
  ScriptWriter(FileStream* file, bool ownsFile);
  // Opens its own disc file for writing: binary, or else wide text when encoded is set, or else text.
  // depth 1 writes the members of the first block without braces.
  ScriptWriter(const CString& path, bool encoded, bool binary, int32_t depth);
  ScriptWriter(const ScriptWriter&) = delete;
  ScriptWriter& operator=(const ScriptWriter&) = delete;
  virtual ~ScriptWriter();

  bool IsBinary() const { return m_Binary; }
  int32_t GetDepth() const { return m_Depth; }
  FileStream* GetFile() const { return m_File; }

  // Values that cannot be written so that they read back the same (a text-form string holding a double
  // quote or a line break, or too long) are refused: each is logged and recorded here, and an empty string
  // stands in its place so the file stays readable.
  bool HasNoErrors() const { return m_Errors.empty(); }
  int32_t GetErrorCount() const { return static_cast<int32_t>(m_Errors.size()); }
  // One line per refused value.
  CString GetErrorText() const;

  void WriteToken(const ScriptToken& token);
  // Blanks between tokens of the text form, as written; the binary form needs none and writes nothing.
  void WriteSpacing(const char* blanks);
  void WriteTokenId(int32_t id);
  void WriteTokenRepeated(const ScriptToken& token, int32_t count);
  // count tabs.
  void Indent(int32_t count);
  // Text form: depth - 1 tabs when the depth is not 0.
  void WriteIndent();
  // Indentation, the key, "=". TOKEN_INTEGER and TOKEN_STRING are written as their literal keys.
  void WriteKey(int32_t key);
  // A newline, the indentation, "{" and a newline; at depth -1 (the top level of a save) nothing.
  void BeginBlock();
  // The indentation, "}" and a newline.
  void EndBlock();
  // The object's members at the top level: no opening brace, and the closing one the reader stops at.
  void WriteGameState(const CPersistent& object);

  // key=value and a newline, unless said otherwise.
  void WriteMember(int32_t key, int32_t value);
  void WriteMember(int32_t key, uint32_t value);
  void WriteMember(int32_t key, bool value);
  void WriteMember(int32_t key, float value);
  // Text form "1.500"; binary form the raw thousandths.
  void WriteMember(int32_t key, CFixedPoint value);
  // Text form "1.50000"; binary form all 64 bits of the raw value (TOKEN_FIXEDPOINT64).
  void WriteMember(int32_t key, CFixedPoint64 value);
  // Text form between double quotes.
  void WriteMember(int32_t key, const CString& value);
  void WriteMember(int32_t key, const char* value) { WriteMember(key, CString(value)); }
  // As a string: "%d.%d.%d.%d".
  void WriteMember(int32_t key, const CTorDate& value);
  // The id's block, no further newline.
  void WriteMember(int32_t key, const CID& value);
  // The object's own block, no further newline.
  void WriteMember(int32_t key, const CPersistent& value);
  // A block of Base64 text in pieces of BLOB_PIECE characters; in text form each piece on a line of its own.
  void WriteMember(int32_t key, const CByteBlob& value);
  // The value is a token id (a keyword such as a type name).
  void WriteMemberToken(int32_t key, int32_t value);
  // One element of a plain list, on a line of its own: the value as WriteMember writes it.
  void WriteElement(int32_t value);
  void WriteElement(CFixedPoint value);
  void WriteElement(CFixedPoint64 value);
  // "size" = { x = n y = n }, then one more newline.
  void WriteSize(const CPoint<int32_t>& size);
  void WriteFloatPoint(int32_t key, const CPoint<float>& point);
  void WriteFixedPointPair(int32_t key, const CPoint<CFixedPoint>& pair);
  // key={ a b c } on one line, the numbers as WriteElement writes them.
  void WriteFixedPointList(int32_t key, const CFixedPoint* values, size_t count);

  // Members whose key is a free text, not a keyword.
  void WriteNamedObject(const CString& name, const CPersistent& object);
  void WriteNamedInt(const CString& name, int32_t value);
  void WriteNamedFixedPoint(const CString& name, CFixedPoint value);
  void WriteNamedFixedPoint64(const CString& name, CFixedPoint64 value);
  void WriteNamedToken(const CString& name, int32_t id);
  // name={ first a b c } on one line, the numbers as WriteElement writes them.
  void WriteNamedNumbers(const CString& name, int32_t first, const CFixedPoint* rest, size_t count);
  // No indentation; in text form both name and value between double quotes.
  void WriteNamedString(const CString& name, const CString& value);

  // A string value (text form: quoted), then a newline.
  void Write(const CString& value);
  // A block of "id" = number and "type" = type.
  void WriteId(const CID& id);
  void WriteObject(const CPersistent& object);

private:
  void WriteText(const char* text, size_t length);
  void WriteNewline();
  // A punctuation token; text is its character.
  void WritePunctuation(const ScriptToken& token, char text);
  // A number as WriteMember writes an int32_t (or, isUnsigned, a uint32_t) value.
  void WriteInteger(int64_t value, bool isUnsigned);
  // The raw value's token, in binary form without making it.
  void WriteFixedPoint64(CFixedPoint64 value);
  // A key and an integer of either signedness, the line ended.
  void WriteIntegerMember(int32_t key, int64_t value, bool isUnsigned);
  // The indentation and a punctuation token.
  void WriteIndentedPunctuation(const ScriptToken& token, char text);
  // WriteKey, then value's text as it stands (text form only; empty in binary form).
  void WriteKeyAndValue(int32_t key, std::string_view value);
  void Refuse(const CString& value, const char* reason);
  // The token of a string value; an empty one when the value cannot be written faithfully.
  ScriptToken StringToken(const CString& value, bool quoted);
  // Indentation and a free-text key; a name that would not read back as one word is refused.
  void WriteNameKey(const CString& name, bool indent);

  int32_t m_Depth;
  FileStream* m_File;
  bool m_Binary;
  bool m_OwnsFile;
  std::vector<CString> m_Errors;
};
