// The lobby database in an SQLite file: "name" + ".sqlite" in the working folder, made when missing.
#pragma once

#include "lobby/databaseconnection.h"

struct sqlite3;

class CSqliteConnection : public CDatabaseConnection
{
public:
  CSqliteConnection() = default;
  CSqliteConnection(const CSqliteConnection&) = delete;
  CSqliteConnection& operator=(const CSqliteConnection&) = delete;
  ~CSqliteConnection() override { Close(); }

  // Host, user and password mean nothing to a file and are not used.
  bool Open(const CString& name, const CString& host, const CString& user, const CString& password) override;
  bool IsOpen() const override { return m_Database != nullptr; }
  CString GetLastError() const override { return m_LastError; }
  void Close() override;
  CQueryResult Query(const CDatabaseStatement& statement) override;

private:
  [[noreturn]] void Fail(int line, const char* what);

  sqlite3* m_Database = nullptr;
  CString m_LastError;
};
