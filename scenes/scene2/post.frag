// The lens distortion over the whole picture, its strength from the block; the brightness fades
// the picture in and, far above 1 and unclamped, burns it out to white.
uniform vec4 screenPar[5];
uniform sampler2D backBuffer;

void main()
{
    vec2 uv = gl_FragCoord.xy / screenPar[3].xy;
    float strength = screenPar[3].z;
    vec4 lens = lensDispersion(backBuffer, uv, strength, 0.1 * (1.0 + strength), 0.1 * strength, DispersionSamples);
    gl_FragColor = withPlainPicture(texture2D(backBuffer, uv), lens, screenPar[2].y) * screenPar[3].w;
}
