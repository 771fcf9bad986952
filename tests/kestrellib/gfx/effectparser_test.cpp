/*
 * Checks the effect parser by giving it short effect texts and comparing what comes back: the
 * parameters, techniques and rewritten code of a good effect, or the exact message for a bad one.
 * Parse and ParseError wrap the same ParseEffect call, one expecting success and the other
 * failure, and both serve includes from a map in memory. They name the text under test main.fx,
 * which is source number 0 in the rewritten code. Many cases are a single declaration joined to
 * ENTRY_POINTS, because an effect without a technique is itself an error.
 */
#include "gfx/effectparser.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <string>
#include <vector>

namespace
{
// Functions and a technique that make a declaration a whole effect.
const char* const ENTRY_POINTS = "\nvec4 VS() { return vec4(0.0); }\nvec4 PS() { return vec4(1.0); }\n"
                                 "technique t { pass { vertex = VS; pixel = PS; } }\n";

// The lambda captures the map by value, so the reader stays usable even when the map passed in was
// a temporary.
EffectIncludeReader Reader(const std::map<std::string, std::string>& files)
{
  return [files](const std::string& name, bool system, std::string& bytes) {
    // A system include is looked up with its angle brackets, so "<system.fxh>" and "system.fxh"
    // are different keys. A test thus also checks which form of include the parser asked for.
    const auto found = files.find(system ? "<" + name + ">" : name);
    // Returning false is how a missing file is reported; the parser turns it into the "cannot open
    // include file" error.
    if (found == files.end())
      return false;
    bytes = found->second;
    return true;
  };
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed parse
// the caller therefore still runs, with whatever the effect holds, and should assert sizes before
// it indexes.
SEffectSource Parse(const std::string& text, const std::map<std::string, std::string>& files = {})
{
  SEffectSource effect;
  std::string error;
  EXPECT_TRUE(ParseEffect(text, "main.fx", Reader(files), effect, error)) << error;
  return effect;
}

// Returns the message for the caller to compare, and also requires that a failed parse leaves no
// techniques or parameters behind, so half an effect cannot be taken for a whole one.
std::string ParseError(const std::string& text, const std::map<std::string, std::string>& files = {})
{
  SEffectSource effect;
  std::string error;
  EXPECT_FALSE(ParseEffect(text, "main.fx", Reader(files), effect, error)) << text;
  EXPECT_TRUE(effect.techniques.empty() && effect.parameters.empty());
  return error;
}

// Initial values are compared as raw 32-bit words whatever their base type, so a float is expected
// by its bit pattern: F(1) is 0x3F800000, not 1.
uint32_t F(float value) { return std::bit_cast<uint32_t>(value); }
// Negative integers keep their two's complement bits: I(-3) is 0xFFFFFFFD.
uint32_t I(int32_t value) { return static_cast<uint32_t>(value); }

// One declaration and the parameter it must produce. The declared name has to be a, since the loop
// checks for that name.
struct SParameterCase
{
  const char* declaration;
  const char* typeName;
  EEffectBaseType base;
  // Vectors count as one row, so vec3 is 1 by 3 and only matrices have more rows.
  uint32_t rows;
  uint32_t columns;
  // Stays 0 for a declaration without brackets, which keeps a single value apart from an array.
  uint32_t elements;
  // One word for each component of each element: mat3 a[4] needs 3 * 3 * 4 = 36. Samplers have
  // none.
  std::vector<uint32_t> initial;
};

// A numeric parameter without an initial value gets zeros rather than an empty list. A constructor
// with one number depends on the type: vec4(0.5) repeats it in all four components, while
// mat2(2.0) fills only the diagonal, giving 2, 0, 0, 2. A precision word such as highp is accepted
// but does not appear in the type name.
TEST(EffectParserTest, ParametersTakeTypeSizeAndInitialValueFromTheirDeclarations)
{
  const SParameterCase cases[] = {
      {"uniform float a;", "float", EEffectBaseType::Float, 1, 1, 0, {0}},
      {"uniform vec3 a = vec3(1.0, -2.0, 3.5f);", "vec3", EEffectBaseType::Float, 1, 3, 0, {F(1), F(-2), F(3.5f)}},
      {"uniform vec4 a = vec4(0.5);", "vec4", EEffectBaseType::Float, 1, 4, 0, {F(.5f), F(.5f), F(.5f), F(.5f)}},
      {"uniform mat2 a = mat2(2.0);", "mat2", EEffectBaseType::Float, 2, 2, 0, {F(2), 0, 0, F(2)}},
      {"uniform mat2 a = mat2(1, 2, 3, 4);", "mat2", EEffectBaseType::Float, 2, 2, 0, {F(1), F(2), F(3), F(4)}},
      {"uniform mat3 a[4];", "mat3", EEffectBaseType::Float, 3, 3, 4, std::vector<uint32_t>(36, 0)},
      {"uniform highp float a = 2.5e1;", "float", EEffectBaseType::Float, 1, 1, 0, {F(25)}},
      {"uniform int a = -3;", "int", EEffectBaseType::Int, 1, 1, 0, {I(-3)}},
      {"uniform ivec2 a = ivec2(7, 0x10);", "ivec2", EEffectBaseType::Int, 1, 2, 0, {I(7), I(16)}},
      {"uniform bool a = true;", "bool", EEffectBaseType::Bool, 1, 1, 0, {1}},
      {"uniform bvec2 a = bvec2(false, true);", "bvec2", EEffectBaseType::Bool, 1, 2, 0, {0, 1}},
      {"uniform vec2 a[3];", "vec2", EEffectBaseType::Float, 1, 2, 3, std::vector<uint32_t>(6, 0)},
      {"uniform sampler2D a;", "sampler2D", EEffectBaseType::Texture, 1, 1, 0, {}},
  };
  for (const SParameterCase& c : cases)
  {
    const SEffectSource effect = Parse(std::string(c.declaration) + ENTRY_POINTS);
    // Has to be an ASSERT, as the next line indexes the list. A failure ends the whole test, so
    // the remaining rows are not run.
    ASSERT_EQ(effect.parameters.size(), 1u) << c.declaration;
    const SEffectParameter& parameter = effect.parameters[0];
    EXPECT_EQ(parameter.name, "a") << c.declaration;
    EXPECT_EQ(parameter.typeName, c.typeName) << c.declaration;
    EXPECT_EQ(parameter.base, c.base) << c.declaration;
    EXPECT_EQ(parameter.rows, c.rows) << c.declaration;
    EXPECT_EQ(parameter.columns, c.columns) << c.declaration;
    EXPECT_EQ(parameter.elements, c.elements) << c.declaration;
    EXPECT_EQ(parameter.initial, c.initial) << c.declaration;
    // Each text declares one parameter, so a sampler gets the first unit, 0; -1 marks parameters
    // that are not samplers.
    EXPECT_EQ(parameter.samplerUnit, c.base == EEffectBaseType::Texture ? 0 : -1) << c.declaration;
  }
}

// Repeating a with the same type, as the two branches of the #ifdef do, leaves one entry at the
// place of its first declaration. The member uniformish shows that the keyword must match as a
// whole word, and the commented declarations must not count.
TEST(EffectParserTest, OnlyTopLevelUniformsAreParametersAndSamplersTakeUnitsInOrder)
{
  const SEffectSource effect = Parse("uniform sampler2D first, second;\n"
                                     "uniform float a, b[2];\n"
                                     "#ifdef VERTEX_STAGE\nuniform float a;\n#else\nuniform float a;\n#endif\n"
                                     "struct S { float uniformish; };\n"
                                     "// uniform float commented;\n/* uniform float\n blocked; */\n"
                                     "uniform sampler2D third;\n" +
                                     std::string(ENTRY_POINTS));
  std::vector<std::string> names;
  std::vector<int32_t> units;
  for (const SEffectParameter& parameter : effect.parameters)
  {
    names.push_back(parameter.name);
    units.push_back(parameter.samplerUnit);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "a", "b", "third"}));
  // Units count samplers alone, across separate declarations: third is the fifth parameter but
  // takes unit 2.
  EXPECT_EQ(units, (std::vector<int32_t>{0, 1, -1, -1, 2}));
  EXPECT_EQ(effect.parameters[3].elements, 2u);
}

