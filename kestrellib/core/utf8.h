// The program's text is Windows-1252; the operating system's (file names, message boxes, window titles) is
// UTF-8. These convert at that edge and nowhere else.
#pragma once

#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view text);
// Characters Windows-1252 lacks become "?"; bytes that are not valid UTF-8 are taken as Latin-1, so names
// written by older programs still come through.
std::string Utf8ToCp1252(std::string_view text);
