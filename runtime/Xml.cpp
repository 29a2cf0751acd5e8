/*
 * Wraps a pugixml tree in handles that pair shared ownership of the document with a raw pointer to
 * one node. Trees begin in parse, createDocument or deepCopy; navigation and edits hand the same
 * doc_ on to the handles they return. A step that finds nothing gives an empty Xml, and pugixml
 * answers calls on a null node with empty results, so chains like firstElement().element(name)
 * need no checks in between. Names and values are copied to std::string first because pugixml
 * wants terminated strings and a string_view need not be one.
 */
#include "runtime/Xml.h"

#include <pugixml.hpp>

#include <sstream>

#include "runtime/Error.h"
#include "runtime/TextPosition.h"

namespace {
pugi::xml_node N(pugi::xml_node_struct* p) { return pugi::xml_node(p); }

// pugixml's default flags also drop comments, processing instructions and text that is only white
// space, so a parsed tree holds none of these; such kinds come up only in trees built another way.
const unsigned kParseFlags = pugi::parse_default & ~pugi::parse_doctype & ~pugi::parse_declaration;
}  // namespace

Xml Xml::parse(std::string_view text) {
  if (text.size() > kMaxBytes) throw Error("XML document too large (" + std::to_string(text.size()) + " bytes)");
  // Entity declarations are refused outright: nothing here may expand them.
  if (text.find("<!ENTITY") != std::string_view::npos) {
    // The search runs over the raw text before any parsing, so the position reported is that of
    // the first match.
    throw Error("XML entity declarations are not supported (" +
                describeTextPosition(text, static_cast<ptrdiff_t>(text.find("<!ENTITY"))) + ")");
  }
  auto doc = std::make_shared<pugi::xml_document>();
  // load_buffer works on its own copy, so the caller's text may go away once parse returns. Text
  // without an element, such as an empty string, is a parse error here.
  pugi::xml_parse_result res = doc->load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_utf8);
  if (!res) throw Error(std::string("XML parse error: ") + res.description() + " at " + describeTextPosition(text, res.offset));
  return Xml(doc, doc->internal_object());
}

Xml Xml::createDocument() {
  auto doc = std::make_shared<pugi::xml_document>();
  return Xml(doc, doc->internal_object());
}

Xml::Kind Xml::kind() const {
  switch (N(node_).type()) {
    case pugi::node_document: return Kind::Document;
    case pugi::node_element: return Kind::Element;
    case pugi::node_pcdata: return Kind::Text;
    case pugi::node_cdata: return Kind::CData;
    case pugi::node_comment: return Kind::Comment;
    case pugi::node_pi: return Kind::ProcessingInstruction;
    case pugi::node_declaration: return Kind::Declaration;
    case pugi::node_doctype: return Kind::DocType;
    default: return Kind::Null;
  }
}

std::string Xml::name() const { return N(node_).name(); }
std::string Xml::value() const { return N(node_).value(); }
void Xml::setName(std::string_view name) { N(node_).set_name(std::string(name).c_str()); }
void Xml::setValue(std::string_view value) { N(node_).set_value(std::string(value).c_str()); }

Xml Xml::parent() const {
  pugi::xml_node p = N(node_).parent();
  // The root element's parent is the document node; the document itself has none and gives an
  // empty handle.
  return p ? Xml(doc_, p.internal_object()) : Xml();
}

Xml Xml::document() const { return doc_ ? Xml(doc_, doc_->internal_object()) : Xml(); }

