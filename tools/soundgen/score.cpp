/*
 * Turns the written composition into a list of timed notes for each track. Each section is checked
 * and its chords parsed, then its layers expand from a step pattern, a held chord or a melody, and
 * its hits are placed by time. Layer notes pass through add, which maps bars to frames and
 * interpolates level and brightness across the layer. Bad input throws std::invalid_argument
 * naming the section. Once all sections are in, every track is sorted by start, which the renderer
 * depends on.
 */
#include "tools/soundgen/score.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/soundgen/detmath.h"
#include "tools/soundgen/format.h"

namespace soundgen {
namespace {

// Pattern characters and melody lengths both count in these steps.
constexpr int kStepsPerBar = 16;

struct Chord {
    int root;                  // bass note
    std::vector<int> voicing;  // pad notes, ascending
};

struct TrackPan {
    float base;
    float alternate;  // successive notes of a layer swing this far left and right
};

// Indexed by Track, so the rows must keep the order of that enum.
constexpr std::array<TrackPan, kTrackCount> kPans = {{
    {0.0f, 0.0f},    // Kick
    {0.0f, 0.0f},    // Snare
    {0.05f, 0.0f},   // Clap
    {0.2f, 0.0f},    // Hat
    {-0.25f, 0.0f},  // OpenHat
    {0.0f, 0.0f},    // Crash
    {0.0f, 0.0f},    // Impact
    {0.0f, 0.0f},    // Riser
    {0.0f, 0.0f},    // Bass
    {0.0f, 0.0f},    // Pad
    {0.0f, 0.35f},   // Arp
    {0.0f, 0.0f},    // Lead
    {0.0f, 0.5f},    // Bell
}};

// Decides whether a track takes its notes from the chord or plays the fixed pitch 0.
bool isPitched(Track t)
{
    return t == Track::Bass || t == Track::Pad || t == Track::Arp || t == Track::Lead || t == Track::Bell;
}

// What a pitched track plays for a whole chord: the bass its root, the others the voicing.
std::vector<int> chordPitches(Track t, const Chord& chord)
{
    return t == Track::Bass ? std::vector<int>{chord.root} : chord.voicing;
}

[[noreturn]] void fail(const Section& s, const std::string& what)
{
    throw std::invalid_argument("section \"" + s.name + "\": " + what);
}

// "C#4" -> 61, "Bb2" -> 46.
int parseNote(const Section& s, const std::string& name)
{
    // Semitones above C, indexed by letter from A, which is why the row does not start at 0.
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const bool accidental = name.size() > 1 && (name[1] == '#' || name[1] == 'b');
    const size_t octave = accidental ? 2 : 1;
    // The length test comes first, so at least one character is left for the octave, and the last
    // test makes sure it is all digits.
    if (name.size() <= octave || name[0] < 'A' || name[0] > 'G' ||
        name.find_first_not_of("0123456789", octave) != std::string::npos) {
        fail(s, "bad note name \"" + name + "\"");
    }
    const int shift = accidental ? (name[1] == '#' ? 1 : -1) : 0;
    // Bb2 gives 12 * (2 + 1) + 11 - 1 = 46.
    return 12 * (std::atoi(name.c_str() + octave) + 1) + semitone[name[0] - 'A'] + shift;
}

// Reads the bass left of the bar and the voicing right of it: "C2 | Eb3 G3 C4" gives root 36 and
// voicing 51, 55, 60.
Chord parseChord(const Section& s, const std::string& text)
{
    const auto bar = text.find('|');
    if (bar == std::string::npos)
        fail(s, "chord \"" + text + "\" lacks the '|' between bass and voicing");
    Chord chord;
    std::istringstream bass(text.substr(0, bar));
    std::string name;
    if (!(bass >> name))
        fail(s, "chord \"" + text + "\" has no bass note");
    chord.root = parseNote(s, name);
    std::istringstream upper(text.substr(bar + 1));
    while (upper >> name)
        chord.voicing.push_back(parseNote(s, name));
    if (chord.voicing.empty())
        fail(s, "chord \"" + text + "\" has no voicing");
    // Pattern digits count up from the lowest note, so the order written in the text must not
    // matter.
    std::sort(chord.voicing.begin(), chord.voicing.end());
    return chord;
}

int64_t toFrame(double seconds)
{
    return std::llround(seconds * kSampleRate);
}

float lerp(float a, float b, double f)
{
    return static_cast<float>(a + (b - a) * f);
}

// Expands one section into the shared score. The constructor checks the timing and parses all
// chords, so expand can rely on a positive bar length and at least one chord.
class SectionExpander {
public:
    SectionExpander(const Section& s, Score& score) : s_(s), score_(score)
    {
        // Written as a negation so that a NaN time is rejected too.
        if (s.bars <= 0 || s.barsPerChord <= 0 || !(s.end > s.start))
            fail(s, "needs bars > 0 and end > start");
        if (s.chords.empty())
            fail(s, "has no chords");
        for (const auto& text : s.chords)
            chords_.push_back(parseChord(s, text));
        barSeconds_ = (s.end - s.start) / s.bars;
    }

