// CException: the engine's one exception type. Each platform layer throws its own derived class by value.
#pragma once

#include <cstdint>
#include <string>

// Carries the source line, file and description of a failure from the throw to whoever catches it.
// Handlers tell failures apart by type, and a catch by reference to CException takes them all.
// Apart from CTcpException, which adds an error number, the derived classes hold no state of their
// own. Catching by value would cut the object down to its base part and lose that number.
class CException
{
public:
  CException(int line, const char* file, std::string description);
  CException(const CException&) = default;
  CException& operator=(const CException&) = default;
  virtual ~CException() = default;

  // "Exception in: <file>, line: <line>. Description: <description>"
  virtual std::string GetText() const;

  int GetLine() const { return m_Line; }
  const std::string& GetFile() const { return m_File; }
  const std::string& GetDescription() const { return m_Description; }

private:
  int m_Line;
  std::string m_File;
  std::string m_Description;
};

// Inheriting the constructors gives each class the base's (line, file, description) form. The
// macro ends without a semicolon, so each use supplies it.
#define KESTREL_DERIVED_EXCEPTION(NAME)                                                                            \
  class NAME : public CException                                                                                   \
  {                                                                                                                \
  public:                                                                                                          \
    using CException::CException;                                                                                  \
  }

KESTREL_DERIVED_EXCEPTION(CFileException);
KESTREL_DERIVED_EXCEPTION(CChoiceException);
KESTREL_DERIVED_EXCEPTION(CComInitException);
KESTREL_DERIVED_EXCEPTION(CClockException);
KESTREL_DERIVED_EXCEPTION(CSoundException);
KESTREL_DERIVED_EXCEPTION(CAnimatedMeshCreationFailedException);
KESTREL_DERIVED_EXCEPTION(CDatabaseException);

// Thread objects always report line 42.
class CThreadException : public CException
{
public:
  CThreadException(const char* file, std::string description) : CException(42, file, std::move(description)) {}
};

class CTcpException : public CException
{
public:
  // A thrower without an error number may leave it out; GetError then answers 0, just as for an
  // explicit 0.
  CTcpException(int line, const char* file, std::string description, int32_t error = 0)
      : CException(line, file, std::move(description)), m_Error(error)
  {
  }
  int32_t GetError() const { return m_Error; }

private:
  int32_t m_Error;
};
