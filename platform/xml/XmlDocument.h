// A read-only XML document: parse text, then select elements by path and read their
// attributes and inner text (XmlNode).
//
//   XmlDocument doc = XmlDocument::Parse(download.text());
//   if (!doc.ok()) { Log::Error("feed: " + doc.error()); return; }
//   for (const XmlNode& game : doc.SelectNodes("games/game")) ...
//
// Only well-formed documents are accepted: exactly one root element, no text outside
// it, every tag closed. The text may be UTF-8 (with or without a byte-order mark) or
// any encoding its declaration or byte-order mark names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/XmlNode.h"

namespace ws {

// Documents whose elements nest deeper than this are refused: no feed needs it, and a
// hostile one would exhaust the stack of whatever walks it.
inline constexpr int kMaxXmlDepth = 256;

class XmlDocument {
 public:
  // An empty document: not ok, error "no document".
  XmlDocument();

  static XmlDocument Parse(std::string_view text);

  bool ok() const { return error_.empty(); }
  // Empty when ok(); else "line L, column C: <reason>" (both counted from 1; columns
  // count characters).
  const std::string& error() const { return error_; }

  // The root element (empty when not ok()).
  XmlNode documentElement() const;
  // Paths are relative to the document, so "games/count" starts at the root element.
  std::vector<XmlNode> SelectNodes(std::string_view path) const;
  XmlNode SelectSingleNode(std::string_view path) const;

 private:
  XmlNode DocumentNode() const;

  std::shared_ptr<const XmlTree> tree_;
  std::string error_;
};

}  // namespace ws
