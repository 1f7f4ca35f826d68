// Sizing the loading screen's font by its cell, as a Windows font height does: ascent + descent
// fill the cell.
#pragma once

struct CellMetrics {
    int pixelsPerEm;
    int ascent;  // pixels from the cell's top to the baseline
};

// From the font's design units (units per em, ascent, ascent + descent). A font without usable
// metrics (any of them zero or negative) gets the proportions of a common sans-serif face.
CellMetrics cellMetrics(int cellHeight, double unitsPerEm, double ascentUnits, double cellUnits);
