// The composition as data: its sections meet the scene changes, the sequencer puts
// notes where the patterns say, bad entries are refused with a clear message, and
// the rendered PCM is the same on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "tools/soundgen/composition.h"
#include "tools/soundgen/format.h"
#include "tools/soundgen/render.h"

namespace soundgen {
namespace {

TEST(Soundtrack, SectionsBeginAtTheSceneChanges)
{
    const Composition& piece = soundtrack();
    ASSERT_FALSE(piece.sections.empty());
    EXPECT_EQ(piece.sections.front().start, 0.0);
    for (size_t i = 1; i < piece.sections.size(); ++i) {
        EXPECT_EQ(piece.sections[i].start, piece.sections[i - 1].end) << piece.sections[i].name;
    }
    for (double sceneChange : {18.0, 68.0, 115.0, 149.0, 160.0, 185.0, 247.0, 287.0}) {
        const bool found = std::any_of(piece.sections.begin(), piece.sections.end(),
                                       [&](const Section& s) { return s.start == sceneChange; });
        EXPECT_TRUE(found) << "no section starts at " << sceneChange << " s";
    }
    EXPECT_LE(piece.sections.back().end, piece.length);
    EXPECT_GE(piece.length, 480.0);
    EXPECT_LE(piece.length, 500.0);
}

// One section of two 2-second bars starting at 10 s: a sixteenth is 0.125 s.
Composition miniature(Layer layer)
{
    return Composition{{Section{"mini", 10.0, 14.0, 2, 1, {"A2 | C4 E4", "F2 | C4 F4"}, {std::move(layer)}}}, 20.0};
}

int64_t frameAt(double seconds)
{
    return std::llround(seconds * kSampleRate);
}

TEST(Score, PlacesNotesOnTheSectionGrid)
{
    // Bass: root on the downbeat, octave on the third sixteenth, tied for two steps; -6 dB to 0 dB.
    const Score bass = buildScore(miniature(Layer{Track::Bass, 0, 2, "r.o-", -6.0f, 0.0f}));
    const auto& notes = bass.notes[static_cast<int>(Track::Bass)];
    ASSERT_EQ(notes.size(), 16u);  // two per beat over two bars
    EXPECT_EQ(notes[0].start, frameAt(10.0));
    EXPECT_EQ(notes[0].pitch, 45.0f);
    EXPECT_NEAR(notes[0].velocity, 0.8f * 0.5012f, 1e-3f);
    EXPECT_EQ(notes[1].start, frameAt(10.25));
    EXPECT_EQ(notes[1].length, frameAt(10.5) - frameAt(10.25));
    EXPECT_EQ(notes[1].pitch, 57.0f);
    EXPECT_EQ(notes[8].start, frameAt(12.0));  // second bar: the second chord
    EXPECT_EQ(notes[8].pitch, 41.0f);
    EXPECT_EQ(bass.frames, frameAt(20.0));

    // Pad "hold": the whole chord for each chord's span.
    const Score pad = buildScore(miniature(Layer{Track::Pad, 0, 2, "hold", 0.0f, 0.0f}));
    const auto& chords = pad.notes[static_cast<int>(Track::Pad)];
    ASSERT_EQ(chords.size(), 4u);
    EXPECT_EQ(chords[2].start, frameAt(12.0));
    EXPECT_EQ(chords[2].length, frameAt(14.0) - frameAt(12.0));
    EXPECT_EQ(chords[3].pitch, 65.0f);

    // Melody: note lengths in sixteenths, rests skipped, repeated to the layer's end.
    Layer lead{Track::Lead, 1, 2, "", 0.0f, 0.0f};
    lead.melody = "E5:4 -:4 G5:8";
    const Score melody = buildScore(miniature(lead));
    const auto& tune = melody.notes[static_cast<int>(Track::Lead)];
    ASSERT_EQ(tune.size(), 2u);
    EXPECT_EQ(tune[0].start, frameAt(12.0));
    EXPECT_EQ(tune[1].start, frameAt(13.0));
    EXPECT_EQ(tune[1].pitch, 79.0f);
}

TEST(Score, RefusesMalformedEntriesNamingTheSection)
{
    struct Case {
        Layer layer;
        std::string chord;
        std::string expected;
    };
    Layer badMelody{Track::Lead, 0, 1, "", 0.0f, 0.0f};
    badMelody.melody = "E5 G5:4";
    const Case cases[] = {
        {Layer{Track::Bass, 0, 1, "r.q.", 0.0f, 0.0f}, "A2 | C4 E4", "'q'"},
        {Layer{Track::Kick, 0, 1, "x.1.", 0.0f, 0.0f}, "A2 | C4 E4", "'1'"},
        {Layer{Track::Pad, 0, 3, "hold", 0.0f, 0.0f}, "A2 | C4 E4", "outside"},
        {Layer{Track::Pad, 0, 1, "hold", 0.0f, 0.0f}, "A2 C4 E4", "'|'"},
        {Layer{Track::Pad, 0, 1, "hold", 0.0f, 0.0f}, "A2 | H4", "H4"},
        {badMelody, "A2 | C4 E4", "E5"},
    };
    for (const Case& c : cases) {
        Composition bad = miniature(c.layer);
        bad.sections[0].chords = {c.chord};
        try {
            buildScore(bad);
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find("\"mini\""), std::string::npos) << what;
        }
    }
}

// The PCM before encoding, rendered here, matches the values recorded when the piece
// was last changed on purpose: everything up to the closing screen, and the whole.
// Update them only together with a change to the music; the first stays put while
// only the closing section changes.
TEST(Soundtrack, PcmHashIsStable)
{
    const std::vector<int16_t> pcm = renderScore(buildScore(soundtrack()));
    EXPECT_EQ(pcm.size(), static_cast<size_t>(frameAt(soundtrack().length)) * 2);
    const size_t beforeClosing = static_cast<size_t>(frameAt(287.0)) * 2;
    ASSERT_LE(beforeClosing, pcm.size());
    const uint64_t head = pcmHash(pcm.data(), beforeClosing);
    EXPECT_EQ(head, 0xff013769b717cb4eull) << "PCM hash up to 287 s now " << std::hex << head;
    const uint64_t hash = pcmHash(pcm.data(), pcm.size());
    EXPECT_EQ(hash, 0x11c58b8367e705f1ull) << "PCM hash now " << std::hex << hash;
}

}  // namespace
}  // namespace soundgen
