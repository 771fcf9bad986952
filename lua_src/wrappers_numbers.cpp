/*
 * Lets a plain number stand on the left of a fixed-point value: ToNumber turns the right operand
 * into the left one's kind, then the operator runs in that kind. The int forms compute in 64 bits
 * and end in Wrap, and int division goes through DivideInt, which refuses a zero divisor.
 */
#include "wrappers_numbers.h"

#include "wrappers_checks.h"

namespace kestrel_lua
{
namespace
{
// CFixedPoint64 keeps 15 fraction bits, so raw 49152 is 1.5.
constexpr double FIXED64_UNIT = 1.0 / 32768.0;

// Keeps the low 32 bits: 2147483648 becomes -2147483648, and 4294967296 becomes 0.
int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

template <typename F>
int32_t DivideInt(int32_t left, const F& right)
{
  const int32_t divisor = ToNumber(int32_t{}, right);
  // Tested after the conversion, so a right operand of 0.5 is refused just as 0 is.
  if (divisor == 0)
    ThrowWrapperError("__div", "an int divided by a fixed-point value whose integer part is 0");
  // In 64 bits, so that the lowest int divided by -1 wraps instead of trapping.
  return Wrap(int64_t{left} / divisor);
}
} // namespace

CFixedPoint LogOfCopy(const CFixedPoint& value) { return value.Log(); }
CFixedPoint ExpOfCopy(const CFixedPoint& value) { return value.Exp(); }

// The unnamed first parameter picks the overload by its type and its value is unused; Add and the
// other operations pass left for it.
float ToNumber(float, const CFixedPoint& value) { return static_cast<float>(value.GetRaw()) / 1000.0f; }
float ToNumber(float, const CFixedPoint64& value) { return static_cast<float>(static_cast<double>(value.GetRaw()) * FIXED64_UNIT); }
double ToNumber(double, const CFixedPoint& value) { return static_cast<double>(value.GetRaw()) / 1000.0; }
double ToNumber(double, const CFixedPoint64& value) { return static_cast<double>(value.GetRaw()) * FIXED64_UNIT; }
// Integer division drops the fraction toward zero: raw -1500, which is -1.5, gives -1.
int32_t ToNumber(int32_t, const CFixedPoint& value) { return value.GetRaw() / 1000; }
// The shift rounds down instead, so -1.5 (raw -49152) gives -2 here, where a CFixedPoint gives -1.
int32_t ToNumber(int32_t, const CFixedPoint64& value) { return Wrap(value.GetRaw() >> 15); }

float Add(float left, const CFixedPoint& right) { return left + ToNumber(left, right); }
float Add(float left, const CFixedPoint64& right) { return left + ToNumber(left, right); }
double Add(double left, const CFixedPoint& right) { return left + ToNumber(left, right); }
double Add(double left, const CFixedPoint64& right) { return left + ToNumber(left, right); }
// The right operand loses its fraction before the sum: 10 plus 2.75 is 12.
int32_t Add(int32_t left, const CFixedPoint& right) { return Wrap(int64_t{left} + ToNumber(left, right)); }
int32_t Add(int32_t left, const CFixedPoint64& right) { return Wrap(int64_t{left} + ToNumber(left, right)); }
float Subtract(float left, const CFixedPoint& right) { return left - ToNumber(left, right); }
float Subtract(float left, const CFixedPoint64& right) { return left - ToNumber(left, right); }
double Subtract(double left, const CFixedPoint& right) { return left - ToNumber(left, right); }
double Subtract(double left, const CFixedPoint64& right) { return left - ToNumber(left, right); }
int32_t Subtract(int32_t left, const CFixedPoint& right) { return Wrap(int64_t{left} - ToNumber(left, right)); }
int32_t Subtract(int32_t left, const CFixedPoint64& right) { return Wrap(int64_t{left} - ToNumber(left, right)); }
float Multiply(float left, const CFixedPoint& right) { return left * ToNumber(left, right); }
float Multiply(float left, const CFixedPoint64& right) { return left * ToNumber(left, right); }
double Multiply(double left, const CFixedPoint& right) { return left * ToNumber(left, right); }
double Multiply(double left, const CFixedPoint64& right) { return left * ToNumber(left, right); }
// The product of two 32-bit factors fits in 64 bits, so just the final Wrap can lose anything:
// 65536 times 65536 ends as 0.
int32_t Multiply(int32_t left, const CFixedPoint& right) { return Wrap(int64_t{left} * ToNumber(left, right)); }
int32_t Multiply(int32_t left, const CFixedPoint64& right) { return Wrap(int64_t{left} * ToNumber(left, right)); }
// The float and double forms have no zero test: a zero divisor gives infinity or NaN by the
// floating-point rules, not a script error.
float Divide(float left, const CFixedPoint& right) { return left / ToNumber(left, right); }
float Divide(float left, const CFixedPoint64& right) { return left / ToNumber(left, right); }
double Divide(double left, const CFixedPoint& right) { return left / ToNumber(left, right); }
double Divide(double left, const CFixedPoint64& right) { return left / ToNumber(left, right); }
int32_t Divide(int32_t left, const CFixedPoint& right) { return DivideInt(left, right); }
int32_t Divide(int32_t left, const CFixedPoint64& right) { return DivideInt(left, right); }
} // namespace kestrel_lua
