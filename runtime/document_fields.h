// The fields of a document's objects, read in one of two ways:
//   - textField, intField, numberField, boolField, arrayField and objectField read a field without a word: the
//     fallback (an empty array or object) when the object is not an object, or the field is missing or of another
//     type (a document already checked, a dump);
//   - a SettingsReader reads the fields of one object for what is built from it, reporting each field it cannot
//     read with the object's place in the document and keeping what it can.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/geometry.h"

namespace kh {

class LoadContext;

std::string textField(const nlohmann::json& obj, const char* key, const std::string& fallback = {});
int intField(const nlohmann::json& obj, const char* key, int fallback);
double numberField(const nlohmann::json& obj, const char* key, double fallback);
bool boolField(const nlohmann::json& obj, const char* key, bool fallback);
const nlohmann::json& arrayField(const nlohmann::json& obj, const char* key);
const nlohmann::json& objectField(const nlohmann::json& obj, const char* key);

class SettingsReader {
 public:
  // Reads `obj`, at `where`; anything but an object reads as an empty one, and is reported.
  SettingsReader(const nlohmann::json& obj, LoadContext& ctx, std::string where);
  // Reads a node's "settings" object; a node without one reads as an empty one.
  static SettingsReader of(const nlohmann::json& node, LoadContext& ctx, std::string where);

  const nlohmann::json& settings() const { return *obj_; }
  bool has(const char* key) const { return obj_->contains(key); }
  // The field as it stands, for a reading of its own; null when it is missing.
  const nlohmann::json* field(const char* key) const;
  // A whole number from `min` to 100000.
  int integer(const char* key, int fallback, int min = 0);
  // A whole number of any size.
  int wholeNumber(const char* key, int fallback);
  std::vector<int> integers(const char* key, int min = 1);
  // A number from `min` to `max` (whole bounds, as the message gives them).
  double number(const char* key, double fallback, double min, double max);
  std::string text(const char* key, const std::string& fallback);
  // A text that must be there: reported when it is missing too.
  std::string requiredText(const char* key);
  bool boolean(const char* key, bool fallback);
  // A place [x, y]; none when the field is missing, and none reported as `message` when it is not a place.
  std::optional<Point> place(const char* key, const std::string& message);
  void fail(const std::string& what);
  bool ok() const { return ok_; }
  const std::string& where() const { return where_; }
  LoadContext& ctx() { return *ctx_; }
  // Reads the same way an object inside this one, at `where` + "." + `at`.
  SettingsReader nested(const nlohmann::json& obj, const std::string& at);

 private:
  SettingsReader(LoadContext& ctx, std::string where);
  const nlohmann::json* obj_;
  LoadContext* ctx_;
  std::string where_;
  bool ok_ = true;
};

}  // namespace kh
