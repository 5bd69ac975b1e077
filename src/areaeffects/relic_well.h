#pragma once

#include <vector>

#include "core/timers/stopwatch.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Collider;
class ItemDrop;
class Template;

// The collector's well. A relic dropped into it lies a moment, is drawn to the middle and turns into gold worth a share
// of its price, which spills out where the well stood when it was set up.
class RelicWell : public Component {
public:
    using CollectRelicEventHandler = Event<int>;

    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Pays for the relic and takes it off the floor.
    void CollectRelic(ItemDrop* item);

    CollectRelicEventHandler collectRelicEventHandler;  // with the gold paid
    int goldValue = 0;

private:
    // A relic being handled, with where it lay when it came in.
    struct RelicInRange {
        Ref<ItemDrop> item;
        Vec2 startPos;
        Stopwatch relicTimer{attractTime};
        float relicRangeDuration = 0;
    };

    static constexpr float attractDelay = 1, attractTime = 1;
    static constexpr float sellRadius = 1;
    static constexpr float costModifier = 0.4f;

    // Whether it has been sold.
    bool Pull(RelicInRange& relic);

    std::vector<RelicInRange> itemsInRange;
    Vec2 lootDropLocation;
};
