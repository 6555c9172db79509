/*
 * Reads the number at the start of a text and writes gold amounts with the gold suffix.
 */
#include "text/number.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace text {

double LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const auto digits = [&](std::size_t n) {
    while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n])) != 0) ++n;
    return n;
  };
  std::size_t n = 0;
  if (n < text.size() && (text[n] == '-' || text[n] == '+')) ++n;
  n = digits(n);
  if (n < text.size() && text[n] == '.') n = digits(n + 1);
  double value = 0;
  const char* first = text.data();
  // std::from_chars accepts no plus sign, so it is stepped over. With a bare sign or dot the parse
  // fails and value stays 0. For example, " +12.5x" gives 12.5.
  if (n > 0 && *first == '+') ++first;
  std::from_chars(first, text.data() + n, value);
  return value;
}

std::string GoldText(double gold) {
  char buf[40];
  if (std::fabs(gold) < 1e15 && gold == std::floor(gold)) {
    std::snprintf(buf, sizeof buf, "%.0f", gold);
  } else {
    std::snprintf(buf, sizeof buf, "%.15G", gold);
  }
  return std::string(buf) + "金币";
}

}  // namespace text
