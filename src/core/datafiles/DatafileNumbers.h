#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Fast forms of the datafile number text for the large parts of a file (interval records). Each gives
// exactly what FormatFileNumber and ParseFileNumber give; they only avoid temporary texts.

// Appends FormatFileNumber(value, decimals) to out.
void AppendFileNumber(std::string& out, double value, int decimals);
// Appends FormatFileNumber(value, decimals) of a single-precision value.
void AppendFileNumber(std::string& out, float value, int decimals);
// Appends an integer as plain decimal digits with a leading "-" when negative.
void AppendFileInteger(std::string& out, std::int64_t value);
// Appends a "printed number": a leading blank (or "-"), the digits and one trailing blank.
void AppendPrintedNumber(std::string& out, std::int64_t value);

// ParseFileNumber of the bytes.
double ParseFileNumberBytes(std::string_view text);
// Reads a plain number ([-]digits[.digits], at most 15 digits) from p and returns where it ends; returns p
// itself when the text there is not of that plain form (then ParseFileNumberBytes reads it).
const char* ParseSimpleNumber(const char* p, const char* end, double& value);

// True when the text, blanks aside, is a number and nothing else (what a count field must hold).
bool IsNumberText(std::string_view text);
