// Small X11 helper for whole-program tests:
//   x11_probe close WINDOW      asks the window to close, as the window manager's close box does
//   x11_probe grab WINDOW FILE  writes the window's pixels as a binary PPM
//   x11_probe cursor            prints "hidden" when the pointer's cursor shows nothing, else "shown"
//   x11_probe screensaver       prints the screen saver's state: "on", "off" or "disabled"
//   x11_probe saver-timeout N   starts the screen saver after N seconds without input
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sends the window a WM_DELETE_WINDOW client message rather than destroying it, so the program
// that owns the window runs its own closing code. A result of 0 means the message was sent, not
// that the window has closed.
int closeWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // Format 32 data travels in longs, whatever their size here: the protocol's atom goes first,
    // then a timestamp.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int grabWindow(Display* display, Window window, const char* path)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 2;
    // The server refuses this request with a BadMatch error unless the window is viewable and lies
    // wholly on the screen.
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return 2;
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return 2;
    // Binary PPM rows run from the top down, as the image's rows do, so the loop below needs no
    // flip.
    std::fprintf(file, "P6\n%d %d\n255\n", attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts fit 8-bit channels with red at bit 16, green at bit 8 and blue at bit 0:
            // pixel 0x336699 gives the bytes 0x33, 0x66, 0x99.
            const unsigned char rgb[3] = {static_cast<unsigned char>((pixel & image->red_mask) >> 16),
                                          static_cast<unsigned char>((pixel & image->green_mask) >> 8),
                                          static_cast<unsigned char>(pixel & image->blue_mask)};
            std::fwrite(rgb, 1, 3, file);
        }
    std::fclose(file);
    XDestroyImage(image);
    return 0;
}

int printCursor(Display* display)
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return 2;
    bool visible = false;
    // A pixel of 0x00ffffff shifts to 0 and counts as hidden, while 0x01000000 gives 1 and counts
    // as shown.
    for (int i = 0; i < cursor->width * cursor->height; ++i)
        visible = visible || (cursor->pixels[i] >> 24) != 0;  // ARGB: any alpha at all
    std::puts(visible ? "shown" : "hidden");
    XFree(cursor);
    return 0;
}

int printScreenSaver(Display* display)
{
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    // The query returns 0 when the server lacks the extension, which ends in status 2 with nothing
    // printed.
    if (!info || !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info))
        return 2;
    std::puts(info->state == ScreenSaverOn ? "on" : info->state == ScreenSaverOff ? "off" : "disabled");
    XFree(info);
    return 0;
}

int setScreenSaverTimeout(Display* display, int seconds)
{
    // A timeout of 0 turns the saver off. The setting belongs to the server, so it outlasts this
    // process.
    XSetScreenSaver(display, seconds, 0, DefaultBlanking, DefaultExposures);
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The 2 covers the program's name and the command, so grab with its 2 arguments needs an argc
    // of 4. The count is tested first, so argv[1] exists when it is compared.
    const auto is = [&](const char* command, int arguments) {
        return argc == arguments + 2 && std::strcmp(argv[1], command) == 0;
    };
    // Only the five known forms pass, which lets the last else below stand for saver-timeout.
    if (!(is("close", 1) || is("grab", 2) || is("cursor", 0) || is("screensaver", 0) || is("saver-timeout", 1))) {
        std::fprintf(stderr, "usage: x11_probe close WINDOW | grab WINDOW FILE | cursor | screensaver | "
                             "saver-timeout SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11_probe: cannot open the display\n");
        return 2;
    }
    int result = 2;
    // Base 0 takes window ids in decimal or in hexadecimal with 0x.
    if (is("close", 1))
        result = closeWindow(display, std::strtoul(argv[2], nullptr, 0));
    else if (is("grab", 2))
        result = grabWindow(display, std::strtoul(argv[2], nullptr, 0), argv[3]);
    else if (is("cursor", 0))
        result = printCursor(display);
    else if (is("screensaver", 0))
        result = printScreenSaver(display);
    else
        result = setScreenSaverTimeout(display, std::atoi(argv[2]));
    XCloseDisplay(display);
    return result;
}
