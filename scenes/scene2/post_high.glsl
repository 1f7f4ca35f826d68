// High quality: the lens picture mixed with the plain picture by the uploaded amount.
vec4 withPlainPicture(vec4 plain, vec4 lens, float amount)
{
    return mix(plain, lens, amount);
}
