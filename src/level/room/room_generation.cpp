#include "level/room/room.h"

void Room::Generate() { NotBuiltYet("MeshGenerator"); }
