/*
 * Opens and closes the window and turns platform events into size changes, screen saver control,
 * forwarded input or the end of the run. pumpEvents empties the queue through handle, while resize
 * events and followClientSize both go through resized, which keeps the viewport and the stored
 * size up to date.
 */
#include "shell/window.h"

#include "platform/gl_api.h"

bool DemoWindow::open(const DemoSettings& settings)
{
    fullscreen_ = settings.fullscreen;
    size_ = {settings.width, settings.height};
    if (!platform::openWindow({"Orbidane", settings.width, settings.height, settings.fullscreen}))
        return false;
    if (fullscreen_)
        platform::setCursorHidden(true);
    return true;
}

void DemoWindow::close()
{
    platform::closeWindow();
    if (fullscreen_)
        platform::setCursorHidden(false);
}

bool DemoWindow::pumpEvents(const std::function<void(const platform::Event&)>* input)
{
    bool goOn = true;
    platform::Event event;
    // handle stands first in the condition, so events queued behind a quit are still handled, and
    // the result stays false once one of them has ended the run.
    while (platform::pollEvent(event))
        goOn = handle(event, input) && goOn;
    return goOn;
}

bool DemoWindow::handle(const platform::Event& event, const std::function<void(const platform::Event&)>* input)
{
    using Type = platform::Event::Type;
    switch (event.type) {
    case Type::Quit:
        return false;
    case Type::KeyDown:
        if (!input)
            return true;
        if (event.key == platform::Key::Escape)
            return false;
        (*input)(event);
        return true;
    case Type::Seek:
        if (input)
            (*input)(event);
        return true;
    case Type::Resized:
        resized(event.width, event.height);
        return true;
    case Type::Focus:
        platform::setScreenSaverAllowed(!event.focused);
        return true;
    }
    return true;
}

void DemoWindow::followClientSize()
{
    int width = 0;
    int height = 0;
    if (platform::windowSize(width, height))
        resized(width, height);
}

void DemoWindow::resized(int width, int height)
{
    glViewport(0, 0, width & 0xffff, height & 0xffff);
    // The stored size is asked from the platform, not taken from the arguments, which only set the
    // viewport.
    platform::windowSize(size_.width, size_.height);
}
