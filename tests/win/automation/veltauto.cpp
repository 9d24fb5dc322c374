// veltauto: drives a Windows program of ours from the outside, as a user would, for the tests
// under Wine. It reads a scenario (one command a line) and prints a transcript of what it saw:
// windows by class, message boxes with their title, text and buttons, control texts and states,
// list items, and the exit status. The test compares the transcript with the expected one.
//
//   start PROGRAM            start PROGRAM (a Windows path) in the current directory
//   window CLASS             wait for a visible window of that class; print its caption
//   owner CLASS              wait for a visible window of that class; print the class and the
//                            caption of the window that owns it (the task bar's entry)
//   box ANSWER [SHOT]        wait for a message box; print it; answer ok|retry|cancel|yes|no|close;
//                            with SHOT, first say whether its texts fit their controls in the
//                            font they are drawn with, and ask for the screenshot SHOT
//   dialog FILE              wait for an open dialog; print its title; choose FILE (a Windows
//                            path), or leave it with Cancel when FILE is "-"
//   click NAME               click the control named NAME (its VclName window property)
//   menuopen BAR ITEM        open the BAR-th menu of the main window's menu bar (from 0) with
//                            the keyboard and move to its ITEM-th item (from 1), as for a picture
//   menu BAR ITEM            the same, then choose the item with Enter
//   menuclose                leave the open menu with Escape
//   key NAME CHAR            Alt+CHAR on the control NAME (a button's accelerator)
//   hover NAME               move the mouse pointer onto the control NAME and rest there
//   text NAME [EXPECTED]     print the control's text (quoted); with EXPECTED, first wait a
//                            while for the text to become that
//   state NAME [EXPECTED]    print whether the control is visible and enabled ("visible
//                            enabled"), likewise
//   list NAME N              print the number of items of a list box and its first N items
//   reach NAME               say whether every item of the list box NAME can be read whole: its
//                            width in the box's font against what the box shows and scrolls to
//   scroll NAME              scroll the list box NAME to its right end
//   fit CLASS                say whether the caption of every button and label of the window of
//                            that class fits its control, in the font it is drawn with
//   shot NAME                ask the script for a screenshot: NAME.request, then wait for NAME.done
//   copy FROM TO             copy a file (a control file of the simulator stand-in, say)
//   exit                     wait for the program to end; print its exit status
//   quiet MS                 check that no message box appears for MS milliseconds
//
// Usage: veltauto SCENARIO TRANSCRIPT   (a failure is the transcript's last line; exit status 2)
#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD wait_ms = 120000;  // a session waits for the simulator stand-in
constexpr DWORD poll_ms = 50;
constexpr DWORD hover_ms = 1500;
constexpr DWORD settle_ms = 20000;  // how long a text or state may take to become the expected
constexpr const char* name_property = "VclName";
// The font of a control of ours in words: "HEIGHT WEIGHT CHARSET PITCH FACE".
constexpr const char* font_property = "VclFont";

PROCESS_INFORMATION child{};
std::set<HWND> answered;
// The transcript: a file of its own, since the program and the simulator it starts share the
// standard output of this one.
std::ofstream transcript;

[[noreturn]] void fail(const std::string& why) {
    transcript << "FAILED: " << why << std::endl;
    if (child.hProcess) TerminateProcess(child.hProcess, 3);
    std::exit(2);
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

DWORD parent_of(DWORD pid) {
    DWORD parent = 0;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32First(snap, &e); more; more = Process32Next(snap, &e))
        if (e.th32ProcessID == pid) parent = e.th32ParentProcessID;
    CloseHandle(snap);
    return parent;
}

// The program's windows, and those of the programs it starts (the simulator stand-in's).
bool ours(HWND w) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    return pid == child.dwProcessId || (pid != 0 && parent_of(pid) == child.dwProcessId);
}

std::string class_of(HWND w) {
    char buf[256] = {};
    GetClassNameA(w, buf, sizeof buf);
    return buf;
}

std::string text_of(HWND w) {
    char buf[4096] = {};
    SendMessageTimeoutA(w, WM_GETTEXT, sizeof buf, LPARAM(buf), SMTO_ABORTIFHUNG, 5000, nullptr);
    return buf;
}

