// The frame loop of the presentation, with the player's keys: Space pauses and resumes picture
// and sound together, Left and Right seek 10 s, Home goes back to the start.
#pragma once

// Every scene as a steady run leaves it just before t: stepped from 0 on a fixed 60 Hz grid.
void stepPresentationTo(float t);

// Runs from demo time `start` (the scenes stepped there and the music started there already)
// until Escape, the close box, a quit request or 600 s.
// With reportLoadTimes, the loading's breakdown is printed once the first frame is on screen.
void playPresentation(float start, bool music, bool reportLoadTimes = false);

bool isSeekKey(int keyCode);

// Where a seek key takes the presentation from t; t itself for any other key.
float seekTarget(float t, int keyCode);
