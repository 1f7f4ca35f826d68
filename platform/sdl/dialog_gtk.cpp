// GTK 3 backend of the setup dialog and the error box. The dialog is built from the embedded
// template and its signals become the dialog logic's commands.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/backend_linux.h"

extern const char setupDialogTemplate[];

namespace platform {
namespace {

// Every control gets exactly its template size, whatever the desktop theme says.
constexpr const char* DialogCss = "* { font: 8pt \"Liberation Sans\"; padding: 0; margin: 0; min-height: 0; }";

constexpr int IdStart = dialog_id::Start;
constexpr int IdExit = dialog_id::Exit;

// The template names its controls; the ids come from dialog_ids.h.
struct NamedControl {
    int id;
    const char* name;
};
constexpr NamedControl ControlNames[] = {
    {dialog_id::Start, "start"},
    {dialog_id::Exit, "exit"},
    {dialog_id::MusicOn, "music_on"},
    {dialog_id::Fullscreen, "fullscreen"},
    {dialog_id::WindowSize, "window_size"},
    {dialog_id::LowQuality, "low_quality"},
};

const char* controlName(int id)
{
    for (const NamedControl& control : ControlNames)
        if (control.id == id)
            return control.name;
    return "";
}

class GtkDialogControls final : public DialogControls {
public:
    GtkDialogControls(GtkBuilder* builder, DialogLogic& logic) : builder_(builder), logic_(logic) {}

    void addComboString(int id, const char* text) override
    {
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget(id)), text);
    }
    void setComboSelection(int id, int index) override { gtk_combo_box_set_active(GTK_COMBO_BOX(widget(id)), index); }
    int comboSelection(int id) override { return gtk_combo_box_get_active(GTK_COMBO_BOX(widget(id))); }
    void setChecked(int id, bool checked) override
    {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget(id)), checked);
    }
    bool isChecked(int id) override { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget(id))); }
    void endDialog(int result) override
    {
        result_ = result;
        gtk_main_quit();
    }

    void command(int id, Notification notification) { logic_.command(*this, id, notification); }
    void open() { logic_.opened(*this); }
    bool idle() { return logic_.idle(); }
    int result() const { return result_; }
    GtkWidget* widget(int id) const { return GTK_WIDGET(gtk_builder_get_object(builder_, controlName(id))); }

private:
    GtkBuilder* builder_;
    DialogLogic& logic_;
    int result_ = IdExit;
};

int controlId(GtkWidget* widget)
{
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    for (const NamedControl& control : ControlNames)
        if (std::strcmp(control.name, name) == 0)
            return control.id;
    return 0;
}

void onClicked(GtkWidget* widget, gpointer controls)
{
    static_cast<GtkDialogControls*>(controls)->command(controlId(widget), Notification::Clicked);
}

void onSelectionChanged(GtkWidget* widget, gpointer controls)
{
    static_cast<GtkDialogControls*>(controls)->command(controlId(widget), Notification::SelectionChange);
}

gboolean onIdle(gpointer controls)
{
    return static_cast<GtkDialogControls*>(controls)->idle() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// The idle work starts once the dialog is mapped: its first drawing comes first (redrawing runs
// at a higher priority than idle sources).
gboolean onMapped(GtkWidget* window, GdkEvent*, gpointer controls)
{
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(onMapped), controls);
    g_idle_add(onIdle, controls);
    return FALSE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer controls)
{
    static_cast<GtkDialogControls*>(controls)->command(IdExit, Notification::Clicked);
    return TRUE;
}

// Escape is Exit; Enter presses Exit when it has the focus and Start otherwise, also while the
// combo box has the focus (where GTK would open the list instead).
gboolean onKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data)
{
    auto* controls = static_cast<GtkDialogControls*>(data);
    switch (event->keyval) {
    case GDK_KEY_Escape:
        controls->command(IdExit, Notification::Clicked);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
        const bool exitFocused = gtk_window_get_focus(GTK_WINDOW(window)) == controls->widget(IdExit);
        controls->command(exitFocused ? IdExit : IdStart, Notification::Clicked);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// Tab order is template order over the controls that are tab stops (check boxes and buttons).
GList* tabStops(GtkContainer* controls)
{
    GList* stops = nullptr;
    GList* children = gtk_container_get_children(controls);
    for (GList* child = children; child; child = child->next) {
        GtkWidget* widget = GTK_WIDGET(child->data);
        if (GTK_IS_BUTTON(widget))
            stops = g_list_append(stops, widget);
        else
            gtk_widget_set_can_focus(widget, GTK_IS_COMBO_BOX(widget));
    }
    g_list_free(children);
    return stops;
}

// Check boxes and buttons report clicks, the combo box its selection changes.
void connectControls(GtkContainer* fixed, GtkDialogControls* controls)
{
    GList* children = gtk_container_get_children(fixed);
    for (GList* child = children; child; child = child->next) {
        GtkWidget* widget = GTK_WIDGET(child->data);
        if (GTK_IS_TOGGLE_BUTTON(widget))
            g_signal_connect(widget, "toggled", G_CALLBACK(onClicked), controls);
        else if (GTK_IS_BUTTON(widget))
            g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), controls);
        else if (GTK_IS_COMBO_BOX(widget))
            g_signal_connect(widget, "changed", G_CALLBACK(onSelectionChanged), controls);
    }
    g_list_free(children);
}

