#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/xml/XmlTree.h"

namespace ws {

namespace {

// Line and column (both from 1, columns in UTF-8 characters) of a byte offset.
std::string Position(std::string_view text, ptrdiff_t offset) {
  size_t end = std::min(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)), text.size());
  int line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {  // not a continuation byte
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser takes some documents that are not well-formed XML (several root
// elements, text beside the root); reject those with the place of the first offence.
std::string CheckSingleRoot(const pugi::xml_document& doc, std::string_view text) {
  pugi::xml_node root;
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      std::string_view v = n.value();
      ptrdiff_t lead = static_cast<ptrdiff_t>(std::min(v.find_first_not_of(" \t\r\n"), v.size()));
      return Position(text, n.offset_debug() + lead) + ": text outside the root element";
    }
    if (n.type() != pugi::node_element) continue;
    if (root)
      return Position(text, n.offset_debug() - 1) + ": a second root element <" +
             std::string(n.name()) + ">";
    root = n;
  }
  if (!root) return Position(text, static_cast<ptrdiff_t>(text.size())) + ": no root element";
  return {};
}

// The parser keeps the later of two equal attribute names; XML forbids them.
// Walks the elements without recursion (a hostile document may nest very deep): refuses
// nesting past the limit and an attribute given twice in one element, in time linear in
// the number of attributes.
std::string CheckElements(pugi::xml_node root, std::string_view text) {
  std::vector<std::pair<pugi::xml_node, int>> pending;  // element, depth
  if (root) pending.emplace_back(root, 1);
  std::unordered_set<std::string_view> names;
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxXmlDepth)
      return Position(text, node.offset_debug()) + ": elements nested deeper than " +
             std::to_string(kMaxXmlDepth) + " levels";
    names.clear();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
      if (!names.insert(a.name()).second)
        return Position(text, node.offset_debug()) + ": attribute '" + a.name() +
               "' given twice in <" + node.name() + ">";
    for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling())
      if (c.type() == pugi::node_element) pending.emplace_back(c, depth + 1);
  }
  return {};
}

bool IsReference(std::string_view s) {  // s starts after '&' and ends at ';'
  if (s == "lt" || s == "gt" || s == "amp" || s == "apos" || s == "quot") return true;
  if (s.size() < 2 || s[0] != '#') return false;
  bool hex = s[1] == 'x';
  std::string_view digits = s.substr(hex ? 2 : 1);
  if (digits.empty()) return false;
  for (char c : digits)
    if (!(std::isdigit(static_cast<unsigned char>(c)) ||
          (hex && std::isxdigit(static_cast<unsigned char>(c)))))
      return false;
  return true;
}

// The parser passes unknown entities and bare '&' through as text; XML requires every
// '&' outside comments, CDATA and processing instructions to start a known reference.
// Documents with a DOCTYPE may declare their own entities and are not checked.
std::string CheckReferences(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return {};  // not an 8-bit encoding
  if (text.find("<!DOCTYPE") != std::string_view::npos) return {};
  const std::pair<std::string_view, std::string_view> skipped[] = {
      {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  size_t i = 0;
  while (i < text.size()) {
    bool skippedOne = false;
    for (auto [open, close] : skipped)
      if (text.substr(i, open.size()) == open) {
        size_t end = text.find(close, i + open.size());
        i = end == std::string_view::npos ? text.size() : end + close.size();
        skippedOne = true;
        break;
      }
    if (skippedOne) continue;
    if (text[i] == '&') {
      size_t semi = text.find(';', i);
      if (semi == std::string_view::npos || semi - i > 12 ||
          !IsReference(text.substr(i + 1, semi - i - 1)))
        return Position(text, static_cast<ptrdiff_t>(i)) +
               ": '&' does not start a known entity or character reference";
    }
    ++i;
  }
  return {};
}

}  // namespace

XmlDocument::XmlDocument() : error_("no document") {}

XmlDocument XmlDocument::Parse(std::string_view text) {
  XmlDocument result;
  auto tree = std::make_shared<XmlTree>();
  pugi::xml_parse_result parsed = tree->doc.load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
  if (!parsed) {
    result.error_ = Position(text, parsed.offset) + ": " + parsed.description();
    return result;
  }
  result.error_ = CheckSingleRoot(tree->doc, text);
  if (result.ok()) result.error_ = CheckElements(tree->doc.document_element(), text);
  if (result.ok()) result.error_ = CheckReferences(text);
  if (result.ok()) result.tree_ = std::move(tree);
  return result;
}

XmlNode XmlDocument::DocumentNode() const {
  if (!tree_) return {};
  return XmlNode(tree_, tree_->doc.internal_object());
}

XmlNode XmlDocument::documentElement() const {
  if (!tree_) return {};
  return XmlNode(tree_, tree_->doc.document_element().internal_object());
}

std::vector<XmlNode> XmlDocument::SelectNodes(std::string_view path) const {
  return DocumentNode().SelectNodes(path);
}

XmlNode XmlDocument::SelectSingleNode(std::string_view path) const {
  return DocumentNode().SelectSingleNode(path);
}

}  // namespace ws
