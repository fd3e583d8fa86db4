// One element of a parsed XML document (see XmlDocument). A node is a light handle:
// copies share the document, which stays alive while any of its nodes does. A default
// node is empty; every query on an empty node answers "nothing".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

struct XmlTree;

class XmlNode {
 public:
  XmlNode() = default;

  explicit operator bool() const { return node_ != nullptr; }

  // Element name, case as written ("game"); "" for the document node.
  std::string name() const;

  // The attribute's value with entities resolved; nullopt when the element has no
  // attribute of that (case-sensitive) name.
  std::optional<std::string> attribute(std::string_view name) const;

  // The text of this element and all its descendants concatenated in document order,
  // CDATA included, not trimmed: <t> Big <b>crane</b> </t> gives " Big crane ".
  // Text that is only white space between tags is not content and is left out.
  std::string innerText() const;

  // Elements reached from this node by a relative path of element names separated by
  // "/" ("games/game", "*/Link", "../count"; the full XPath 1.0 syntax is accepted).
  // Document order. A path that does not parse logs one error and selects nothing.
  std::vector<XmlNode> SelectNodes(std::string_view path) const;
  // The first of SelectNodes(path), or an empty node.
  XmlNode SelectSingleNode(std::string_view path) const;

 private:
  friend class XmlDocument;
  XmlNode(std::shared_ptr<const XmlTree> tree, const void* node)
      : tree_(std::move(tree)), node_(node) {}

  std::shared_ptr<const XmlTree> tree_;
  const void* node_ = nullptr;  // the parser's node record, owned by tree_
};

}  // namespace ws
