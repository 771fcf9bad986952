#include "postgresconnection.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
constexpr const char* DEFAULT_PORT = "5432";
// Seconds a connection attempt may take before the start gives up.
constexpr const char* CONNECT_TIMEOUT = "10";
// The program's own text is Windows-1252: the server converts it to and from the database's encoding.
constexpr const char* CLIENT_ENCODING = "WIN1252";

// The server's notices (a table that exists already, ...) are not the log's business.
void DiscardNotice(void*, const char*) {}

std::string TrimEnd(std::string text)
{
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.pop_back();
  return text;
}

// "?" outside quotes becomes "$1", "$2", ... in order; the count of them is returned through count.
std::string NumberParameters(const std::string& text, size_t& count)
{
  std::string numbered;
  numbered.reserve(text.size() + 8);
  char quote = 0;
  count = 0;
  for (const char c : text)
  {
    if (quote != 0)
    {
      if (c == quote)
        quote = 0;
      numbered += c;
    }
    else if (c == '\'' || c == '"')
    {
      quote = c;
      numbered += c;
    }
    else if (c == '?')
      numbered += "$" + std::to_string(++count);
    else
      numbered += c;
  }
  return numbered;
}

// The application's own transaction steps; every other statement inside a transaction gets a savepoint of its
// own, so that a failed one is undone alone and the transaction goes on, as on the file engine.
bool IsTransactionControl(const std::string& text)
{
  std::string word;
  for (const char c : text)
  {
    if (std::isspace(static_cast<unsigned char>(c)))
    {
      if (word.empty())
        continue;
      break;
    }
    word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return word == "BEGIN" || word == "COMMIT" || word == "ROLLBACK" || word == "SAVEPOINT" || word == "RELEASE" ||
         word == "END";
}
} // namespace

bool SplitDatabaseAddress(const CString& address, CString& host, CString& port)
{
  const std::string& text = address.GetString();
  const size_t colon = text.find(':');
  // A second colon is an IPv6 address without a port.
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
  {
    host = address;
    port = DEFAULT_PORT;
    return true;
  }
  const std::string digits = text.substr(colon + 1);
  host = text.substr(0, colon);
  port = digits;
  if (digits.empty() || digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c)
  {
    return c >= '0' && c <= '9';
  }))
    return false;
  const int value = std::stoi(digits);
  return value >= 1 && value <= 65535;
}

bool CPostgresConnection::Open(const CString& name, const CString& address, const CString& user,
                               const CString& password)
{
  Close();
  CString host;
  CString port;
  if (!SplitDatabaseAddress(address, host, port))
  {
    m_LastError = CString("unreadable database address \"" + address.GetString() + "\"");
    return false;
  }
  const char* const keys[] = {"host",     "port",            "dbname",           "user", "password",
                              "connect_timeout", "client_encoding", "application_name", nullptr};
  const char* const values[] = {host.GetCharPtr(),     port.GetCharPtr(), name.GetCharPtr(), user.GetCharPtr(),
                                password.GetCharPtr(), CONNECT_TIMEOUT,   CLIENT_ENCODING,   "kestrel_lobby",
                                nullptr};
  m_Connection = PQconnectdbParams(keys, values, 0);
  if (m_Connection == nullptr || PQstatus(m_Connection) != CONNECTION_OK)
  {
    m_LastError = m_Connection != nullptr ? CString(TrimEnd(PQerrorMessage(m_Connection))) : CString("out of memory");
    Close();
    return false;
  }
  PQsetNoticeProcessor(m_Connection, DiscardNotice, nullptr);
  m_LastError = CString();
  return true;
}

void CPostgresConnection::Close()
{
  if (m_Connection != nullptr)
    PQfinish(m_Connection);
  m_Connection = nullptr;
}

void CPostgresConnection::Fail(int line, const CString& what)
{
  m_LastError = what;
  throw CDatabaseException(line, __FILE__, m_LastError.GetString());
}

void CPostgresConnection::Execute(const char* text)
{
  PGresult* result = PQexec(m_Connection, text);
  const ExecStatusType status = PQresultStatus(result);
  const std::string message = TrimEnd(PQresultErrorMessage(result));
  PQclear(result);
  if (status != PGRES_COMMAND_OK)
    Fail(__LINE__, CString(std::string(text) + ": " + message));
}

CQueryResult CPostgresConnection::Query(const CDatabaseStatement& statement)
{
  if (m_Connection == nullptr)
    Fail(__LINE__, "Query: not open");
  size_t count = 0;
  const std::string text = NumberParameters(statement.text.GetString(), count);
  if (count != statement.parameters.size())
    Fail(__LINE__, "Bind count: the statement has " + std::to_string(count) + " parameters, " +
                       std::to_string(statement.parameters.size()) + " given");
  std::vector<const char*> values;
  values.reserve(statement.parameters.size());
  for (const CString& value : statement.parameters)
    values.push_back(value.GetCharPtr());

  const bool savepoint = PQtransactionStatus(m_Connection) == PQTRANS_INTRANS && !IsTransactionControl(text);
  if (savepoint)
    Execute("SAVEPOINT kestrel_statement");
  PGresult* result = PQexecParams(m_Connection, text.c_str(), static_cast<int>(values.size()), nullptr,
                                  values.data(), nullptr, nullptr, 0);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
  {
    // The primary message alone: the detail lines may quote the values bound.
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const std::string message = primary != nullptr ? primary : TrimEnd(PQerrorMessage(m_Connection));
    PQclear(result);
    // A lost connection (the database server restarted) is made again for the next statement; this one is not
    // sent twice, since it may have run.
    if (PQstatus(m_Connection) == CONNECTION_BAD)
    {
      PQreset(m_Connection);
      if (PQstatus(m_Connection) == CONNECTION_OK)
        PQsetNoticeProcessor(m_Connection, DiscardNotice, nullptr);
      Fail(__LINE__, CString(message));
    }
    if (savepoint)
    {
      Execute("ROLLBACK TO SAVEPOINT kestrel_statement");
      Execute("RELEASE SAVEPOINT kestrel_statement");
    }
    Fail(__LINE__, CString(message));
  }
  CQueryResult rows;
  const int rowCount = PQntuples(result);
  const int columns = PQnfields(result);
  for (int r = 0; r < rowCount; ++r)
  {
    CQueryResult::Row row;
    row.reserve(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column)
      row.emplace_back(std::string(PQgetvalue(result, r, column), static_cast<size_t>(PQgetlength(result, r, column))));
    rows.AddRow(row);
  }
  PQclear(result);
  if (savepoint)
    Execute("RELEASE SAVEPOINT kestrel_statement");
  return rows;
}
