#pragma once
// XML documents: a small handle over a parsed tree.
//
//   Xml doc = Xml::parse(text);            // raises Error on malformed text
//   for (Xml sub : doc.firstElement().elements("SubTexture"))
//     if (auto x = sub.attr("x")) ...      // absent differs from ""
//
// Documents are read without DTDs: a document that declares entities is
// refused (no entity expansion, no external entities). Attributes keep their
// document order. A handle shares ownership of its document, so nodes stay
// valid while any handle to their document exists.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

class Xml {
 public:
  enum class Kind { Null, Document, Element, Text, CData, Comment, ProcessingInstruction, Declaration, DocType };

  // Largest document accepted, in bytes.
  static constexpr size_t kMaxBytes = 64u << 20;

  Xml() = default;
  // Parses a whole document. Raises Error with the line and column of a fault.
  static Xml parse(std::string_view text);
  // A new empty document.
  static Xml createDocument();

  bool valid() const { return node_ != nullptr; }
  explicit operator bool() const { return valid(); }
  Kind kind() const;
  bool isElement() const { return kind() == Kind::Element; }

  // Element name (empty for other kinds); text of a text, CDATA or comment node.
  std::string name() const;
  std::string value() const;
  void setName(std::string_view name);
  void setValue(std::string_view value);

  Xml parent() const;
  Xml document() const;
  // The first element child (for a document: its root element).
  Xml firstElement() const;
  // First element child with that name (exact, case-sensitive).
  Xml element(std::string_view name) const;
  // Element children in document order, optionally only those with a name.
  std::vector<Xml> elements() const;
  std::vector<Xml> elements(std::string_view name) const;
  // Every child node (elements, text, comments ...) in document order.
  std::vector<Xml> children() const;
  Xml nextSiblingElement() const;
  // Concatenated text of the direct text and CDATA children.
  std::string innerText() const;

  // Attributes: presence is distinct from an empty value.
  bool has(std::string_view attr) const;
  std::optional<std::string> attr(std::string_view attr) const;
  std::string attrOr(std::string_view attr, std::string_view fallback) const;
  void setAttr(std::string_view attr, std::string_view value);
  bool removeAttr(std::string_view attr);
  // Attribute names in document order.
  std::vector<std::string> attributeNames() const;

  // Tree edits. A node from another document is copied in; the returned
  // handle is the node now in this tree.
  Xml appendElement(std::string_view name);
  Xml appendText(std::string_view text);
  Xml appendChild(const Xml& node);
  Xml insertChild(const Xml& node, size_t index);
  bool removeChild(const Xml& node);
  // A deep copy in a document of its own (the copy is that document's root).
  Xml deepCopy() const;

  // Compact text: no white space added between tags.
  std::string print() const;
  // Indented text, one element per line.
  std::string printPretty(std::string_view indent = "\t") const;

  bool operator==(const Xml& o) const { return node_ == o.node_; }

 private:
  Xml(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node_struct* node) : doc_(std::move(doc)), node_(node) {}

  std::shared_ptr<pugi::xml_document> doc_;
  pugi::xml_node_struct* node_ = nullptr;
};