std::vector<HWND> top_windows() {
    std::vector<HWND> out;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            if (ours(w) && IsWindowVisible(w))
                reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        LPARAM(&out));
    return out;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> out;
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        LPARAM(&out));
    return out;
}

std::string name_of(HWND w) {
    auto atom = ATOM(ULONG_PTR(GetPropA(w, name_property)));
    char buf[256] = {};
    if (atom) GlobalGetAtomNameA(atom, buf, sizeof buf);
    return buf;
}

// A list box item. Across processes the system hands the text over in UTF-16 whatever the
// call, so it is asked for that way and turned back into the program's code page.
std::string item(HWND list, LRESULT i) {
    wchar_t wide[1024] = {};
    SendMessageW(list, LB_GETTEXT, WPARAM(i), LPARAM(wide));
    char narrow[2048] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    return narrow;
}

// Returns once the program has handled what was posted to it: the first message sent comes back
// when the program next looks at its queue, the second once the posted message was dispatched
// (or a box it opened runs its own loop).
void settle(HWND w) {
    for (int i = 0; i < 2; ++i)
        SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, wait_ms, nullptr);
}

bool exited() {
    return WaitForSingleObject(child.hProcess, 0) == WAIT_OBJECT_0;
}

template <class F>
auto wait_for(const std::string& what, F found) {
    DWORD start = GetTickCount();
    for (;;) {
        if (auto r = found()) return r;
        if (exited()) fail("the program ended while waiting for " + what);
        if (GetTickCount() - start > wait_ms) fail("timed out waiting for " + what);
        Sleep(poll_ms);
    }
}

// The file name field of an open dialog, or nullptr when the window is no open dialog.
HWND file_name_field(HWND dialog) {
    for (HWND c : children(dialog))
        if (class_of(c) == "Edit" && IsWindowVisible(c)) return c;
    return nullptr;
}

HWND find_box() {
    for (HWND w : top_windows())
        if (class_of(w) == "#32770" && !answered.count(w) && !file_name_field(w)) return w;
    return nullptr;
}

HWND find_open_dialog() {
    for (HWND w : top_windows())
        if (class_of(w) == "#32770" && !answered.count(w) && file_name_field(w)) return w;
    return nullptr;
}

void choose_file(HWND dialog, const std::string& file) {
    transcript << "dialog " << quoted(text_of(dialog)) << std::endl;
    if (file == "-") {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     LPARAM(GetDlgItem(dialog, IDCANCEL)));
    } else {
        SendMessageA(file_name_field(dialog), WM_SETTEXT, 0, LPARAM(file.c_str()));
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     LPARAM(GetDlgItem(dialog, IDOK)));
    }
    answered.insert(dialog);
    DWORD start = GetTickCount();
    while (IsWindow(dialog) && IsWindowVisible(dialog) && GetTickCount() - start < wait_ms)
        Sleep(poll_ms);
}

HWND find_control(const std::string& name) {
    for (HWND top : top_windows()) {
        if (name_of(top) == name) return top;
        for (HWND c : children(top))
            if (name_of(c) == name) return c;
    }
    return nullptr;
}

void show_box(HWND box) {
    std::string text, buttons;
    for (HWND c : children(box)) {
        std::string cls = class_of(c);
        std::string t = text_of(c);
        if (cls == "Static" && !t.empty()) text += t;
        if (cls == "Button" && IsWindowVisible(c)) buttons += "[" + t + "]";
    }
    transcript << "box " << quoted(text_of(box)) << " " << quoted(text) << " " << buttons
               << std::endl;
}

// The font a control of ours draws its text in, made here from the words its font property has
// (the control's own font handle is of no use in this process); nullptr when it has none.
HFONT font_of(HWND c) {
    auto atom = ATOM(ULONG_PTR(GetPropA(c, font_property)));
    char buf[256] = {};
    if (!atom || !GlobalGetAtomNameA(atom, buf, sizeof buf)) return nullptr;
    LOGFONTA lf{};
    int charset = 0, pitch = 0, face_at = 0;
    if (std::sscanf(buf, "%ld %ld %d %d %n", &lf.lfHeight, &lf.lfWeight, &charset, &pitch,
                    &face_at) < 4 ||
        face_at == 0)
        return nullptr;
    lf.lfCharSet = BYTE(charset);
    lf.lfPitchAndFamily = BYTE(pitch);
    lstrcpynA(lf.lfFaceName, buf + face_at, LF_FACESIZE);
    return CreateFontIndirectA(&lf);
}

