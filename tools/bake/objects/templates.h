#pragma once

#include "bake/kit/node.h"

namespace bake {

class Job;

// The baked form of an object tree in its source form, with every `base` resolved.
Node BakeTree(Job& job, const Node& source, const std::string& name);

}  // namespace bake
