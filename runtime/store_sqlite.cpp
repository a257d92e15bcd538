// The SQLite side of the stores: opening and checking the file, setting damaged files and values aside,
// reading every store at open, and the one transaction per flush that the writer thread commits.
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "runtime/store.h"

namespace kh {

namespace {

constexpr int kApplicationId = 0x4b48534b;
constexpr int kSchemaVersion = 1;

// WAL with synchronous=FULL: a commit is on disk (WAL fsynced) when it returns, so it survives a process kill
// and a power loss too, at one fsync per flush, off the display thread. The WAL is checkpointed every 32 pages,
// so it stays small and, once that size, is rewritten in place: a commit then syncs data only, where appending
// to a growing WAL also journals the file's new size at every commit.
constexpr const char* kPragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=32;";

constexpr const char* kSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE kv(scope TEXT NOT NULL, store TEXT NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL,"
    " PRIMARY KEY (scope, store, key)) WITHOUT ROWID;"
    "CREATE TABLE set_aside(id INTEGER PRIMARY KEY, scope TEXT, store TEXT, key TEXT, value BLOB, reason TEXT,"
    " at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP);"
    "PRAGMA application_id=1263031115;"
    "PRAGMA user_version=1;"
    "COMMIT;";

struct Failure {
  std::string message;
  bool damaged = false;  // the file itself is bad, as opposed to not reachable
  std::string words;     // why, in the player's words
};

bool damageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// A failed call's cause in the player's words, from SQLite's code and the system's error number.
std::string plainWords(int rc, int sys) {
  int primary = rc & 0xff;
  if (primary == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT) return "the disk is full";
  if (sys == EROFS || primary == SQLITE_READONLY) return "the disk is read-only";
  if (sys == EACCES || sys == EPERM) return "Keyhole may not write its file";
  if (primary == SQLITE_IOERR || sys == EIO) return "the disk reports an error";
  if (damageCode(rc)) return "its file is damaged";
  if (primary == SQLITE_CANTOPEN) return "its file cannot be opened";
  return sqlite3_errstr(rc);
}

Failure failure(sqlite3* db, int rc, const std::string& what) {
  int code = db ? sqlite3_extended_errcode(db) : rc;
  int sys = db ? sqlite3_system_errno(db) : 0;
  return {what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), damageCode(rc), plainWords(code, sys)};
}

// Why the data folder cannot hold the file, naming it; empty when it can (it is made when missing).
std::string folderProblem(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  if (folder.empty()) return {};
  const std::string name = folder.string();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    // The nearest part of the path that is there: a file standing where a folder should be is named.
    for (fs::path up = folder; !up.empty() && up != up.parent_path(); up = up.parent_path()) {
      std::error_code missing;
      if (!fs::exists(up, missing)) continue;
      if (!fs::is_directory(up, missing)) return up.string() + " is not a folder";
      break;
    }
    if (ec == std::errc::read_only_file_system) return "the folder " + name + " cannot be made on a read-only disk";
    if (ec == std::errc::permission_denied) return "Keyhole may not make the folder " + name;
    if (ec == std::errc::no_space_on_device) return "the disk is full";
    return "the folder " + name + " cannot be made (" + ec.message() + ")";
  }
  if (!fs::is_directory(folder, ec)) return name + " is not a folder";
  if (::access(name.c_str(), W_OK | X_OK) != 0) {
    if (errno == EROFS) return "the folder " + name + " is on a read-only disk";
    return "Keyhole may not write in the folder " + name;
  }
  return {};
}

std::optional<Failure> exec(sqlite3* db, const char* sql, const std::string& what) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc, what);
  return std::nullopt;
}

// The first column of the first row of a one-row query.
std::optional<Failure> queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(st);
  std::optional<Failure> fail;
  if (rc == SQLITE_ROW) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out = text ? text : "";
  } else {
    fail = failure(db, rc, sql);
  }
  sqlite3_finalize(st);
  return fail;
}

std::optional<Failure> checkSchema(sqlite3* db) {
  std::string appId, version, tables;
  if (auto f = queryText(db, "PRAGMA application_id", appId)) return f;
  if (auto f = queryText(db, "PRAGMA user_version", version)) return f;
  if (auto f = queryText(db, "SELECT count(*) FROM sqlite_master", tables)) return f;
  if (appId == "0" && version == "0" && tables == "0") return exec(db, kSchema, "creating the tables");
  if (appId != std::to_string(kApplicationId) || version != std::to_string(kSchemaVersion))
    return Failure{"another schema (application id " + appId + ", version " + version + ")", true, "its file is damaged"};
  for (const char* probe : {"SELECT scope, store, key, value FROM kv LIMIT 0",
                            "SELECT scope, store, key, value, reason FROM set_aside LIMIT 0"}) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, probe, -1, &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return Failure{std::string("another schema: ") + sqlite3_errmsg(db), true, "its file is damaged"};
  }
  return std::nullopt;
}

