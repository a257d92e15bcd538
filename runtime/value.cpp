/*
 * Converts values to bytes and to JSON, and reads both back. encodeValue writes a format byte and
 * lets encodeInto recurse through lists; decodeValue checks that byte and passes the rest to a
 * Reader, whose single position moves forward from tag to tag. toStoreJson and fromStoreJson do
 * the same job for JSON, with fromJson recursing on the reading side. Both readers give up at the
 * first bad item and return nullopt through every enclosing list, so no partial value comes out.
 * The tag letters in encodeInto and in Reader must change together.
 */
#include "runtime/value.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kh {

namespace {

// Deeper than this is refused on reading, so damaged bytes cannot exhaust the stack.
constexpr int kMaxDepth = 512;
// decodeValue refuses any other first byte, so changing this makes values already encoded
// unreadable.
constexpr char kFormat = '\x01';

// NaN is settled first because == is false whenever one side is NaN. signbit then separates 0 from
// -0, which == calls equal.
bool sameNumber(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// A number that the compact integer form holds exactly.
bool smallInteger(double n) {
  // The range is that of a 32-bit signed integer, which Reader relies on when it checks the size.
  // NaN fails the comparisons, and -0 is left out because an integer would lose its sign.
  return n >= -2147483648.0 && n <= 2147483647.0 && std::trunc(n) == n && !(n == 0 && std::signbit(n));
}

// Seven bits to a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02.
void putVarint(std::string& out, std::uint64_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<char>((n & 0x7f) | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<char>(n));
}

void encodeInto(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::Type::Undefined: out.push_back('U'); break;
    case Value::Type::Null: out.push_back('N'); break;
    case Value::Type::Hole: out.push_back('H'); break;
    case Value::Type::Bool: out.push_back(v.asBool() ? 'T' : 'F'); break;
    case Value::Type::Number: {
      double n = v.asNumber();
      if (smallInteger(n)) {
        auto i = static_cast<std::int64_t>(n);
        out.push_back('I');
        // Folds the sign into the lowest bit so that small negatives stay short too: 1 becomes 2,
        // -1 becomes 1, -2 becomes 3.
        putVarint(out, (static_cast<std::uint64_t>(i) << 1) ^ static_cast<std::uint64_t>(i >> 63));
      } else {
        auto bits = std::bit_cast<std::uint64_t>(n);
        out.push_back('D');
        // Shifting puts the lowest byte first whatever the machine's own byte order.
        for (int b = 0; b < 8; ++b) out.push_back(static_cast<char>((bits >> (8 * b)) & 0xff));
      }
      break;
    }
    case Value::Type::Text:
      out.push_back('S');
      putVarint(out, v.asText().size());
      out += v.asText();
      break;
    case Value::Type::List:
      out.push_back('L');
      // This is the number of items, not of bytes; each item carries its own tag and length.
      putVarint(out, v.asList().size());
      for (const Value& item : v.asList()) encodeInto(out, item);
      break;
  }
}

// Reads through a view, so the bytes must outlive the reader. After a nullopt the position may be
// in the middle of an item.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ == bytes_.size(); }

  std::optional<Value> value(int depth, bool inList) {
    // The outermost value has depth 0, so one at depth 512 is still read and one at 513 is
    // refused.
    if (atEnd() || depth > kMaxDepth) return std::nullopt;
    char tag = bytes_[pos_++];
    switch (tag) {
      case 'U': return Value();
      case 'N': return Value::null();
      case 'H': return inList ? std::optional<Value>(Value::hole()) : std::nullopt;
      case 'T': return Value(true);
      case 'F': return Value(false);
      case 'I': {
        auto z = varint();
        // The largest folded value encodeInto writes is 4294967295, for -2147483648, so anything
        // above it is refused.
        if (!z || *z > 0xffffffffu) return std::nullopt;
        // Undoes the folding: 3 gives 1 from the shift and -1 from the low bit, and 1 ^ -1 is -2.
        auto i = static_cast<std::int64_t>(*z >> 1) ^ -static_cast<std::int64_t>(*z & 1);
        return Value(static_cast<double>(i));
      }
      case 'D': {
        // pos_ never passes the end, so this subtraction cannot wrap.
        if (bytes_.size() - pos_ < 8) return std::nullopt;
        std::uint64_t bits = 0;
        // Without the unsigned char step, a byte of 0x80 or more could be sign-extended and fill
        // the higher bits with ones.
        for (int b = 0; b < 8; ++b) bits |= std::uint64_t(static_cast<unsigned char>(bytes_[pos_ + b])) << (8 * b);
        pos_ += 8;
        return Value(std::bit_cast<double>(bits));
      }
      case 'S': {
        auto n = varint();
        // Compares with what is left instead of adding to pos_, where a huge length could
        // overflow.
        if (!n || *n > bytes_.size() - pos_) return std::nullopt;
        std::string text(bytes_.substr(pos_, *n));
        pos_ += *n;
        return Value(std::move(text));
      }
      case 'L': {
        auto n = varint();
        // Every item takes at least one byte, which bounds the count before anything is reserved.
        if (!n || *n > bytes_.size() - pos_) return std::nullopt;
        std::vector<Value> items;
        items.reserve(*n);
        for (std::uint64_t i = 0; i < *n; ++i) {
          auto item = value(depth + 1, true);
          if (!item) return std::nullopt;
          items.push_back(std::move(*item));
        }
        return Value(std::move(items));
      }
      default: return std::nullopt;
    }
  }

