/*
 * Maps the typed getters and setters onto one table, kv, through two templates: write replaces a
 * row and read fetches one, with the lambda or type argument choosing the SQLite type. Each call
 * prepares its own statement and finalizes it before returning, so none is still open when the
 * destructor closes the connection. shared() holds the instance that getInstance creates on demand
 * and destroyInstance drops; a reference kept across destroyInstance dangles. The constructor has
 * to leave a kv table behind, in the file or in memory, because no other method creates it.
 */
#include "engine/services/UserDefault.h"

#include "engine/services/FileUtils.h"
#include "engine/services/ServicesLog.h"

#include <sqlite3.h>

#include <type_traits>

namespace eng {

namespace {

// One prepared statement, finalized on every path out.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // Length -1 reads the SQL up to its terminator. A failed prepare leaves the object false,
        // which callers test before they bind.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            stmt_ = nullptr;
        }
    }
    // sqlite3_finalize does nothing on null, so a failed prepare needs no check here.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

void bindKey(sqlite3_stmt* s, const std::string& key) {
    // Parameters count from 1, matching ?1 in the SQL. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, so the key need not outlive the bind.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

std::unique_ptr<UserDefault>& UserDefault::shared() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

UserDefault& UserDefault::getInstance() {
    auto& s = shared();
    if (!s) {
        s = std::make_unique<UserDefault>(FileUtils::getInstance().getWritablePath() + FILE_NAME);
    }
    return *s;
}

void UserDefault::destroyInstance() {
    shared().reset();
}

// Opening alone may not touch the file's content, so a file that is not a database can first fail
// at CREATE TABLE; both failures take the same fallback. The value column has no declared type, so
// a row keeps the kind that was bound.
UserDefault::UserDefault(const std::string& path) : path_(path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)")) {
        // The message is read from the handle, so it has to be built before the close. A failed
        // open can still leave a handle that needs closing.
        servicesLog(TAG, "cannot open " + path + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : "") +
                             "; values are kept in memory for this run");
        sqlite3_close(db_);
        db_ = nullptr;
        sqlite3_open(":memory:", &db_);
        exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)");
    }
    // Another process holding the file (a second client) makes writers wait briefly instead of failing.
    sqlite3_busy_timeout(db_, 2000);
}

UserDefault::~UserDefault() {
    sqlite3_close(db_);
}

bool UserDefault::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // err can stay null, for instance when SQLite has no memory for the text; the result code
        // then supplies the message.
        servicesLog(TAG, std::string("store: ") + (err ? err : sqlite3_errstr(rc)));
        // SQLite allocated the text, so its own free must release it; null is accepted.
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool UserDefault::flush() {
    // Every write commits on its own; nothing waits here.
    return true;
}

// Binds the key as ?1 and leaves ?2 to the caller's lambda. The primary key makes REPLACE drop an
// existing row, so a key has at most one value, and its kind may change between writes.
template <class Bind> bool UserDefault::write(const std::string& key, Bind bind) {
    // One statement, one transaction: committed before the call returns, and the file is locked
    // only for that moment.
    Statement st(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
    if (!st) {
        return false;
    }
    bindKey(st.get(), key);
    bind(st.get());
    if (sqlite3_step(st.get()) != SQLITE_DONE) {
        servicesLog(TAG, "cannot store " + key + ": " + sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

template <class Read> std::optional<Read> UserDefault::read(const std::string& key) {
    Statement st(db_, "SELECT value FROM kv WHERE key = ?1");
    if (!st) {
        return std::nullopt;
    }
    bindKey(st.get(), key);
    // A stored NULL counts as absent. SQLite binds a NaN double as NULL, so reading one back gives
    // the caller's default.
    if (sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_type(st.get(), 0) == SQLITE_NULL) {
        return std::nullopt;
    }
    if constexpr (std::is_same_v<Read, std::string>) {
        // sqlite3_column_text comes before sqlite3_column_bytes because it may convert a number to
        // text first, and the length must be that of the converted text. The explicit length keeps
        // embedded zero bytes.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st.get(), 0)));
    } else if constexpr (std::is_same_v<Read, double>) {
        return sqlite3_column_double(st.get(), 0);
    } else {
        return static_cast<int64_t>(sqlite3_column_int64(st.get(), 0));
    }
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    auto v = read<int64_t>(key);
    // Any nonzero number is true. Text that is no number converts to 0, so it reads as false and
    // not as defaultValue.
    return v ? *v != 0 : defaultValue;
}

int64_t UserDefault::getIntegerForKey(const std::string& key, int64_t defaultValue) {
    return read<int64_t>(key).value_or(defaultValue);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    return read<double>(key).value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return read<std::string>(key).value_or(defaultValue);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void UserDefault::setIntegerForKey(const std::string& key, int64_t value) {
    write(key, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 2, value); });
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    write(key, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    // Capturing by reference is enough because write runs the lambda before it returns.
    write(key, [&value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

void UserDefault::deleteValueForKey(const std::string& key) {
    Statement st(db_, "DELETE FROM kv WHERE key = ?1");
    if (st) {
        bindKey(st.get(), key);
        sqlite3_step(st.get());
    }
}

} // namespace eng
