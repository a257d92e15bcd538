// keyhole-fuzz: a seeded mutation fuzzer for the two fuzz targets, for machines and test runs without
// libFuzzer. It mutates the seed inputs (bytes, and for level documents their JSON structure too), feeds each
// mutant to the target and counts the executions. The same seed gives the same inputs, so a finding is
// reproduced with --replay N, which writes input N to a file instead of running it.
//
//   keyhole-fuzz level|value [--seed S] [--runs N] [--out DIR] [--replay N] [--write-seeds DIR] SEEDS...
//
// SEEDS are files: level documents for `level`; for `value`, store databases (every value of their rows is a
// seed) or files of raw value bytes. --write-seeds writes the seed inputs as files, a corpus for libFuzzer.
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/value.h"
#include "tools/fuzz/fuzz_targets.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every value blob of a store database.
std::vector<std::string> storeBlobs(const fs::path& file) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // Immutable: read as it lies, with no journal files made beside it (the seeds live in the source tree).
  std::string uri = "file:" + fs::absolute(file).string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM kv", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// Values of every kind, as the stores write them.
std::vector<std::string> builtInValues() {
  using kh::Value;
  using V = std::vector<Value>;
  std::vector<Value> values = {Value(), Value::null(), Value(true), Value(-0.0), Value(1e300), Value(7),
                               Value(std::numeric_limits<double>::quiet_NaN()), Value("text \xff"),
                               Value(V{Value(""), Value::hole(), Value(V{Value(""), Value(1), Value::hole()})})};
  std::vector<std::string> out;
  for (const Value& v : values) out.push_back(kh::encodeValue(v));
  return out;
}

class Mutator {
 public:
  Mutator(std::uint64_t seed, std::vector<std::string> seeds, bool structured)
      : rng_(seed), seeds_(std::move(seeds)), structured_(structured) {}

  std::string next() {
    std::string s = !pool_.empty() && roll(3) == 0 ? pool_[pick(pool_.size())] : seeds_[pick(seeds_.size())];
    int n = 1 + roll(3);
    for (int i = 0; i < n; ++i) s = structured_ && roll(4) ? mutateJson(s) : mutateBytes(s);
    if (s.size() > (4u << 20)) s.resize(4u << 20);
    return s;
  }
  // An input that went far (a value that decoded, a level that played) is mutated further.
  void keep(const std::string& s) {
    if (pool_.size() < 64) pool_.push_back(s);
    else pool_[pick(pool_.size())] = s;
  }

 private:
  int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  std::string token() {
    static const char* tokens[] = {"[",    "]",      "{",     "}",          "\"",         ",",          ":",
                                   "0",    "-1",     "1e309", "null",       "true",       "\"kind\"",   "\"children\"",
                                   "\"frames\"", "\"settings\"", "4294967296", "-2147483649", "0.5", "\"s1\"", "\xff"};
    return tokens[roll(sizeof tokens / sizeof *tokens)];
  }

  std::string mutateBytes(std::string s) {
    std::size_t at = s.empty() ? 0 : pick(s.size() + 1);
    std::size_t len = s.empty() ? 0 : 1 + pick(std::min<std::size_t>(s.size(), 64));
    switch (roll(7)) {
      case 0:
        if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1 << roll(8));
        break;
      case 1:
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(roll(256));
        break;
      case 2: s.insert(std::min(at, s.size()), structured_ ? token() : std::string(1, static_cast<char>(roll(256)))); break;
      case 3:
        if (at < s.size()) s.erase(at, len);
        break;
      case 4:
        if (at < s.size()) s.insert(at, s.substr(at, len));
        break;
      case 5: {
        const std::string& other = seeds_[pick(seeds_.size())];
        if (!other.empty() && at <= s.size()) s = s.substr(0, at) + other.substr(pick(other.size()));
        break;
      }
      default: {
        // Small integers and lengths at their edges, where the value encoding keeps them.
        static const unsigned char edges[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 'L', 'S', 'I', 'D', 'H'};
        if (!s.empty()) s[pick(s.size())] = static_cast<char>(edges[roll(sizeof edges)]);
      }
    }
    return s;
  }

  json randomScalar() {
    switch (roll(10)) {
      case 0: return -1;
      case 1: return 0;
      case 2: return 2147483648.0;
      case 3: return -2147483649.0;
      case 4: return 1e300;
      case 5: return 0.5;
      case 6: return nullptr;
      case 7: return roll(2) == 0;
      case 8: return std::string(static_cast<std::size_t>(roll(3)) * 40, 'x');
      default: {
        static const char* names[] = {"s1", "s44", "gameMc", "obj_mc1", "cong", "", "level_root", "game_mc_1", "#ff0000"};
        return names[roll(sizeof names / sizeof *names)];
      }
    }
  }

  // Changes one node of the document: a new scalar, an empty or wrapped container, a copy of another node, or
  // a key or entry taken out.
  std::string mutateJson(const std::string& s) {
    json doc = json::parse(s, nullptr, false);
    if (doc.is_discarded()) return mutateBytes(s);
    std::vector<json*> nodes;
    std::vector<json*> stack{&doc};
    while (!stack.empty()) {
      json* n = stack.back();
      stack.pop_back();
      nodes.push_back(n);
      if (n->is_structured())
        for (auto& kid : *n) stack.push_back(&kid);
    }
    json& node = *nodes[pick(nodes.size())];
    switch (roll(6)) {
      case 0: node = randomScalar(); break;
      case 1: node = roll(2) ? json::array() : json::object(); break;
      case 2: node = json::array({node}); break;
      case 3: node = *nodes[pick(nodes.size())]; break;
      case 4:
        if (node.is_object() && !node.empty()) {
          auto it = node.begin();
          std::advance(it, static_cast<long>(pick(node.size())));
          node.erase(it);
        } else if (node.is_array() && !node.empty()) {
          node.erase(node.begin() + static_cast<long>(pick(node.size())));
        }
        break;
      default:
        if (node.is_object()) node[roll(2) ? "kind" : "frames"] = randomScalar();
        else if (node.is_array()) node.push_back(randomScalar());
    }
    std::string out = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    return out.size() > (4u << 20) ? s : out;
  }

  std::mt19937_64 rng_;
  std::vector<std::string> seeds_;
  std::vector<std::string> pool_;
  bool structured_;
};

