// Low quality: 30 ray samples, the ray amount used as it is.
const int RaySamples = 30;

float effectAmount(float amount)
{
    return amount;
}