    void expand()
    {
        for (const Layer& layer : s_.layers)
            expandLayer(layer);
        for (const Hit& hit : s_.hits)
            expandHit(hit);
    }

private:
    double timeOfBar(double bar) const { return s_.start + bar * barSeconds_; }

    const Chord& chordAtBar(double bar) const
    {
        // Chords repeat in a cycle: with 2 bars per chord and 3 chords, bar 5 falls in span 2 and
        // plays the third, while bar 7 falls in span 3 and returns to the first. The bar must not
        // be negative.
        const auto span = static_cast<size_t>(std::floor(bar / s_.barsPerChord));
        return chords_[span % chords_.size()];
    }

    // Adds one note, given in bars from the section start. f0 and f1 are its start and end as
    // fractions of the layer, whose span expandLayer has checked to be non-empty, so the division
    // holds.
    void add(const Layer& layer, double startBar, double endBar, float pitch, float velocity, int index)
    {
        const double fromT = timeOfBar(layer.fromBar), toT = timeOfBar(layer.toBar);
        const double t0 = timeOfBar(startBar), t1 = timeOfBar(endBar);
        const double f0 = (t0 - fromT) / (toT - fromT), f1 = (t1 - fromT) / (toT - fromT);
        Note n;
        n.start = toFrame(t0);
        // Both ends are rounded as absolute times, so one note ends on the very frame where the
        // next begins. At least one frame is kept.
        n.length = std::max<int64_t>(1, toFrame(t1) - n.start);
        n.pitch = pitch + 12.0f * layer.octave;
        // The level is fixed where the note starts, while brightness gets a value for each end. In
        // a layer from 0 to 1, a note over its second quarter has bright0 0.25 and bright1 0.5.
        n.velocity = velocity * static_cast<float>(dm::dbToGain(lerp(layer.levelDb0, layer.levelDb1, f0)));
        n.bright0 = lerp(layer.bright0, layer.bright1, f0);
        n.bright1 = lerp(layer.bright0, layer.bright1, std::min(1.0, f1));
        const TrackPan& pan = kPans[static_cast<int>(layer.track)];
        // Even indices swing left and odd ones right. Notes of one chord share an index and so
        // stay together.
        n.pan = pan.base + ((index & 1) ? pan.alternate : -pan.alternate);
        score_.notes[static_cast<int>(layer.track)].push_back(n);
    }

    // Translates one pattern character into semitone pitches; a character the track does not know
    // ends in fail.
    std::vector<int> pitchesOf(const Layer& layer, char c, const Chord& chord) const
    {
        switch (layer.track) {
        case Track::Bass:
            switch (c) {
            case 'r':
            case 'R':
                return {chord.root};
            case 'f':
            case 'F':
                // Seven semitones above the root is a fifth.
                return {chord.root + 7};
            case 'o':
            case 'O':
                return {chord.root + 12};
            }
            break;
        case Track::Arp:
        case Track::Bell:
            if (c >= '0' && c <= '9') {
                const int d = c - '0', n = static_cast<int>(chord.voicing.size());
                // Digits beyond the voicing climb by octaves: with three notes, 4 picks index 1
                // and adds 12.
                return {chord.voicing[d % n] + 12 * (d / n)};
            }
            break;
        case Track::Pad:
            if (c == 'x' || c == 'X')
                return chord.voicing;
            break;
        // No pattern character suits the lead; it plays through melodies, "hold" or hits.
        case Track::Lead:
            break;
        default:
            if (c == 'x' || c == 'X' || c == 'o')
                return {0};
        }
        fail(s_, "pattern \"" + layer.pattern + "\" has '" + std::string(1, c) + "', which the track cannot play");
    }

    // Drums: X accent, x normal, o ghost. Pitched: upper case accented.
    static float velocityOf(Track track, char c)
    {
        if (!isPitched(track))
            return c == 'X' ? 1.0f : (c == 'x' ? 0.75f : 0.45f);
        return (c >= 'A' && c <= 'Z') ? 1.0f : 0.8f;
    }

    void expandLayer(const Layer& layer)
    {
        // The span must be non-empty and inside the section; add divides by its length.
        if (layer.fromBar < 0 || layer.toBar > s_.bars || layer.fromBar >= layer.toBar) {
            fail(s_, "layer bars [" + std::to_string(layer.fromBar) + ", " + std::to_string(layer.toBar) +
                         ") lie outside the section's " + std::to_string(s_.bars) + " bars");
        }
        // A melody takes precedence over a pattern when both are given.
        if (!layer.melody.empty())
            return expandMelody(layer);
        if (layer.pattern == "hold")
            return expandHold(layer);
        if (layer.pattern.empty())
            fail(s_, "a layer has neither pattern nor melody");
        const std::string& p = layer.pattern;
        const int first = layer.fromBar * kStepsPerBar, last = layer.toBar * kStepsPerBar;
        int index = 0;
        for (int step = first; step < last; ++step) {
            // Steps count from the start of the section, not of the layer: a 12-step pattern
            // entering at bar 2 begins at step 32, so on its character 8.
            const char c = p[step % p.size()];
            if (c == '.' || c == '-')
                continue;
            // Each '-' after a note lengthens it by a step, so "x--." holds for three. The hold
            // can run on into the pattern's next repeat but stops at the layer's end.
            int length = 1;
            while (step + length < last && p[(step + length) % p.size()] == '-')
                ++length;
            // Swing delays odd steps but leaves their end in place, which shortens the note: with
            // 0.2, step 3 runs from 3.2 to 4.
            const double swing = (step & 1) ? layer.swing : 0.0;
            const double startBar = (step + swing) / kStepsPerBar;
            const double endBar = static_cast<double>(step + length) / kStepsPerBar;
            for (int pitch : pitchesOf(layer, c, chordAtBar(startBar))) {
                add(layer, startBar, endBar, static_cast<float>(pitch), velocityOf(layer.track, c), index);
            }
            // Advances once per struck step, not per pitch, so panning alternates between whole
            // chords.
            ++index;
        }
    }

