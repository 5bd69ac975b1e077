#include "enemies/enemy_kind.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct EnemyKind::Entry {
    std::string key;
    std::source_location where;
};

// Tables name most kinds before main, and the rest as the populator first builds them, which may be on a loading
// thread. Entries are never freed, so that a kind stays valid however long it is kept.
struct EnemyKind::Pool {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<const Entry>, std::less<>> byKey;
};

EnemyKind::Pool& EnemyKind::Kinds() {
    static auto& pool = *new Pool;
    return pool;
}

EnemyKind::EnemyKind(std::string_view key, std::source_location where) {
    if (key.empty()) return;
    Pool& pool = Kinds();
    const std::scoped_lock lock(pool.mutex);
    auto found = pool.byKey.find(key);
    if (found == pool.byKey.end())
        found = pool.byKey.emplace(key, std::make_unique<const Entry>(Entry{std::string(key), where})).first;
    entry = found->second.get();
}

std::string_view EnemyKind::Key() const { return entry ? std::string_view(entry->key) : std::string_view(); }

std::vector<std::pair<EnemyKind, std::source_location>> EnemyKind::Named() {
    Pool& pool = Kinds();
    const std::scoped_lock lock(pool.mutex);
    std::vector<std::pair<EnemyKind, std::source_location>> named;
    for (const auto& [key, stored] : pool.byKey) {
        EnemyKind kind;
        kind.entry = stored.get();
        named.emplace_back(kind, stored->where);
    }
    return named;
}
