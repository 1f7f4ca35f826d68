// High quality: four warp steps at the slower speeds, 14 march steps of 18 fold iterations.
const int WarpSteps = 4;
const float WarpSpeedX = 19.0 / 50.0;
const float WarpSpeedY = 16.0 / 40.0;
const int MarchSteps = 14;
const int FoldIterations = 18;
