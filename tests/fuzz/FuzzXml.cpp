// XML documents (texture atlases, layouts): malformed text and any DTD raise
// an Error; a document read can be walked whole and printed as text that
// reads again.
#include <string>
#include <vector>

#include "runtime/Error.h"
#include "runtime/Xml.h"
#include "tests/fuzz/FuzzXmlDoc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  const std::optional<Xml> parsed = fuzz::document(data, size);
  if (!parsed) return 0;
  const Xml& doc = *parsed;
  // Every node, as the atlas and layout readers visit them.
  fuzz::eachNode(doc, [](const Xml& node) {
    (void)node.name();
    (void)node.value();
    (void)node.innerText();
    for (const std::string& a : node.attributeNames()) fuzz::check(node.attr(a).has_value(), "a listed attribute is present");
    for (Xml child : node.children()) fuzz::check(child.parent() == node, "a child's parent is the node that lists it");
  });
  const std::string printed = doc.print();
  try {
    (void)Xml::parse(printed);
  } catch (const Error&) {
    fuzz::check(false, "a printed document reads again");
  }
  return 0;
}
