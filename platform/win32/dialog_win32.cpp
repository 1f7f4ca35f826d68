// Win32 backend of the setup dialog (resource template 100) and the error box.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform.h"

namespace platform {
namespace {

constexpr int SetupDialogTemplate = 100;

class Win32DialogControls final : public DialogControls {
public:
    explicit Win32DialogControls(DialogProc proc) : proc_(proc) {}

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

    INT_PTR handle(HWND dialog, UINT message, WPARAM wParam)
    {
        dialog_ = dialog;
        switch (message) {
        case WM_INITDIALOG:
            return proc_(*this, DialogMessage::InitDialog, 0, 0) ? TRUE : FALSE;
        case WM_COMMAND:
            return proc_(*this, DialogMessage::Command, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        default:
            return FALSE;
        }
    }

private:
    DialogProc proc_;
    HWND dialog_ = nullptr;
};

INT_PTR CALLBACK setupDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* controls = reinterpret_cast<Win32DialogControls*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return controls ? controls->handle(dialog, message, wParam) : FALSE;
}

}  // namespace

int runSetupDialog(DialogProc proc)
{
    Win32DialogControls controls(proc);
    const INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(SetupDialogTemplate), nullptr,
                                           setupDialogProcedure, reinterpret_cast<LPARAM>(&controls));
    return result == -1 ? DialogUnavailable : static_cast<int>(result);
}

void showErrorMessage(const char* text)
{
    const size_t length = std::strlen(text);
    std::fprintf(stderr, "Error: %s%s", text, length && text[length - 1] == '\n' ? "" : "\n");
    std::fflush(stderr);
    MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONWARNING);
}

}  // namespace platform
