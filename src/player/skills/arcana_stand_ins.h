#pragma once

#include <memory>

// Lets stand-ins replace registered arcana for a while: it notes the registry as it stands when made, and puts it back
// when it goes, so that whatever ArcanaRegistry::Add laid over the real arcana meanwhile is gone with it.
class ArcanaStandIns {
public:
    ArcanaStandIns();
    ~ArcanaStandIns();
    ArcanaStandIns(const ArcanaStandIns&) = delete;
    ArcanaStandIns& operator=(const ArcanaStandIns&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved;
};
