/*
 * Holds an exception's place and description and joins them into one text; a null file counts as
 * empty.
 */
#include "core/exception.h"

CException::CException(int line, const char* file, std::string description)
    : m_Line(line), m_File(file != nullptr ? file : ""), m_Description(std::move(description))
{
}

std::string CException::GetText() const
{
  return "Exception in: " + m_File + ", line: " + std::to_string(m_Line) + ". Description: " + m_Description;
}
