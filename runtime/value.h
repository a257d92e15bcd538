// A value kept in a store: its type stays what it was across a write and a read. Also the two forms it takes
// outside memory: the driver's JSON `store` form, and the compact binary encoding of one row on disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kh {

class Value {
 public:
  enum class Type { Undefined, Null, Bool, Number, Text, List, Hole };  // Hole only appears inside lists

  Value() = default;
  static Value null();
  static Value hole();
  Value(bool b);
  Value(double n);
  Value(int n);
  Value(const char* s);
  Value(std::string s);
  Value(std::vector<Value> items);

  Type type() const { return type_; }
  bool isUndefined() const { return type_ == Type::Undefined; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isNumber() const { return type_ == Type::Number; }
  bool isText() const { return type_ == Type::Text; }
  bool isList() const { return type_ == Type::List; }
  bool isHole() const { return type_ == Type::Hole; }

  // Of the wrong type: false, 0, "" and the empty list.
  bool asBool() const { return type_ == Type::Bool && bool_; }
  double asNumber() const { return type_ == Type::Number ? number_ : 0.0; }
  const std::string& asText() const;
  const std::vector<Value>& asList() const;
  // The items, for changing them; a value of another type becomes the empty list first.
  std::vector<Value>& list();

  // Structural. Numbers compare as stored: NaN equals NaN, -0 differs from +0.
  bool operator==(const Value& other) const;

 private:
  Type type_ = Type::Undefined;
  bool bool_ = false;
  double number_ = 0.0;
  std::string text_;
  std::vector<Value> list_;
};

// Readable name of a type, for messages.
const char* typeName(Value::Type type);

// The driver's `store` form: numbers as JSON numbers (integral ones as integers) except {"number":"NaN"},
// {"number":"Infinity"}, {"number":"-Infinity"}; a hole {"hole":true}; undefined {"undefined":true}; null as
// null; lists as arrays. Bytes of a text that are not UTF-8 come out as U+FFFD, so the result always dumps.
nlohmann::json toStoreJson(const Value& value);
// The reverse; nullopt (with the reason in `error`) on anything outside that form, a hole outside a list too.
std::optional<Value> fromStoreJson(const nlohmann::json& json, std::string* error = nullptr);

// One value as bytes: a format byte, then tagged items; numbers as their 8 raw bytes (exact), texts and lists
// with a length in front.
std::string encodeValue(const Value& value);
// nullopt on anything that is not exactly one whole encoded value.
std::optional<Value> decodeValue(std::string_view bytes);

}  // namespace kh
