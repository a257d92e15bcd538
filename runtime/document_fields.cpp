/*
 * Reads fields out of parsed JSON objects, either silently with a fallback or through a
 * SettingsReader that passes faults to its LoadContext. Both ways test a field's JSON type before
 * converting it, so a wrong type gives the fallback instead of an exception. A reader points at
 * its object rather than copying it, so the document must outlive the reader, just as it must
 * outlive the references arrayField and objectField hand out.
 */
#include "runtime/document_fields.h"

#include "runtime/loader.h"

namespace kh {

using nlohmann::json;

namespace {

// Static so that objectField and a reader's obj_ can refer to it after the call; a temporary would
// leave them dangling.
const json& emptyObject() {
  static const json empty = json::object();
  return empty;
}

const json& emptyArray() {
  static const json empty = json::array();
  return empty;
}

const json* fieldOf(const json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

}  // namespace

std::string textField(const json& obj, const char* key, const std::string& fallback) {
  const json* f = fieldOf(obj, key);
  return f && f->is_string() ? f->get<std::string>() : fallback;
}

// A float counts as another type here, even a whole one: 3 gives 3, but 3.0 gives the fallback.
int intField(const json& obj, const char* key, int fallback) {
  const json* f = fieldOf(obj, key);
  return f && f->is_number_integer() ? f->get<int>() : fallback;
}

double numberField(const json& obj, const char* key, double fallback) {
  const json* f = fieldOf(obj, key);
  return f && f->is_number() ? f->get<double>() : fallback;
}

bool boolField(const json& obj, const char* key, bool fallback) {
  const json* f = fieldOf(obj, key);
  return f && f->is_boolean() ? f->get<bool>() : fallback;
}

const json& arrayField(const json& obj, const char* key) {
  const json* f = fieldOf(obj, key);
  return f && f->is_array() ? *f : emptyArray();
}

const json& objectField(const json& obj, const char* key) {
  const json* f = fieldOf(obj, key);
  return f && f->is_object() ? *f : emptyObject();
}

// Starts at the shared empty object, so obj_ is never null and lookups after a failed read simply
// find nothing.
SettingsReader::SettingsReader(LoadContext& ctx, std::string where)
    : obj_(&emptyObject()), ctx_(&ctx), where_(std::move(where)) {}

SettingsReader::SettingsReader(const json& obj, LoadContext& ctx, std::string where)
    : SettingsReader(ctx, std::move(where)) {
  if (obj.is_object())
    obj_ = &obj;
  else
    fail("must be an object");
}

// Missing settings are no fault. Settings of another type are reported, and the reader stays on
// the empty object.
SettingsReader SettingsReader::of(const json& node, LoadContext& ctx, std::string where) {
  SettingsReader r(ctx, std::move(where));
  if (const json* s = fieldOf(node, "settings")) {
    if (s->is_object())
      r.obj_ = s;
    else
      r.fail("settings must be an object");
  }
  return r;
}

const json* SettingsReader::field(const char* key) const { return fieldOf(*obj_, key); }

// The nested reader has its own ok_: a fault inside it reaches the same context but leaves this
// reader's ok() unchanged.
SettingsReader SettingsReader::nested(const json& obj, const std::string& at) {
  return SettingsReader(obj, *ctx_, where_ + "." + at);
}

void SettingsReader::fail(const std::string& what) {
  ok_ = false;
  ctx_->error(where_, what);
}

namespace {

// Field `key` of `obj` as a T when `fits` holds for it; else the fallback, reported (as "KEY must be " + `what()`)
// unless the field is missing.
template <class T, class Fits, class What>
T readField(SettingsReader& r, const json& obj, const char* key, T fallback, Fits fits, What what) {
  // A null value is a field that is present, so it is tested and reported, not taken as missing.
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!fits(*it)) {
    r.fail(std::string(key) + " must be " + what());
    return fallback;
  }
  return it->template get<T>();
}

// Compares as long long before anything is narrowed to int: 5000000000 is refused for being above
// 100000, not wrapped into range. 4.0 is a float and is refused too.
bool wholeFrom(const json& v, long long min) {
  return v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= 100000;
}

}  // namespace

int SettingsReader::integer(const char* key, int fallback, int min) {
  return readField(*this, *obj_, key, fallback, [min](const json& v) { return wholeFrom(v, min); },
                   [min] { return "a whole number from " + std::to_string(min); });
}

int SettingsReader::wholeNumber(const char* key, int fallback) {
  return readField(*this, *obj_, key, fallback, [](const json& v) { return v.is_number_integer(); },
                   [] { return std::string("a whole number"); });
}

double SettingsReader::number(const char* key, double fallback, double min, double max) {
  return readField(
      *this, *obj_, key, fallback,
      [min, max](const json& v) { return v.is_number() && v.get<double>() >= min && v.get<double>() <= max; },
      [min, max] {
        return "a number from " + std::to_string(static_cast<int>(min)) + " to " + std::to_string(static_cast<int>(max));
      });
}

// All or nothing: with min 1, [3, 0, 5] is reported once, at the 0, and gives an empty list, as a
// missing field does.
std::vector<int> SettingsReader::integers(const char* key, int min) {
  std::vector<int> out;
  auto it = obj_->find(key);
  if (it == obj_->end()) return out;
  if (!it->is_array()) {
    fail(std::string(key) + " must be a list of whole numbers");
    return out;
  }
  for (auto& v : *it) {
    if (!wholeFrom(v, min)) {
      fail(std::string(key) + " must hold whole numbers from " + std::to_string(min));
      return {};
    }
    out.push_back(v.get<int>());
  }
  return out;
}

std::string SettingsReader::text(const char* key, const std::string& fallback) {
  return readField(*this, *obj_, key, fallback, [](const json& v) { return v.is_string(); },
                   [] { return std::string("a text"); });
}

// Only the missing case is handled here; text() reports a wrong type in the same words, so either
// fault is reported once. An empty text passes.
std::string SettingsReader::requiredText(const char* key) {
  if (!has(key)) {
    fail(std::string(key) + " must be a text");
    return {};
  }
  return text(key, {});
}

bool SettingsReader::boolean(const char* key, bool fallback) {
  return readField(*this, *obj_, key, fallback, [](const json& v) { return v.is_boolean(); },
                   [] { return std::string("true or false"); });
}

// Whole and fractional numbers may mix: [3, 4.5] gives Point{3, 4.5}. A list of any other length
// is refused.
std::optional<Point> SettingsReader::place(const char* key, const std::string& message) {
  const json* v = field(key);
  if (!v) return std::nullopt;
  if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
    return Point{(*v)[0].get<double>(), (*v)[1].get<double>()};
  fail(message);
  return std::nullopt;
}

}  // namespace kh
