// The frame mixed with the one shown before, just enough that its relative luminance changes by at
// most limit.x; the mix is in linear light, where luminance is a weighted sum.
uniform sampler2D picture;
uniform sampler2D previous;
uniform vec4 limit;  // x: the most relative luminance may change in this frame
varying vec2 picture_coord;

vec3 toLinear(vec3 c)
{
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}

vec3 toEncoded(vec3 c)
{
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));
}

void main()
{
    vec3 now = toLinear(texture2D(picture, picture_coord).rgb);
    vec3 before = toLinear(texture2D(previous, picture_coord).rgb);
    float change = abs(dot(now - before, vec3(0.2126, 0.7152, 0.0722)));
    float kept = change > limit.x ? 1.0 - limit.x / change : 0.0;
    gl_FragColor = vec4(toEncoded(mix(now, before, kept)), 1.0);
}
