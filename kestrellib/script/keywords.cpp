/*
 * Maps keyword text to token ids and ids back to text. BuildKeywordTable fills a ternary tree from
 * the static table, GetDynamicToken adds further words to the same tree, and FindKeyword searches
 * it through an index of first characters. The way back is a list of names indexed by id, filled
 * on demand once its length no longer matches the next free id. Tree, index and names share one
 * process-wide state, and code that changes the tree then rebuilds the index and moves the table
 * version.
 */
#include "script/keywords.h"

#include "core/criticalsection.h"
#include "core/log.h"
#include "script/ternary.h"
#include "system/systeminterface.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

std::atomic<uint32_t> keywords_detail::g_TableVersion{1};

namespace
{
struct SKeywordEntry
{
  int32_t id;
  const char* text;
};

constexpr SKeywordEntry KEYWORDS[] = {
#define KESTREL_KEYWORD(id, upper, text) {id, text},
#include "script/keywordtable.inc"
#undef KESTREL_KEYWORD
};
constexpr int STATIC_KEYWORD_COUNT = static_cast<int>(sizeof KEYWORDS / sizeof KEYWORDS[0]);
// Takes the last entry as the largest, so the table has to stay in ascending id order.
constexpr int32_t LARGEST_STATIC_ID = KEYWORDS[STATIC_KEYWORD_COUNT - 1].id;

static_assert(STATIC_KEYWORD_COUNT == 2145, "the keyword list must hold every static keyword");
// GetDynamicToken numbers from LARGEST_STATIC_ID + 1 while RebuildNames subtracts
// TOKEN_FIRST_DYNAMIC; the two agree only while this holds.
static_assert(LARGEST_STATIC_ID + 1 == TOKEN_FIRST_DYNAMIC, "dynamic tokens follow the static keywords");

// The lookup tree owns its ids.
class CKeywordTree final : public CTernary<int32_t*, 0>
{
public:
  ~CKeywordTree() override { DeleteValues(); }
};

struct SKeywordState
{
  CKeywordTree tree;
  // The tree's nodes of first characters, by folded character: a lookup starts one level down instead of
  // searching the widest level of the tree.
  const CKeywordTree::Node* firstCharacters[256] = {};
  // Stored with release order after the tree and index are complete, so a thread that reads true
  // with acquire order sees both.
  std::atomic<bool> built{false};
  int32_t nextFreeId = 0;
  // In id order without gaps: the token at index i has the id TOKEN_FIRST_DYNAMIC + i.
  std::vector<std::unique_ptr<ScriptToken>> dynamicTokens;
  std::vector<CString> names;
};

// Skips 0, which marks a word type never filled in.
void ChangeVersion()
{
  // fetch_add gives the old value, so the sum is the version just stored: from 0xFFFFFFFF it wraps
  // to 0 and is replaced by 1.
  if (keywords_detail::g_TableVersion.fetch_add(1, std::memory_order_relaxed) + 1 == 0)
    keywords_detail::g_TableVersion.store(1, std::memory_order_relaxed);
}

SKeywordState& State()
{
  static SKeywordState state;
  return state;
}

// Follows only lo and hi from the root, since those siblings are alternatives for the same
// character position; eq would lead on to the second character.
void IndexFirstCharacters(SKeywordState& s)
{
  std::fill(std::begin(s.firstCharacters), std::end(s.firstCharacters), nullptr);
  std::vector<const CKeywordTree::Node*> level;
  if (s.tree.GetRoot() != nullptr)
    level.push_back(s.tree.GetRoot());
  while (!level.empty())
  {
    const CKeywordTree::Node* node = level.back();
    level.pop_back();
    // The cast keeps characters above 127 from becoming negative indices where char is signed.
    s.firstCharacters[static_cast<uint8_t>(node->c)] = node;
    for (const CKeywordTree::Node* side : {node->lo, node->hi})
      if (side != nullptr)
        level.push_back(side);
  }
}

// Brings the names to the given length, either by appending or by a full build in which ids
// without a text keep an empty name.
void RebuildNames(SKeywordState& s, size_t length)
{
  // Only dynamic tokens were added since the last build: append their names.
  if (!s.names.empty() && s.names.size() >= TOKEN_FIRST_DYNAMIC && s.names.size() < length)
  {
    // With 2165 names held and a length of 2167, ids 2165 and 2166 take the texts of dynamic
    // tokens 0 and 1.
    for (size_t id = s.names.size(); id < length; ++id)
    {
      const size_t index = id - TOKEN_FIRST_DYNAMIC;
      s.names.emplace_back(index < s.dynamicTokens.size() ? s.dynamicTokens[index]->GetText() : "");
    }
    return;
  }
  s.names.assign(length, CString());
  for (const SKeywordEntry& entry : KEYWORDS)
    if (static_cast<size_t>(entry.id) < length)
      s.names[static_cast<size_t>(entry.id)] = entry.text;
  for (const auto& token : s.dynamicTokens)
    if (static_cast<size_t>(token->GetType()) < length)
      s.names[static_cast<size_t>(token->GetType())] = token->GetText();
  const std::pair<int32_t, const char*> punctuation[] = {{TOKEN_EQUALS, "="},
                                                         {TOKEN_QUOTE, "\""},
                                                         {TOKEN_OPEN_BLOCK, "{"},
                                                         {TOKEN_CLOSE_BLOCK, "}"},
                                                         {TOKEN_OPEN_PARENTHESIS, "("},
                                                         {TOKEN_CLOSE_PARENTHESIS, ")"},
                                                         {TOKEN_COMMA, ","},
                                                         {TOKEN_COMMENT, "#"},
                                                         {TOKEN_NEWLINE, "\n"},
                                                         {TOKEN_TAB, "\t"},
                                                         {TOKEN_SPACE, " "}};
  for (const auto& [id, text] : punctuation)
    if (static_cast<size_t>(id) < length)
      s.names[static_cast<size_t>(id)] = text;
}
} // namespace

