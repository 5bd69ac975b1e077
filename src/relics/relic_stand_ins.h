#pragma once

#include <memory>

// Lets stand-ins replace registered relics for a while: it notes the registry as it stands when made, and puts it back
// when it goes, so that whatever RelicRegistry::Add laid over the real relics meanwhile is gone with it.
class RelicStandIns {
public:
    RelicStandIns();
    ~RelicStandIns();
    RelicStandIns(const RelicStandIns&) = delete;
    RelicStandIns& operator=(const RelicStandIns&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved;
};
