#pragma once
// Numbers read from the start of a text, as the lobby's command line, the INI files and the prop
// plug-in's lines give them, and the gold amounts the table shows.
#include <string>
#include <string_view>

namespace text {

// The leading numeric part of a text (blanks skipped, a sign, digits, a decimal part), 0 when
// it has none.
double LeadingNumber(std::string_view text);

// "1234金币"; whole amounts below 10^15 without a fraction, others with 15 significant digits.
// Differs on purpose from score::Num, which writes every digit of a large amount on the sheets:
// each is a text the player already sees.
std::string GoldText(double gold);

}  // namespace text
