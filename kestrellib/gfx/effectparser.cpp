/*
 * Turns the text of an effect into a list of parameters, a list of techniques and the shader code
 * that is left. CParser does it in fixed steps: Expand puts the includes in place and fills
 * m_Lines, Tokenise cuts those lines into m_Tokens, Walk reads uniforms and techniques from the
 * tokens and blanks the techniques out of the lines, CheckTechniques looks up the functions the
 * passes name, and WriteCode joins the lines again. Each token remembers its line and column,
 * which serve both the blanking and the error messages. An error is thrown as SFailure and ends in
 * ParseEffect; NameLogSources later puts file names into a compiler's log.
 */
#include "gfx/effectparser.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace
{
// A line of the effect with the includes in place, and where it came from.
struct SLine
{
  std::string text;
  // Index into SEffectSource::sourceNames; number is the 1-based line within that source.
  uint32_t source = 0;
  uint32_t number = 0;
};

struct SToken
{
  enum EKind
  {
    Identifier,
    Number,
    Punctuation,
  };
  EKind kind = Punctuation;
  std::string text;
  // Index into m_Lines, not a line number of a file; Fail translates it. The column is a 0-based
  // offset into that line's text.
  size_t line = 0;
  size_t column = 0;
};

// Thrown by CParser::Fail and caught in ParseEffect. The text is complete when thrown, so the
// effect may be cleared afterwards.
struct SFailure
{
  std::string text;
};

// The value itself is at depth 0, so a number may stand inside four constructors, one in another,
// but not inside five.
constexpr int MAX_LITERAL_DEPTH = 4;

// The cast matters here and below: the character functions are undefined for a negative char,
// which a byte above 127 can be.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsIdentifierPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool EqualNoCase(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Where a line leaves a block comment open: walks it from the state it starts in.
bool EndsInComment(std::string_view text, bool inComment)
{
  for (size_t i = 0; i < text.size(); ++i)
  {
    if (inComment)
    {
      if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')
      {
        inComment = false;
        ++i;
      }
    }
    else if (text[i] == '/' && i + 1 < text.size())
    {
      if (text[i + 1] == '/')
        return false;
      if (text[i + 1] == '*')
      {
        inComment = true;
        ++i;
      }
    }
  }
  return inComment;
}

// Empty text gives one empty line, so each source adds at least one line to m_Lines. "a\n" gives
// one line and "a\n\n" gives two.
std::vector<std::string> SplitLines(std::string_view text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size())
  {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string line(text.substr(start, end - start));
    // With the carriage return gone, a backslash that continues a directive is the last character
    // in files with Windows line ends too.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // No line of its own after a final line end.
    if (end == text.size() && line.empty() && start == text.size() && !lines.empty())
      break;
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Good for one Parse only: that resets the effect but not the lines, tokens and functions
// gathered. It keeps references to the reader and the effect, which must outlive it.
class CParser
{
public:
  CParser(const EffectIncludeReader& reader, SEffectSource& effect) : m_Reader(reader), m_Effect(effect) {}

  void Parse(std::string_view text, const std::string& sourceName)
  {
    // Source 0 is the effect file itself. Its name must be in place before the first step that can
    // fail, as Fail looks names up by index.
    m_Effect = SEffectSource{};
    m_Effect.sourceNames.push_back(sourceName);
    Expand(text, 0, 0);
    Tokenise();
    Walk();
    CheckTechniques();
    WriteCode();
  }

private:
  [[noreturn]] void Fail(uint32_t source, uint32_t line, const std::string& message) const
  {
    // Gives messages such as "water.fx(12): expected ...", in the form NameLogSources gives a
    // compiler's messages.
    throw SFailure{m_Effect.sourceNames[source] + "(" + std::to_string(line) + "): " + message};
  }
  [[noreturn]] void Fail(const SToken& at, const std::string& message) const
  {
    Fail(m_Lines[at.line].source, m_Lines[at.line].number, message);
  }

  // Recurses at each include, so the included lines land in m_Lines exactly where the directive
  // stood; the directive itself is not kept. Conditionals are not evaluated: an include in a
  // branch that is not taken is read as well, and a file that includes itself ends at the depth
  // limit even with an include guard.
  void Expand(std::string_view text, uint32_t source, int depth)
  {
    bool inComment = false;
    const std::vector<std::string> lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i)
    {
      const std::string& line = lines[i];
      const uint32_t number = static_cast<uint32_t>(i + 1);
      // The state at the start of the line decides whether a "#" is a directive; the state at its
      // end belongs to the next line.
      const bool startsInComment = inComment;
      inComment = EndsInComment(line, inComment);
      const size_t first = line.find_first_not_of(" \t");
      if (startsInComment || first == std::string::npos || line[first] != '#')
      {
        m_Lines.push_back({line, source, number});
        continue;
      }
      size_t at = line.find_first_not_of(" \t", first + 1);
      // Spaces may follow the "#". The character after the word is checked so that "#included" is
      // left alone as some other directive.
      if (at == std::string::npos || line.compare(at, 7, "include") != 0 ||
          (at + 7 < line.size() && IsIdentifierPart(line[at + 7])))
      {
        m_Lines.push_back({line, source, number});
        continue;
      }
      at = line.find_first_not_of(" \t", at + 7);
      const char open = at == std::string::npos ? '\0' : line[at];
      // Anything but a quote or "<" leaves close at zero and end at npos, so a missing name, an
      // unclosed one and an empty one all fail in the same test.
      const char close = open == '"' ? '"' : open == '<' ? '>' : '\0';
      const size_t end = close != '\0' ? line.find(close, at + 1) : std::string::npos;
      if (end == std::string::npos || end == at + 1)
        Fail(source, number, "#include expects \"name\" or <name>");
      const std::string name = line.substr(at + 1, end - at - 1);
      // The effect file has depth 0, so this many levels of includes may lie below it.
      if (depth >= MAX_EFFECT_INCLUDE_DEPTH)
        Fail(source, number, "includes nest more than " + std::to_string(MAX_EFFECT_INCLUDE_DEPTH) + " deep at \"" +
                                 name + "\"");
      std::string bytes;
      // An empty reader refuses each include. The flag tells it whether the name stood in angle
      // brackets.
      if (!m_Reader || !m_Reader(name, open == '<', bytes))
        Fail(source, number, "cannot open include file \"" + name + "\"");
      // A file included twice gets two entries, one per place, so an index stands for one
      // inclusion and not for one file.
      const uint32_t included = static_cast<uint32_t>(m_Effect.sourceNames.size());
      m_Effect.sourceNames.push_back(name);
      Expand(bytes, included, depth + 1);
    }
  }

  // Directives and comments yield no tokens but stay in m_Lines for the compiler. As "#if" and
  // "#else" are skipped like the rest, the tokens of both branches reach Walk.
  void Tokenise()
  {
    bool inComment = false;
    for (size_t l = 0; l < m_Lines.size(); ++l)
    {
      const std::string& text = m_Lines[l].text;
      size_t i = 0;
      if (!inComment && m_ContinuedDirective)
      {
        // The rest of a directive continued from the line before.
        m_ContinuedDirective = !text.empty() && text.back() == '\\';
        continue;
      }
      const size_t first = text.find_first_not_of(" \t");
      if (!inComment && first != std::string::npos && text[first] == '#')
      {
        m_ContinuedDirective = text.back() == '\\';
        continue;
      }
      while (i < text.size())
      {
        const char c = text[i];
        if (inComment)
        {
          const size_t end = text.find("*/", i);
          // The comment runs on past this line; inComment stays set for the next one.
          if (end == std::string::npos)
            break;
          inComment = false;
          i = end + 2;
        }
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/')
          break;
        else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
          inComment = true;
          i += 2;
        }
        else if (std::isspace(static_cast<unsigned char>(c)) != 0)
          ++i;
        else if (IsIdentifierStart(c))
        {
          size_t end = i;
          while (end < text.size() && IsIdentifierPart(text[end]))
            ++end;
          m_Tokens.push_back({SToken::Identifier, text.substr(i, end - i), l, i});
          i = end;
        }
        else if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
                 (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0))
        {
          size_t end = i;
          // Takes letters as well, so "1.0f" and "0x1F" are one token each, and a sign after an
          // exponent's "e", as in "1e-3". In a hexadecimal number "e" is a digit: "0x1e+2" becomes
          // "0x1e", "+" and "2".
          while (end < text.size() && (IsIdentifierPart(text[end]) || text[end] == '.' ||
                                       ((text[end] == '+' || text[end] == '-') && end > i &&
                                        (text[end - 1] == 'e' || text[end - 1] == 'E') &&
                                        !(text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')))))
            ++end;
          m_Tokens.push_back({SToken::Number, text.substr(i, end - i), l, i});
          i = end;
        }
        else
        {
          // One character per token: "==" arrives as two "=". The grammar read here needs no
          // longer ones.
          m_Tokens.push_back({SToken::Punctuation, std::string(1, c), l, i});
          ++i;
        }
      }
    }
  }

  // The checked way to a token: past the end it fails at the last token there is, so the parsing
  // methods can look ahead without testing the size.
  const SToken& At(size_t index) const
  {
    if (index >= m_Tokens.size())
    {
      const SToken& last = m_Tokens.empty() ? m_End : m_Tokens.back();
      Fail(last, "unexpected end of the file");
    }
    return m_Tokens[index];
  }
  // False past the end instead of failing. A loop that waits for a closing token therefore needs
  // an At in its body, or a file that stops early would keep it running for ever.
  bool Is(size_t index, std::string_view text) const { return index < m_Tokens.size() && m_Tokens[index].text == text; }
  void Expect(size_t index, std::string_view text) const
  {
    if (At(index).text != text)
      Fail(At(index), "expected \"" + std::string(text) + "\" before \"" + At(index).text + "\"");
  }
  const std::string& ExpectIdentifier(size_t index, const char* what) const
  {
    if (At(index).kind != SToken::Identifier)
      Fail(At(index), std::string("expected ") + what + " before \"" + At(index).text + "\"");
    return At(index).text;
  }

  // Walks the top level: technique blocks, uniform declarations, function definitions.
  void Walk()
  {
    int depth = 0;
    size_t i = 0;
    while (i < m_Tokens.size())
    {
      const SToken& token = m_Tokens[i];
      if (depth == 0 && token.kind == SToken::Identifier && token.text == "technique")
      {
        const size_t end = ParseTechnique(i);
        // Overwrites each token with as many spaces, since the shader compiler knows no
        // techniques. Lines and columns of all other text stay as they were, so its messages still
        // point to the right place.
        for (size_t t = i; t < end; ++t)
          m_Lines[m_Tokens[t].line].text.replace(m_Tokens[t].column, m_Tokens[t].text.size(), m_Tokens[t].text.size(),
                                                 ' ');
        i = end;
        continue;
      }
      if (depth == 0 && token.kind == SToken::Identifier && token.text == "uniform")
      {
        // Only read, not blanked: the declaration stays in the code for the compiler.
        i = ParseUniform(i + 1);
        continue;
      }
      if (depth == 0 && token.kind == SToken::Identifier && Is(i + 1, "("))
      {
        // A definition when the matching parenthesis is followed by a body.
        size_t close = i + 1;
        // The first token looked at is the opening parenthesis, so the count is 0 only at its
        // match. "float f(float x);" has no body and is not taken for a definition. The walk
        // itself goes on from i + 1, whatever this search passed over.
        for (int parens = 0; close < m_Tokens.size(); ++close)
        {
          parens += m_Tokens[close].text == "(" ? 1 : m_Tokens[close].text == ")" ? -1 : 0;
          if (parens == 0)
            break;
        }
        if (Is(close + 1, "{"))
          m_Functions.push_back(token.text);
      }
      if (token.text == "{")
        ++depth;
      else if (token.text == "}")
        depth = std::max(0, depth - 1);
      ++i;
    }
  }

  // Vectors are one row of several columns. ParseLiteral tells a matrix by its having more than
  // one row.
  struct SType
  {
    const char* name;
    EEffectBaseType base;
    uint32_t rows;
    uint32_t columns;
  };

  static const SType* FindType(std::string_view name)
  {
    static const SType TYPES[] = {
        {"float", EEffectBaseType::Float, 1, 1},    {"vec2", EEffectBaseType::Float, 1, 2},
        {"vec3", EEffectBaseType::Float, 1, 3},     {"vec4", EEffectBaseType::Float, 1, 4},
        {"int", EEffectBaseType::Int, 1, 1},        {"ivec2", EEffectBaseType::Int, 1, 2},
        {"ivec3", EEffectBaseType::Int, 1, 3},      {"ivec4", EEffectBaseType::Int, 1, 4},
        {"bool", EEffectBaseType::Bool, 1, 1},      {"bvec2", EEffectBaseType::Bool, 1, 2},
        {"bvec3", EEffectBaseType::Bool, 1, 3},     {"bvec4", EEffectBaseType::Bool, 1, 4},
        {"mat2", EEffectBaseType::Float, 2, 2},     {"mat3", EEffectBaseType::Float, 3, 3},
        {"mat4", EEffectBaseType::Float, 4, 4},     {"sampler2D", EEffectBaseType::Texture, 1, 1},
    };
    for (const SType& type : TYPES)
      if (name == type.name)
        return &type;
    return nullptr;
  }

  // Starts after "uniform" and answers the token after the ";". One declaration may list several
  // parameters of the same type, as in "uniform vec4 a, b[4];".
  size_t ParseUniform(size_t i)
  {
    while (At(i).text == "lowp" || At(i).text == "mediump" || At(i).text == "highp")
      ++i;
    const std::string& typeName = ExpectIdentifier(i, "a type");
    // Tested before the type lookup, which would report the block's name as an unknown type.
    if (Is(i + 1, "{"))
      Fail(At(i), "uniform blocks are not supported");
    const SType* type = FindType(typeName);
    if (type == nullptr)
      Fail(At(i), "parameters of type " + typeName + " are not supported");
    ++i;
    while (true)
    {
      const SToken& nameToken = At(i);
      SEffectParameter parameter;
      parameter.name = ExpectIdentifier(i, "a parameter name");
      parameter.typeName = typeName;
      parameter.base = type->base;
      parameter.rows = type->rows;
      parameter.columns = type->columns;
      for (const char* reserved : {"gl_", "a_", "k_", "o_"})
        if (parameter.name.compare(0, std::char_traits<char>::length(reserved), reserved) == 0)
          Fail(nameToken, parameter.name + ": names beginning with " + reserved + " belong to the runtime");
      ++i;
      if (Is(i, "["))
      {
        const SToken& size = At(i + 1);
        // Base 0 reads a leading zero as octal, as GLSL does: "[010]" is 8 elements. The digit
        // test below refuses hexadecimal and suffixed sizes, and a name, even one of a macro,
        // counts as 0 and fails.
        const long elements = size.kind == SToken::Number ? std::strtol(size.text.c_str(), nullptr, 0) : 0;
        if (elements <= 0 || elements > 65536 || size.text.find_first_not_of("0123456789") != std::string::npos)
          Fail(size, parameter.name + ": an array size must be a whole number from 1 to 65536");
        if (type->base == EEffectBaseType::Texture)
          Fail(size, parameter.name + ": arrays of samplers are not supported");
        Expect(i + 2, "]");
        parameter.elements = static_cast<uint32_t>(elements);
        i += 3;
      }
      // A parameter without an initial value starts as zeros.
      parameter.initial.assign(parameter.Words(), 0);
      if (Is(i, "="))
        i = ParseInitialValue(i + 1, parameter);
      Add(std::move(parameter), nameToken);
      if (Is(i, ","))
      {
        ++i;
        continue;
      }
      Expect(i, ";");
      return i + 1;
    }
  }

  void Add(SEffectParameter parameter, const SToken& at)
  {
    for (const SEffectParameter& existing : m_Effect.parameters)
      if (existing.name == parameter.name)
      {
        // Declared again, in another branch of a conditional for instance.
        if (existing.typeName != parameter.typeName || existing.elements != parameter.elements)
          Fail(at, parameter.name + " is declared twice with different types");
        // The first declaration stays, with its initial value and sampler unit. A repeated sampler
        // takes no second unit.
        return;
      }
    if (parameter.base == EEffectBaseType::Texture)
    {
      if (m_Samplers >= MAX_EFFECT_SAMPLERS)
        Fail(at, parameter.name + ": an effect has at most " + std::to_string(MAX_EFFECT_SAMPLERS) + " samplers");
      // Units count up from 0 in the order the samplers are first declared.
      parameter.samplerUnit = static_cast<int32_t>(m_Samplers++);
    }
    m_Effect.parameters.push_back(std::move(parameter));
  }

  // Collects the numbers of a literal value: a number, true, false, or a constructor of such.
  size_t ParseLiteral(size_t i, std::vector<double>& values, std::vector<size_t>& argumentSizes, int depth = 0)
  {
    const SToken& token = At(i);
    // A file is data a mod may bring: no nesting it writes may exhaust the stack.
    if (depth > MAX_LITERAL_DEPTH)
      Fail(token, "constructors nest more than " + std::to_string(MAX_LITERAL_DEPTH) + " deep");
    if (token.text == "true" || token.text == "false")
    {
      values.push_back(token.text == "true" ? 1.0 : 0.0);
      argumentSizes.push_back(1);
      return i + 1;
    }
    double sign = 1.0;
    size_t at = i;
    if (token.text == "-" || token.text == "+")
    {
      sign = token.text == "-" ? -1.0 : 1.0;
      ++at;
    }
    const SToken& value = At(at);
    if (value.kind == SToken::Number)
    {
      std::string digits = value.text;
      // An "f" at the end of a hexadecimal number is a digit: "0x1f" stays 31, while "1.0f" loses
      // its suffix.
      const bool hex = digits.size() > 1 && (digits[1] == 'x' || digits[1] == 'X');
      if (!digits.empty() && (digits.back() == 'u' || digits.back() == 'U'))
        digits.pop_back();
      else if (!hex && !digits.empty() && (digits.back() == 'f' || digits.back() == 'F'))
        digits.pop_back();
      char* end = nullptr;
      const double number = std::strtod(digits.c_str(), &end);
      // strtod must have used up the whole text, which refuses tokens such as "1.2.3".
      if (digits.empty() || end == nullptr || *end != '\0')
        Fail(value, "\"" + value.text + "\" is no number");
      values.push_back(sign * number);
      argumentSizes.push_back(1);
      return at + 1;
    }
    const SType* type = value.kind == SToken::Identifier ? FindType(value.text) : nullptr;
    // A minus is taken before a number only: "-vec2(1.0)" is refused, "vec2(-1.0)" is not.
    if (sign < 0.0 || type == nullptr || type->base == EEffectBaseType::Texture || !Is(at + 1, "("))
      Fail(value, "an initial value must be a literal: a number, true, false or a constructor of them");
    std::vector<double> inner;
    std::vector<size_t> innerSizes;
    at += 2;
    while (!Is(at, ")"))
    {
      at = ParseLiteral(at, inner, innerSizes, depth + 1);
      if (Is(at, ","))
        ++at;
      else
        Expect(at, ")");
    }
    const size_t size = type->rows * type->columns;
    std::vector<double> built;
    // mat2(3.0) gives 3, 0, 0, 3: the places d * columns + d are 0 and 3. vec3(0.5) gives 0.5
    // three times.
    if (inner.size() == 1)
    {
      // One number fills a vector, or a matrix's diagonal.
      built.assign(size, type->rows > 1 ? 0.0 : inner[0]);
      for (uint32_t d = 0; type->rows > 1 && d < type->rows; ++d)
        built[d * type->columns + d] = inner[0];
    }
    else if (inner.size() == size)
      built = inner;
    else
      Fail(value, type->name + std::string(" takes ") + std::to_string(size) + " numbers, not " +
                      std::to_string(inner.size()));
    values.insert(values.end(), built.begin(), built.end());
    argumentSizes.push_back(built.size());
    return at + 1;
  }

  size_t ParseInitialValue(size_t i, SEffectParameter& parameter)
  {
    if (parameter.base == EEffectBaseType::Texture || parameter.elements != 0)
      Fail(At(i), parameter.name + ": only single numeric parameters take an initial value");
    std::vector<double> values;
    std::vector<size_t> sizes;
    const size_t end = ParseLiteral(i, values, sizes);
    // A bare number does not spread over a vector here: "uniform vec4 c = 1.0;" fails with 1
    // number for 4, while "= vec4(1.0)" gives all 4.
    if (values.size() != parameter.Components())
      Fail(At(i), parameter.name + " takes " + std::to_string(parameter.Components()) +
                      " numbers, the initial value gives " + std::to_string(values.size()));
    // Each number is stored as the 32 bits of the parameter's own type: 1.0 becomes 0x3F800000 for
    // a float and 1 for an int or a bool, and an int of -1 becomes 0xFFFFFFFF.
    for (size_t c = 0; c < values.size(); ++c)
      parameter.initial[c] = parameter.base == EEffectBaseType::Float ? std::bit_cast<uint32_t>(static_cast<float>(values[c]))
                             : parameter.base == EEffectBaseType::Bool ? (values[c] != 0.0 ? 1u : 0u)
                                                                        : static_cast<uint32_t>(static_cast<int32_t>(values[c]));
    return end;
  }

  enum class EValueKind
  {
    Bool,
    Blend,
    Cull,
    Compare,
    Byte,
  };

  struct SStateName
  {
    const char* name;
    D3DRENDERSTATETYPE state;
    EValueKind kind;
  };

  struct SValueName
  {
    const char* name;
    DWORD value;
  };

  // Translates the one token after the "=" into the number the render state takes. Names match in
  // any letter case; no value means the state does not accept the token, and ParseTechnique
  // reports it.
  static std::optional<DWORD> StateValue(EValueKind kind, const SToken& token)
  {
    static const SValueName BOOLS[] = {{"true", TRUE}, {"false", FALSE}};
    static const SValueName BLENDS[] = {
        {"Zero", D3DBLEND_ZERO},           {"One", D3DBLEND_ONE},
        {"SrcColor", D3DBLEND_SRCCOLOR},   {"InvSrcColor", D3DBLEND_INVSRCCOLOR},
        {"SrcAlpha", D3DBLEND_SRCALPHA},   {"InvSrcAlpha", D3DBLEND_INVSRCALPHA},
        {"DestAlpha", D3DBLEND_DESTALPHA}, {"InvDestAlpha", D3DBLEND_INVDESTALPHA},
        {"DestColor", D3DBLEND_DESTCOLOR}, {"InvDestColor", D3DBLEND_INVDESTCOLOR},
    };
    static const SValueName CULLS[] = {{"None", D3DCULL_NONE}, {"CW", D3DCULL_CW}, {"CCW", D3DCULL_CCW}};
    static const SValueName COMPARES[] = {
        {"Never", D3DCMP_NEVER},     {"Less", D3DCMP_LESS},         {"Equal", D3DCMP_EQUAL},
        {"LessEqual", D3DCMP_LESSEQUAL}, {"Greater", D3DCMP_GREATER}, {"NotEqual", D3DCMP_NOTEQUAL},
        {"GreaterEqual", D3DCMP_GREATEREQUAL}, {"Always", D3DCMP_ALWAYS},
    };
    auto find = [&token](const auto& names) -> std::optional<DWORD> {
      for (const SValueName& name : names)
        if (EqualNoCase(token.text, name.name))
          return name.value;
      return std::nullopt;
    };
    switch (kind)
    {
    case EValueKind::Bool:
      return find(BOOLS);
    case EValueKind::Blend:
      return find(BLENDS);
    case EValueKind::Cull:
      return find(CULLS);
    case EValueKind::Compare:
      return find(COMPARES);
    case EValueKind::Byte:
    {
      if (token.kind != SToken::Number)
        return std::nullopt;
      char* end = nullptr;
      // Base 0 allows "0x80" for 128. The whole token must be used up, so "1.5" and "128u" are
      // refused.
      const long value = std::strtol(token.text.c_str(), &end, 0);
      if (*end != '\0' || value < 0 || value > 255)
        return std::nullopt;
      return static_cast<DWORD>(value);
    }
    }
    return std::nullopt;
  }

  // Only the states in this table can be set by a pass. The kind beside each one chooses the set
  // of values StateValue accepts.
  static const SStateName* FindState(std::string_view name)
  {
    static const SStateName STATES[] = {
        {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE, EValueKind::Bool},
        {"SrcBlend", D3DRS_SRCBLEND, EValueKind::Blend},
        {"DestBlend", D3DRS_DESTBLEND, EValueKind::Blend},
        {"ZEnable", D3DRS_ZENABLE, EValueKind::Bool},
        {"ZWriteEnable", D3DRS_ZWRITEENABLE, EValueKind::Bool},
        {"CullMode", D3DRS_CULLMODE, EValueKind::Cull},
        {"AlphaTestEnable", D3DRS_ALPHATESTENABLE, EValueKind::Bool},
        {"AlphaFunc", D3DRS_ALPHAFUNC, EValueKind::Compare},
        {"AlphaRef", D3DRS_ALPHAREF, EValueKind::Byte},
    };
    for (const SStateName& state : STATES)
      if (EqualNoCase(name, state.name))
        return &state;
    return nullptr;
  }

  // technique NAME { pass [NAME] { key = value; ... } ... }; answers the token after it.
  size_t ParseTechnique(size_t i)
  {
    SEffectTechnique technique;
    technique.name = ExpectIdentifier(i + 1, "a technique name");
    for (const SEffectTechnique& existing : m_Effect.techniques)
      if (existing.name == technique.name)
        Fail(At(i + 1), "technique " + technique.name + " is defined twice");
    Expect(i + 2, "{");
    i += 3;
    while (!Is(i, "}"))
    {
      const SToken& passToken = At(i);
      if (passToken.text != "pass")
        Fail(passToken, "expected \"pass\" or \"}\" before \"" + passToken.text + "\"");
      SEffectPass pass;
      ++i;
      // The name is optional; without one the token here must already be the brace.
      if (At(i).kind == SToken::Identifier)
        pass.name = At(i++).text;
      Expect(i++, "{");
      while (!Is(i, "}"))
      {
        const SToken& key = At(i);
        ExpectIdentifier(i, "a pass state");
        Expect(i + 1, "=");
        // A value is a single token, so the four tokens of an entry have fixed places. The ";" is
        // checked before the value is interpreted.
        const SToken& value = At(i + 2);
        Expect(i + 3, ";");
        i += 4;
        if (EqualNoCase(key.text, "vertex") || EqualNoCase(key.text, "pixel"))
        {
          if (value.kind != SToken::Identifier)
            Fail(value, key.text + " takes a function name, not \"" + value.text + "\"");
          (EqualNoCase(key.text, "vertex") ? pass.vertexFunction : pass.pixelFunction) = value.text;
          // The functions may be defined further down, so the check waits for CheckTechniques. The
          // pointer stays good because m_Tokens no longer changes after Tokenise.
          m_Entries.push_back({value.text, &value});
          continue;
        }
        const SStateName* state = FindState(key.text);
        if (state == nullptr)
          Fail(key, "unknown pass state " + key.text);
        const std::optional<DWORD> number = StateValue(state->kind, value);
        if (!number)
          Fail(value, std::string(state->name) + " does not take \"" + value.text + "\"");
        // A state written twice keeps its first place in the list and takes the last value.
        auto existing = std::find_if(pass.states.begin(), pass.states.end(),
                                     [state](const auto& entry) { return entry.first == state->state; });
        if (existing != pass.states.end())
          existing->second = *number;
        else
          pass.states.emplace_back(state->state, *number);
      }
      // For messages only: a pass without a name goes by its 0-based position in the technique.
      const std::string passName = pass.name.empty() ? std::to_string(technique.passes.size()) : pass.name;
      if (pass.vertexFunction.empty() || pass.pixelFunction.empty())
        Fail(At(i), "pass " + passName + " of technique " + technique.name + " names no " +
                        (pass.vertexFunction.empty() ? "vertex" : "pixel") + " function");
      technique.passes.push_back(std::move(pass));
      ++i;
    }
    if (technique.passes.empty())
      Fail(At(i), "technique " + technique.name + " has no pass");
    m_Effect.techniques.push_back(std::move(technique));
    return i + 1;
  }

  // Has to run after Walk, when all function definitions are known. A function named by an entry
  // that a later one replaced must exist too.
  void CheckTechniques() const
  {
    for (const auto& [name, token] : m_Entries)
      if (std::find(m_Functions.begin(), m_Functions.end(), name) == m_Functions.end())
        Fail(*token, "no function " + name + " is defined");
    if (m_Effect.techniques.empty())
      Fail(0, 1, "the effect has no technique");
  }

  void WriteCode()
  {
    std::string& code = m_Effect.code;
    // No source has this index, so the first line always gets a #line.
    uint32_t source = ~0u, next = 0;
    for (const SLine& line : m_Lines)
    {
      if (line.source != source || line.number != next)
        code += "#line " + std::to_string(line.number) + " " + std::to_string(line.source) + "\n";
      code += line.text;
      code += '\n';
      source = line.source;
      next = line.number + 1;
    }
  }

  const EffectIncludeReader& m_Reader;
  SEffectSource& m_Effect;
  std::vector<SLine> m_Lines;
  std::vector<SToken> m_Tokens;
  SToken m_End;
  bool m_ContinuedDirective = false;
  uint32_t m_Samplers = 0;
  std::vector<std::string> m_Functions;
  std::vector<std::pair<std::string, const SToken*>> m_Entries;
};
} // namespace

// Adds up all techniques, which matches the way CEffectBackEnd::Build numbers the passes.
size_t SEffectSource::PassCount() const
{
  size_t count = 0;
  for (const SEffectTechnique& technique : techniques)
    count += technique.passes.size();
  return count;
}

bool ParseEffect(std::string_view text, const std::string& sourceName, const EffectIncludeReader& reader,
                 SEffectSource& effect, std::string& error)
{
  try
  {
    // A new parser for each effect, as it cannot be used twice.
    CParser(reader, effect).Parse(text, sourceName);
    return true;
  }
  catch (const SFailure& failure)
  {
    error = failure.text;
    // Drops whatever was parsed before the failure, so the caller sees an empty effect and never
    // half of one.
    effect = SEffectSource{};
    return false;
  }
}

// Replaces the source index that WriteCode put into the #line directives by the file's name. With
// "water.fx" as source 0, "0:12(5): error" becomes "water.fx(12): error"; the column is dropped.
std::string NameLogSources(const std::string& log, const std::vector<std::string>& sourceNames)
{
  std::string named;
  size_t start = 0;
  while (start < log.size())
  {
    size_t end = log.find('\n', start);
    const bool ended = end != std::string::npos;
    if (!ended)
      end = log.size();
    const std::string line = log.substr(start, end - start);
    // "source:line(column): text"
    const size_t colon = line.find(':');
    const size_t open = line.find('(', colon == std::string::npos ? 0 : colon);
    const size_t close = line.find("): ", open == std::string::npos ? 0 : open);
    bool done = false;
    // Digits must fill the text before the colon and between colon and parenthesis. Other lines of
    // the log are copied unchanged.
    if (colon != std::string::npos && colon > 0 && open != std::string::npos && close != std::string::npos &&
        line.find_first_not_of("0123456789") == colon &&
        line.find_first_not_of("0123456789", colon + 1) == open && open > colon + 1)
    {
      const unsigned long source = std::strtoul(line.c_str(), nullptr, 10);
      // An index the effect does not have leaves the line as it is.
      if (source < sourceNames.size())
      {
        named += sourceNames[source] + "(" + line.substr(colon + 1, open - colon - 1) + ")" + line.substr(close + 1);
        done = true;
      }
    }
    if (!done)
      named += line;
    // A last line without a line end does not gain one.
    if (ended)
      named += '\n';
    start = end + 1;
  }
  return named;
}
