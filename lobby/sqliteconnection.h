// The lobby database in an SQLite file: "name" + ".sqlite" in the working folder, made when missing.
#pragma once

#include "lobby/databaseconnection.h"

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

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
  bool HasTable(const CString& name) override
  {
    return !Query({"SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", {name}}).IsEmpty();
  }
  const char* GetGeneratedIdType() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
  void Close() override;
  CQueryResult Query(const CDatabaseStatement& statement) override;

private:
  [[noreturn]] void Fail(int line, const char* what);
  // The statement of that text prepared once and kept: the server runs the same few statements all the time.
  sqlite3_stmt* Prepare(const CString& text);

  sqlite3* m_Database = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> m_Prepared;
  CString m_LastError;
};
