#pragma once
// What the XML-reading fuzz entry points share: the input read as a document
// (malformed text and DTDs raise an Error, which is not a fault), and a walk
// over every node with an explicit stack, since a hostile document may nest
// deeper than a call stack holds.

#include <optional>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Xml.h"
#include "tests/fuzz/Fuzz.h"

namespace fuzz {

inline std::optional<Xml> document(const uint8_t* data, size_t size) {
  try {
    return Xml::parse(text(data, size));
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Calls `visit(node)` for the document and every node below it, parents
// before their children.
template <typename Visit>
void eachNode(const Xml& doc, Visit&& visit) {
  std::vector<Xml> stack{doc};
  while (!stack.empty()) {
    Xml node = stack.back();
    stack.pop_back();
    visit(node);
    for (Xml child : node.children()) stack.push_back(child);
  }
}

}  // namespace fuzz
