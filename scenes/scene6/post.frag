// The picture mirrored top to bottom through the lens distortion with colour dispersion, faded.
uniform vec4 screenPar[5];
uniform sampler2D backBuffer;

void main()
{
    vec2 b = gl_FragCoord.xy / screenPar[3].xy;
    b.y = 1.0 - b.y;
    vec4 lens = lensDispersion(backBuffer, b, 0.5, 0.15, 0.05, DispersionSamples);
    gl_FragColor = mix(texture2D(backBuffer, b), lens, screenPar[2].y) * screenPar[3].w;
}
