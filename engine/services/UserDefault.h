// UserDefault: the persistent key-value store (bool, integer, number and text by key), one SQLite
// file, by default "UserDefault.sqlite" in the writable directory.
//
// Every write is committed before it returns (one transaction per write), so a value set survives
// the process being killed and a second client on the same file sees it; the file is locked only
// while a write runs, and a writer waits up to 2 s for another's. The file is never left
// half-written (SQLite's journal). flush() is kept for callers and has nothing left to do. A file
// that cannot be opened leaves a store in memory for the run (logged).
//
// getInstance() opens the shared store on first use; destroyInstance() flushes and closes it (the
// next getInstance() opens the file anew, e.g. after the writable directory changed).
// Frame-loop thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace eng {

class UserDefault {
public:
    static constexpr const char* TAG = "UserDefault";
    static constexpr const char* FILE_NAME = "UserDefault.sqlite";

    static UserDefault& getInstance();
    static void destroyInstance();

    explicit UserDefault(const std::string& path);
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // A stored value of another kind is converted (text "12" reads as 12); absent keys give the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int64_t getIntegerForKey(const std::string& key, int64_t defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int64_t value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes are already committed: always true.
    bool flush();
    const std::string& path() const { return path_; }

private:
    template <class Bind> bool write(const std::string& key, Bind bind);
    template <class Read> std::optional<Read> read(const std::string& key);
    bool exec(const char* sql);

    static std::unique_ptr<UserDefault>& shared();

    std::string path_;
    sqlite3* db_ = nullptr;
};

} // namespace eng