 private:
  // Gives nullopt when the bytes run out before a final byte, or when ten bytes pass without one.
  std::optional<std::uint64_t> varint() {
    std::uint64_t n = 0;
    for (int shift = 0; shift < 64 && !atEnd(); shift += 7) {
      auto byte = static_cast<unsigned char>(bytes_[pos_++]);
      n |= std::uint64_t(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return n;
    }
    return std::nullopt;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t utf8Length(const std::string& s, std::size_t i) {
  // Needs i to be inside the string.
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = at(i);
  std::size_t len;
  std::uint32_t cp;
  if (c < 0x80) return 1;
  // C0 and C1 could only begin an overlong two-byte form, so they are left out here and the later
  // overlong test needs only lengths 3 and 4.
  if (c >= 0xc2 && c <= 0xdf) { len = 2; cp = c & 0x1f; }
  else if (c >= 0xe0 && c <= 0xef) { len = 3; cp = c & 0x0f; }
  else if (c >= 0xf0 && c <= 0xf4) { len = 4; cp = c & 0x07; }
  else return 0;
  if (i + len > s.size()) return 0;
  // Each following byte must look like 10xxxxxx and adds six bits: E2 82 AC builds 2, then 130,
  // then 0x20AC.
  for (std::size_t k = 1; k < len; ++k) {
    if ((at(i + k) & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (at(i + k) & 0x3f);
  }
  bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  // Surrogate halves and numbers above 10FFFF are not valid in UTF-8 even when the bytes are well
  // formed.
  if (overlong || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return 0;
  return len;
}

std::string validUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::size_t len = utf8Length(s, i);
    if (len == 0) {
      out += "\xef\xbf\xbd";
      // Moves on by one byte only, so valid text right after a bad byte is kept: in a, E2, b only
      // the E2 is replaced.
      ++i;
    } else {
      out.append(s, i, len);
      i += len;
    }
  }
  return out;
}

nlohmann::json numberJson(double n) {
  if (std::isnan(n)) return {{"number", "NaN"}};
  if (std::isinf(n)) return {{"number", n > 0 ? "Infinity" : "-Infinity"}};
  // Up to 2^53 every whole number is exact in a double and fits the integer type. -0 stays a
  // double to keep its sign.
  if (std::abs(n) <= 9007199254740992.0 && std::trunc(n) == n && !(n == 0 && std::signbit(n)))
    return static_cast<std::int64_t>(n);
  return n;
}

std::optional<Value> fromJson(const nlohmann::json& j, int depth, bool inList, std::string& error) {
  if (depth > kMaxDepth) {
    error = "nested too deep";
    return std::nullopt;
  }
  switch (j.type()) {
    case nlohmann::json::value_t::null: return Value::null();
    case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    // All three JSON number kinds become a double, so an integer beyond 2^53 may be rounded.
    case nlohmann::json::value_t::number_float: return Value(j.get<double>());
    case nlohmann::json::value_t::string: return Value(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      std::vector<Value> items;
      items.reserve(j.size());
      for (const auto& item : j) {
        auto v = fromJson(item, depth + 1, true, error);
        // The reason was already set by the inner call and is left as it is.
        if (!v) return std::nullopt;
        items.push_back(std::move(*v));
      }
      return Value(std::move(items));
    }
    case nlohmann::json::value_t::object: {
      // The special forms have exactly one key; an object with more falls through to the error
      // below.
      if (j.size() == 1) {
        auto it = j.begin();
        // The string check must come before get_ref, which throws on another type. A string other
        // than the three names, such as "7", ends in the error.
        if (it.key() == "number" && it->is_string()) {
          const auto& s = it->get_ref<const std::string&>();
          if (s == "NaN") return Value(std::numeric_limits<double>::quiet_NaN());
          if (s == "Infinity") return Value(std::numeric_limits<double>::infinity());
          if (s == "-Infinity") return Value(-std::numeric_limits<double>::infinity());
        }
        // Only the JSON boolean true matches; a 1 or "true" is refused.
        if (it.key() == "undefined" && *it == true) return Value();
        if (it.key() == "hole" && *it == true) {
          if (inList) return Value::hole();
          error = "a hole outside a list";
          return std::nullopt;
        }
      }
      // Named by its keys only: what they hold may nest deeper than a dump can walk.
      std::string keys;
      for (auto it = j.begin(); it != j.end(); ++it) keys += (keys.empty() ? "\"" : ", \"") + it.key() + "\"";
      error = "not a stored value: an object of " + (keys.empty() ? std::string("no keys") : keys);
      return std::nullopt;
    }
    default:
      error = "not a stored value";
      return std::nullopt;
  }
}

// asText and asList return references, so the wrong-type case needs objects that outlive the call.
const std::string kEmptyText;
const std::vector<Value> kEmptyList;

}  // namespace

Value Value::null() {
  Value v;
  v.type_ = Type::Null;
  return v;
}

Value Value::hole() {
  Value v;
  v.type_ = Type::Hole;
  return v;
}

Value::Value(bool b) : type_(Type::Bool), bool_(b) {}
Value::Value(double n) : type_(Type::Number), number_(n) {}
// Without this overload Value(3) would be ambiguous between bool and double.
Value::Value(int n) : type_(Type::Number), number_(n) {}
// Without this overload a string literal would convert to bool, not to text. A null pointer gives
// the empty text.
Value::Value(const char* s) : type_(Type::Text), text_(s ? s : "") {}
Value::Value(std::string s) : type_(Type::Text), text_(std::move(s)) {}
Value::Value(std::vector<Value> items) : type_(Type::List), list_(std::move(items)) {}

const std::string& Value::asText() const { return type_ == Type::Text ? text_ : kEmptyText; }

const std::vector<Value>& Value::asList() const { return type_ == Type::List ? list_ : kEmptyList; }

std::vector<Value>& Value::list() {
  if (type_ != Type::List) *this = Value(std::vector<Value>{});
  return list_;
}

bool Value::operator==(const Value& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Bool: return bool_ == other.bool_;
    case Type::Number: return sameNumber(number_, other.number_);
    case Type::Text: return text_ == other.text_;
    case Type::List: return list_ == other.list_;
    // Undefined, null and hole carry no content, so equal types are enough.
    default: return true;
  }
}

const char* typeName(Value::Type type) {
  switch (type) {
    case Value::Type::Undefined: return "undefined";
    case Value::Type::Null: return "null";
    case Value::Type::Bool: return "bool";
    case Value::Type::Number: return "number";
    case Value::Type::Text: return "text";
    case Value::Type::List: return "list";
    case Value::Type::Hole: return "hole";
  }
  return "?";
}

nlohmann::json toStoreJson(const Value& v) {
  switch (v.type()) {
    case Value::Type::Undefined: return {{"undefined", true}};
    case Value::Type::Null: return nullptr;
    case Value::Type::Hole: return {{"hole", true}};
    case Value::Type::Bool: return v.asBool();
    case Value::Type::Number: return numberJson(v.asNumber());
    case Value::Type::Text: return validUtf8(v.asText());
    case Value::Type::List: {
      auto array = nlohmann::json::array();
      for (const Value& item : v.asList()) array.push_back(toStoreJson(item));
      return array;
    }
  }
  return nullptr;
}

std::optional<Value> fromStoreJson(const nlohmann::json& json, std::string* error) {
  std::string reason;
  auto v = fromJson(json, 0, false, reason);
  // The caller's string is written only on failure and keeps its old content on success.
  if (!v && error) *error = reason;
  return v;
}

std::string encodeValue(const Value& value) {
  std::string out(1, kFormat);
  encodeInto(out, value);
  return out;
}

std::optional<Value> decodeValue(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kFormat) return std::nullopt;
  Reader reader(bytes.substr(1));
  auto v = reader.value(0, false);
  // Bytes left over mean failure: 01 54 reads as true, 01 54 54 is refused.
  if (!v || !reader.atEnd()) return std::nullopt;
  return v;
}

}  // namespace kh
