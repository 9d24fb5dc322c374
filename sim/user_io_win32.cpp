// The Windows build: the interactive mode is a small window of its own (the season manager that
// starts the stand-in is a GUI program, so there is no console to talk on). A list of the
// season's races with the next one chosen, a button per session and one to leave; a message
// box tells what the session gave and asks whether to save, another what was saved.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "season_view.hpp"
#include "session.hpp"
#include "user_io.hpp"

namespace velt::sim {
namespace {

constexpr char window_class[] = "TVelsimForm";
constexpr char window_title[] = "Simulator stand-in";
constexpr int exit_save_failed = 4;

// The ids start at 100, clear of IDOK (1) and IDCANCEL (2), which the dialog keyboard handling
// sends as WM_COMMAND for Enter and Escape.
enum control_id : int { id_list = 100, id_qualify, id_race, id_leave, id_conditions, id_status };

// Layout in pixels of the client area.
constexpr int margin = 10, client_w = 480, client_h = 272;
// The list ends at 70 + 150 = 220, 12 pixels above the buttons; they end at 232 + 28 = 260, 12
// above the bottom of the client area.
constexpr int list_y = 70, list_h = 150, button_y = 232, button_h = 28;

// Lives on the stack of run_interactive for as long as the message loop runs, and window_proc
// reaches it through the window's user data. The pointers are borrowed from the caller. `status`
// becomes the exit status and stays 0 unless saving fails.
struct window_state {
    host* h = nullptr;
    std::string dir;
    const control* c = nullptr;
    const inputs* in = nullptr;
    std::vector<race_status> season;
    int status = 0;
    HWND list = nullptr, qualify = nullptr, race = nullptr;
};

// Each control carries a name as the season manager's controls carry theirs (a global atom in
// the window property), so that the Windows tests' automation finds the stand-in's buttons.
constexpr char name_property[] = "VclName";

// For a child window the menu parameter carries the control id, which comes back in the low word
// of WM_COMMAND. The property holds the number of the atom, not a pointer to the name.
HWND add_child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w,
               int h, int id, HFONT font, const char* name) {
    HWND c = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SetPropA(c, name_property, HANDLE(ULONG_PTR(GlobalAddAtomA(name))));
    return c;
}

// Each line from index `from` on, ended by a newline; empty when there are no lines that far. run
// passes 1, because the first line was already shown in the question.
std::string joined(const std::vector<std::string>& lines, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < lines.size(); ++i) s += lines[i] + "\n";
    return s;
}