// "fits", or what is wrong with the box's text: drawn in a face other than the one asked for
// (the prefix lacks it), or clipped by its control (measured in the control's own font, with
// the box's line breaking, against the control's client area).
std::string box_fit(HWND box) {
    for (HWND c : children(box)) {
        std::string t = text_of(c);
        if (class_of(c) != "Static" || t.empty()) continue;
        RECT area;
        GetClientRect(c, &area);
        // The box's text control is given the message font (a control without a font of its
        // own draws with that too, here).
        HFONT font = HFONT(SendMessageA(c, WM_GETFONT, 0, 0));
        HFONT made = nullptr;
        if (!font) {
            NONCLIENTMETRICSA m{};
            m.cbSize = sizeof m;
            SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
            font = made = CreateFontIndirectA(&m.lfMessageFont);
        }
        HDC dc = GetDC(c);
        HGDIOBJ old = SelectObject(dc, font);
        // A face the prefix lacks is drawn in another, measured in neither.
        LOGFONTA wanted{};
        GetObjectA(font, sizeof wanted, &wanted);
        char face[LF_FACESIZE] = "";
        GetTextFaceA(dc, LF_FACESIZE, face);
        std::string substituted;
        if (lstrcmpiA(face, wanted.lfFaceName) != 0)
            substituted = std::string("drawn in ") + quoted(face) + " in place of " +
                          quoted(wanted.lfFaceName);
        RECT need{0, 0, area.right, 0};
        DrawTextA(dc, t.c_str(), -1, &need,
                  DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
        SelectObject(dc, old);
        ReleaseDC(c, dc);
        if (made) DeleteObject(made);
        if (!substituted.empty()) return substituted;
        if (need.right > area.right || need.bottom > area.bottom)
            return "clipped " + quoted(t) + ": needs " + std::to_string(need.right) + "x" +
                   std::to_string(need.bottom) + ", has " + std::to_string(area.right) + "x" +
                   std::to_string(area.bottom);
    }
    return "fits";
}

// "every item", or the first item that the list box cuts with no way to scroll to its end.
std::string list_reach(HWND list) {
    RECT area;
    GetClientRect(list, &area);
    LONG reach = area.right;
    if (GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL)
        reach = std::max(reach, LONG(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0)));
    HFONT font = font_of(list);
    if (!font) fail(name_of(list) + " names no font");
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, font);
    std::string verdict = "every item";
    auto count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string t = item(list, i);
        SIZE need{};
        GetTextExtentPoint32A(dc, t.c_str(), int(t.size()), &need);
        if (need.cx > reach) {
            verdict = "item " + std::to_string(i) + " cut: needs " + std::to_string(need.cx) +
                      ", reaches " + std::to_string(reach);
            break;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    DeleteObject(font);
    return verdict;
}

// Room a push button leaves its caption: its raised edge and the black frame of the default or
// focused button on either side.
constexpr int button_frame = 1;

// What a control needs for its caption, in its own font, drawn as the control draws it: a
// button on one line, a label broken at words within its width.
SIZE caption_need(HWND c, const std::string& text, bool button, LONG width) {
    HFONT font = font_of(c);
    if (!font) fail(name_of(c) + " names no font");
    HDC dc = GetDC(c);
    HGDIOBJ old = SelectObject(dc, font);
    RECT need{0, 0, button ? 0 : width, 0};
    DrawTextA(dc, text.c_str(), -1, &need,
              DT_CALCRECT | (button ? DT_SINGLELINE : DT_WORDBREAK | DT_EXPANDTABS));
    SelectObject(dc, old);
    ReleaseDC(c, dc);
    DeleteObject(font);
    return {need.right, need.bottom};
}