void drainEvents()
{
    while (gtk_events_pending())
        gtk_main_iteration();
}

// How often a modal GTK loop looks for a quit request from a signal.
constexpr guint QuitPollMilliseconds = 50;

gboolean exitOnQuitRequest(gpointer controls)
{
    if (!quitRequested())
        return G_SOURCE_CONTINUE;
    static_cast<GtkDialogControls*>(controls)->command(IdExit, Notification::Clicked);
    return G_SOURCE_REMOVE;
}

gboolean dismissOnQuitRequest(gpointer box)
{
    if (!quitRequested())
        return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT);
    return G_SOURCE_REMOVE;
}

bool gtkReady()
{
    // GTK would otherwise switch the process locale, which changes number formatting and
    // the way SDL stores window titles later on. It may be said only once, before the first try.
    static const bool localeKept = (gtk_disable_setlocale(), true);
    return localeKept && gtk_init_check(nullptr, nullptr);
}

// A modal box without owner: warning icon, the text, one OK button. Enter answers OK, Escape
// and the close box answer the same; a quit request closes it too.
bool showGtkMessageBox(const char* title, const char* text)
{
    if (!gtkReady())
        return false;
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s", text);
    if (!box)
        return false;
    gtk_window_set_title(GTK_WINDOW(box), title);
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    // GTK 3 no longer shows the message type's icon by itself.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(box),
                                 gtk_image_new_from_icon_name("dialog-warning", GTK_ICON_SIZE_DIALOG));
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    g_timeout_add(QuitPollMilliseconds, dismissOnQuitRequest, box);
    gtk_widget_show_all(box);
    gtk_dialog_run(GTK_DIALOG(box));
    g_source_remove_by_user_data(box);
    gtk_widget_destroy(box);
    drainEvents();
    return true;
}

}  // namespace

int runSetupDialog(DialogLogic& logic)
{
    if (!gtkReady())
        return DialogUnavailable;

    GtkBuilder* builder = gtk_builder_new();
    GError* error = nullptr;
    if (!gtk_builder_add_from_string(builder, setupDialogTemplate, -1, &error)) {
        g_printerr("Setup dialog template: %s\n", error->message);
        g_error_free(error);
        g_object_unref(builder);
        return DialogUnavailable;
    }
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, DialogCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    GtkDialogControls controls(builder, logic);
    GtkWidget* window = GTK_WIDGET(gtk_builder_get_object(builder, "dialog"));
    GtkContainer* fixed = GTK_CONTAINER(gtk_builder_get_object(builder, "controls"));
    GList* stops = tabStops(fixed);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(fixed, stops);
    G_GNUC_END_IGNORE_DEPRECATIONS

    // The logic sets the opening state before any signal is connected, so that state reaches
    // it as no click or selection change.
    controls.open();
    connectControls(fixed, &controls);
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), &controls);
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKeyPress), &controls);
    g_signal_connect(window, "map-event", G_CALLBACK(onMapped), &controls);
    if (stops)
        gtk_widget_grab_focus(GTK_WIDGET(stops->data));
    g_list_free(stops);
    g_timeout_add(QuitPollMilliseconds, exitOnQuitRequest, &controls);

    gtk_widget_show_all(window);
    gtk_main();

    while (g_source_remove_by_user_data(&controls)) {}
    gtk_widget_destroy(window);
    g_object_unref(builder);
    // The template's tight style is for the setup dialog only, not for a later error box.
    gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css));
    g_object_unref(css);
    drainEvents();
    return controls.result();
}

void showErrorMessage(const char* text)
{
    const size_t length = std::strlen(text);
    std::fprintf(stderr, "Error: %s%s", text, length && text[length - 1] == '\n' ? "" : "\n");
    std::fflush(stderr);
    if (!showGtkMessageBox("Error", text))
        showSdlMessageBox("Error", text);
}

}  // namespace platform
