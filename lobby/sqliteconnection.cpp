#include "sqliteconnection.h"

#include <sqlite3.h>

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

void CSqliteConnection::Close()
{
  if (m_Database != nullptr)
    sqlite3_close_v2(m_Database);
  m_Database = nullptr;
}

void CSqliteConnection::Fail(int line, const char* what)
{
  m_LastError = CString(std::string(what) + ": " + (m_Database != nullptr ? sqlite3_errmsg(m_Database) : "not open"));
  throw CDatabaseException(line, __FILE__, m_LastError.GetString());
}

CQueryResult CSqliteConnection::Query(const CDatabaseStatement& statement)
{
  if (m_Database == nullptr)
    Fail(__LINE__, "Query");
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(m_Database, statement.text.GetCharPtr(), statement.text.GetLength(), &prepared, nullptr) !=
      SQLITE_OK)
    Fail(__LINE__, "Prepare");
  // The statement goes with the result or the failure, whichever comes.
  struct SFinalize
  {
    sqlite3_stmt* statement;
    ~SFinalize() { sqlite3_finalize(statement); }
  } finalize{prepared};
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
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(prepared, column));
      const int length = sqlite3_column_bytes(prepared, column);
      row.emplace_back(text != nullptr ? std::string(text, static_cast<size_t>(length)) : std::string());
    }
    result.AddRow(row);
  }
  return result;
}
