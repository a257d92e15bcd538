/*
 * Turns script lines into calls on a game session and prints what the script asks to see. Lines
 * flow from run through runLine, which splits a line into words, checks the argument count,
 * resolves a target to a point where a pointer command needs one, acts on the session, then
 * settles it and checks whether the application is ending. Errors go through fail, which sets exit
 * code 2 and yields the false that stops the loop. The session must be finished once, so finished_
 * is shared by runLine, run and the destructor. Log lines arrive through a sink and wait in two
 * lists until a command prints them.
 */
#include "platform/headless/driver.h"

#include <signal.h>

#include <cmath>
#include <csignal>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

#include "render/renderer.h"
#include "runtime/store.h"

namespace kh {

using nlohmann::json;

namespace {

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

double round2(double v) { return std::round(v * 100) / 100; }

// Accepts a word only if the whole of it is a number: "12x" converts to 12 but uses 2 of its 3
// characters, so it is refused. The cap of 12 characters keeps the value well inside long long. A
// sign is allowed, so callers check the range themselves.
bool parseInt(const std::string& s, long long& out) {
  if (s.empty() || s.size() > 12) return false;
  std::size_t used = 0;
  try {
    out = std::stoll(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size();
}

}  // namespace

Driver::Driver(AppFactory factory, AppOptions opts, std::ostream& out) : out_(out) {
  // Made in the body rather than the initialiser list because the session logs from its first line
  // on, and the sink writes to lists declared after owned_, which would not exist yet.
  owned_ = std::make_unique<HeadlessSession>(std::move(factory), std::move(opts),
                                             [this](const std::string& line) { logged(line); });
  session_ = owned_.get();
}

Driver::Driver(DriverSession& session, std::ostream& out) : out_(out), session_(&session) {
  session_->setLogSink([this](const std::string& line) { logged(line); });
}

Driver::~Driver() {
  // Covers a run that stopped on an error, which leaves the session unfinished.
  if (!finished_) session_->finish();
  // The log lists are destroyed before owned_, and a session of the caller's outlives this object,
  // so the sink must be detached before either can log into a dead driver.
  session_->setLogSink(nullptr);
}

// Kept twice because `log` and `dump` each clear only their own list; reading one doesn't take
// lines from the other.
void Driver::logged(const std::string& line) {
  logLines_.push_back(line);
  dumpLog_.push_back(line);
}

bool Driver::fail(const std::string& message) {
  out_ << "error: " << message << std::endl;
  exitCode_ = 2;
  return false;
}

Clip* Driver::findOnDisplay(const std::string& name) const {
  // Topmost first: children from the front, depth first.
  std::function<Clip*(Clip&)> search = [&](Clip& c) -> Clip* {
    // A hidden clip cuts off its whole subtree, so a visible child of a hidden parent is not
    // found.
    if (!c.visible()) return nullptr;
    const auto& kids = c.children();
    for (std::size_t i = kids.size(); i-- > 0;) {
      if (Clip* r = search(*kids[i])) return r;
    }
    // Tested after the children, so when a parent and a descendant share a name the descendant
    // wins.
    return c.name() == name ? &c : nullptr;
  };
  return search(session_->stage().root());
}

// A target with a comma is a point, such as "120,45.5"; otherwise it is a clip name, optionally
// followed by a dot and a path handed to Clip::find. On failure the error is already printed, so
// callers just return false.
bool Driver::resolve(const std::string& target, Point& p) {
  auto comma = target.find(',');
  if (comma != std::string::npos) {
    try {
      std::size_t a = 0, b = 0;
      std::string xs = target.substr(0, comma), ys = target.substr(comma + 1);
      p.x = std::stod(xs, &a);
      p.y = std::stod(ys, &b);
      // stod stops at the first character it can't use, so trailing text as in "12,5x" has to be
      // caught by comparing lengths.
      if (a != xs.size() || b != ys.size()) return fail("bad point \"" + target + "\"");
    } catch (...) {
      return fail("bad point \"" + target + "\"");
    }
    return true;
  }
  auto locate = [&]() -> Clip* {
    auto dot = target.find('.');
    Clip* c = findOnDisplay(target.substr(0, dot));
    if (c && dot != std::string::npos) c = c->find(target.substr(dot + 1));
    // The search only vouches for the part before the dot, so the ancestors are walked again to
    // reject a clip that is hidden itself or lies under a hidden one.
    for (Clip* up = c; up; up = up->parent())
      if (!up->visible()) c = nullptr;
    return c;
  };
  session_->awaitShown([&] { return locate() != nullptr; });
  // Looked up afresh because the wait may have run the game on, and the clip tree may have changed
  // meanwhile.
  Clip* c = locate();
  if (!c) return fail("\"" + target + "\" is not on display");
  Rect b = c->stageBounds();
  if (b.empty()) return fail("\"" + target + "\" has no area to point at");
  // The centre of the bounds: a clip at 100, 40 sized 60 by 20 gives 130, 50.
  p = {b.x + b.w / 2, b.y + b.h / 2};
  return true;
}

// Includes hidden clips, marked by "visible", unlike the search by name.
json Driver::inspect(const Clip& c) {
  Rect b = c.stageBounds();
  json j = {{"name", c.name()},
            {"kind", c.kind()},
            {"frame", c.currentFrame()},
            {"label", c.currentLabel()},
            {"visible", c.visible()},
            {"alpha", round2(c.alpha())},
            {"bounds", {round2(b.x), round2(b.y), round2(b.w), round2(b.h)}},
            {"input", c.inputEnabled()}};
  if (c.textField()) j["text"] = c.text();
  json kids = json::array();
  for (auto& k : c.children()) kids.push_back(inspect(*k));
  j["children"] = std::move(kids);
  return j;
}

// Reading is destructive: the events, advert events and log lines are taken, so a second dump
// straight after reports only what happened in between.
json Driver::dump() {
  json j = session_->app().state();
  json out = {{"t", session_->time()}};
  // These keys are present in each dump, null when the state lacks them, so readers needn't test
  // for them.
  for (const char* key : {"page", "coins", "lev", "shown", "level"}) out[key] = j.contains(key) ? j[key] : json();
  if (!out["shown"].is_array()) out["shown"] = json::array();
  if (auto& shown = session_->services().services().shown)
    for (auto& name : shown()) out["shown"].push_back(name);
  // The remaining state is added without replacing what is already set, so the session's "t" wins
  // over one in the state.
  for (auto& [k, v] : j.items())
    if (!out.contains(k)) out[k] = v;
  json events = session_->takeEvents();
  out["events"] = {{"sounds", events["sounds"]}, {"music", events["music"]}, {"urls", events["urls"]},
                   {"ads", session_->services().takeAdEvents()}, {"log", dumpLog_}};
  dumpLog_.clear();
  return out;
}

bool Driver::runLine(const std::string& raw) {
  // A '#' starts a comment wherever it stands, even inside a quoted value of `put`.
  std::string line = raw.substr(0, raw.find('#'));
  auto w = words(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto argc = w.size() - 1;
  auto need = [&](std::size_t n) { return argc == n ? true : fail("\"" + cmd + "\" takes " + std::to_string(n) + " argument(s): " + raw); };
  long long n = 0;
  Point p, q;

  if (cmd == "wait" || cmd == "frames") {
    if (!need(1)) return false;
    if (!parseInt(w[1], n) || n < 0) return fail("\"" + cmd + "\" needs a whole number: " + raw);
    if (cmd == "wait")
      session_->wait(n);
    else
      session_->frames(static_cast<int>(n));
  } else if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
    if (!need(1) || !resolve(w[1], p)) return false;
    using P = DriverSession::Pointer;
    if (cmd == "tap" || cmd == "press") session_->pointer(P::Down, p);
    if (cmd == "move") session_->pointer(P::Move, p);
    if (cmd == "tap" || cmd == "release") session_->pointer(P::Up, p);
  } else if (cmd == "drag") {
    // Both ends are resolved before the press, so whatever the press moves can't shift the
    // destination.
    if (!need(2) || !resolve(w[1], p) || !resolve(w[2], q)) return false;
    using P = DriverSession::Pointer;
    session_->pointer(P::Down, p);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
      // One frame runs after each of the eight moves, so the game sees a gradual drag: from x 100
      // to 180 the moves land on 110, 120 and so on up to 180.
      session_->pointer(P::Move, {p.x + (q.x - p.x) * i / steps, p.y + (q.y - p.y) * i / steps});
      session_->frames(1);
    }
    session_->pointer(P::Up, q);
  } else if (cmd == "key") {
    if (!need(1)) return false;
    if (w[1] != "back") return fail("unknown key \"" + w[1] + "\"");
    session_->backKey();
  } else if (cmd == "net") {
    if (!need(1)) return false;
    if (w[1] != "up" && w[1] != "down") return fail("net takes up or down");
    std::string error;
    if (!session_->setNetwork(w[1] == "up", error)) return fail(error);
  } else if (cmd == "app") {
    if (!need(1)) return false;
    static const std::map<std::string, Lifecycle> events = {{"activate", Lifecycle::Activate},
        {"deactivate", Lifecycle::Deactivate}, {"idle", Lifecycle::Idle}, {"present", Lifecycle::Present}};
    auto it = events.find(w[1]);
    if (it == events.end()) return fail("unknown lifecycle event \"" + w[1] + "\"");
    session_->lifecycle(it->second);
  } else if (cmd == "rate" || cmd == "consent" || cmd == "ad") {
    if (!need(1)) return false;
    static const std::map<std::string, std::vector<std::string>> answers = {
        {"rate", {"rate", "later", "decline", "cancel"}}, {"consent", {"accept", "decline"}}, {"ad", {"close"}}};
    auto& ok = answers.at(cmd);
    if (std::find(ok.begin(), ok.end(), w[1]) == ok.end()) return fail("unknown answer \"" + w[1] + "\" to " + cmd);
    std::string error;
    if (!session_->answer(cmd, w[1], error)) return fail(error);
  } else if (cmd == "goto") {
    if (!need(1)) return false;
    std::string error;
    if (!session_->debugGoto(w[1], error)) return fail(error);
  } else if (cmd == "restart" || cmd == "crash") {
    if (!need(0)) return false;
    std::string error;
    if (!session_->restart(cmd == "restart", error)) return fail(error);
  } else if (cmd == "dump") {
    if (!need(0)) return false;
    out_ << dump().dump() << std::endl;
  } else if (cmd == "inspect") {
    if (argc > 1) return need(1);
    if (argc == 0) {
      out_ << inspect(session_->stage().root()).dump() << std::endl;
    } else {
      auto dot = w[1].find('.');
      Clip* c = findOnDisplay(w[1].substr(0, dot));
      if (c && dot != std::string::npos) c = c->find(w[1].substr(dot + 1));
      if (!c) return fail("\"" + w[1] + "\" is not on display");
      out_ << inspect(*c).dump() << std::endl;
    }
  } else if (cmd == "store" || cmd == "put") {
    // Index of the first word after the store's name: 2 for `put room1 KEY VALUE`, 3 for `put
    // level 4 KEY VALUE`.
    std::size_t at = 1;
    std::string scope, name;
    if (argc >= 1 && w[1] == kProfileStore) {
      scope = kProfileScope, name = kProfileStore, at = 2;
    } else if (argc >= 2 && w[1] == "level" && parseInt(w[2], n) && n >= 1 && n <= 99) {
      scope = levelScope(static_cast<int>(n)), name = kLevelStore, at = 3;
    } else {
      return fail("\"" + cmd + "\" takes room1 or level N: " + raw);
    }
    Store& store = session_->app().stores().store(scope, name);
    if (cmd == "store") {
      if (argc != at - 1) return fail("\"store\" takes only the store: " + raw);
      json j = json::object();
      for (auto& k : store.keys()) j[k] = toStoreJson(*store.get(k));
      out_ << j.dump() << std::endl;
    } else {
      if (argc < at + 1) return fail("\"put\" takes a key and a value: " + raw);
      // The value is the rest of the line after the key, in the store form.
      std::string key = w[at];
      // The key is searched for past the store's name and the value cut from the line itself,
      // because rejoining the split words would lose the spacing inside a JSON string.
      auto keyAt = line.find(key, line.find(w[at - 1]) + w[at - 1].size());
      std::string text = line.substr(keyAt + key.size());
      // Parsing without exceptions gives a discarded value on bad JSON; error then stays empty and
      // the message quotes the text instead.
      json v = json::parse(text, nullptr, false);
      std::string error;
      auto value = v.is_discarded() ? std::nullopt : fromStoreJson(v, &error);
      if (!value) return fail("bad value for \"" + key + "\": " + (error.empty() ? text : error));
      store.set(key, *value);
      store.flush();
    }
  } else if (cmd == "saving") {
    if (!need(0)) return false;
    StoreDb& stores = session_->app().stores();
    std::string problem = stores.saveProblem();
    out_ << json{{"unsaved", stores.unsaved()}, {"problem", problem.empty() ? json() : json(problem)}}.dump()
         << std::endl;
  } else if (cmd == "screenshot") {
    if (!need(1)) return false;
    if (!Renderer::screenshot(session_->stage(), w[1])) return fail("cannot write " + w[1]);
  } else if (cmd == "log") {
    if (!need(0)) return false;
    out_ << json(logLines_).dump() << std::endl;
    logLines_.clear();
  } else {
    return fail("unknown command \"" + cmd + "\"");
  }
  // Reached only by commands that succeeded; blank lines and errors return earlier.
  session_->settle();
  if (session_->ending()) {
    // Set before finishing so that neither run nor the destructor finishes the session again. The
    // false returned here ends the run with the exit code still 0.
    finished_ = true;
    session_->finish();
    return false;
  }
  return true;
}

namespace {

// The handler only sets this flag, as little else is allowed in a signal handler; the loop in run
// notices it between lines.
volatile std::sig_atomic_t endSignal = 0;

void onEndSignal(int sig) { endSignal = sig; }

}  // namespace

void Driver::endOnSignals() {
  struct sigaction sa {};
  sa.sa_handler = onEndSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a blocked read of the script returns
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int Driver::run(std::istream& in) {
  // A refusal ends the run with code 1 before a line is read, and its reason goes to stderr, apart
  // from the script's output.
  if (std::string why = session_->app().refusal(); !why.empty()) {
    std::cerr << why << std::endl;
    finished_ = true;
    session_->finish();
    return 1;
  }
  for (std::string line; !endSignal && std::getline(in, line);)
    if (endSignal || !runLine(line)) break;
  if (!finished_ && exitCode_ == 0) {
    finished_ = true;
    session_->finish();
  }
  return exitCode_;
}

}  // namespace kh
