// The text picture over the lower half, with its own alpha and the text fade on colour and alpha.
uniform sampler2D backBuffer;
uniform sampler2D text;

void main()
{
    vec2 uv = gl_FragCoord.xy / windowSize;
    vec4 scene = texture2D(backBuffer, uv);
    // Only below 51 % of the height; sampled everywhere for a well-defined mipmap level.
    vec4 words = texture2D(text, vec2(uv.x, 2.0 * uv.y - 0.03)) * clamp(textFade, 0.0, 1.0);
    if (uv.y >= 0.51)
        words = vec4(0.0);
    gl_FragColor = mix(scene, words, words.a);
}