    // Unpitched tracks get a single note over the whole layer, and pitched ones a new set of notes
    // at each chord change.
    void expandHold(const Layer& layer)
    {
        if (!isPitched(layer.track)) {
            add(layer, layer.fromBar, layer.toBar, 0.0f, 1.0f, 0);
            return;
        }
        int index = 0;
        for (int bar = layer.fromBar; bar < layer.toBar; ++index) {
            // Chord changes stay on the section's grid even if the layer starts between them: bars
            // 1 to 10 with 4 bars per chord split into 1-4, 4-8 and 8-10.
            const int spanEnd = std::min(layer.toBar, (bar / s_.barsPerChord + 1) * s_.barsPerChord);
            for (int pitch : chordPitches(layer.track, chordAtBar(bar)))
                add(layer, bar, spanEnd, static_cast<float>(pitch), 0.8f, index);
            bar = spanEnd;
        }
    }

    // Parses tokens such as "C4:4 -:2", a note of four steps and a rest of two, then repeats the
    // list until the layer is full.
    void expandMelody(const Layer& layer)
    {
        struct Step {
            int pitch;
            int length;
        };  // pitch < 0: rest
        std::vector<Step> steps;
        std::istringstream in(layer.melody);
        std::string token;
        while (in >> token) {
            const auto colon = token.find(':');
            if (colon == std::string::npos)
                fail(s_, "melody token \"" + token + "\" lacks ':length'");
            const std::string name = token.substr(0, colon);
            const int length = std::atoi(token.c_str() + colon + 1);
            // A missing or non-numeric length parses as 0 and is caught here too; a zero length
            // would keep the loop below from advancing.
            if (length <= 0)
                fail(s_, "melody token \"" + token + "\" has no positive length");
            // The lowest pitch parseNote can give is 11, for Cb0, so -1 cannot clash with a note.
            steps.push_back({name == "-" ? -1 : parseNote(s_, name), length});
        }
        if (steps.empty())
            fail(s_, "empty melody");
        const int last = layer.toBar * kStepsPerBar;
        int index = 0;
        for (int step = layer.fromBar * kStepsPerBar, i = 0; step < last;
             i = (i + 1) % static_cast<int>(steps.size())) {
            const Step& st = steps[i];
            // The last note is cut at the layer's end.
            const int end = std::min(last, step + st.length);
            if (st.pitch >= 0) {
                add(layer, static_cast<double>(step) / kStepsPerBar, static_cast<double>(end) / kStepsPerBar,
                    static_cast<float>(st.pitch), 0.8f, index++);
            }
            step = end;
        }
    }

    // Hits are placed in seconds from the section start, with no bar limits, so one may ring past
    // the section's end.
    void expandHit(const Hit& hit)
    {
        const double t = s_.start + hit.at;
        // Converted to bars only to find the chord sounding at that moment.
        const double bar = hit.at / barSeconds_;
        Note n;
        n.start = toFrame(t);
        n.length = std::max<int64_t>(1, toFrame(t + hit.seconds) - n.start);
        n.velocity = hit.velocity;
        n.bright0 = n.bright1 = hit.bright;
        n.pan = kPans[static_cast<int>(hit.track)].base;
        const std::vector<int> pitches =
            isPitched(hit.track) ? chordPitches(hit.track, chordAtBar(bar)) : std::vector<int>{0};
        for (int pitch : pitches) {
            n.pitch = static_cast<float>(pitch + 12 * hit.octave);
            score_.notes[static_cast<int>(hit.track)].push_back(n);
        }
    }

    const Section& s_;
    Score& score_;
    std::vector<Chord> chords_;
    double barSeconds_;
};

}  // namespace

Score buildScore(const Composition& composition)
{
    Score score;
    score.frames = toFrame(composition.length);
    for (const Section& s : composition.sections)
        SectionExpander(s, score).expand();
    for (auto& notes : score.notes) {
        // Sections and layers append in their own order, so starts are mixed until now.
        // TrackState::render stops at the first note that begins after its block and would delay
        // any earlier one behind it. A stable sort keeps simultaneous notes in the order they were
        // written.
        std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    }
    return score;
}

}  // namespace soundgen
