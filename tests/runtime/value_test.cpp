/*
 * Checks that values keep their exact kind and content in both of their forms, bytes and store
 * JSON, and that malformed input in either form is refused. One list of samples goes through both
 * round trips, compared by Value's own equality, which a test of its own pins down because the
 * others depend on it. The rejection tests feed in broken bytes and JSON, including nesting deep
 * enough to exhaust the stack of a decoder that recursed without a bound.
 */
#include "runtime/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kh {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Covers each kind along with the edges of the number range, text holding a NUL, and lists nested
// in lists. Holes appear only inside lists, as the decoder refuses one on its own.
std::vector<Value> sampleValues() {
  using V = std::vector<Value>;
  return {
      Value(),
      Value::null(),
      Value(true),
      Value(false),
      Value(0),
      Value(-0.0),
      Value(0.1),
      Value(-7),
      Value(2147483647),
      Value(4294967296.0),
      Value(1e308),
      Value(std::numeric_limits<double>::denorm_min()),
      Value(-std::numeric_limits<double>::max()),
      Value(kNaN),
      Value(kInf),
      Value(-kInf),
      Value(""),
      Value("héllo, 世界 🗝"),
      Value(std::string("a\0b", 3)),
      Value(V{}),
      Value(V{Value::hole(), Value(), Value::null(), Value(1), Value("x")}),
      Value(V{Value(V{Value(V{Value(kNaN), Value::hole()})}), Value(V{})}),
  };
}

TEST(ValueTest, EveryKindRoundTripsThroughBytesAndStoreJson) {
  for (const Value& v : sampleValues()) {
    SCOPED_TRACE(toStoreJson(v).dump());
    auto decoded = decodeValue(encodeValue(v));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, v);
    std::string error;
    // Going through dumped text and a fresh parse, not the JSON object in memory, also shows what
    // the text form itself would lose. Plain JSON numbers cannot express NaN or the infinities.
    auto fromJson = fromStoreJson(nlohmann::json::parse(toStoreJson(v).dump()), &error);
    ASSERT_TRUE(fromJson) << error;
    EXPECT_EQ(*fromJson, v);
  }
}

TEST(ValueTest, NumbersKeepTheirExactBits) {
  double negZero = decodeValue(encodeValue(Value(-0.0)))->asNumber();
  // Comparing with 0 accepts either zero, so the sign bit is checked as well.
  EXPECT_TRUE(negZero == 0 && std::signbit(negZero));
  EXPECT_EQ(decodeValue(encodeValue(Value(0.1)))->asNumber(), 0.1);
  EXPECT_TRUE(std::isnan(decodeValue(encodeValue(Value(kNaN)))->asNumber()));
}

TEST(ValueTest, EqualityKeepsKindsApart) {
  EXPECT_EQ(Value(kNaN), Value(kNaN));
  EXPECT_NE(Value(0.0), Value(-0.0));
  EXPECT_NE(Value(), Value::null());
  EXPECT_NE(Value::hole(), Value());
  EXPECT_NE(Value::hole(), Value::null());
  EXPECT_NE(Value(0), Value(false));
  EXPECT_NE(Value(""), Value(std::vector<Value>{}));
  EXPECT_NE(Value(std::vector<Value>{Value()}), Value(std::vector<Value>{Value::hole()}));
}

TEST(ValueTest, WrongTypeAccessorsGiveDefaults) {
  Value n(3);
  EXPECT_FALSE(n.asBool());
  EXPECT_EQ(n.asText(), "");
  EXPECT_TRUE(n.asList().empty());
  EXPECT_EQ(Value("x").asNumber(), 0);
  // Unlike the accessors above, list() changes the value: the number 3 is dropped and an empty
  // list takes its place, which then receives the new element.
  n.list().push_back(Value(1));
  EXPECT_EQ(n, Value(std::vector<Value>{Value(1)}));
}

TEST(ValueTest, StoreJsonForm) {
  using V = std::vector<Value>;
  // Only what JSON lacks is wrapped in an object: the special numbers, holes and undefined. Null,
  // plain numbers, booleans and text stand as they are.
  Value v(V{Value(kNaN), Value(kInf), Value(-kInf), Value::hole(), Value(), Value::null(), Value(3), Value(0.5),
            Value(true), Value("t")});
  EXPECT_EQ(toStoreJson(v).dump(),
            R"([{"number":"NaN"},{"number":"Infinity"},{"number":"-Infinity"},{"hole":true},)"
            R"({"undefined":true},null,3,0.5,true,"t"])");
}

TEST(ValueTest, TextThatIsNotUtf8StillDumps) {
  auto json = toStoreJson(Value(std::string("ok\xff\xc3", 4)));
  // Each bad byte becomes one replacement character, written ef bf bd in UTF-8. The c3 would start
  // a two-byte character, but the text ends there.
  EXPECT_EQ(json.dump(), "\"ok\xef\xbf\xbd\xef\xbf\xbd\"");
}

TEST(ValueTest, MalformedStoreJsonIsRejected) {
  // These include a hole outside a list, a wrong spelling of NaN, a valid wrapper with one member
  // too many, and a fault two lists down that must fail the whole value.
  const char* cases[] = {
      R"({"hole":true})",          R"({"number":"nan"})",   R"({"number":1})",
      R"({"undefined":false})",    R"({"foo":1})",          R"({})",
      R"({"number":"NaN","x":1})", R"([1,[{"bad":true}]])",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(fromStoreJson(nlohmann::json::parse(text), &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Parsed text cannot yield a binary value, so it is built directly. The call also leaves out the
  // error text, which is optional.
  EXPECT_FALSE(fromStoreJson(nlohmann::json::binary({1, 2})));
  // Refused without walking what lies below the bound.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The nesting is tried bare and below an object that is itself not a valid form, so the path
  // that reports a bad object has to cope with the depth too.
  for (const std::string& text : {deep, R"({"a": )" + deep + "}"}) {
    std::string error;
    EXPECT_FALSE(fromStoreJson(nlohmann::json::parse(text), &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ValueTest, MalformedBytesAreRejected) {
  std::string good = encodeValue(Value(std::vector<Value>{Value(0.25), Value("abc")}));
  std::string deep(1, '\x01');
  // Each step opens a list of one element, so the bytes are well formed and only the depth of
  // 100,000 can be the reason to refuse them.
  for (int i = 0; i < 100000; ++i) deep += "L\x01";
  deep += "N";
  // Explicit lengths keep the zero bytes that a plain literal would end at. Some literals are
  // split because a hex escape takes in all hex digits after it: "\x01D" would be one byte, not a
  // format byte and a tag.
  const std::string cases[] = {
      "",
      std::string("\x02N", 2),                   // unknown format
      std::string("\x01", 1),                    // nothing after the format
      std::string("\x01Q", 2),                   // unknown tag
      std::string("\x01H", 2),                   // a hole outside a list
      std::string("\x01NN", 3),                  // trailing bytes
      std::string("\x01" "D\x00\x00", 4),        // short number
      std::string("\x01S\x05" "ab", 5),          // short text
      std::string("\x01L\xff\xff\xff\x0f", 6),   // count beyond the bytes
      std::string("\x01I\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 13),  // endless varint
      good.substr(0, good.size() - 1),
      deep,
  };
  for (const auto& bytes : cases) EXPECT_FALSE(decodeValue(bytes)) << testing::PrintToString(bytes);
}

}  // namespace
}  // namespace kh
