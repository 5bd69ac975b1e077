/*
 * Holds two fixed tables that turn instrument and drum names into MIDI numbers. Both are handed
 * out by constant reference, so callers share one copy and look names up in it without changing
 * it.
 */
#include "bake/audio/music/instruments.h"

namespace bake {

const std::map<std::string, int>& Programs() {
    // Built once, on the first call, and kept until the program ends, so references to it stay
    // valid. Programs count from zero: piano is 0 where printed lists often say 1. The arrangers
    // look up piano and upright-bass with at(), which throws if the entry is gone.
    static const std::map<std::string, int> programs = {
        {"piano", 0},         {"electric-piano", 4}, {"harpsichord", 6},    {"clavinet", 7},
        {"celesta", 8},       {"glockenspiel", 9},   {"music-box", 10},     {"vibraphone", 11},
        {"marimba", 12},      {"xylophone", 13},     {"bells", 14},         {"dulcimer", 15},
        {"organ", 19},        {"accordion", 21},     {"nylon-guitar", 24},  {"steel-guitar", 25},
        {"jazz-guitar", 26},  {"muted-guitar", 28},  {"driven-guitar", 29}, {"upright-bass", 32},
        {"finger-bass", 33},  {"pick-bass", 34},     {"fretless-bass", 35}, {"synth-bass", 38},
        {"violin", 40},       {"cello", 42},         {"contrabass", 43},    {"tremolo-strings", 44},
        {"pizzicato", 45},    {"harp", 46},          {"timpani", 47},       {"strings", 48},
        {"slow-strings", 49}, {"choir", 52},         {"oohs", 53},          {"trumpet", 56},
        {"trombone", 57},     {"tuba", 58},          {"muted-trumpet", 59}, {"horn", 60},
        {"brass", 61},        {"soprano-sax", 64},   {"alto-sax", 65},      {"tenor-sax", 66},
        {"oboe", 68},         {"english-horn", 69},  {"bassoon", 70},       {"clarinet", 71},
        {"flute", 73},        {"recorder", 74},      {"pan-flute", 75},     {"ocarina", 79},
        {"square-lead", 80},  {"saw-lead", 81},      {"warm-pad", 89},      {"koto", 107},
        {"kalimba", 108},     {"taiko", 116},
    };
    return programs;
}

const std::map<std::string, int>& DrumKeys() {
    // These are keys, not programs: a drum is chosen by the note played, so a snare is a note on
    // key 38.
    static const std::map<std::string, int> keys = {
        {"kick", 36},      {"stick", 37},     {"snare", 38},      {"clap", 39},     {"floor-tom", 41},
        {"hat", 42},       {"pedal-hat", 44}, {"low-tom", 45},    {"open-hat", 46}, {"high-tom", 48},
        {"crash", 49},     {"ride", 51},      {"tambourine", 54}, {"bongo", 60},    {"conga", 63},
        {"low-conga", 64}, {"shaker", 70},    {"woodblock", 76},  {"triangle", 81}, {"sleigh-bells", 83},
    };
    return keys;
}

}  // namespace bake
