// The lens distortion over the whole picture, its strength from the block; the brightness fades
// the picture in and, far above 1 and unclamped, burns it out to white.
uniform sampler2D backBuffer;

void main()
{
    vec2 uv = gl_FragCoord.xy / windowSize;
    vec4 lens = lensDispersion(backBuffer, uv, lensStrength, 0.1 * (1.0 + lensStrength), 0.1 * lensStrength,
                               DispersionSamples);
    gl_FragColor = withPlainPicture(texture2D(backBuffer, uv), lens, dispersion) * brightness;
}