// What a crash leaves on standard error: the iteration to replay.
volatile sig_atomic_t gIteration = -1;

void say(const char* text) {
  if (::write(2, text, std::strlen(text)) < 0) return;
}

void reportIteration() {
  char buf[32];
  int n = gIteration, len = 0;
  char digits[16];
  do digits[len++] = static_cast<char>('0' + n % 10); while ((n /= 10) > 0 && len < 15);
  for (int i = 0; i < len; ++i) buf[i] = digits[len - 1 - i];
  buf[len] = 0;
  say("keyhole-fuzz: the input of iteration ");
  say(buf);
  say(" failed; write it with --replay ");
  say(buf);
  say("\n");
}

void onCrash(int sig) {
  reportIteration();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

int usage() {
  std::cerr << "usage: keyhole-fuzz level|value [--seed S] [--runs N] [--out DIR] [--replay N] [--write-seeds DIR] SEEDS...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string target = argv[1];
  if (target != "level" && target != "value") return usage();
  std::uint64_t seed = 1;
  long runs = 1000, replay = -1;
  fs::path out = ".", writeSeeds;
  std::vector<std::string> seeds;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    try {
      if (a == "--seed") seed = std::stoull(value());
      else if (a == "--runs") runs = std::stol(value());
      else if (a == "--out") out = value();
      else if (a == "--replay") replay = std::stol(value());
      else if (a == "--write-seeds") writeSeeds = value();
      else if (a.rfind("--", 0) == 0) return usage();
      else if (target == "value" && fs::path(a).extension() == ".db")
        for (auto& b : storeBlobs(a)) seeds.push_back(b);
      else seeds.push_back(readFile(a));
    } catch (...) {
      return usage();
    }
  }
  if (target == "value")
    for (auto& v : builtInValues()) seeds.push_back(v);
  if (seeds.empty()) return usage();
  if (!writeSeeds.empty()) {
    fs::create_directories(writeSeeds);
    for (std::size_t i = 0; i < seeds.size(); ++i)
      std::ofstream(writeSeeds / ("seed-" + std::to_string(i)), std::ios::binary) << seeds[i];
    std::cout << "keyhole-fuzz: wrote " << seeds.size() << " seeds to " << writeSeeds.string() << "\n";
    return 0;
  }

  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, onCrash);
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(reportIteration);
#endif
  const fs::path folder = kh::fuzz::levelFolder();
  Mutator m(seed, seeds, target == "level");
  auto start = std::chrono::steady_clock::now();
  long sound = 0, played = 0;
  for (long i = 0; i < runs; ++i) {
    std::string input = m.next();
    if (i == replay) {
      fs::path file = out / ("fuzz-" + target + "-" + std::to_string(seed) + "-" + std::to_string(i) + ".bin");
      std::ofstream(file, std::ios::binary) << input;
      std::cout << "keyhole-fuzz: input " << i << " of seed " << seed << " written to " << file.string() << "\n";
      return 0;
    }
    gIteration = static_cast<sig_atomic_t>(i);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    if (target == "level") {
      auto reach = kh::fuzz::levelDocument(bytes, input.size(), folder);
      if (reach != kh::fuzz::Reach::Refused) ++sound;
      if (reach == kh::fuzz::Reach::Played) {
        ++played;
        m.keep(input);
      }
    } else {
      kh::fuzz::storeValue(bytes, input.size());
      if (kh::decodeValue(input)) {
        ++sound;
        m.keep(input);
      }
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "keyhole-fuzz " << target << ": seed " << seed << ", " << runs << " executions (" << sound
            << (target == "level" ? " parsed, " + std::to_string(played) + " played" : std::string(" decoded")) << ") from " << seeds.size() << " seeds, no finding, "
            << secs << " s\n";
  return 0;
}
