// High quality: 40 ray samples, the ray amount clamped to [0, 1].
const int RaySamples = 40;

float effectAmount(float amount)
{
    return clamp(amount, 0.0, 1.0);
}
