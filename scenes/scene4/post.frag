// A short, quickly fading light-ray blur over the picture; no brightness factor.
uniform sampler2D backBuffer;

void main()
{
    vec2 offset = gl_FragCoord.xy / windowSize - 0.5;
    vec4 base = texture2D(backBuffer, 0.5 + offset);
    float amount = effectAmount(rayAmount);
    // A mix by exactly 0 is the base itself: the rays are not drawn once they are gone.
    if (amount == 0.0) {
        gl_FragColor = base;
    } else {
        vec4 rays = lightRays(backBuffer, offset, 0.33, RaySamples) + 0.1 * base;
        gl_FragColor = mix(base, rays, amount);
    }
}
