/*
 * Answers name, attribute, text and path queries by wrapping the handle's raw pointer as a pugixml
 * node for each call. Paths are evaluated by pugixml's XPath engine, and each element found
 * becomes a new handle sharing tree_, so results stay valid after the node they came from is gone.
 */
#include "platform/xml/XmlNode.h"

#include <pugixml.hpp>

#include "platform/core/Log.h"
#include "platform/xml/XmlTree.h"

namespace ws {

namespace {
// Recurses once per element level; the depth limit enforced by XmlDocument::Parse is what bounds
// the stack used here.
void AppendText(pugi::xml_node node, std::string& out) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    switch (c.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
        out += c.value();
        break;
      case pugi::node_element:
        AppendText(c, out);
        break;
      default:  // comments, processing instructions
        break;
    }
  }
}
}  // namespace

std::string XmlNode::name() const {
  if (!node_) return {};
  return ToPugi(node_).name();
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  for (pugi::xml_attribute a = ToPugi(node_).first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return std::string(a.value());
  return std::nullopt;
}

std::string XmlNode::innerText() const {
  std::string out;
  if (node_) AppendText(ToPugi(node_), out);
  return out;
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view path) const {
  std::vector<XmlNode> out;
  if (!node_) return out;
  // pugixml wants a null-terminated string, which a string_view does not guarantee.
  std::string query(path);
  pugi::xpath_node_set found;
  try {
    pugi::xpath_query compiled(query.c_str());
    if (!compiled) {
      Log::Error("XML: bad node path '" + query + "': " + compiled.result().description());
      return out;
    }
    // A path that parses but yields no node set, such as "count(game)", throws here and also ends
    // in the catch.
    found = compiled.evaluate_node_set(ToPugi(node_));
  } catch (const std::exception& e) {  // the parser reports bad paths by exception
    Log::Error("XML: bad node path '" + query + "': " + e.what());
    return out;
  }
  // XPath results may come unsorted; SelectSingleNode and callers that count positions rely on
  // document order.
  found.sort();
  // Attribute matches ("@id") have a null node() and text matches are not elements, so both are
  // dropped.
  for (const pugi::xpath_node& n : found)
    if (n.node() && n.node().type() == pugi::node_element)
      out.push_back(XmlNode(tree_, n.node().internal_object()));
  return out;
}

XmlNode XmlNode::SelectSingleNode(std::string_view path) const {
  auto nodes = SelectNodes(path);
  return nodes.empty() ? XmlNode() : nodes.front();
}

}  // namespace ws
