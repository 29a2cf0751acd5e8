#pragma once
// JSON text to and from `Dynamic` values.
//
//   Dynamic chart = Json::parse(text);          // raises Error on bad text
//   chart.get("song").get("bpm").isInt();       // 150 stays Int, 150.0 is Float
//   std::string out = Json::stringify(chart, "\t");
//
// Reading: objects become records that keep the file's key order (a missing
// key reads as null, `has` tells absent from null), arrays become shared
// lists, integers that fit 32 bits become Int and every other number Float.
// Nesting deeper than `maxDepth` and texts larger than `maxBytes` are refused,
// and every error names its line and column. A UTF-8 byte-order mark at the
// start is skipped (positions count from after it).
//
// Writing: members in the record's own order (reflected objects in field
// declaration order), strings escaped, floats in their shortest exact form
// with integral values written without a fraction (1.0 -> 1) up to 2^63 and
// with an exponent from there (so the reader takes them back), NaN and
// infinities as null. With an indent string each member and element goes on
// a line of its own; without one the text is compact with no blanks.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

class Json {
 public:
  struct ReadOptions {
    size_t maxDepth = 256;
    size_t maxBytes = size_t(256) << 20;
  };

  // Called for every value before it is written: the key is the member name,
  // the element index for list elements, or "" for the outermost value; the
  // result is written in place of the value.
  using Replacer = std::function<Dynamic(const Dynamic& key, const Dynamic& value)>;

  static Dynamic parse(std::string_view text);
  static Dynamic parse(std::string_view text, const ReadOptions& options);

  static std::string stringify(const Dynamic& value, std::string_view indent = "", const Replacer& replacer = nullptr);

  // The JSON string literal of `s`, quotes included.
  static void quote(std::string& out, std::string_view s);
  // A number as JSON writes it.
  static void writeNumber(std::string& out, double v);
};
