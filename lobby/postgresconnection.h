// The lobby database on a PostgreSQL server, reached over TCP with libpq. Statements keep the connection's "?"
// spelling, turned into numbered parameters here; every cell comes back as text.
#pragma once

#include "lobby/databaseconnection.h"

struct pg_conn;

// "host" or "host:port" (the settings have no key of their own for the database's port); the port is 5432
// when none is given. False when the port is not a number from 1 to 65535.
bool SplitDatabaseAddress(const CString& address, CString& host, CString& port);

class CPostgresConnection : public CDatabaseConnection
{
public:
  CPostgresConnection() = default;
  CPostgresConnection(const CPostgresConnection&) = delete;
  CPostgresConnection& operator=(const CPostgresConnection&) = delete;
  ~CPostgresConnection() override { Close(); }

  // The address is the host, optionally followed by ":" and the port.
  bool Open(const CString& name, const CString& host, const CString& user, const CString& password) override;
  bool IsOpen() const override { return m_Connection != nullptr; }
  CString GetLastError() const override { return m_LastError; }
  void Close() override;
  CQueryResult Query(const CDatabaseStatement& statement) override;

private:
  [[noreturn]] void Fail(int line, const CString& what);
  // The statement sent as it is, its failure thrown.
  void Execute(const char* text);

  pg_conn* m_Connection = nullptr;
  CString m_LastError;
};
