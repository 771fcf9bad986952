// CDatabaseConnection: the lobby server's one way to its database. Every value from outside travels as a
// bound parameter, never inside a statement's text; a failed statement throws CDatabaseException.
#pragma once

#include "core/exception.h"
#include "core/string.h"
#include "lobby/queryresult.h"

#include <vector>

// A statement with "?" for each parameter (outside quotes), bound in order; each engine spells them its way.
struct CDatabaseStatement
{
  CDatabaseStatement(const char* text, std::vector<CString> parameters = {})
      : text(text), parameters(std::move(parameters))
  {
  }
  CString text;
  std::vector<CString> parameters;
};

class CDatabaseConnection
{
public:
  virtual ~CDatabaseConnection() = default;
  // True when connected. The password is used for this call alone and kept nowhere.
  virtual bool Open(const CString& name, const CString& host, const CString& user, const CString& password) = 0;
  virtual bool IsOpen() const = 0;
  // The engine's message of the last failure, without any statement's parameters; empty when none.
  virtual CString GetLastError() const = 0;
  // True when the database holds a table of that name.
  virtual bool HasTable(const CString& name) = 0;
  // The column type of an id the database assigns when an insert leaves it out.
  virtual const char* GetGeneratedIdType() const = 0;
  virtual void Close() = 0;
  // The rows of a statement that reads, as text ("" for NULL); an empty result otherwise. A failure throws
  // CDatabaseException with the engine's message.
  virtual CQueryResult Query(const CDatabaseStatement& statement) = 0;
};