// State names and values are matched without regard to case, as alphablendenable = TRUE and
// srcalpha show, and so are vertex and pixel. Numbers may be hexadecimal.
TEST(EffectParserTest, TechniquesAndPassesComeInFileOrderWithTheirStates)
{
  const SEffectSource effect = Parse("vec4 VS() { return vec4(0.0); }\n"
                                     "vec4 PS() { return vec4(1.0); }\n"
                                     "vec4 OtherPS() { return vec4(1.0); }\n"
                                     "technique up\n{\n"
                                     "  pass first { vertex = VS; pixel = PS; alphablendenable = TRUE; SrcBlend = srcalpha;\n"
                                     "               DestBlend = InvSrcAlpha; CullMode = None; SrcBlend = One; }\n"
                                     "  pass { Vertex = VS; Pixel = OtherPS; ZEnable = false; ZWriteEnable = false;\n"
                                     "         AlphaTestEnable = true; AlphaFunc = GreaterEqual; AlphaRef = 0x80; }\n"
                                     "}\n"
                                     "technique down { pass p0 { vertex = VS; pixel = PS; CullMode = CCW; } }\n");
  ASSERT_EQ(effect.techniques.size(), 2u);
  const SEffectTechnique& up = effect.techniques[0];
  EXPECT_EQ(up.name, "up");
  ASSERT_EQ(up.passes.size(), 2u);
  EXPECT_EQ(up.passes[0].name, "first");
  EXPECT_EQ(up.passes[0].vertexFunction, "VS");
  EXPECT_EQ(up.passes[0].pixelFunction, "PS");
  using States = std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>>;
  // SrcBlend is set twice in this pass. Its entry keeps the first position, ahead of DestBlend,
  // but takes the last value, One.
  EXPECT_EQ(up.passes[0].states, (States{{D3DRS_ALPHABLENDENABLE, TRUE},
                                         {D3DRS_SRCBLEND, D3DBLEND_ONE},
                                         {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
                                         {D3DRS_CULLMODE, D3DCULL_NONE}}));
  // A pass may go without a name and then has an empty one.
  EXPECT_EQ(up.passes[1].name, "");
  EXPECT_EQ(up.passes[1].pixelFunction, "OtherPS");
  EXPECT_EQ(up.passes[1].states, (States{{D3DRS_ZENABLE, FALSE},
                                         {D3DRS_ZWRITEENABLE, FALSE},
                                         {D3DRS_ALPHATESTENABLE, TRUE},
                                         {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
                                         {D3DRS_ALPHAREF, 0x80}}));
  EXPECT_EQ(effect.techniques[1].name, "down");
  EXPECT_EQ(effect.techniques[1].passes[0].states, (States{{D3DRS_CULLMODE, D3DCULL_CCW}}));
  // Counts over all techniques: two passes in up and one in down.
  EXPECT_EQ(effect.PassCount(), 3u);
}

// The shader compiler cannot take technique blocks, so they are cut out, but their line breaks
// must stay or its messages would point at the wrong lines. The \r\n after VS checks that carriage
// returns are dropped as well.
TEST(EffectParserTest, TheCodeLosesItsTechniquesAndKeepsItsLineNumbers)
{
  const SEffectSource effect = Parse("uniform float a;\n"
                                     "technique t\n{\n  pass { vertex = VS; pixel = PS; }\n}\n"
                                     "vec4 VS() { return vec4(a); }\r\n"
                                     "vec4 PS() { return vec4(1.0); }\n");
  EXPECT_EQ(effect.code.find("technique"), std::string::npos) << effect.code;
  EXPECT_EQ(effect.code.find("pass"), std::string::npos) << effect.code;
  EXPECT_EQ(effect.code.find('\r'), std::string::npos);
  // The function stays on line 6 of the main file.
  EXPECT_EQ(effect.code.rfind("#line 1 0\n", 0), 0u) << effect.code;
  const size_t vs = effect.code.find("vec4 VS()");
  ASSERT_NE(vs, std::string::npos);
  size_t lines = 0;
  for (size_t i = 0; i < vs; ++i)
    lines += effect.code[i] == '\n' ? 1 : 0;
  // Five line breaks come from the uniform and the four lines of the technique, and one more from
  // the #line directive in front: 5 + 1 = 6.
  EXPECT_EQ(lines, 6u) << effect.code;
}

// An include is expanded where it stands, so fromSecond comes before fromFirst: first.fxh includes
// the nested file above its own declaration.
TEST(EffectParserTest, IncludesAreReadThroughTheReaderAndNumberedBySource)
{
  const std::map<std::string, std::string> files = {
      {"first.fxh", "// first\n#include \"nested/second.fxh\"\nuniform float fromFirst;\n"},
      {"nested/second.fxh", "uniform float fromSecond;\n"},
      {"<system.fxh>", "uniform float fromSystem;\n"},
  };
  // The include inside the block comment is not in the map, so an attempt to read it would fail
  // the parse. The next one checks that spaces around the # are allowed.
  const SEffectSource effect = Parse("/*\n#include \"commented.fxh\"\n*/\n"
                                     "  #  include \"first.fxh\"\n"
                                     "#include <system.fxh>\n"
                                     "uniform float fromMain;\n" +
                                         std::string(ENTRY_POINTS),
                                     files);
  // The position in this list is the number used in the #line directives. The system include is
  // listed without its brackets.
  EXPECT_EQ(effect.sourceNames, (std::vector<std::string>{"main.fx", "first.fxh", "nested/second.fxh", "system.fxh"}));
  std::vector<std::string> names;
  for (const SEffectParameter& parameter : effect.parameters)
    names.push_back(parameter.name);
  EXPECT_EQ(names, (std::vector<std::string>{"fromSecond", "fromFirst", "fromSystem", "fromMain"}));
  const std::string expected = "#line 1 0\n/*\n#include \"commented.fxh\"\n*/\n"
                               "#line 1 1\n// first\n"
                               "#line 1 2\nuniform float fromSecond;\n"
                               "#line 3 1\nuniform float fromFirst;\n"
                               "#line 1 3\nuniform float fromSystem;\n"
                               "#line 6 0\nuniform float fromMain;\n";
  // Compares the beginning only, since the entry points follow.
  EXPECT_EQ(effect.code.substr(0, expected.size()), expected);
}

// The expected error is the full message, including the source name and the line in brackets.
struct SErrorCase
{
  std::string text;
  std::string error;
};

TEST(EffectParserTest, ErrorsNameTheSourceAndTheLine)
{
  const std::string entries = ENTRY_POINTS;
  // bad.fxh fails on its second line, to show that the included file is named and not main.fx.
  // self.fxh includes itself, so only the depth limit ends the nesting.
  const std::map<std::string, std::string> files = {
      {"bad.fxh", "uniform float fine;\nuniform sampler3D volume;\n"},
      {"self.fxh", "#include \"self.fxh\"\n"},
  };
  const SErrorCase cases[] = {
      {"vec4 VS() { return vec4(0.0); }\nvec4 PS() { return vec4(1.0); }\n"
       "technique t { pass {\n vertex = VS; pixel = PS; Fog = true; } }\n",
       "main.fx(4): unknown pass state Fog"},
      {entries + "technique u { pass { vertex = VS; pixel = PS;\n AlphaBlendEnable = maybe; } }",
       "main.fx(6): AlphaBlendEnable does not take \"maybe\""},
      {entries + "technique u { pass { vertex = VS; pixel = PS; AlphaRef = 256; } }",
       "main.fx(5): AlphaRef does not take \"256\""},
      {entries + "technique u { pass p0 { vertex = VS; } }", "main.fx(5): pass p0 of technique u names no pixel function"},
      {entries + "technique u {\n pass { vertex = VS; pixel = MissingPS; } }", "main.fx(6): no function MissingPS is defined"},
      {entries + "technique t { pass { vertex = VS; pixel = PS; } }", "main.fx(5): technique t is defined twice"},
      {entries + "technique u { }", "main.fx(5): technique u has no pass"},
      {entries + "technique u { pass { vertex = VS; pixel = PS; }", "main.fx(5): unexpected end of the file"},
      {entries + "technique u { pass { vertex = 3; pixel = PS; } }", "main.fx(5): vertex takes a function name, not \"3\""},
      {"uniform float a;\nvec4 VS() { return vec4(0.0); }\n", "main.fx(1): the effect has no technique"},
      {"\n#include \"bad.fxh\"\n" + entries, "bad.fxh(2): parameters of type sampler3D are not supported"},
      {"#include \"missing.fxh\"\n" + entries, "main.fx(1): cannot open include file \"missing.fxh\""},
      {"#include missing.fxh\n" + entries, "main.fx(1): #include expects \"name\" or <name>"},
      {"#include \"self.fxh\"\n" + entries, "self.fxh(1): includes nest more than 16 deep at \"self.fxh\""},
      {"uniform Block { float a; };\n" + entries, "main.fx(1): uniform blocks are not supported"},
      {"uniform float a[b];\n" + entries, "main.fx(1): a: an array size must be a whole number from 1 to 65536"},
      {"uniform float a[0];\n" + entries, "main.fx(1): a: an array size must be a whole number from 1 to 65536"},
      {"uniform float a = b;\n" + entries,
       "main.fx(1): an initial value must be a literal: a number, true, false or a constructor of them"},
      {"uniform vec3 a = vec3(1.0, 2.0);\n" + entries, "main.fx(1): vec3 takes 3 numbers, not 2"},
      {"uniform float a = float(float(float(float(float(float(1.0))))));\n" + entries,
       "main.fx(1): constructors nest more than 4 deep"},
      {"uniform vec3 a = 1.0;\n" + entries, "main.fx(1): a takes 3 numbers, the initial value gives 1"},
      {"uniform float a[2] = 1.0;\n" + entries, "main.fx(1): a: only single numeric parameters take an initial value"},
      {"uniform float k_Time;\n" + entries, "main.fx(1): k_Time: names beginning with k_ belong to the runtime"},
      {"uniform vec4 o_Color;\n" + entries, "main.fx(1): o_Color: names beginning with o_ belong to the runtime"},
      {"uniform float a;\nuniform vec2 a;\n" + entries, "main.fx(2): a is declared twice with different types"},
      {"uniform sampler2D s0, s1, s2, s3, s4, s5, s6, s7,\n s8;\n" + entries,
       "main.fx(2): s8: an effect has at most 8 samplers"},
  };
  // ParseError adds its own checks to every row. Since these are EXPECTs, one wrong message does
  // not hide the rest, and the printed text tells which row failed.
  for (const SErrorCase& c : cases)
    EXPECT_EQ(ParseError(c.text, files), c.error) << c.text;
}

// The number before the colon is a source number as in the #line directives, so "0:12(7)" becomes
// "main.fx(12)" and the 7 is dropped. Lines without such a prefix, or with a number past the list,
// pass through unchanged: with two names, 2 is already too high.
TEST(EffectParserTest, CompilerLogsNameTheirSources)
{
  const std::vector<std::string> names = {"main.fx", "shared.fxh"};
  EXPECT_EQ(NameLogSources("0:12(7): error: `x' undeclared\n1:3(1): warning: unused\n"
                           "2:1(1): error: beyond the names\nerror: linking failed\n",
                           names),
            "main.fx(12): error: `x' undeclared\nshared.fxh(3): warning: unused\n"
            "2:1(1): error: beyond the names\nerror: linking failed\n");
}
} // namespace
