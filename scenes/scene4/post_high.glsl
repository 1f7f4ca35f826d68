// High quality: 40 ray samples.
const int RaySamples = 40;