std::string columnText(sqlite3_stmt* st, int col) {
  auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

struct Opened {
  sqlite3* db = nullptr;
  std::optional<Failure> fail;
};

}  // namespace

struct StoreDb::Statements {
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* clear = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* keep = nullptr;

  ~Statements() {
    for (sqlite3_stmt* st : {begin, commit, rollback, clear, put, erase, keep}) sqlite3_finalize(st);
  }

  bool prepare(sqlite3* db) {
    auto one = [&](const char* sql, sqlite3_stmt*& st) {
      return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) == SQLITE_OK;
    };
    return one("BEGIN IMMEDIATE", begin) && one("COMMIT", commit) && one("ROLLBACK", rollback) &&
           one("DELETE FROM kv WHERE scope=?1 AND store=?2", clear) &&
           one("INSERT INTO kv(scope, store, key, value) VALUES (?1, ?2, ?3, ?4)"
               " ON CONFLICT DO UPDATE SET value=excluded.value", put) &&
           one("DELETE FROM kv WHERE scope=?1 AND store=?2 AND key=?3", erase) &&
           one("INSERT INTO set_aside(scope, store, key, value, reason)"
               " VALUES (?1, ?2, ?3, ?4, 'written while the file could not be opened')", keep);
  }
};

namespace {

// Reads every row into memory.
// `bad` gets the first key that does not decode, per store.
std::optional<Failure> readStores(sqlite3* db, std::map<std::pair<std::string, std::string>, std::string>& bad,
                                  std::map<std::pair<std::string, std::string>, std::map<std::string, Value>>& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT scope, store, key, value FROM kv", -1, &st, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc, "reading the stores");
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::pair id{columnText(st, 0), columnText(st, 1)};
    if (bad.count(id)) continue;
    std::string key = columnText(st, 2);
    std::optional<Value> value;
    if (sqlite3_column_type(st, 2) == SQLITE_TEXT && sqlite3_column_type(st, 3) == SQLITE_BLOB) {
      auto bytes = static_cast<const char*>(sqlite3_column_blob(st, 3));
      value = decodeValue(std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(st, 3))));
    }
    if (!value) {
      bad[id] = key;
      out.erase(id);
      continue;
    }
    out[id].insert_or_assign(std::move(key), std::move(*value));
  }
  std::optional<Failure> fail;
  if (rc != SQLITE_DONE) fail = failure(db, rc, "reading the stores");
  sqlite3_finalize(st);
  return fail;
}

