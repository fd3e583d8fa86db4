/*
 * Checks XmlDocument from parsing to node access. Well-formed text is parsed, nodes are selected
 * by path, and their attributes and inner text are compared; malformed or too deeply nested text
 * must yield a failed document with an error message. Further tests cover nodes that outlive their
 * document and paths that cannot select nodes, which are reported through the shared Log history.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/xml/XmlDocument.h"

namespace ws {
namespace {

const char* kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<games>
  <count id="2"/>
  <game id="1">
    <promoText>  Big <b>crane</b> game!  </promoText>
    <thumbURL>http://example.test/1.png</thumbURL>
    <Link><![CDATA[http://store.test/?id=a&b]]></Link>
  </game>
  <game id=" 2 "><promoText>Fish &amp; milk</promoText></game>
  <count id="3"/>
</games>
)";

TEST(XmlDocument, SelectsAttributesAndUntrimmedInnerText) {
  XmlDocument doc = XmlDocument::Parse(kFeed);
  ASSERT_TRUE(doc.ok()) << doc.error();

  std::vector<std::string> countIds;
  // Dereferencing is fine here because both count elements in kFeed carry an id; a missing
  // attribute compares equal to std::nullopt, as checked below.
  for (const XmlNode& n : doc.SelectNodes("games/count")) countIds.push_back(*n.attribute("id"));
  EXPECT_EQ(countIds, (std::vector<std::string>{"2", "3"}));

  std::vector<XmlNode> games = doc.SelectNodes("games/game");
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[1].attribute("id"), " 2 ");
  EXPECT_EQ(games[0].attribute("ID"), std::nullopt) << "attribute names are case-sensitive";

  struct Row {
    int game;
    const char* path;
    const char* text;
  };
  const Row rows[] = {
      {0, "promoText", "  Big crane game!  "},   // nested element, outer spaces kept
      {0, "Link", "http://store.test/?id=a&b"},  // CDATA
      {1, "promoText", "Fish & milk"},           // entity resolved
      {1, "thumbURL", ""},                       // missing child: empty node
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(games[r.game].SelectSingleNode(r.path).innerText(), r.text);
  }
  // Empty inner text alone can't tell a missing child from an empty element, so the node itself
  // must also test false.
  EXPECT_FALSE(games[1].SelectSingleNode("thumbURL"));
  // The path climbs from the game to its parent, where two count elements match; the first in
  // document order wins, hence 2 and not 3.
  EXPECT_EQ(games[0].SelectSingleNode("../count").attribute("id"), "2");
  // Whitespace-only text between tags is layout, not content.
  EXPECT_EQ(games[1].innerText(), "Fish & milk");
}

TEST(XmlDocument, MalformedTextGivesLineAndColumn) {
  struct Row {
    const char* name;
    const char* text;
    const char* errorStart;
  };
  // Positions count from 1 and point at the offending token: the mismatched closing tag reports
  // the name after "</", so column 3, while a duplicate attribute reports its element's name,
  // column 2, not the second x.
  const Row rows[] = {
      {"unclosed tag", "<games>\n  <game id=\"1\">\n</games>", "line 3, column 3:"},
      {"empty body", "", "line 1, column 1:"},
      {"html error page", "Not Found", "line 1, column 1:"},
      {"two roots", "<a/>\n<b/>", "line 2, column 1:"},
      {"text after root", "<a/>\n  junk", "line 2, column 3:"},
      {"unknown entity", "<a>\n x &nbsp; y</a>", "line 2, column 4:"},
      {"bare ampersand", "<a t=\"x & y\"/>", "line 1, column 9:"},
      {"duplicate attribute", "<a>\n<b x='1' x='2'/></a>", "line 2, column 2:"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    XmlDocument doc = XmlDocument::Parse(r.text);
    EXPECT_FALSE(doc.ok());
    // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
    // rest of the message free.
    EXPECT_EQ(doc.error().rfind(r.errorStart, 0), 0u) << doc.error();
    EXPECT_TRUE(doc.SelectNodes("a").empty());
    EXPECT_FALSE(doc.documentElement());
  }
}

TEST(XmlDocument, NestingStopsAtTheLimit) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<g>";
    for (int i = 0; i < depth; ++i) text += "</g>";
    return text;
  };
  // The limit is inclusive: kMaxXmlDepth nested elements parse, and one more fails.
  EXPECT_TRUE(XmlDocument::Parse(nested(kMaxXmlDepth)).ok());
  XmlDocument deep = XmlDocument::Parse(nested(kMaxXmlDepth + 1));
  EXPECT_FALSE(deep.ok());
  EXPECT_NE(deep.error().find("nested deeper than 256 levels"), std::string::npos) << deep.error();
}

TEST(XmlDocument, NodesKeepTheirDocumentAlive) {
  XmlNode game;
  {
    // The inner scope destroys doc before the checks, so game must hold on to the parsed data
    // itself.
    XmlDocument doc = XmlDocument::Parse("<games><game id='7'>seven</game></games>");
    game = doc.SelectSingleNode("games/game");
  }
  EXPECT_EQ(game.attribute("id"), "7");
  EXPECT_EQ(game.innerText(), "seven");
  EXPECT_EQ(game.name(), "game");
}

TEST(XmlDocument, BadPathSelectsNothing) {
  XmlDocument doc = XmlDocument::Parse("<a><b/></a>");
  ASSERT_TRUE(doc.ok());
  // The first path is broken syntax; the second is valid XPath but yields a number instead of
  // nodes.
  for (const char* path : {"a/[", "count(a)"}) {
    SCOPED_TRACE(path);
    // Clearing on each pass keeps the count at exactly one entry per path.
    Log::ClearHistory();
    EXPECT_TRUE(doc.SelectNodes(path).empty());
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(Log::History()[0].level, LogLevel::Error);
    EXPECT_NE(Log::History()[0].text.find(path), std::string::npos);
  }
  EXPECT_EQ(doc.SelectNodes("a/b").size(), 1u);
}

}  // namespace
}  // namespace ws
