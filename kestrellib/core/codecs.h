// Hexadecimal, base32 and base64 (RFC 4648) codecs over caller-provided buffers. Lengths are byte counts;
// no encoder or decoder writes a terminating zero. Errors throw std::runtime_error.
#pragma once

#include <cstdint>

uint32_t HexEncodedSize(uint32_t count);
// Upper-case digits, high four bits first.
uint32_t HexEncode(char* output, const uint8_t* input, uint32_t count);
uint32_t HexDecodedSize(uint32_t count);
// Lenient: a character that is not a digit counts as 255 before the byte is cut to 8 bits ("G0" gives 0xF0).
uint32_t HexDecode(uint8_t* output, const char* input, uint32_t count);

uint32_t Base32EncodedSize(uint32_t count);
uint32_t Base32Encode(char* output, const uint8_t* input, uint32_t count);
uint32_t Base32DecodedSize(uint32_t count);
// Writes whole groups of 5 bytes (the output must hold Base32DecodedSize); answers the real byte count.
uint32_t Base32Decode(uint8_t* output, const char* input, uint32_t count);

uint32_t Base64EncodedSize(uint32_t count);
uint32_t Base64Encode(char* output, const uint8_t* input, uint32_t count);
uint32_t Base64DecodedSize(uint32_t count);
// Writes whole groups of 3 bytes (the output must hold Base64DecodedSize); answers the real byte count.
// Refuses characters outside the alphabet and padding anywhere but the end.
uint32_t Base64Decode(uint8_t* output, const char* input, uint32_t count);
