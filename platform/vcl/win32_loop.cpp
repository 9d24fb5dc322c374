// The Win32 backend: the window procedure of our windows, the message loops with the keyboard
// and hint handling of the VCL, and the system dialogs.
#include "win32_internal.hpp"
#include "win32_late_dlls.hpp"

#include <commdlg.h>
#include <shellapi.h>

namespace vcl::win32 {
namespace {

bool editable_memo(const TControl* c) {
    return c && c->kind == control_kind::memo && !static_cast<const TMemo*>(c)->ReadOnly;
}

// True only while run is in its loop. Without this test in quit, a WM_QUIT posted with no loop
// running would wait in the queue and end the next one.
bool loop_running = false;

}  // namespace

// A window class takes a plain function, so this passes each message on to the one backend object.
LRESULT CALLBACK shared_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    return the_backend().window_proc(w, msg, wp, lp);
}

// Windows sends the first messages from inside CreateWindowExA, before create or create_control
// has entered the window in controls_. For these c is null, and the cases that need it fall back
// to DefWindowProcA.
LRESULT backend_impl::window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    TControl* c = control_of(w);
    switch (msg) {
        case WM_ERASEBKGND:
            // The classes are registered without a background brush, so the form is filled here; a
            // result of 1 tells Windows that the erasing is done.
            if (c && c->kind == control_kind::form) {
                RECT r;
                GetClientRect(w, &r);
                FillRect(HDC(wp), &r, brush(c->EffectiveColor()));
                return 1;
            }
            if (c) return 1;  // painted whole in WM_PAINT
            break;
        case WM_PAINT:
            if (c && c->kind != control_kind::form) {
                paint_container(*this, w, *c);
                return 0;
            }
            break;
        case WM_COMMAND: {
            auto from = reinterpret_cast<HWND>(lp);
            // A child's notification carries its window in lp. A menu choice has 0 there and 0 in
            // the high word, with the item's identifier in the low word.
            if (from && HIWORD(wp) == BN_CLICKED) {
                if (TControl* t = control_of(from)) {
                    t->Click();
                    return 0;
                }
            } else if (!from && HIWORD(wp) == 0) {
                if (TMenuItem* item = menu_item(LOWORD(wp))) {
                    item->Click();
                    return 0;
                }
            }
            break;
        }
        case WM_DRAWITEM: {
            auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            if (TControl* t = control_of(d->hwndItem)) {
                paint_button(*this, *d, *t);
                return TRUE;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX: {
            // Read-only and disabled edit controls send WM_CTLCOLORSTATIC too, so the kind is
            // tested before the cast to TLabel.
            TControl* t = control_of(reinterpret_cast<HWND>(lp));
            if (!t) break;
            auto dc = HDC(wp);
            SetTextColor(dc, colour(t->Font().Color));
            if (t->kind == control_kind::label && static_cast<TLabel*>(t)->Transparent) {
                // Windows paints the background with the returned brush after this call, so the
                // brush must outlive it; brush() keeps it in its cache.
                SetBkMode(dc, TRANSPARENT);
                return LRESULT(brush(t->Parent()->EffectiveColor()));
            }
            SetBkColor(dc, colour(t->EffectiveColor()));
            return LRESULT(brush(t->EffectiveColor()));
        }
        case WM_SETCURSOR: {
            // A child's default handling asks its parent first, so the memo's parent answers here,
            // and TRUE keeps the edit control from setting its own cursor.
            TControl* t = control_of(reinterpret_cast<HWND>(wp));
            if (t && t->kind == control_kind::memo && static_cast<TMemo*>(t)->ArrowCursor) {
                SetCursor(LoadCursor(nullptr, IDC_ARROW));
                return TRUE;
            }
            break;
        }
        case WM_MENUSELECT: {
            if (!app_) break;
            UINT flags = HIWORD(wp);
            // This pair of values means that the menu was closed, so the last item's hint is
            // cleared.
            if (flags == 0xffff && lp == 0) {
                app_->SetHint("");
            } else if (flags & MF_POPUP) {
                // For an entry that opens a popup, the low word is its position in the menu lp,
                // not an identifier, hence the lookup by menu and index.
                if (TMenuItem* i = popup_item(reinterpret_cast<HMENU>(lp), LOWORD(wp)))
                    app_->SetHint(i->Hint);
            } else if (TMenuItem* i = menu_item(LOWORD(wp))) {
                app_->SetHint(i->Hint);
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (c && c->kind == control_kind::form) {
                auto* f = static_cast<TForm*>(c);
                if (LOWORD(wp) == WA_INACTIVE) {
                    // The focused child is remembered when the form loses activation and gets the
                    // focus back on return. Returning 0 then matters: DefWindowProcA would set the
                    // focus to the form itself.
                    saved_focus_[f] = GetFocus();
                } else {
                    auto it = saved_focus_.find(f);
                    if (it != saved_focus_.end() && it->second && IsWindow(it->second)) {
                        SetFocus(it->second);
                        return 0;
                    }
                }
            }
            break;
        case WM_SYSCOMMAND:
            // The main form goes down with the application window, whose task-bar entry brings
            // both back.
            if ((wp & 0xFFF0) == SC_MINIMIZE && application_window_ &&
                GetWindow(w, GW_OWNER) == application_window_) {
                ShowWindow(application_window_, SW_MINIMIZE);
                return 0;
            }
            break;
        case WM_CLOSE:
            if (c && c->kind == control_kind::form) {
                // The form decides what closing means. DefWindowProcA would destroy the window
                // while peer and controls_ still hold its handle.
                static_cast<TForm*>(c)->Close();
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

bool backend_impl::pre_translate(MSG& m) {
    if (!app_ || !m.hwnd) return false;
    HWND top = GetAncestor(m.hwnd, GA_ROOT);
    TControl* tc = control_of(top);
    // A message whose top-level window is not one of our forms, such as one for a system dialog,
    // goes on untouched.
    if (!tc || tc->kind != control_kind::form) return false;
    auto* form = static_cast<TForm*>(tc);
    switch (m.message) {
        case WM_MOUSEMOVE: {
            // Made before this move is handed on, so that they see it through their subclass.
            tooltip(*form);
            TControl* under = nullptr;
            // Climbs from the window under the mouse to the nearest one that has a control object.
            for (HWND h = m.hwnd; h && !under; h = GetParent(h)) under = control_of(h);
            if (under && form->ShowHints) app_->SetHint(under->EffectiveHint());
            return false;
        }
        case WM_SYSCHAR:
            // When no control takes the letter, the message goes on, so Alt with a letter can
            // still open a menu.
            return form->DialogChar(char(m.wParam));
        case WM_CHAR:
            // Outside a memo that takes typing, a button's marked letter alone clicks it.
            if (editable_memo(control_of(GetFocus())) || m.wParam <= ' ' || m.wParam > '~')
                return false;
            return form->DialogChar(char(m.wParam));
        case WM_KEYDOWN:
            if (m.wParam == VK_RETURN) {
                TControl* focus = control_of(GetFocus());
                if (editable_memo(focus)) return false;
                // Tab and the mouse move only the window focus, so ActiveControl is brought up to
                // date before DialogEnter runs.
                form->ActiveControl = focus;
                return form->DialogEnter();
            }
            if (m.wParam == VK_TAB) {
                // A negative key state means Shift is down, and the search goes backwards. The key
                // is consumed before TranslateMessage, so no tab character reaches a memo.
                HWND next = GetNextDlgTabItem(top, GetFocus(), GetKeyState(VK_SHIFT) < 0);
                if (next) SetFocus(next);
                return true;
            }
            return false;
        default:
            return false;
    }
}

void backend_impl::run(TApplication& app) {
    app_ = &app;
    loop_running = true;
    MSG m;
    while (!app.Terminated()) {
        // GetMessageA gives 0 for WM_QUIT and -1 for an error; both end the loop.
        if (GetMessageA(&m, nullptr, 0, 0) <= 0) break;
        if (pre_translate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    loop_running = false;
}

void backend_impl::quit(TApplication&) {
    if (loop_running) PostQuitMessage(0);
}

void backend_impl::run_modal(TForm& f) {
    app_ = &f.Application();
    if (!f.peer) create(f);
    TForm* main = app_->MainForm;
    // The main form is disabled while another form is modal, but never when it is itself the form
    // being run.
    HWND owner = main && main != &f ? window_of(*main) : nullptr;
    if (owner) EnableWindow(owner, FALSE);
    show(f);
    MSG m;
    while (f.ModalResult == mrNone && !app_->Terminated()) {
        BOOL r = GetMessageA(&m, nullptr, 0, 0);
        if (r == 0) {
            // This inner loop has taken WM_QUIT off the queue, so it is posted again with its exit
            // code for the outer loop to end as well.
            PostQuitMessage(int(m.wParam));
            break;
        }
        if (r < 0) break;
        if (pre_translate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // The owner is enabled before the form is hidden: with the owner still disabled, Windows would
    // activate some other window, perhaps another program's.
    if (owner) EnableWindow(owner, TRUE);
    hide(f);
    if (owner) SetActiveWindow(owner);
}

int backend_impl::message_box(TApplication& app, const std::string& text,
                              const std::string& caption, unsigned flags) {
    // Modal to its owner: with the main form disabled, no second session can start while a
    // notice is open.
    return MessageBoxA(dialog_owner(app), text.c_str(), caption.c_str(),
                       flags | MB_APPLMODAL | MB_SETFOREGROUND);
}

bool backend_impl::open_document(const std::string& path) {
    // shell32 is needed only here, so a start does not load it. ShellExecute tells success by a
    // value above 32.
    auto shell_execute = late<decltype(&ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    if (shell_execute == nullptr) return false;
    HINSTANCE r = shell_execute(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32;
}

bool backend_impl::open_dialog(TOpenDialog& d) {
    char file[MAX_PATH * 4] = {};
    // copy writes no terminator; the zeroed buffer supplies it, with at most 1039 of its 1040
    // characters filled.
    d.FileName.copy(file, sizeof file - 1);
    std::string filter = d.Filter;
    // The dialog wants its filter as NUL-separated strings: "Text|*.txt" becomes "Text", NUL,
    // "*.txt", and the two NULs added below end the last pattern and the list.
    for (char& ch : filter)
        if (ch == '|') ch = '\0';
    filter.append(2, '\0');
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog_owner(d.Application());
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = d.Title.c_str();
    // The util directory stays the current one whatever folder the user browses to.
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    auto get_open_file_name = late<decltype(&GetOpenFileNameA)>("comdlg32.dll", "GetOpenFileNameA");
    // Without the dialog's DLL the prompt ends as if the user had cancelled it.
    if (get_open_file_name == nullptr || !get_open_file_name(&ofn)) return false;
    d.FileName = file;
    return true;
}

}  // namespace vcl::win32
