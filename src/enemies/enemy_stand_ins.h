#pragma once

#include <memory>
#include <string_view>

// Lets a kind of enemy join the registered ones for a while, as a test's own: it notes the kinds as they stand when
// made and puts them back when it goes, and the enemies' templates are found again each time the kinds change.
class EnemyStandIns {
public:
    EnemyStandIns();
    ~EnemyStandIns();
    EnemyStandIns(const EnemyStandIns&) = delete;
    EnemyStandIns& operator=(const EnemyStandIns&) = delete;

    // Registers a kind whose template, "Enemies/<key>", is in the assets.
    void Add(std::string_view key);
    // Takes a kind off, as one that is not built yet.
    void Remove(std::string_view key);

private:
    struct Saved;
    std::unique_ptr<Saved> saved;
};
