// Low quality: 30 ray samples.
const int RaySamples = 30;