Xml Xml::firstElement() const {
  for (pugi::xml_node c = N(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return Xml(doc_, c.internal_object());
  return Xml();
}

Xml Xml::element(std::string_view name) const {
  for (pugi::xml_node c = N(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && name == c.name()) return Xml(doc_, c.internal_object());
  return Xml();
}

std::vector<Xml> Xml::elements() const {
  std::vector<Xml> out;
  for (pugi::xml_node c = N(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) out.push_back(Xml(doc_, c.internal_object()));
  return out;
}

std::vector<Xml> Xml::elements(std::string_view name) const {
  std::vector<Xml> out;
  for (pugi::xml_node c = N(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && name == c.name()) out.push_back(Xml(doc_, c.internal_object()));
  return out;
}

std::vector<Xml> Xml::children() const {
  std::vector<Xml> out;
  // The list is complete before it is returned, so children appended while a caller walks it are
  // not visited.
  for (pugi::xml_node c = N(node_).first_child(); c; c = c.next_sibling()) out.push_back(Xml(doc_, c.internal_object()));
  return out;
}

Xml Xml::nextSiblingElement() const {
  for (pugi::xml_node c = N(node_).next_sibling(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return Xml(doc_, c.internal_object());
  return Xml();
}

// Goes one level deep: for <a>x<b>y</b>z</a> the result on a is "xz", without the y.
std::string Xml::innerText() const {
  std::string out;
  for (pugi::xml_node c = N(node_).first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

bool Xml::has(std::string_view attr) const { return static_cast<bool>(N(node_).attribute(std::string(attr).c_str())); }

std::optional<std::string> Xml::attr(std::string_view attr) const {
  pugi::xml_attribute a = N(node_).attribute(std::string(attr).c_str());
  if (!a) return std::nullopt;
  return std::string(a.value());
}

std::string Xml::attrOr(std::string_view attr, std::string_view fallback) const {
  auto v = this->attr(attr);
  // An attribute that is present but empty yields "", not the fallback.
  return v ? *v : std::string(fallback);
}

void Xml::setAttr(std::string_view attr, std::string_view value) {
  pugi::xml_node n = N(node_);
  std::string key(attr);
  pugi::xml_attribute a = n.attribute(key.c_str());
  // An existing attribute is overwritten in place and keeps its position; a new one goes to the
  // end, which is what keeps attributeNames in document order.
  if (!a) a = n.append_attribute(key.c_str());
  a.set_value(std::string(value).c_str());
}

bool Xml::removeAttr(std::string_view attr) { return N(node_).remove_attribute(std::string(attr).c_str()); }

std::vector<std::string> Xml::attributeNames() const {
  std::vector<std::string> out;
  for (pugi::xml_attribute a = N(node_).first_attribute(); a; a = a.next_attribute()) out.emplace_back(a.name());
  return out;
}

Xml Xml::appendElement(std::string_view name) {
  pugi::xml_node c = N(node_).append_child(std::string(name).c_str());
  return c ? Xml(doc_, c.internal_object()) : Xml();
}

Xml Xml::appendText(std::string_view text) {
  pugi::xml_node c = N(node_).append_child(pugi::node_pcdata);
  if (!c) return Xml();
  // The text is stored as given, without escapes; print writes characters such as < as entities.
  c.set_value(std::string(text).c_str());
  return Xml(doc_, c.internal_object());
}

// After a move the passed handle still refers to the node in its new place; after a copy it refers
// to the untouched original. pugixml refuses to move a node into itself or its own subtree, which
// ends in an empty handle.
Xml Xml::appendChild(const Xml& node) {
  if (!node.valid()) return Xml();
  pugi::xml_node src = N(node.node_);
  pugi::xml_node dst = N(node_);
  // Within one document the node moves; from another document it is copied.
  pugi::xml_node c = node.doc_ == doc_ ? dst.append_move(src) : dst.append_copy(src);
  return c ? Xml(doc_, c.internal_object()) : Xml();
}

// The index counts child nodes of every kind, text included, and one past the end appends. It is
// resolved before a moved node leaves its old place: with children a, b, c, moving a to index 2
// puts it before c, giving b, a, c.
Xml Xml::insertChild(const Xml& node, size_t index) {
  if (!node.valid()) return Xml();
  pugi::xml_node dst = N(node_);
  pugi::xml_node before = dst.first_child();
  for (size_t i = 0; i < index && before; ++i) before = before.next_sibling();
  if (!before) return appendChild(node);
  pugi::xml_node src = N(node.node_);
  pugi::xml_node c = node.doc_ == doc_ ? dst.insert_move_before(src, before) : dst.insert_copy_before(src, before);
  return c ? Xml(doc_, c.internal_object()) : Xml();
}

bool Xml::removeChild(const Xml& node) {
  if (!node.valid() || node.doc_ != doc_) return false;
  pugi::xml_node target = N(node.node_);
  // Only a direct child is removed; a deeper descendant or this node itself gives false.
  if (target.parent() != N(node_)) return false;
  // The subtree is taken apart from its leaves up first: releasing a node
  // releases its children by recursion, and a document from outside may
  // nest deeper than the call stack holds.
  for (pugi::xml_node n = target.first_child(); n;) {
    if (pugi::xml_node below = n.first_child()) {
      n = below;
      continue;
    }
    pugi::xml_node up = n.parent();
    up.remove_child(n);
    // After a removal the walk returns to the parent, which then either leads down to its next
    // child or, now empty, is removed itself. For a target holding a(b) and c the order is b, a,
    // c. Directly below the target it restarts at the first remaining child, so the target itself
    // is left for the final call.
    n = up == target ? target.first_child() : up;
  }
  // The nodes are released although the document lives on, so handles to the target or its
  // descendants must not be used after this.
  return N(node_).remove_child(target);
}

Xml Xml::deepCopy() const {
  if (!valid()) return Xml();
  auto doc = std::make_shared<pugi::xml_document>();
  if (N(node_).type() == pugi::node_document) {
    // A document node cannot be appended to another document, so its whole content is copied with
    // reset instead.
    doc->reset(*static_cast<pugi::xml_document*>(doc_.get()));
    return Xml(doc, doc->internal_object());
  }
  pugi::xml_node c = doc->append_copy(N(node_));
  // The handle is the copied node, not its new document; document() leads there.
  return Xml(doc, c.internal_object());
}

std::string Xml::print() const {
  std::ostringstream os;
  // Without format_no_declaration pugixml would put an XML declaration in front when a whole
  // document is printed.
  N(node_).print(os, "", pugi::format_raw | pugi::format_no_declaration);
  return os.str();
}

std::string Xml::printPretty(std::string_view indent) const {
  std::ostringstream os;
  N(node_).print(os, std::string(indent).c_str(), pugi::format_indent | pugi::format_no_declaration);
  return os.str();
}