int GetKeywordTokenCount() { return STATIC_KEYWORD_COUNT; }

const ScriptToken* GetKeywordToken(int index)
{
  // Made once and never destroyed, so code running at exit may still use it.
  static const ScriptToken* const tokens = []
  {
    ScriptToken* t = new ScriptToken[STATIC_KEYWORD_COUNT];
    for (int i = 0; i < STATIC_KEYWORD_COUNT; ++i)
      t[i] = ScriptToken(KEYWORDS[i].id, KEYWORDS[i].text);
    return t;
  }();
  if (index < 0 || index >= STATIC_KEYWORD_COUNT)
    return nullptr;
  return &tokens[index];
}

void BuildKeywordTable()
{
  SKeywordState& s = State();
  if (s.built.load(std::memory_order_acquire))
    return;
  // The null system has no named locks; a lock of the process keeps the build guarded all the same.
  const CString lockName("KESTREL_LEXER_MUTEX");
  std::unique_ptr<NamedMutex> mutex(GetSystem()->CreateNamedMutex(lockName));
  if (!mutex)
    mutex = std::make_unique<ProcessNamedMutex>(lockName.GetString());
  mutex->Lock();
  // Checked again under the lock, because another thread may have finished the build while this
  // one waited; a second pass would insert every keyword twice.
  if (!s.built.load(std::memory_order_relaxed))
  {
    s.tree.BeginBulkInsert();
    int32_t largest = 0;
    for (int i = 0; i < GetKeywordTokenCount(); ++i)
    {
      const ScriptToken* token = GetKeywordToken(i);
      s.tree.Insert(token->GetText(), new int32_t(token->GetType()));
      largest = std::max(largest, token->GetType());
    }
    s.tree.EndBulkInsert();
    IndexFirstCharacters(s);
    ChangeVersion();
    if (!s.dynamicTokens.empty())
      largest = std::max(largest, s.dynamicTokens.back()->GetType());
    // With no dynamic tokens this is 2164 + 1 = 2165, the first dynamic id.
    s.nextFreeId = largest + 1;
    s.built.store(true, std::memory_order_release);
  }
  mutex->Unlock();
}

