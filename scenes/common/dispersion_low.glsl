// Low quality: 24 samples of the lens distortion with colour dispersion.
const int DispersionSamples = 24;
