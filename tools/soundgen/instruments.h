#pragma once
// Voices for every track: drums built from pitched sines, metallic squares and
// filtered noise; a mono bass and lead; supersaw pads; plucked arpeggios; FM bells.
#include <memory>

#include "tools/soundgen/score.h"

namespace soundgen {

class Instrument {
public:
    virtual ~Instrument() = default;
    // Starts a note at the next rendered frame; its gate closes after note.length frames.
    virtual void noteOn(const Note& note) = 0;
    // Adds the next n frames of every sounding voice into left and right.
    virtual void render(float* left, float* right, int n) = 0;
    // False once every voice has died away.
    virtual bool active() const = 0;
};

std::unique_ptr<Instrument> makeInstrument(Track track);

}  // namespace soundgen
