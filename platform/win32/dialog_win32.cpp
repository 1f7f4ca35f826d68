// Win32 backend of the setup dialog (the resource template) and the error box.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr UINT_PTR IdleTimer = 1;

class Win32DialogControls final : public DialogControls {
public:
    explicit Win32DialogControls(DialogLogic& logic) : logic_(logic) {}

    void addComboString(int id, const char* text) override
    {
        SendDlgItemMessageA(dialog_, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    void setComboSelection(int id, int index) override
    {
        SendDlgItemMessageA(dialog_, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    int comboSelection(int id) override
    {
        return static_cast<int>(SendDlgItemMessageA(dialog_, id, CB_GETCURSEL, 0, 0));
    }
    void setChecked(int id, bool checked) override
    {
        SendDlgItemMessageA(dialog_, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    bool isChecked(int id) override { return SendDlgItemMessageA(dialog_, id, BM_GETCHECK, 0, 0) != BST_UNCHECKED; }
    void endDialog(int result) override { EndDialog(dialog_, result); }

    // Enter, Escape and the close box reach here as the commands of buttons 1 and 2 (the dialog
    // manager's IDOK and IDCANCEL), with the click notification.
    INT_PTR handle(HWND dialog, UINT message, WPARAM wParam)
    {
        dialog_ = dialog;
        switch (message) {
        case WM_INITDIALOG:
            logic_.opened(*this);
            // Timer messages come only when nothing else waits (input and painting first), so
            // the idle work runs while the dialog waits for the user.
            SetTimer(dialog, IdleTimer, USER_TIMER_MINIMUM, nullptr);
            return TRUE;  // the dialog manager focuses the first tab stop
        case WM_TIMER:
            if (wParam != IdleTimer)
                return FALSE;
            if (!logic_.idle())
                KillTimer(dialog, IdleTimer);
            return TRUE;
        case WM_COMMAND:
            switch (HIWORD(wParam)) {
            case BN_CLICKED:
                logic_.command(*this, LOWORD(wParam), Notification::Clicked);
                return TRUE;
            case CBN_SELCHANGE:
                logic_.command(*this, LOWORD(wParam), Notification::SelectionChange);
                return TRUE;
            default:
                return FALSE;
            }
        default:
            return FALSE;
        }
    }

private:
    DialogLogic& logic_;
    HWND dialog_ = nullptr;
};

INT_PTR CALLBACK setupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* controls = reinterpret_cast<Win32DialogControls*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return controls ? controls->handle(dialog, message, wParam) : FALSE;
}

// How often a modal box looks for a quit request.
constexpr UINT QuitPollMilliseconds = 50;

BOOL CALLBACK closeIfDialogBox(HWND window, LPARAM)
{
    // Dialog boxes, message boxes included, have the class "#32770".
    char className[8];
    if (GetClassNameA(window, className, sizeof className) > 0 && std::strcmp(className, "#32770") == 0)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

void CALLBACK closeBoxesOnQuitRequest(HWND, UINT, UINT_PTR, DWORD)
{
    if (quitRequested())
        EnumThreadWindows(GetCurrentThreadId(), closeIfDialogBox, 0);
}

// While alive, a quit request closes this thread's modal boxes as their close box would: the
// timer is the thread's own, so the boxes' modal loops dispatch it.
class QuitWatch {
public:
    QuitWatch() : timer_(SetTimer(nullptr, 0, QuitPollMilliseconds, closeBoxesOnQuitRequest)) {}
    ~QuitWatch() { KillTimer(nullptr, timer_); }
    QuitWatch(const QuitWatch&) = delete;
    QuitWatch& operator=(const QuitWatch&) = delete;

private:
    UINT_PTR timer_;
};

}  // namespace

int runSetupDialog(DialogLogic& logic)
{
    Win32DialogControls controls(logic);
    const QuitWatch watch;
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(SETUP_DIALOG_TEMPLATE), nullptr,
                                           setupDialogProcedure, reinterpret_cast<LPARAM>(&controls));
    if (result == -1 || result == 0) {
        std::fprintf(stderr, "Cannot show the setup dialog (error %lu)\n", GetLastError());
        return DialogUnavailable;
    }
    return static_cast<int>(result);
}

void showErrorMessage(const char* text)
{
    const size_t length = std::strlen(text);
    std::fprintf(stderr, "Error: %s%s", text, length && text[length - 1] == '\n' ? "" : "\n");
    std::fflush(stderr);
    const QuitWatch watch;
    MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONWARNING);
}

}  // namespace platform
