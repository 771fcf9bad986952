// The keyword table of the data language: the static keywords at their fixed ids (generated from
// script/keywords.txt), the names that definitions add at run time (dynamic tokens, ids from 2165 on in
// order of registration), the lookup tree the lexers use, and the names of token ids.
#pragma once

#include "script/scripttoken.h"

#include <atomic>
#include <cstdint>
#include <string_view>

// KEYWORD_NAME = 25, KEYWORD_3DPOSITION = 210, ...: the keyword text in upper case.
enum EKeyword : int32_t
{
#define KESTREL_KEYWORD(id, upper, text) KEYWORD_##upper = id,
#include "script/keywordtable.inc"
#undef KESTREL_KEYWORD
};

// 2145: the static keywords, reached by 0-based index in ascending id order (index 0 is id 11).
int GetKeywordTokenCount();
// Null outside 0 .. GetKeywordTokenCount() - 1.
const ScriptToken* GetKeywordToken(int index);

// Enters the static keywords into the lookup tree, once per process, under the lock
// "KESTREL_LEXER_MUTEX"; every lexer calls it.
void BuildKeywordTable();
bool IsKeywordTableBuilt();
// Forgets the dynamic tokens and the lookup tree; the next lexer builds the table again. Not while lexers
// or other threads use the table.
void ReleaseKeywordTable();

// The keyword or dynamic token id of a text, without regard to ASCII case; -1 when there is none.
int32_t FindKeyword(const char* text);

namespace keywords_detail
{
extern std::atomic<uint32_t> g_TableVersion;
}
// Changes whenever a lookup could answer differently (build, release, a new dynamic token); never 0.
// Inline: the lexer asks for every word.
inline uint32_t GetKeywordTableVersion() { return keywords_detail::g_TableVersion.load(std::memory_order_relaxed); }

// The keyword of a keyword id or dynamic token, the character of punctuation and layout types, and an
// empty text for every other id, including ids not (yet) in use.
CString GetTokenName(int32_t id);
// The same name without a copy, for writers: valid until the next dynamic token is made.
std::string_view GetTokenNameView(int32_t id);
// One more than the largest token id in use.
int32_t GetNextFreeTokenId();

// The id of a name that a definition makes a keyword. A name already known (static keywords included)
// gives its id; unless returnExisting is set, that is also logged as an error.
int32_t GetDynamicToken(const CString& name, bool returnExisting);