// "every caption", or each button and label of the window whose caption its control cuts.
std::string captions_fit(HWND top) {
    std::string verdict;
    for (HWND c : children(top)) {
        std::string cls = class_of(c), t = text_of(c);
        bool button = lstrcmpiA(cls.c_str(), "Button") == 0;
        if ((!button && lstrcmpiA(cls.c_str(), "Static") != 0) || t.empty()) continue;
        RECT area;
        GetClientRect(c, &area);
        LONG width = area.right, height = area.bottom;
        if (button) width -= 2 * (GetSystemMetrics(SM_CXEDGE) + button_frame);
        SIZE need = caption_need(c, t, button, width);
        if (need.cx > width || need.cy > height)
            verdict += (verdict.empty() ? "" : "; ") + name_of(c) + " " + quoted(t) +
                       " cut: needs " + std::to_string(need.cx) + "x" + std::to_string(need.cy) +
                       ", has " + std::to_string(width) + "x" + std::to_string(height);
    }
    return verdict.empty() ? "every caption" : verdict;
}

void request_shot(const std::string& name) {
    Sleep(500);  // let the windows finish painting
    std::ofstream(name + ".request") << name;
    wait_for("screenshot " + name, [&] {
        return GetFileAttributesA((name + ".done").c_str()) != INVALID_FILE_ATTRIBUTES;
    });
    DeleteFileA((name + ".done").c_str());
}

void answer_box(HWND box, const std::string& answer) {
    int id = 0;
    if (answer == "ok") id = IDOK;
    if (answer == "retry") id = IDRETRY;
    if (answer == "cancel") id = IDCANCEL;
    if (answer == "yes") id = IDYES;
    if (answer == "no") id = IDNO;
    if (answer == "close") {
        PostMessageA(box, WM_CLOSE, 0, 0);
    } else if (id) {
        HWND button = GetDlgItem(box, id);
        if (!button) fail("the box has no button for " + answer);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
    } else {
        fail("unknown answer " + answer);
    }
    answered.insert(box);
    DWORD start = GetTickCount();
    while (IsWindow(box) && IsWindowVisible(box) && GetTickCount() - start < wait_ms)
        Sleep(poll_ms);
}

HWND main_window() {
    for (HWND t : top_windows())
        if (class_of(t) == "TMainForm") return t;
    return nullptr;
}

HWND wait_for_window(const std::string& cls) {
    return wait_for("window " + cls, [&]() -> HWND {
        for (HWND t : top_windows())
            if (class_of(t) == cls) return t;
        return nullptr;
    });
}

void press(HWND w, WPARAM key) {
    PostMessageA(w, WM_KEYDOWN, key, 1);
    PostMessageA(w, WM_KEYUP, key, LPARAM(1) | (LPARAM(3) << 30));
    Sleep(150);
}

void start(const std::string& program) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string command = "\"" + program + "\"";
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &si, &child))
        fail("cannot start " + program);
    transcript << "start " << program.substr(program.find_last_of("\\/") + 1) << std::endl;
}

