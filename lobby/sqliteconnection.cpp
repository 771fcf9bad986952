#include "sqliteconnection.h"

#include <sqlite3.h>

#include <charconv>
#include <string>

bool CSqliteConnection::Open(const CString& name, const CString&, const CString&, const CString&)
{
  Close();
  const std::string path = name.GetString() + ".sqlite";
  if (sqlite3_open_v2(path.c_str(), &m_Database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
  {
    m_LastError = m_Database != nullptr ? sqlite3_errmsg(m_Database) : "out of memory";
    Close();
    return false;
  }
  // A write-ahead log synchronised at its checkpoints: a commit costs no wait for the disc, and a crash of the
  // server loses nothing committed (a power cut may lose the last commits).
  sqlite3_exec(m_Database, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", nullptr, nullptr, nullptr);
  m_LastError = CString();
  return true;
}

namespace
{
// More different statements than the server's own are not kept.
constexpr size_t PREPARED_LIMIT = 64;
} // namespace

void CSqliteConnection::Close()
{
  for (const auto& entry : m_Prepared)
    sqlite3_finalize(entry.second);
  m_Prepared.clear();
  if (m_Database != nullptr)
    sqlite3_close_v2(m_Database);
  m_Database = nullptr;
}

void CSqliteConnection::Fail(int line, const char* what)
{
  m_LastError = CString(std::string(what) + ": " + (m_Database != nullptr ? sqlite3_errmsg(m_Database) : "not open"));
  throw CDatabaseException(line, __FILE__, m_LastError.GetString());
}

sqlite3_stmt* CSqliteConnection::Prepare(const CString& text)
{
  const auto found = m_Prepared.find(text.GetString());
  if (found != m_Prepared.end())
    return found->second;
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(m_Database, text.GetCharPtr(), text.GetLength(), &prepared, nullptr) != SQLITE_OK)
    Fail(__LINE__, "Prepare");
  if (m_Prepared.size() >= PREPARED_LIMIT)
  {
    for (const auto& entry : m_Prepared)
      sqlite3_finalize(entry.second);
    m_Prepared.clear();
  }
  m_Prepared.emplace(text.GetString(), prepared);
  return prepared;
}

CQueryResult CSqliteConnection::Query(const CDatabaseStatement& statement)
{
  if (m_Database == nullptr)
    Fail(__LINE__, "Query");
  sqlite3_stmt* prepared = Prepare(statement.text);
  // The kept statement is made ready for its next use whatever this one gives.
  struct SReset
  {
    sqlite3_stmt* statement;
    ~SReset()
    {
      sqlite3_reset(statement);
      sqlite3_clear_bindings(statement);
    }
  } reset{prepared};
  if (sqlite3_bind_parameter_count(prepared) != static_cast<int>(statement.parameters.size()))
    Fail(__LINE__, "Bind count");
  for (size_t i = 0; i < statement.parameters.size(); ++i)
  {
    const CString& value = statement.parameters[i];
    if (sqlite3_bind_text(prepared, static_cast<int>(i + 1), value.GetCharPtr(), value.GetLength(), SQLITE_TRANSIENT) !=
        SQLITE_OK)
      Fail(__LINE__, "Bind");
  }
  CQueryResult result;
  for (;;)
  {
    const int step = sqlite3_step(prepared);
    if (step == SQLITE_DONE)
      break;
    if (step != SQLITE_ROW)
      Fail(__LINE__, "Step");
    CQueryResult::Row row;
    const int columns = sqlite3_column_count(prepared);
    for (int column = 0; column < columns; ++column)
    {
      if (sqlite3_column_type(prepared, column) == SQLITE_FLOAT)
      {
        // The shortest text that reads back as the same number, as the database server writes it ("1000", not
        // "1000.0"): a cell reads the same on either engine.
        char number[32];
        const auto written = std::to_chars(number, number + sizeof number, sqlite3_column_double(prepared, column));
        row.emplace_back(std::string(number, written.ptr));
        continue;
      }
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
      const int length = sqlite3_column_bytes(prepared, column);
      row.emplace_back(text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string());
    }
    result.AddRow(row);
  }
  return result;
}
