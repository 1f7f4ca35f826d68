// Low quality: three warp steps at the faster speeds, 12 march steps of 16 fold iterations.
const int WarpSteps = 3;
const float WarpSpeedX = 19.0 / 30.0;
const float WarpSpeedY = 16.0 / 20.0;
const int MarchSteps = 12;
const int FoldIterations = 16;
