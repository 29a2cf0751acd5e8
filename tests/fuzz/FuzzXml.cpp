// XML documents (texture atlases, layouts): malformed text and any DTD raise
// an Error; a document read can be walked whole and printed as text that
// reads again.
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Xml.h"
#include "tests/fuzz/Fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  Xml doc;
  try {
    doc = Xml::parse(fuzz::text(data, size));
  } catch (const Error&) {
    return 0;
  }
  // Every node, as the atlas and layout readers visit them (an explicit
  // stack: the document may nest deeper than a call stack would hold).
  std::vector<Xml> stack{doc};
  while (!stack.empty()) {
    Xml node = stack.back();
    stack.pop_back();
    (void)node.name();
    (void)node.value();
    (void)node.innerText();
    for (const std::string& a : node.attributeNames()) fuzz::check(node.attr(a).has_value(), "a listed attribute is present");
    for (Xml child : node.children()) {
      fuzz::check(child.parent() == node, "a child's parent is the node that lists it");
      stack.push_back(child);
    }
  }
  const std::string printed = doc.print();
  try {
    (void)Xml::parse(printed);
  } catch (const Error&) {
    fuzz::check(false, "a printed document reads again");
  }
  return 0;
}
