// Private to platform/xml: the parsed tree shared by a document and its nodes.
#pragma once

#include <pugixml.hpp>

namespace ws {

struct XmlTree {
  pugi::xml_document doc;
};

// The parser's node for a handle's opaque pointer.
inline pugi::xml_node ToPugi(const void* node) {
  return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

}  // namespace ws
