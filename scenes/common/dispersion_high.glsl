// High quality: 32 samples of the lens distortion with colour dispersion.
const int DispersionSamples = 32;
