// High quality: effect amounts are clamped to [0, 1].
float effectAmount(float amount)
{
    return clamp(amount, 0.0, 1.0);
}
