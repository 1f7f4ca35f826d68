#include "tools/soundgen/composition.h"

#include <string>

namespace soundgen {
namespace {

// ---- chords: bass root | pad voicing ----
const char* const Am9 = "A2 | G3 B3 C4 E4";
const char* const Am7 = "A2 | G3 A3 C4 E4";
const char* const Am = "A2 | E3 A3 C4 E4";
const char* const Fmaj7 = "F2 | E3 A3 C4 F4";
const char* const F = "F2 | F3 A3 C4 F4";
const char* const C = "C3 | E3 G3 C4 E4";
const char* const Cadd9 = "C3 | G3 C4 D4 E4";
const char* const Cmaj7 = "C3 | E3 G3 B3 E4";
const char* const G = "G2 | D3 G3 B3 D4";
const char* const G6 = "G2 | D3 G3 B3 E4";
const char* const Em7 = "E2 | G3 B3 D4 E4";
const char* const Dm7 = "D3 | F3 A3 C4 D4";
const char* const Dm9 = "D3 | F3 A3 C4 E4";
const char* const Bbmaj7 = "Bb2 | F3 A3 Bb3 D4";
const char* const Gm7 = "G2 | F3 G3 Bb3 D4";
const char* const A = "A2 | E3 A3 C#4 E4";
const char* const Esus4 = "E2 | E3 A3 B3 E4";
const char* const E = "E2 | E3 G#3 B3 E4";

// ---- step patterns, one character per sixteenth ----
const char* const kFour = "X...x...X...x...";
const char* const kFourFill = "X...x...X.x.X.x.";
const char* const kHalf = "X.........X.....";
const char* const kBackbeat = "....X.......X...";
const char* const kHalfBeat = "........X.......";
const char* const kRoll8 = "x.x.x.x.x.x.x.x.";
const char* const kRoll16 = "xxxxxxxxxxxxxxxx";
const char* const kFill = "..........x.xXxX";
const char* const kOffbeats = "..x...x...x...x.";
const char* const kSixteenths = "oxXxoxXxoxXxoxXx";
const char* const kEvenHats = "xoxoxoxoxoxoxoxo";
const char* const kBassOff = "..r...r...r...r.";
const char* const kBassRoll = ".rrr.rrr.rOr.rrr";
const char* const kBassSync = "R..r..r.R..r.o..";
const char* const kBassBounce = "R..o..r.f..o.r.o";
const char* const kBassEighths = "r.r.r.r.r.r.r.r.";
const char* const kArpSpread = "0246135702461357";
const char* const kArpUpDown = "0123456776543210";
const char* const kArpEighths = "0.2.4.2.1.3.5.3.";
const char* const kBellSlow = "0.......4.......2.......6.......";
const char* const kBellSparse = "0...4...2...7...";
const char* const kBellCalm = "0.....4.....2...";
const char* const kArpQuarters = "0...2...4...2...";
const char* const kHold = "hold";

// One accented hit at the start of every `bars` bars.
std::string every(int bars)
{
    return "X" + std::string(16 * bars - 1, '.');
}

Layer layer(Track t, int from, int to, std::string pattern, float db0, float db1, float b0 = 0.5f, float b1 = 0.5f,
            int octave = 0)
{
    return Layer{t, from, to, std::move(pattern), db0, db1, b0, b1, octave};
}

// A snare figure closing the phrase that ends with bar `bar`.
Layer fill(int bar)
{
    return Layer{Track::Snare, bar, bar + 1, kFill, -5.0f, -2.0f};
}

Layer swung(Layer l, float swing)
{
    l.swing = swing;
    return l;
}

// The same layer played by another track (a melody on the bell, say).
Layer on(Track t, Layer l)
{
    l.track = t;
    return l;
}

Layer melody(int from, int to, std::string notes, float db0, float db1, float b0, float b1)
{
    Layer l{Track::Lead, from, to, "", db0, db1, b0, b1};
    l.melody = std::move(notes);
    return l;
}

Hit hit(double at, Track t, float velocity, double seconds = 0.1, float bright = 0.6f, int octave = 0)
{
    return Hit{at, t, velocity, seconds, bright, octave};
}

// ---- melodies: note:sixteenths ----
// Climax theme over Am F C G, then its answer.
const char* const kThemeA =
    "A4:3 C5:3 E5:2 D5:4 C5:2 B4:2  C5:6 A4:2 -:2 C5:2 F5:4  E5:3 G5:3 E5:2 D5:4 C5:2 D5:2  D5:6 B4:2 -:4 G4:2 B4:2 "
    "E5:4 E5:2 A5:4 G5:2 E5:4  F5:6 E5:2 C5:4 A4:4  G5:4 E5:4 C5:4 E5:4  D5:8 B4:4 D5:4";
// Lattice: soaring over C G Am F.
const char* const kLatticeTheme =
    "G5:4 E5:2 G5:2 C6:6 B5:2  B5:4 A5:2 G5:2 D5:8  C6:4 B5:2 A5:2 E5:6 G5:2  A5:8 G5:4 F5:2 E5:2";
// The motif, first heard in the tunnel: a slow phrase over two-bar chords C G Am F.
const char* const kMotif = "E5:12 D5:4 C5:8 G4:8  D5:12 B4:4 G4:16  C5:8 E5:8 A5:12 G5:4  F5:8 E5:4 C5:4 A4:16";
// Blobs: syncopated figure over Dm Bb Gm A.
const char* const kBlobTheme =
    "D5:2 -:2 F5:2 -:2 A5:3 G5:3 F5:2  F5:6 D5:2 -:4 C5:2 D5:2  Bb4:3 D5:3 G5:6 F5:2 D5:2  E5:8 C#5:4 A4:4";
// Rise: climbing over F G Am Am.
const char* const kRiseTheme = "A4:4 C5:4 F5:6 E5:2  D5:4 G5:4 B5:6 A5:2  A5:8 E5:4 C5:4  B4:4 C5:4 E5:8";

Composition build()
{
    Composition c;
    c.length = 492.8;
    using T = Track;

    // 0-18: logo. Quiet pads and bells rise out of nothing; a roll and a riser lead into the tunnel.
    c.sections.push_back(
        {"dawn",
         0.0,
         18.0,
         10,
         4,
         {Am9, Fmaj7, G6},
         {layer(T::Pad, 0, 10, kHold, -10, -3, 0.15f, 0.55f), layer(T::Bell, 1, 10, kBellSlow, -12, -5, 0.3f, 0.6f, 1),
          layer(T::Arp, 4, 10, kArpSpread, -18, -7, 0.1f, 0.45f, 1),
          layer(T::Bass, 4, 10, kHold, -14, -6, 0.15f, 0.25f), layer(T::Snare, 9, 10, "x.x.x.x.xxxxxxxx", -20, -6),
          layer(T::Riser, 8, 10, kHold, -6, 0, 0.3f, 0.85f)},
         {hit(0.0, T::Bell, 0.5f, 3.0, 0.4f, 1)}});

    // 18-68: tunnel flight. Four to the floor; jolts at 16.5 and 17.5 s; burns out to white from 37 s.
    c.sections.push_back(
        {"tunnel",
         18.0,
         68.0,
         28,
         2,
         {Am, F, C, G},
         {layer(T::Kick, 0, 27, kFour, 0, 0), layer(T::Kick, 27, 28, kFourFill, 0, 0),
          layer(T::Bass, 0, 4, kBassOff, -3, -1, 0.25f, 0.3f), layer(T::Bass, 4, 28, kBassRoll, 0, 0, 0.3f, 0.45f),
          layer(T::Hat, 0, 4, kOffbeats, -3, -1), layer(T::Hat, 4, 28, kSixteenths, 0, 0),
          layer(T::OpenHat, 8, 20, kOffbeats, 0, 0), layer(T::Clap, 4, 24, kBackbeat, 0, 0), fill(11), fill(19),
          layer(T::Snare, 24, 26, kRoll8, -10, -4), layer(T::Snare, 26, 28, kRoll16, -6, 0),
          layer(T::Pad, 0, 20, kHold, -6, -2, 0.35f, 0.55f), layer(T::Pad, 20, 28, kHold, -2, 0, 0.55f, 0.85f),
          layer(T::Arp, 4, 28, kArpSpread, -6, 0, 0.25f, 0.7f, 1), melody(12, 20, kMotif, -4, -2, 0.45f, 0.55f),
          layer(T::Crash, 4, 20, every(8), 0, 0), layer(T::Riser, 20, 28, kHold, -10, 0, 0.25f, 0.9f)},
         {hit(0.0, T::Impact, 0.8f), hit(0.0, T::Crash, 0.9f), hit(16.5, T::Snare, 1.0f), hit(16.5, T::Crash, 0.5f),
          hit(17.5, T::Snare, 1.0f), hit(17.5, T::Crash, 0.6f)}});

    // 68-115: volumetric fractal. White-out, a floating breakdown, a half-time groove for the
    // pictures (second picture at 33.5 s), then rays grow and the picture fades.
    c.sections.push_back(
        {"volume",
         68.0,
         115.0,
         26,
         2,
         {Fmaj7, Em7, Dm7, Am9, G6, Am, F, C, G, Am, F, Fmaj7, G6},
         {layer(T::Pad, 0, 6, kHold, 0, -2, 0.8f, 0.4f), layer(T::Pad, 6, 22, kHold, -2, -1, 0.4f, 0.6f),
          layer(T::Pad, 22, 26, kHold, -2, -12, 0.6f, 0.3f), layer(T::Bell, 0, 10, kBellSparse, -6, -8, 0.4f, 0.4f, 1),
          layer(T::Bass, 0, 10, kHold, -8, -5, 0.2f, 0.25f), layer(T::Bass, 10, 22, kBassSync, -1, 0, 0.3f, 0.4f),
          layer(T::Kick, 10, 22, kHalf, 0, 0), layer(T::Snare, 10, 22, kHalfBeat, -2, -2),
          layer(T::Hat, 10, 22, kEvenHats, -4, -2), layer(T::Arp, 10, 22, kArpUpDown, -5, -2, 0.3f, 0.55f, 1),
          melody(14, 22, kMotif, -5, -3, 0.4f, 0.5f), layer(T::Riser, 22, 26, kHold, -12, -4, 0.2f, 0.7f)},
         {hit(0.0, T::Impact, 1.0f), hit(0.0, T::Crash, 1.0f), hit(0.0, T::Bell, 0.7f, 2.0, 0.6f, 1),
          hit(33.5, T::Crash, 0.8f), hit(33.5, T::Bell, 0.6f, 1.5, 0.6f, 1)}});

    // 115-149: voxel metaballs. Bouncy, swung groove in D minor; lighter from the picture scroll on.
    c.sections.push_back(
        {"blobs",
         115.0,
         149.0,
         19,
         1,
         {Dm9, Bbmaj7, Gm7, A},
         {layer(T::Kick, 0, 12, kFour, 0, 0), layer(T::Kick, 12, 16, kHalf, -2, -4),
          layer(T::Clap, 2, 12, kBackbeat, 0, 0), fill(11), swung(layer(T::Hat, 0, 16, kEvenHats, -1, -3), 0.3f),
          layer(T::OpenHat, 4, 12, kOffbeats, -2, -2), layer(T::Bass, 0, 12, kBassBounce, 0, 0, 0.35f, 0.5f),
          layer(T::Bass, 12, 16, kHold, -5, -8, 0.3f, 0.3f), layer(T::Pad, 0, 16, kHold, -2, -2, 0.4f, 0.55f),
          layer(T::Pad, 16, 19, kHold, -2, -14, 0.5f, 0.35f),
          swung(layer(T::Arp, 0, 16, kArpEighths, -1, -1, 0.35f, 0.6f, 1), 0.3f),
          layer(T::Bell, 12, 19, "4.......6.......", -8, -12, 0.4f, 0.4f, 1),
          melody(4, 12, kBlobTheme, -2, -1, 0.45f, 0.55f), layer(T::Riser, 16, 19, kHold, -12, -3, 0.3f, 0.8f)},
         {hit(0.0, T::Crash, 0.8f), hit(0.0, T::Impact, 0.6f)}});

    // 149-160: picture with the event title. A suspended interlude; the logo (6 s) and the
    // caption (8 s) land as struck chords; a riser leads into the sunlit lattice.
    c.sections.push_back(
        {"title",
         149.0,
         160.0,
         6,
         2,
         {Fmaj7, Am9, Esus4},
         {layer(T::Pad, 0, 6, kHold, -6, -8, 0.45f, 0.35f), layer(T::Bass, 0, 6, kHold, -10, -10, 0.2f, 0.2f),
          layer(T::Bell, 0, 3, kBellSparse, -8, -10, 0.4f, 0.4f, 1), layer(T::Riser, 4, 6, kHold, -6, 0, 0.3f, 0.9f)},
         {hit(6.0, T::Impact, 0.9f), hit(6.0, T::Crash, 0.9f), hit(6.0, T::Snare, 0.8f),
          hit(6.0, T::Bell, 0.8f, 2.0, 0.7f, 1), hit(8.0, T::Impact, 0.7f), hit(8.0, T::Crash, 0.8f),
          hit(8.0, T::Clap, 0.9f), hit(8.0, T::Bell, 0.8f, 2.0, 0.7f, 1)}});

    // 160-185: lattice under a bright sky. Uplifting, in C major; fades from 20 s.
    c.sections.push_back(
        {"lattice",
         160.0,
         185.0,
         14,
         1,
         {Cadd9, G6, Am7, Fmaj7},
         {layer(T::Kick, 0, 12, kFour, 0, 0), layer(T::Bass, 0, 12, kBassOff, 0, 0, 0.35f, 0.5f),
          layer(T::Bass, 12, 14, kHold, -6, -14, 0.3f, 0.3f), layer(T::Clap, 2, 12, kBackbeat, 0, 0), fill(7),
          layer(T::Hat, 0, 12, kSixteenths, 0, 0), layer(T::OpenHat, 4, 12, kOffbeats, 0, 0),
          layer(T::Pad, 0, 11, kHold, -2, -2, 0.6f, 0.75f), layer(T::Pad, 11, 14, kHold, -2, -14, 0.75f, 0.5f),
          layer(T::Arp, 0, 11, kArpSpread, -3, -3, 0.5f, 0.7f, 1),
          layer(T::Arp, 11, 14, kArpSpread, -3, -16, 0.7f, 0.4f, 1), melody(4, 12, kLatticeTheme, -3, -3, 0.55f, 0.6f),
          layer(T::Crash, 4, 12, every(4), 0, 0)},
         {hit(0.0, T::Crash, 1.0f), hit(0.0, T::Impact, 0.8f)}});

    // 185-212.5: fold fractal, still camera, greetings at 5, 10 and 15 s. Calm, building slowly,
    // sinking before the cut.
    c.sections.push_back(
        {"still",
         185.0,
         212.5,
         16,
         2,
         {Am9, Em7, Fmaj7, Cmaj7, Am9, Em7, Fmaj7, G6},
         {layer(T::Pad, 0, 14, kHold, -4, -3, 0.3f, 0.5f), layer(T::Pad, 14, 16, kHold, -3, -12, 0.5f, 0.3f),
          layer(T::Bell, 0, 14, kBellCalm, -7, -7, 0.35f, 0.45f, 1),
          layer(T::Arp, 0, 14, kArpEighths, -6, -2, 0.25f, 0.5f, 1), layer(T::Bass, 0, 8, kHold, -8, -6, 0.2f, 0.25f),
          layer(T::Bass, 8, 14, kBassOff, -2, 0, 0.3f, 0.4f), layer(T::Kick, 8, 14, kFour, -6, 0),
          layer(T::Hat, 4, 14, kOffbeats, -6, -2), layer(T::Clap, 10, 14, kBackbeat, -3, 0),
          layer(T::Riser, 14, 16, kHold, -10, -2, 0.2f, 0.85f)},
         {hit(5.0, T::Bell, 0.5f, 1.5, 0.5f, 1), hit(10.0, T::Bell, 0.5f, 1.5, 0.5f, 1),
          hit(15.0, T::Bell, 0.5f, 1.5, 0.5f, 1)}});

    // 212.5-247: the camera cuts and rises; the groove climbs with it and breaks into a roll as
    // the picture decays (from 30.5 s).
    c.sections.push_back(
        {"rise",
         212.5,
         247.0,
         20,
         1,
         {Fmaj7, G6, Am9, Am7},
         {layer(T::Kick, 0, 18, kFour, 0, 0), layer(T::Bass, 0, 18, kBassRoll, 0, 0, 0.3f, 0.55f),
          layer(T::Clap, 0, 18, kBackbeat, 0, 0), fill(7), fill(11), layer(T::Snare, 16, 18, kRoll8, -12, -6),
          layer(T::Snare, 18, 20, kRoll16, -8, 0), layer(T::Hat, 0, 18, kSixteenths, 0, 0),
          layer(T::OpenHat, 4, 18, kOffbeats, 0, 0), layer(T::Pad, 0, 20, kHold, -2, 0, 0.45f, 0.75f),
          layer(T::Arp, 0, 20, kArpUpDown, -4, 0, 0.35f, 0.8f, 1), melody(4, 16, kRiseTheme, -3, -2, 0.5f, 0.6f),
          layer(T::Crash, 4, 16, every(4), 0, 0), layer(T::Riser, 16, 20, kHold, -10, 0, 0.25f, 0.95f)},
         {hit(0.0, T::Impact, 1.0f), hit(0.0, T::Crash, 1.0f)}});

    // 247-283.75: glowing ring tunnel, one picture per bar from the second bar: the climax.
    c.sections.push_back(
        {"rings",
         247.0,
         283.75,
         21,
         1,
         {Am, F, C, G},
         {layer(T::Kick, 0, 21, kFour, 0, 0), layer(T::Bass, 0, 21, kBassRoll, 0, 0, 0.45f, 0.55f),
          layer(T::Clap, 1, 21, kBackbeat, 0, 0), fill(4), fill(8), fill(12), fill(16),
          layer(T::Hat, 0, 21, kSixteenths, 0, 0), layer(T::OpenHat, 1, 21, kOffbeats, 0, 0),
          layer(T::Pad, 0, 21, kHold, 0, 0, 0.6f, 0.8f), layer(T::Arp, 0, 21, kArpSpread, 0, 0, 0.55f, 0.75f, 1),
          layer(T::Bell, 1, 21, "4...............", -8, -8, 0.5f, 0.5f, 1), melody(4, 20, kThemeA, -1, 0, 0.55f, 0.65f),
          layer(T::Crash, 1, 21, every(4), 0, 0)},
         {hit(0.0, T::Impact, 1.0f), hit(0.0, T::Crash, 1.0f)}});

    // 283.75-287: a short rush on the dominant into the closing screen.
    c.sections.push_back(
        {"rush",
         283.75,
         287.0,
         2,
         1,
         {Esus4, E},
         {layer(T::Kick, 0, 1, kFour, 0, 0), layer(T::Kick, 1, 2, kFourFill, 0, 0),
          layer(T::Snare, 0, 2, kRoll16, -6, 0), layer(T::Bass, 0, 2, kBassEighths, 0, 0, 0.45f, 0.6f),
          layer(T::Pad, 0, 2, kHold, 0, 0, 0.75f, 0.85f), layer(T::Arp, 0, 2, kArpUpDown, 0, 0, 0.7f, 0.85f, 1),
          melody(0, 2, "E5:4 A5:4 B5:8 G#5:8 B5:8", 0, 0, 0.6f, 0.7f),
          layer(T::Riser, 0, 2, kHold, -4, 0, 0.5f, 1.0f)}});

    // 287-488.6: closing screen, to the end of the pictures. One last impact, then the chords
    // and bells thin out (the first 12 bars); pads and bells drift, slow arpeggios and the
    // tunnel's motif on the bell bloom over a soft heartbeat, and everything fades from 445 s.
    // The notes at 287 s keep their old shape: the limiter looks 5 ms ahead, so they also
    // shape the last frames before the closing screen.
    c.sections.push_back(
        {"closing",
         287.0,
         488.6,
         112,
         2,
         {Am9,   Fmaj7, Cmaj7, G6,    Am9,   Fmaj7, Am9,    Am9,                             // bars 0-16: settling
          Fmaj7, Cmaj7, G6,    Am9,   Dm9,   Am7,   Bbmaj7, Esus4, Fmaj7, Cmaj7, Em7, Am9,   // 16-40: drift
          Am9,   Em7,   Fmaj7, Cmaj7, Dm9,   Am9,   G6,     Esus4,                           // 40-56: bloom
          Cmaj7, G6,    Am9,   Fmaj7, Dm9,   Am9,   Fmaj7,  G6,                              // 56-72: the motif
          Cmaj7, G6,    Am9,   Fmaj7, Cmaj7, G6,    Am9,    Fmaj7,                           // 72-88: the motif, fuller
          Dm9,   Am9,   Fmaj7, Em7,   Fmaj7, Cmaj7, Dm9,    Esus4, Fmaj7, Am9,   Am9, Am9},  // 88-112: farewell
         {layer(T::Pad, 0, 12, kHold, 0, -10, 0.55f, 0.35f),
          layer(T::Bell, 0, 12, kBellSlow, -6, -14, 0.4f, 0.3f, 1),
          layer(T::Arp, 0, 8, kArpEighths, -6, -16, 0.4f, 0.25f, 1),
          layer(T::Bass, 0, 8, kHold, -4, -12, 0.25f, 0.2f),
          layer(T::Pad, 12, 40, kHold, -7, -5, 0.35f, 0.45f),
          layer(T::Pad, 40, 72, kHold, -5, -4, 0.45f, 0.55f),
          layer(T::Pad, 72, 88, kHold, -4, -3, 0.55f, 0.6f),
          layer(T::Pad, 88, 112, kHold, -4, -30, 0.5f, 0.25f),
          layer(T::Bell, 12, 56, kBellSlow, -12, -9, 0.3f, 0.4f, 1),
          on(T::Bell, melody(56, 64, kMotif, -9, -8, 0.35f, 0.4f)),
          layer(T::Bell, 64, 72, kBellSparse, -10, -9, 0.4f, 0.4f, 1),
          on(T::Bell, melody(72, 88, kMotif, -7, -6, 0.45f, 0.5f)),
          layer(T::Bell, 88, 108, kBellCalm, -9, -20, 0.4f, 0.3f, 1),
          layer(T::Arp, 32, 56, kArpQuarters, -16, -10, 0.2f, 0.3f, 1),
          layer(T::Arp, 56, 88, kArpEighths, -10, -6, 0.3f, 0.45f, 1),
          layer(T::Arp, 88, 100, kArpQuarters, -8, -20, 0.35f, 0.2f, 1),
          layer(T::Bass, 16, 72, kHold, -12, -8, 0.2f, 0.25f),
          layer(T::Bass, 72, 88, kHold, -6, -6, 0.25f, 0.3f),
          layer(T::Bass, 88, 104, kHold, -8, -18, 0.22f, 0.2f),
          layer(T::Kick, 56, 72, every(1), -12, -9),
          layer(T::Kick, 72, 88, kHalf, -9, -8),
          layer(T::Hat, 64, 88, kOffbeats, -14, -10)},
         {hit(0.0, T::Impact, 1.0f), hit(0.0, T::Crash, 1.0f), hit(0.0, T::Bell, 0.8f, 3.0, 0.6f, 1),
          hit(129.6, T::Crash, 0.35f), hit(158.4, T::Bell, 0.5f, 3.0, 0.5f, 1)}});
    return c;
}

}  // namespace

const Composition& soundtrack()
{
    static const Composition piece = build();
    return piece;
}

}  // namespace soundgen
