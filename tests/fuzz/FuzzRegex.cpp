// Regular expressions whose patterns come from scripts and mods. The input
// is "<options byte><pattern>\0<subject>": an invalid pattern raises an
// Error, and matching, replacing and splitting end (bounded by the match
// limits) without crashing.
#include <string>

#include "runtime/Error.h"
#include "runtime/Regex.h"
#include "tests/fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  if (size == 0) return 0;
  std::string options;
  const char flags[] = {'i', 'g', 'm', 's'};
  for (unsigned bit = 0; bit < 4; ++bit)
    if (data[0] & (1u << bit)) options.push_back(flags[bit]);
  const std::string_view rest = fuzz::text(data + 1, size - 1);
  const size_t cut = rest.find('\0');
  const std::string_view pattern = rest.substr(0, cut);
  const std::string_view subject = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  try {
    Regex r(pattern, options);
    if (r.match(subject)) {
      fuzz::check(r.matchedPos() + r.matchedLen() <= subject.size(), "a match lies inside the text");
      for (int g = 0; g <= r.groupCount(); ++g) (void)r.matched(g);
      (void)r.matchedLeft();
      (void)r.matchedRight();
    }
    (void)r.replace(subject, "<$1$$>");
    (void)r.split(subject);
  } catch (const Error&) {
  }
  return 0;
}