// The offered session's button is the default one, so Enter runs it.
void offer(window_state& s) {
    LRESULT sel = SendMessageA(s.list, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when no row is selected, so the sign is tested before
    // the cast to an unsigned index.
    if (sel < 0 || std::size_t(sel) >= s.season.size()) return;
    bool race = offered_session(s.season[std::size_t(sel)]) == session_kind::race;
    // Both styles are set each time, so that one button gains the default frame as the other loses
    // it.
    SendMessageA(s.qualify, BM_SETSTYLE, race ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
    SendMessageA(s.race, BM_SETSTYLE, race ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// Runs the session twice: first with save_choice::none to get the line the question shows, then
// again with the user's answer. It ends by destroying the window, except when the trial could not
// run.
void run(HWND w, window_state& s, session_kind kind) {
    LRESULT sel = SendMessageA(s.list, LB_GETCURSEL, 0, 0);
    if (sel < 0 || std::size_t(sel) >= s.season.size()) return;
    const season_race& r = s.season[std::size_t(sel)].race;
    session_report trial =
        run_session(*s.h, s.dir, *s.in, interactive_request(*s.c, r, kind, save_choice::none));
    // The window stays open after this message, so another race or session can be chosen.
    if (!trial.ran) {
        MessageBoxA(w, ("Cannot run: " + trial.error + ".").c_str(), window_title,
                    MB_OK | MB_ICONWARNING);
        return;
    }
    bool qualify = kind == session_kind::qualify;
    std::string ask = trial.lines.front() + "\n\n" +
                      (qualify ? "Save the qualifying results and the game?"
                               : "Save the race results? (No leaves the race unfinished.)");
    int answer = MessageBoxA(w, ask.c_str(), window_title, MB_YESNO | MB_ICONQUESTION);
    // Yes means everything for a qualifying but only the results for a race. No still leads to the
    // second run, with nothing to save, and its lines are what the closing message shows.
    save_choice save =
        answer == IDYES ? (qualify ? save_choice::all : save_choice::results) : save_choice::none;
    session_report rep = run_session(*s.h, s.dir, *s.in, interactive_request(*s.c, r, kind, save));
    if (!rep.ok) {
        MessageBoxA(w, ("Saving failed: " + rep.error).c_str(), window_title, MB_OK | MB_ICONERROR);
        // Must be set before the window is destroyed: that ends the message loop, and
        // run_interactive then returns this value.
        s.status = exit_save_failed;
    } else {
        MessageBoxA(w, joined(rep.lines, 1).c_str(), window_title, MB_OK | MB_ICONINFORMATION);
    }
    DestroyWindow(w);
}

// Called while the window is being created, so s.season must already be filled. The list and both
// session buttons have to exist before offer is called, since it sends messages to all three.
void create_controls(HWND w, window_state& s) {
    HFONT gui = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HFONT fixed = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    add_child(w, "STATIC", conditions_line(*s.in).c_str(), SS_LEFT, margin, margin,
              client_w - 2 * margin, 34, id_conditions, gui, "Conditions");
    add_child(w, "STATIC", "Races of the season:", SS_LEFT, margin, list_y - 20, 200, 18, id_status,
              gui, "ListCaption");
    s.list = add_child(w, "LISTBOX", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, margin,
                       list_y, client_w - 2 * margin, list_h, id_list, fixed, "RaceList");
    // The list box has no sorting style, so a row's index is also its index in s.season; offer,
    // run and the double click rely on that.
    for (const auto& r : s.season)
        SendMessageA(s.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(season_line(r).c_str()));
    // Selecting by message sends no LBN_SELCHANGE, hence the direct call of offer below.
    SendMessageA(s.list, LB_SETCURSEL, WPARAM(next_race(s.season)), 0);
    s.qualify = add_child(w, "BUTTON", "&Qualify", WS_TABSTOP | BS_PUSHBUTTON, margin, button_y,
                          100, button_h, id_qualify, gui, "QualifyButton");
    s.race = add_child(w, "BUTTON", "&Race", WS_TABSTOP | BS_PUSHBUTTON, margin + 110, button_y,
                       100, button_h, id_race, gui, "RaceButton");
    add_child(w, "BUTTON", "&Leave without saving", WS_TABSTOP | BS_PUSHBUTTON,
              client_w - margin - 160, button_y, 160, button_h, id_leave, gui, "LeaveButton");
    offer(s);
    SetFocus(s.list);
}

LRESULT CALLBACK window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // Null for the messages that arrive before WM_CREATE has stored the pointer.
    auto* s = reinterpret_cast<window_state*>(GetWindowLongPtrA(w, GWLP_USERDATA));
    switch (msg) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
            s = static_cast<window_state*>(cs->lpCreateParams);
            // Stored before the controls are made, so that a notification they send meanwhile
            // finds the state.
            SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
            create_controls(w, *s);
            return 0;
        }
        case WM_COMMAND:
            if (!s) break;
            switch (LOWORD(wp)) {
                case id_list:
                    // The high word tells what happened in the list: a moved selection only
                    // changes the default button, a double click runs the offered session.
                    if (HIWORD(wp) == LBN_SELCHANGE) offer(*s);
                    if (HIWORD(wp) == LBN_DBLCLK) {
                        LRESULT sel = SendMessageA(s->list, LB_GETCURSEL, 0, 0);
                        if (sel >= 0) run(w, *s, offered_session(s->season[std::size_t(sel)]));
                    }
                    return 0;
                case IDOK: {  // Enter in the list: the offered session
                    LRESULT sel = SendMessageA(s->list, LB_GETCURSEL, 0, 0);
                    if (sel >= 0) run(w, *s, offered_session(s->season[std::size_t(sel)]));
                    return 0;
                }
                case id_qualify:
                    run(w, *s, session_kind::qualify);
                    return 0;
                case id_race:
                    run(w, *s, session_kind::race);
                    return 0;
                case id_leave:
                // IsDialogMessageA turns Escape into IDCANCEL, so Escape leaves just as the button
                // does, with status still 0.
                case IDCANCEL:
                    DestroyWindow(w);
                    return 0;
            }
            break;
        case WM_CLOSE:
            DestroyWindow(w);
            return 0;
        case WM_DESTROY:
            // Ends the loop in run_interactive. The quit code is not used; the exit status travels
            // in window_state.
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

int run_interactive(host& h, std::string_view sim_dir, const control& c, const inputs& in) {
    window_state s;
    s.h = &h;
    s.dir = std::string(sim_dir);
    s.c = &c;
    s.in = &in;
    // Has to come before CreateWindowExA, which delivers WM_CREATE before it returns and so fills
    // the list from this vector.
    s.season = season_state(h, sim_dir, c, &in);

    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // Windows expects a system colour given as a class brush to be its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = window_class;
    RegisterClassA(&wc);

    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT rc{0, 0, client_w, client_h};
    // Grows the rectangle from the wanted client area to the outer window. Its left and top turn
    // negative, so the size is taken as right - left and bottom - top.
    AdjustWindowRect(&rc, style, FALSE);
    HWND w = CreateWindowExA(0, window_class, window_title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                             rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr, inst, &s);
    if (!w) return exit_save_failed;
    ShowWindow(w, SW_SHOWDEFAULT);
    UpdateWindow(w);
    SetForegroundWindow(w);
    MSG m;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; either ends the loop.
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        // Gives a plain window the dialog keys: Tab, Enter, Escape and the buttons' Alt letters. A
        // message handled here must not be dispatched a second time.
        if (IsDialogMessageA(w, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return s.status;
}

int show_summary(const std::string& title, const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
    return 0;
}

void tell_refusal(const std::string& why, bool interactive) {
    // Written before the message box, which blocks until the user closes it.
    std::fprintf(stderr, "velsim: %s\n", why.c_str());
    if (interactive)
        MessageBoxA(nullptr, ("The stand-in cannot run: " + why + ".").c_str(), window_title,
                    MB_OK | MB_ICONERROR);
}

}  // namespace velt::sim