void run(const std::string& cmd, std::istringstream& args) {
    std::string a, b;
    if (cmd == "start") {
        std::getline(args >> std::ws, a);
        start(a);
    } else if (cmd == "window" || cmd == "owner") {
        args >> a;
        HWND w = wait_for_window(a);
        if (cmd == "window") {
            transcript << "window " << a << " " << quoted(text_of(w)) << std::endl;
        } else {
            HWND o = GetWindow(w, GW_OWNER);
            transcript << "owner " << a << " "
                       << (o ? class_of(o) + " " + quoted(text_of(o)) +
                                   (IsWindowVisible(o) ? "" : " hidden")
                             : std::string("none"))
                       << std::endl;
        }
    } else if (cmd == "box") {
        args >> a >> b;
        HWND box = wait_for("a message box", find_box);
        Sleep(200);  // let it finish drawing its children
        show_box(box);
        if (!b.empty()) {
            transcript << "box text " << box_fit(box) << std::endl;
            request_shot(b);
        }
        answer_box(box, a);
    } else if (cmd == "dialog") {
        std::getline(args >> std::ws, a);
        HWND d = wait_for("an open dialog", find_open_dialog);
        Sleep(200);
        choose_file(d, a);
    } else if (cmd == "quiet") {
        int ms = 0;
        args >> ms;
        DWORD start_tick = GetTickCount();
        while (GetTickCount() - start_tick < DWORD(ms)) {
            if (HWND box = find_box()) {
                show_box(box);
                fail("a message box appeared");
            }
            Sleep(poll_ms);
        }
    } else if (cmd == "click" || cmd == "key") {
        args >> a >> b;
        HWND c = wait_for("control " + a, [&] { return find_control(a); });
        if (cmd == "click")
            PostMessageA(GetParent(c), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED),
                         LPARAM(c));
        else
            PostMessageA(c, WM_SYSCHAR, WPARAM(b.empty() ? 0 : b[0]), LPARAM(1) << 29);
        settle(c);
    } else if (cmd == "menuopen" || cmd == "menu") {
        // The keyboard's way through the menu: a menu belongs to its own process under Wine, so
        // it cannot be read from here.
        int bar = 0, item_number = 1;
        args >> bar >> item_number;
        HWND w = wait_for("the main window", main_window);
        SetCursorPos(0, 0);  // no hint of a control under the mouse
        SetForegroundWindow(w);
        PostMessageA(w, WM_SYSCOMMAND, SC_KEYMENU, 0);
        Sleep(300);
        for (int i = 0; i < bar; ++i) press(w, VK_RIGHT);
        for (int i = 0; i < item_number; ++i) press(w, VK_DOWN);
        if (cmd == "menuopen") {
            Sleep(hover_ms);
        } else {
            transcript << "menu " << bar << " " << item_number << std::endl;
            press(w, VK_RETURN);
            settle(w);
        }
    } else if (cmd == "menuclose") {
        HWND w = wait_for("the main window", main_window);
        press(w, VK_ESCAPE);
        press(w, VK_ESCAPE);
        settle(w);
    } else if (cmd == "hover") {
        args >> a;
        HWND c = wait_for("control " + a, [&] { return find_control(a); });
        RECT r;
        GetWindowRect(c, &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Sleep(hover_ms);  // the pop-up hint shows after a short rest
        settle(c);
    } else if (cmd == "text" || cmd == "state") {
        args >> a;
        std::string expected;
        std::getline(args >> std::ws, expected);
        HWND c = wait_for("control " + a, [&] { return find_control(a); });
        auto seen = [&] {
            if (cmd == "text") return quoted(text_of(c));
            return std::string(IsWindowVisible(c) ? "visible" : "hidden") +
                   (IsWindowEnabled(c) ? " enabled" : " disabled");
        };
        // With an expected value, give the program time to get there.
        std::string now = seen();
        DWORD start_tick = GetTickCount();
        while (!expected.empty() && now != expected && GetTickCount() - start_tick < settle_ms) {
            Sleep(poll_ms);
            now = seen();
        }
        transcript << cmd << " " << a << " " << now << std::endl;
    } else if (cmd == "list") {
        int first = 0;
        args >> a >> first;
        HWND c = wait_for("control " + a, [&] { return find_control(a); });
        auto count = SendMessageA(c, LB_GETCOUNT, 0, 0);
        transcript << "list " << a << " " << count << std::endl;
        for (LRESULT i = 0; i < count && i < first; ++i)
            transcript << "  " << quoted(item(c, i)) << std::endl;
    } else if (cmd == "reach" || cmd == "scroll") {
        args >> a;
        HWND c = wait_for("control " + a, [&] { return find_control(a); });
        if (cmd == "reach") {
            transcript << "reach " << a << " " << list_reach(c) << std::endl;
        } else {
            PostMessageA(c, WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
            settle(c);
        }
    } else if (cmd == "fit") {
        args >> a;
        HWND w = wait_for_window(a);
        transcript << "fit " << a << " " << captions_fit(w) << std::endl;
    } else if (cmd == "shot") {
        args >> a;
        request_shot(a);
    } else if (cmd == "copy") {
        args >> a >> b;
        if (!CopyFileA(a.c_str(), b.c_str(), FALSE)) fail("cannot copy " + a + " to " + b);
    } else if (cmd == "exit") {
        if (WaitForSingleObject(child.hProcess, wait_ms) != WAIT_OBJECT_0)
            fail("the program did not end");
        DWORD code = 0;
        GetExitCodeProcess(child.hProcess, &code);
        transcript << "exit " << code << std::endl;
    } else {
        fail("unknown command " + cmd);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: veltauto SCENARIO TRANSCRIPT\n";
        return 2;
    }
    transcript.open(argv[2], std::ios::trunc);
    std::ifstream scenario(argv[1]);
    if (!scenario) fail(std::string("cannot read ") + argv[1]);
    std::string line;
    while (std::getline(scenario, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream args(line);
        std::string cmd;
        args >> cmd;
        run(cmd, args);
    }
    return 0;
}
