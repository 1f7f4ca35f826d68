#pragma once
// The composition as plain data (sections on the demo's timeline, chords, step
// patterns, melodies, one-off hits) and its expansion into timed notes per track.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

enum class Track { Kick, Snare, Clap, Hat, OpenHat, Crash, Impact, Riser, Bass, Pad, Arp, Lead, Bell, Count };
constexpr int kTrackCount = static_cast<int>(Track::Count);

// One layer: a track playing a pattern over bars [fromBar, toBar) of its section.
//
// pattern, one character per sixteenth, repeated every bar (or as long as it is):
//   drums, riser   X accent, x normal, o ghost, . rest
//   bass           r root, f fifth, o octave (upper case: accented), - tie, . rest
//   arp, bell      0-9 chord tone counted upwards through the octaves, - tie, . rest
//   pad            x the whole chord, - tie, . rest
//   "hold"         one note per chord (pitched tracks) or per layer (riser)
// melody (lead, bell): "A4:3 C5:3 -:2 ..." note and length in sixteenths, - a rest;
//   the sequence repeats until the layer ends.
struct Layer {
    Track track;
    int fromBar, toBar;
    std::string pattern;                   // or empty when melody is used
    float levelDb0, levelDb1;              // gain ramp across the layer, at each note's start
    float bright0 = 0.5f, bright1 = 0.5f;  // filter brightness ramp, 0..1
    int octave = 0;                        // transposition in octaves
    std::string melody = {};
    float swing = 0.0f;  // delay of odd sixteenths, in sixteenths
};

// A single event at a time given in seconds from the section's start. Pitched
// tracks play the chord sounding at that moment.
struct Hit {
    double at;
    Track track;
    float velocity;
    double seconds = 0.1;  // length
    float bright = 0.6f;
    int octave = 0;
};

// A stretch of the timeline with its own grid: `bars` 4/4 bars exactly fill
// [start, end), so every section begins on a downbeat at its scene change.
struct Section {
    std::string name;
    double start, end;
    int bars;
    int barsPerChord;
    std::vector<std::string> chords;  // "A2 | E3 A3 C4 E4": bass root | pad voicing; cycled
    std::vector<Layer> layers;
    std::vector<Hit> hits = {};
};

struct Composition {
    std::vector<Section> sections;
    double length;  // seconds of audio, tail included
};

struct Note {
    int64_t start;           // sample frame
    int64_t length;          // frames until the gate closes
    float pitch;             // MIDI note number
    float velocity;          // linear gain
    float bright0, bright1;  // brightness at note start and at gate close
    float pan = 0.0f;        // -1 left .. 1 right
};

struct Score {
    std::array<std::vector<Note>, kTrackCount> notes;  // each sorted by start
    int64_t frames;
};

// Throws std::invalid_argument naming the section and text of any malformed entry.
Score buildScore(const Composition& composition);

}  // namespace soundgen
