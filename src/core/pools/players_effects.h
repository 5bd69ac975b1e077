#pragma once

#include <cstdint>
#include <vector>

class Renderer;
class SceneObject;

// While one stands, what is made and handed out is of a player's doing: the flames, sparks and smoke of its arcana
// give way where they lie over a boss (FigureRing sets where), so that she and her warnings read through them, while
// everywhere else they keep their look. The pools mark each item that they hand out by whether one stands.
//
//     const PlayersEffects mine(IsPlayers());
//     FireExplosion::SpawnExplosion(Position(), 2.5f);
class PlayersEffects {
public:
    explicit PlayersEffects(bool players = true) : outer(standing) { standing = standing || players; }
    ~PlayersEffects() { standing = outer; }
    PlayersEffects(const PlayersEffects&) = delete;
    PlayersEffects& operator=(const PlayersEffects&) = delete;

    static bool Standing() { return standing; }
    // Marks the effects drawn under the object, hidden ones included, as a player's or as nobody's.
    static void Mark(SceneObject& object, bool players);

    // Marks as Mark does one object, handed out again and again, from the renderers under it as they were found the
    // last time, found again only once the components of its tree change.
    class Kept {
    public:
        void Mark(SceneObject& object, bool players);

    private:
        bool found = false;
        uint64_t stamp = 0;
        std::vector<Renderer*> renderers;
    };

private:
    static inline bool standing = false;
    bool outer;
};