// Moves the rows of one store, none of which is read, to `set_aside`; false if that could not be done.
bool setAsideRows(sqlite3* db, const std::string& scope, const std::string& name) {
  sqlite3_stmt* st = nullptr;
  const char* sql =
      "INSERT INTO set_aside(scope, store, key, value, reason) SELECT scope, store, key, value, 'does not decode'"
      " FROM kv WHERE scope=?1 AND store=?2";
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const char* step : {sql, "DELETE FROM kv WHERE scope=?1 AND store=?2"}) {
    if (!ok) break;
    ok = sqlite3_prepare_v2(db, step, -1, &st, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(st, 1, scope.data(), static_cast<int>(scope.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    st = nullptr;
  }
  if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

// Reads a whole, checked file that cannot be written (its folder is read-only) without writing anything: only
// a file with no WAL beside it (then the whole of what was committed) and every value decoding. False when it
// cannot be so read.
bool readUnwritable(const std::string& path, std::map<std::pair<std::string, std::string>, std::string>& bad,
                    std::map<std::pair<std::string, std::string>, std::map<std::string, Value>>& out) {
  std::error_code ec;
  auto walSize = std::filesystem::file_size(path + "-wal", ec);
  if ((!ec && walSize > 0) || !std::filesystem::exists(path, ec)) return false;
  sqlite3* db = nullptr;
  std::string uri = "file:" + path + "?immutable=1";
  bool ok = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) == SQLITE_OK;
  std::string check, appId, version;
  ok = ok && !queryText(db, "PRAGMA integrity_check", check) && check == "ok" &&
       !queryText(db, "PRAGMA application_id", appId) && appId == std::to_string(kApplicationId) &&
       !queryText(db, "PRAGMA user_version", version) && version == std::to_string(kSchemaVersion) &&
       !readStores(db, bad, out) && bad.empty();
  sqlite3_close_v2(db);
  if (!ok) {
    bad.clear();
    out.clear();
  }
  return ok;
}

// Opens and checks one file; on failure the connection is closed.
Opened openChecked(const std::string& path, int flags) {
  Opened r;
  int rc = sqlite3_open_v2(path.c_str(), &r.db, flags, nullptr);
  auto fail = [&](Failure f) {
    sqlite3_close_v2(r.db);
    r.db = nullptr;
    r.fail = std::move(f);
    return r;
  };
  if (rc != SQLITE_OK) return fail(failure(r.db, rc, "opening"));
  sqlite3_busy_timeout(r.db, 2000);
  // Before the first read: one process holds the file, so SQLite keeps the WAL index in this process's heap
  // instead of a mapped -shm file, and nothing is mapped from disk at all. A mapped page that a full or failing
  // disk cannot back faults the process (SIGBUS) where a write would only have returned an error.
  if (auto f = exec(r.db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA mmap_size=0;", "locking the file")) return fail(*f);
  // The full check, not the quick one: a flipped bit can leave rows out of key order or a value NULL, which
  // only the full check sees. On stores this small it costs about as little.
  std::string check;
  if (auto f = queryText(r.db, "PRAGMA integrity_check", check)) return fail(*f);
  if (check != "ok") return fail({"integrity check: " + check, true, "its file is damaged"});
  // A header whose write version a flipped bit raised reads as read-only (known once the check has read it)
  // although the file may be written: every flush would fail, so such a file is damaged.
  if (sqlite3_db_readonly(r.db, "main") == 1 && ::access(path.c_str(), W_OK) == 0)
    return fail({"it reads as read-only although the file is writable (header damaged)", true, "its file is damaged"});
  if (auto f = exec(r.db, kPragmas, "setting the journal")) return fail(*f);
  if (auto f = checkSchema(r.db)) return fail(*f);
  return r;
}

// The damaged file (and its journal files) renamed to NAME.damaged-N; the name it got, or "" if it stayed.
std::string setAsideFile(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path target = file.string() + ".damaged-" + std::to_string(n);
    if (fs::exists(target, ec)) continue;
    fs::rename(file, target, ec);
    if (ec) return "";
    for (const char* side : {"-wal", "-shm", "-journal"}) {
      fs::path from = file.string() + side;
      if (fs::exists(from, ec)) fs::rename(from, target.string() + side, ec);
    }
    return target.filename().string();
  }
  return "";
}

}  // namespace

StoreDb::StoreDb(std::filesystem::path file, LogFn log) : file_(std::move(file)), log_(std::move(log)) {}

std::unique_ptr<StoreDb> StoreDb::memoryOnly() {
  std::unique_ptr<StoreDb> self(new StoreDb({}, nullptr));
  self->memoryOnly_ = true;
  self->writer_ = std::thread([raw = self.get()] { raw->writerLoop(); });
  return self;
}

std::unique_ptr<StoreDb> StoreDb::open(const std::filesystem::path& file, LogFn log) {
  std::unique_ptr<StoreDb> self(new StoreDb(file, std::move(log)));
  auto say = [&](const std::string& line) {
    if (self->log_) self->log_(line);
  };
  std::string folder = folderProblem(file.parent_path());
  if (!folder.empty()) say("store: " + folder);

  // One thread at a time uses the connection: this one, then the writer thread.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  std::map<StoreId, std::string> bad;
  std::string words;
  for (int attempt = 0; attempt < 2 && !self->db_; ++attempt) {
    Opened r = openChecked(file.string(), flags);
    if (r.db) {
      bad.clear();
      self->loaded_.clear();
      std::map<StoreId, std::map<std::string, Value>> values;
      r.fail = readStores(r.db, bad, values);
      if (!r.fail) {
        self->db_ = r.db;
        for (auto& [id, v] : values) self->loaded_[id].values = std::move(v);
        break;
      }
      sqlite3_close_v2(r.db);
    }
    words = folder.empty() ? r.fail->words : folder;
    // A file that cannot be read now is left exactly as it is: it may open whole once the disk is well again.
    if (!r.fail->damaged) {
      say("store: cannot use " + file.string() + " (" + r.fail->message + ")");
      break;
    }
    std::string kept = setAsideFile(file);
    if (kept.empty()) {
      say("store: " + file.filename().string() + " is damaged (" + r.fail->message + ") and cannot be moved");
      break;
    }
    say("store: " + file.filename().string() + " is damaged (" + r.fail->message + "); kept as " + kept +
        ", starting fresh");
  }
  if (!self->db_) {
    say("store: keeping the stores in memory until the file can be written; trying again at each save");
    bad.clear();
    self->loaded_.clear();
    self->unopened_ = true;
    self->problem_ = words;
    // A file on a read-only disk is still read, so the game goes on from it, and later writes over it are
    // those of a run that saw it.
    std::map<StoreId, std::map<std::string, Value>> values;
    if (!folder.empty() && readUnwritable(file.string(), bad, values)) {
      self->sawFile_ = true;
      for (auto& [id, v] : values) self->loaded_[id].values = std::move(v);
      say("store: read " + file.filename().string() + " as it is, without writing it");
    }
  } else if (!folder.empty()) {
    // The file reads, but its folder takes no writes: said at once rather than after failed saves.
    self->failStreak_ = kFailuresToTell;
    self->problem_ = folder;
  }

  for (const auto& [id, key] : bad) {
    bool moved = self->db_ && setAsideRows(self->db_, id.first, id.second);
    self->loaded_[id].rewrite = !moved;
    say("store: key '" + key + "' of " + id.first + "/" + id.second + " does not decode; the store's rows " +
        (moved ? "are set aside" : "cannot be set aside") + " and it opens empty");
  }

  if (self->db_ && !self->prepareStatements()) say(std::string("store: ") + sqlite3_errmsg(self->db_));
  self->writer_ = std::thread([raw = self.get()] { raw->writerLoop(); });
  return self;
}

bool StoreDb::prepareStatements() {
  statements_ = std::make_unique<Statements>();
  return statements_->prepare(db_);
}

bool StoreDb::reopen(std::string& words) {
  if (std::string folder = folderProblem(file_.parent_path()); !folder.empty()) {
    words = folder;
    return false;
  }
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  Opened r = openChecked(file_.string(), flags);
  // A file found damaged now is left to the next start, which sets it aside.
  if (!r.db) {
    words = r.fail->words;
    return false;
  }
  std::map<StoreId, std::string> bad;
  std::map<StoreId, std::map<std::string, Value>> values;
  if (auto f = readStores(r.db, bad, values)) {
    sqlite3_close_v2(r.db);
    words = f->words;
    return false;
  }
  db_ = r.db;
  if (!prepareStatements()) {
    words = sqlite3_errmsg(db_);
    statements_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  std::vector<StoreId> kept;
  {
    std::lock_guard lock(mutex_);
    unopened_ = false;
    for (const auto& id : blind_)
      if (values.count(id) || bad.count(id)) {
        setAside_.insert(id);
        kept.push_back(id);
      }
    for (auto& [id, v] : values)
      if (!blind_.count(id)) loaded_[id].values = std::move(v);
    for (const auto& [id, key] : bad)
      if (!blind_.count(id)) loaded_[id].rewrite = !setAsideRows(db_, id.first, id.second);
  }
  std::string line = "store: " + file_.filename().string() + " opens now";
  for (const auto& id : kept)
    line += "; it holds " + id.first + "/" + id.second + " already, so this run's changes to it are set aside";
  writerLog(line);
  return true;
}

StoreDb::~StoreDb() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  deliverLog();
  statements_.reset();
  if (db_) sqlite3_close_v2(db_);
}

bool StoreDb::commit(const StoreJob& job, std::string& error, std::string& words) {
  if (!db_) return true;
  Statements& s = *statements_;
  if (!s.begin || !s.commit || !s.rollback || !s.clear || !s.put || !s.erase || !s.keep) {
    error = words = "the statements could not be prepared";
    return false;
  }
  bool keepAside;
  {
    std::lock_guard lock(mutex_);
    keepAside = setAside_.count({job.scope, job.name}) != 0;
  }
  auto bindText = [](sqlite3_stmt* st, int col, const std::string& text) {
    sqlite3_bind_text(st, col, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  };
  auto run = [&](sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  };
  auto bindRow = [&](sqlite3_stmt* st, const std::pair<std::string, std::string>& row) {
    bindText(st, 1, job.scope);
    bindText(st, 2, job.name);
    bindText(st, 3, row.first);
    sqlite3_bind_blob(st, 4, row.second.data(), static_cast<int>(row.second.size()), SQLITE_STATIC);
  };
  bool ok = run(s.begin);
  if (keepAside) {
    // A store the file held before this run could see it: its changes go beside its rows, never over them.
    for (auto it = job.puts.begin(); ok && it != job.puts.end(); ++it) {
      bindRow(s.keep, *it);
      ok = run(s.keep);
    }
  } else {
    if (ok && job.clearFirst) {
      bindText(s.clear, 1, job.scope);
      bindText(s.clear, 2, job.name);
      ok = run(s.clear);
    }
    for (auto it = job.removed.begin(); ok && it != job.removed.end(); ++it) {
      bindText(s.erase, 1, job.scope);
      bindText(s.erase, 2, job.name);
      bindText(s.erase, 3, *it);
      ok = run(s.erase);
    }
    for (auto it = job.puts.begin(); ok && it != job.puts.end(); ++it) {
      bindRow(s.put, *it);
      ok = run(s.put);
    }
  }
  if (ok) ok = run(s.commit);
  if (!ok) {
    error = sqlite3_errmsg(db_);
    words = plainWords(sqlite3_extended_errcode(db_), sqlite3_system_errno(db_));
    if (!sqlite3_get_autocommit(db_)) run(s.rollback);
  }
  return ok;
}

}  // namespace kh
