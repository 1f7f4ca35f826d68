// Low quality: the lens picture alone.
vec4 withPlainPicture(vec4 plain, vec4 lens, float amount)
{
    return lens;
}
