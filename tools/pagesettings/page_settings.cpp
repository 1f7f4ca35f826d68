// Writes the page's settings script (settings.js) at build time from the table the setup dialog
// uses, so that the page's form opens in the dialog's state and lists its sizes from that one
// source, and the scenes' windows for the seek bar from the timeline's own table. Built by emcc
// and run under Node: page_settings OUTPUT.
#include <cstdio>

#include "scenes/scene_windows.h"
#include "shell/settings.h"

namespace {

const char* boolean(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: page_settings OUTPUT\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const DemoSettings& opening = openingSettings;
    std::fprintf(out,
                 "// Made at build time from the program's settings table: the setup form's opening state\n"
                 "// and its window sizes, in the list's order; and the scenes' windows on the timeline\n"
                 "// (seconds), in play order.\n"
                 "const orbidaneSettings = {\n"
                 "  opening: {musicOn: %s, fullscreen: %s, lowQuality: %s, width: %d, height: %d},\n"
                 "  sizes: [\n",
                 boolean(opening.musicOn), boolean(opening.fullscreen), boolean(opening.lowQuality), opening.width,
                 opening.height);
    // The texts are the dialog's own: plain ASCII without quotes or backslashes.
    for (const WindowSizeChoice& choice : windowSizeChoices)
        std::fprintf(out, "    {text: \"%s\", width: %d, height: %d},\n", choice.text, choice.width, choice.height);
    std::fprintf(out, "  ],\n  scenes: [\n");
    float start = 0.0f;
    for (float end : SceneWindowEnds) {
        std::fprintf(out, "    {start: %g, end: %g},\n", start, end);
        start = end;
    }
    std::fprintf(out, "  ],\n};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
