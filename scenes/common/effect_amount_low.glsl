// Low quality: effect amounts are used as they are.
float effectAmount(float amount)
{
    return amount;
}
