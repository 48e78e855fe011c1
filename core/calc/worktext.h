#pragma once
// The evaluator's work text: the text of the levels still open, with every value computed so far
// written back into it. How a value is written there, how a number in it is read, and how a text
// without groups is computed where it stands. Used by core/calc/evaluator.cpp.
#include <cstddef>
#include <string>

#include "core/calc/evaluator.h"

namespace varnomel::worktext {

// A negative value written back carries the mark in place of its "-".
inline constexpr char kMark = kEvaluatorSignMark;
// A value whose text is longer than kHeldBytes is held as kHeld, the eight bytes of the double,
// kHeld; otherwise a form such as e(1), four characters, would grow into sixteen. Like the mark,
// a control character that normalisation never lets through.
inline constexpr char kHeld = '\x02';
inline constexpr size_t kHeldBytes = 10;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsSign(char c) { return c == '+' || c == '-'; }
inline bool IsOperatorChar(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

// The value that reading back NumberToText(v) gives.
double Reread(double v);

// Writes a value back into the text: NumberToText with the mark for its minus, or held.
void WriteValue(double v, std::string* text);

// Appends the text [begin, end) with its held values written out.
void WriteOut(const char* begin, const char* end, std::string* out);

// The number that the text [p, end) starts with, as TextToNumber reads it, the mark read as a
// minus and a held value as its text.
double ReadBody(const char* p, const char* end);

// Computes the text [begin, end), which holds no group and at least one operator: the powers,
// then products and quotients, then sums. False when it is invalid.
bool ComputeOperators(const char* begin, const char* end, double* result);

}  // namespace varnomel::worktext