bool IsKeywordTableBuilt() { return State().built.load(std::memory_order_acquire); }

void ReleaseKeywordTable()
{
  SKeywordState& s = State();
  s.dynamicTokens.clear();
  // The ids go before the nodes, which hold the only pointers to them.
  s.tree.DeleteValues();
  s.tree.Clear();
  // Clears the index as well, which would otherwise still point at nodes of the emptied tree.
  IndexFirstCharacters(s);
  ChangeVersion();
  // The names are refreshed only when their count changes, so old ones left here could answer for
  // different dynamic tokens registered later in equal number.
  s.names.clear();
  s.nextFreeId = 0;
  s.built.store(false, std::memory_order_release);
}

// Does not build the table itself: before a build the index is empty and every text gives -1.
int32_t FindKeyword(const char* text)
{
  const SKeywordState& s = State();
  if (text == nullptr || text[0] == '\0')
    return -1;
  const CKeywordTree::Node* first = s.firstCharacters[static_cast<uint8_t>(ternary_detail::Fold(text[0]))];
  if (first == nullptr)
    return -1;
  // The index has already matched the first character, so a one-character text ends at that node,
  // while "id" goes on from its eq child with "d".
  const int32_t* id = text[1] == '\0' ? first->value : CKeywordTree::FindFrom(first->eq, text + 1);
  return id != nullptr ? *id : -1;
}

std::string_view GetTokenNameView(int32_t id)
{
  // Writers may ask before any lexer was made.
  BuildKeywordTable();
  SKeywordState& s = State();
  const size_t length = static_cast<size_t>(s.nextFreeId);
  // Dynamic ids only grow between releases, so a differing size is enough to show that names are
  // lacking.
  if (s.names.size() != length)
    RebuildNames(s, length);
  if (id < 0 || static_cast<size_t>(id) >= s.names.size())
    return {};
  const CString& name = s.names[static_cast<size_t>(id)];
  return {name.GetCharPtr(), static_cast<size_t>(name.GetLength())};
}

CString GetTokenName(int32_t id) { return CString(GetTokenNameView(id)); }

int32_t GetNextFreeTokenId()
{
  BuildKeywordTable();
  return State().nextFreeId;
}

// Takes no lock beyond that of the build, so calls must not overlap one another or a lookup.
int32_t GetDynamicToken(const CString& name, bool returnExisting)
{
  // Static keywords must be in the tree first, or a definition named like one would shadow it.
  BuildKeywordTable();
  SKeywordState& s = State();
  // The token keeps 255 characters: look the name up as it will be stored.
  auto token = std::make_unique<ScriptToken>(0, name);
  // Two names that differ only after the 255th character therefore share one id.
  if (const int32_t* found = s.tree.Find(token->GetText()))
  {
    if (!returnExisting)
      KLOG_AT("lexer", 531, LOG_KESTREL_ERROR)
          << "Error on dynamic token: " << name << ", Check if not already used elsewhere." << std::endl;
    return *found;
  }
  // The first dynamic token gets 2164 + 0 + 1 = 2165, the next 2166.
  const int32_t id = LARGEST_STATIC_ID + static_cast<int32_t>(s.dynamicTokens.size()) + 1;
  token->SetType(id);
  if (token->GetText()[0] != '\0') // an empty name can never be looked up
  {
    s.tree.Insert(token->GetText(), new int32_t(id));
    // A word with a new first character adds a node at the top level, which FindKeyword cannot
    // reach until it is indexed.
    IndexFirstCharacters(s);
    ChangeVersion();
  }
  // An empty name is stored too, since its id is used up and later ids are counted from the size
  // of this list.
  s.dynamicTokens.push_back(std::move(token));
  s.nextFreeId = id + 1;
  return id;
}
