// The two ways of reading a document's fields: quietly with a fallback, and through a SettingsReader that reports.
#include <gtest/gtest.h>

#include "runtime/document_fields.h"
#include "runtime/loader.h"

namespace kh {
namespace {

using nlohmann::json;

TEST(DocumentFields, ListsAndObjectsReadQuietlyAsEmptyWhenMissingOrOfAnotherType) {
  json doc = {{"list", {1, 2}}, {"map", {{"a", 1}}}, {"text", "x"}};
  EXPECT_EQ(arrayField(doc, "list"), json({1, 2}));
  EXPECT_EQ(objectField(doc, "map"), json({{"a", 1}}));
  // The document itself may be a string or null here, and both readers must still hand back an
  // empty container.
  for (const json& obj : {doc, json("not an object"), json()}) {
    for (const char* key : {"map", "text", "missing"}) EXPECT_EQ(arrayField(obj, key), json::array()) << obj << key;
    for (const char* key : {"list", "text", "missing"}) EXPECT_EQ(objectField(obj, key), json::object()) << obj << key;
  }
}

// An absent place is optional: it reads as empty with no error. One that is there must be two
// numbers, so [3], [3, "4"] and the string "3, 4" all read as empty and are reported.
TEST(DocumentFields, APlaceIsReadWhenThereAndReportedWhenItIsNotOne) {
  KindRegistry kinds;
  struct Case {
    json settings;
    bool read, reported;
  } cases[] = {{json::object(), false, false},
               {{{"at", {3, 4.5}}}, true, false},
               {{{"at", {3}}}, false, true},
               {{{"at", {3, "4"}}}, false, true},
               {{{"at", "3, 4"}}, false, true}};
  for (const Case& c : cases) {
    // A fresh context for each case, since errors gather in it and would carry over into the next
    // comparison.
    LoadContext ctx(kinds, ".", nullptr);
    SettingsReader r(c.settings, ctx, "node");
    auto at = r.place("at", "at must be [x, y]");
    EXPECT_EQ(at.has_value(), c.read) << c.settings;
    if (at) {
      EXPECT_TRUE(at->x == 3 && at->y == 4.5);
    }
    // The "node" given to the reader comes before the message.
    EXPECT_EQ(ctx.errors(), c.reported ? std::vector<std::string>{"node: at must be [x, y]"} : std::vector<std::string>{})
        << c.settings;
  }
}

}  // namespace
}  // namespace kh
