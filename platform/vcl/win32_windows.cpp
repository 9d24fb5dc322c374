// The Win32 backend: making the windows of a form and keeping them in step with the objects.
#include "win32_internal.hpp"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace vcl::win32 {
namespace {

HINSTANCE instance() {
    return GetModuleHandleA(nullptr);
}

// The program's icon, and its small form for captions and the task bar. A window class given no
// small icon makes one from the icon's resource, again for every class registered; made here the
// same way once, it serves every class.
HICON program_icon() {
    return LoadIconA(instance(), "MAINICON");
}

HICON small_program_icon() {
    static HICON small =
        static_cast<HICON>(CopyImage(program_icon(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                     GetSystemMetrics(SM_CYSMICON), LR_COPYFROMRESOURCE));
    return small;
}

DWORD form_style(const TForm& f) {
    DWORD s = WS_CAPTION | WS_CLIPCHILDREN;
    if (f.BorderStyle == TFormBorderStyle::bsDialog) {
        s |= WS_POPUP | WS_SYSMENU;
        return s;
    }
    s |= WS_OVERLAPPED;
    if (f.SystemMenu) s |= WS_SYSMENU;
    if (f.MinimizeBox) s |= WS_MINIMIZEBOX;
    if (f.MaximizeBox) s |= WS_MAXIMIZEBOX;
    return s;
}

DWORD form_ex_style(const TForm& f) {
    return f.BorderStyle == TFormBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0;
}

}  // namespace

backend_impl& the_backend() {
    static backend_impl b;
    return b;
}

std::string memo_text(const TMemo& m) {
    std::string t;
    for (std::size_t i = 0; i < m.Lines().size(); ++i) {
        if (i > 0) t += "\r\n";
        t += m.Lines()[i];
    }
    return t;
}

COLORREF backend_impl::colour(TColor c) {
    if (c == clBtnFace || c == clDefault) return GetSysColor(COLOR_BTNFACE);
    return RGB(red_of(c), green_of(c), blue_of(c));
}

namespace {

HFONT make_font(const TFont& f, BYTE charset) {
    return CreateFontA(-f.Height, 0, 0, 0, f.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       BYTE(f.FixedPitch ? (FIXED_PITCH | FF_MODERN) : DEFAULT_PITCH),
                       f.Name.c_str());
}

// Whether the system draws `font` in the face it was asked for.
bool has_face(HFONT font, const std::string& face) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    char given[LF_FACESIZE] = "";
    GetTextFaceA(dc, LF_FACESIZE, given);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return lstrcmpiA(given, face.c_str()) == 0;
}

}  // namespace

// A face asked for in a character set it does not have is replaced by another face that has
// the set: Wine's MS Sans Serif has no East European set, and the window's texts, laid out for
// MS Sans Serif, come out in a wider face and are cut. The texts are ASCII, which every set
// holds, so the face in the system's own set is then the nearer font; when that is no better
// (the face is missing altogether), the set asked for stays.
HFONT backend_impl::font(const TFont& f) {
    std::string key = f.Name + "/" + std::to_string(f.Height) + "/" + std::to_string(f.Bold) + "/" +
                      std::to_string(int(f.Charset)) + "/" + std::to_string(f.FixedPitch);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    HFONT h = make_font(f, BYTE(f.Charset));
    if (f.Charset != TFontCharset::default_set && !has_face(h, f.Name)) {
        HFONT in_default_set = make_font(f, DEFAULT_CHARSET);
        if (has_face(in_default_set, f.Name)) std::swap(h, in_default_set);
        DeleteObject(in_default_set);
    }
    fonts_[key] = h;
    return h;
}

void backend_impl::give_font(TControl& c, bool redraw) {
    HWND w = window_of(c);
    HFONT h = font(c.Font());
    SendMessageA(w, WM_SETFONT, WPARAM(h), redraw);
    // A font handle is of no use to another process, so the font is also named in words.
    LOGFONTA lf{};
    GetObjectA(h, sizeof lf, &lf);
    std::string named = std::to_string(lf.lfHeight) + " " + std::to_string(lf.lfWeight) + " " +
                        std::to_string(int(lf.lfCharSet)) + " " +
                        std::to_string(int(lf.lfPitchAndFamily)) + " " + lf.lfFaceName;
    SetPropA(w, font_property, HANDLE(ULONG_PTR(GlobalAddAtomA(named.c_str()))));
}

HBRUSH backend_impl::brush(TColor c) {
    auto it = brushes_.find(c);
    if (it != brushes_.end()) return it->second;
    HBRUSH h = CreateSolidBrush(colour(c));
    brushes_[c] = h;
    return h;
}

TControl* backend_impl::control_of(HWND w) const {
    auto it = controls_.find(w);
    return it == controls_.end() ? nullptr : it->second;
}

TMenuItem* backend_impl::menu_item(int id) const {
    auto it = menu_items_.find(id);
    return it == menu_items_.end() ? nullptr : it->second;
}

TMenuItem* backend_impl::popup_item(HMENU menu, int index) const {
    auto it = popups_.find(menu);
    if (it == popups_.end() || index < 0 || std::size_t(index) >= it->second.size()) return nullptr;
    return it->second[std::size_t(index)];
}

void backend_impl::register_classes() {
    static bool done = false;
    if (done) return;
    done = true;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    for (const char* name : {panel_class, group_box_class, image_class}) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = shared_proc;
        wc.hInstance = instance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClassExA(&wc);
    }
}

// As in the VCL: a popup of no size in the middle of the screen, shown with the main form. The
// task bar names it; what the user does to it (close, restore, activate) goes to the main form.
HWND backend_impl::application_window() {
    if (application_window_ && IsWindow(application_window_)) return application_window_;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExA(instance(), application_class, &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = application_proc;
        wc.hInstance = instance();
        wc.hIcon = program_icon();
        wc.hIconSm = small_program_icon();
        wc.lpszClassName = application_class;
        RegisterClassExA(&wc);
    }
    const std::string title = app_ ? app_->Title : std::string();
    application_window_ =
        CreateWindowExA(0, application_class, title.c_str(),
                        WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                        GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                        nullptr, nullptr, instance(), nullptr);
    return application_window_;
}

HWND backend_impl::dialog_owner(TApplication& app) {
    app_ = &app;
    TForm* main = app.MainForm;
    if (main && main->peer && IsWindowVisible(window_of(*main))) return window_of(*main);
    // A notice of the start comes before the main form: owned by nothing, it would be a window of
    // its own in the task bar, named by its title ("Information !").
    HWND w = application_window();
    ShowWindow(w, SW_SHOWNOACTIVATE);
    return w;
}

LRESULT CALLBACK application_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    backend_impl& b = the_backend();
    TForm* main = b.app_ ? b.app_->MainForm : nullptr;
    HWND main_window = main ? b.window_of(*main) : nullptr;
    switch (msg) {
        case WM_CLOSE:
            if (main_window) PostMessageA(main_window, WM_CLOSE, 0, 0);
            return 0;
        case WM_SETFOCUS:
            // The task bar activated the application: the main form (or its open dialog) takes it.
            if (main_window && IsWindowVisible(main_window)) {
                HWND popup = GetLastActivePopup(main_window);
                SetActiveWindow(popup && IsWindowEnabled(popup) ? popup : main_window);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

void backend_impl::create(TForm& f) {
    register_classes();
    app_ = &f.Application();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExA(instance(), f.ClassName.c_str(), &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = shared_proc;
        wc.hInstance = instance();
        wc.hIcon = program_icon();
        wc.hIconSm = small_program_icon();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = f.ClassName.c_str();
        RegisterClassExA(&wc);
    }
    DWORD style = form_style(f), ex = form_ex_style(f);
    int w = f.Width(), h = f.Height();
    HMENU menu = f.Menu ? create_menu(f) : nullptr;
    if (f.ClientSize) {
        RECT r{0, 0, w, h};
        AdjustWindowRectEx(&r, style, menu != nullptr, ex);
        w = r.right - r.left;
        h = r.bottom - r.top;
    }
    int x = f.Left(), y = f.Top();
    if (f.Position == TPosition::poScreenCenter) {
        x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    }
    // The main form is owned by the application window, which alone has the task-bar entry;
    // dialogs are owned by the main form, so they stay above it.
    TForm* main = app_->MainForm;
    HWND owner = main && main != &f && main->peer ? window_of(*main) : nullptr;
    if (main == &f) owner = application_window();
    HWND hw = CreateWindowExA(ex, f.ClassName.c_str(), f.Caption().c_str(), style, x, y, w, h,
                              owner, menu, instance(), nullptr);
    f.peer = hw;
    controls_[hw] = &f;
    SetPropA(hw, name_property, HANDLE(ULONG_PTR(GlobalAddAtomA(f.Name.c_str()))));

    // As in the VCL, a later control lies above the earlier ones where they overlap. A new child
    // window goes below its siblings, so the controls are made from the last to the first, each
    // level of parents before their children: the order needs no window moved afterwards.
    const std::vector<TControl*> all = f.AllControls();
    std::vector<int> level(all.size(), 0);
    int deepest = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (TControl* p = all[i]->Parent(); p && p != &f; p = p->Parent()) ++level[i];
        deepest = std::max(deepest, level[i]);
    }
    for (int l = 0; l <= deepest; ++l)
        for (std::size_t i = all.size(); i-- > 0;)
            if (level[i] == l) create_control(*all[i], first_control_id + int(i));
}

// The pop-up hints of a form are made when the mouse first moves over it (pre_translate), not
// with the form: a window and a tool per control that a start would make before its first paint
// and that no one sees before the pointer comes.
HWND backend_impl::tooltip(TForm& f) {
    auto it = tooltips_.find(&f);
    if (it != tooltips_.end()) return it->second;
    HWND tip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, window_of(f), nullptr, instance(), nullptr);
    tooltips_[&f] = tip;
    for (TControl* c : f.AllControls()) add_tooltip(f, *c);
    return tip;
}

HMENU backend_impl::create_menu(TForm& f) {
    std::vector<TMenuItem*> bar_items;
    HMENU bar = CreateMenu();
    for (const auto& top : f.Menu->Items()) {
        bar_items.push_back(top.get());
        if (top->Items().empty()) {
            int id = next_menu_id_++;
            menu_items_[id] = top.get();
            AppendMenuA(bar, MF_STRING, UINT_PTR(id), top->Caption.c_str());
            continue;
        }
        HMENU sub = CreatePopupMenu();
        std::vector<TMenuItem*> sub_items;
        for (const auto& item : top->Items()) {
            int id = next_menu_id_++;
            menu_items_[id] = item.get();
            sub_items.push_back(item.get());
            AppendMenuA(sub, MF_STRING, UINT_PTR(id), item->Caption.c_str());
        }
        popups_[sub] = sub_items;
        AppendMenuA(bar, MF_POPUP, UINT_PTR(sub), top->Caption.c_str());
    }
    popups_[bar] = bar_items;
    return bar;
}

void backend_impl::create_control(TControl& c, int id) {
    const char* cls = "STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex = 0;
    std::string text = c.Caption();
    switch (c.kind) {
        case control_kind::button:
        case control_kind::speed_button:
            cls = "BUTTON";
            style |= BS_OWNERDRAW;
            break;
        case control_kind::label: {
            auto& l = static_cast<TLabel&>(c);
            style |= SS_NOTIFY;
            if (l.Alignment == TAlignment::taCenter) style |= SS_CENTER;
            if (l.Alignment == TAlignment::taRightJustify) style |= SS_RIGHT;
            break;
        }
        case control_kind::panel:
            cls = panel_class;
            style |= WS_CLIPCHILDREN;
            ex |= WS_EX_CONTROLPARENT;
            break;
        case control_kind::group_box:
            cls = group_box_class;
            style |= WS_CLIPCHILDREN;
            ex |= WS_EX_CONTROLPARENT;
            break;
        case control_kind::image:
            cls = image_class;
            break;
        case control_kind::memo: {
            auto& m = static_cast<TMemo&>(c);
            cls = "EDIT";
            style |= ES_MULTILINE | ES_AUTOVSCROLL;
            if (m.ReadOnly) style |= ES_READONLY;
            if (m.OEMConvert) style |= ES_OEMCONVERT;
            if (m.Border) style |= WS_BORDER;
            // The lines are set once the font is: an edit control lays its text out again with
            // every font it is given, and its lines are the slowest part of making it.
            text.clear();
            break;
        }
        case control_kind::list_box:
            cls = "LISTBOX";
            // The horizontal scroll bar shows only while an item is wider than the box.
            style |= LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL;
            ex |= WS_EX_CLIENTEDGE;
            break;
        case control_kind::status_bar:
            cls = STATUSCLASSNAMEA;
            style |= CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
            text.clear();
            break;
        case control_kind::form:
            return;
    }
    if (c.TabStop) style |= WS_TABSTOP;
    if (c.Visible()) style |= WS_VISIBLE;
    if (!c.Enabled()) style |= WS_DISABLED;
    HWND parent = window_of(*c.Parent());
    HWND w = CreateWindowExA(ex, cls, text.c_str(), style, c.Left(), c.Top(), c.Width(), c.Height(),
                             parent, HMENU(INT_PTR(id)), instance(), nullptr);
    c.peer = w;
    controls_[w] = &c;
    SetPropA(w, name_property, HANDLE(ULONG_PTR(GlobalAddAtomA(c.Name.c_str()))));
    // A list box measures its font as it gets it: a hidden one gets it when it is first shown.
    if (c.kind == control_kind::list_box && !c.Visible())
        font_pending_.insert(&c);
    else
        give_font(c, false);
    if (c.kind == control_kind::memo) SetWindowTextA(w, memo_text(static_cast<TMemo&>(c)).c_str());
    // The window was made at its bounds; only an aligned control takes its place from its parent.
    if (c.Align != TAlign::alNone) place(c);
    if (c.kind == control_kind::list_box) {
        auto& lb = static_cast<TListBox&>(c);
        SendMessageA(w, LB_SETITEMHEIGHT, 0, lb.ItemHeight);
        for (const auto& item : lb.Items()) SendMessageA(w, LB_ADDSTRING, 0, LPARAM(item.c_str()));
        if (font_pending_.count(&c) == 0) fit_list_width(c, 0);
    }
    if (c.kind == control_kind::status_bar) {
        SendMessageA(w, SB_SIMPLE, TRUE, 0);
        changed(c, prop::simple_text);
    }
}

void backend_impl::place(TControl& c) {
    HWND w = window_of(c);
    if (!w || c.kind == control_kind::form) return;
    int x = c.Left(), y = c.Top(), cw = c.Width(), ch = c.Height();
    if (c.Align != TAlign::alNone) {
        RECT r;
        GetClientRect(window_of(*c.Parent()), &r);
        x = 0;
        cw = r.right;
        y = c.Align == TAlign::alTop ? 0 : r.bottom - ch;
    }
    MoveWindow(w, x, y, cw, ch, TRUE);
}

void backend_impl::fit_list_width(TControl& c, std::size_t from) {
    HWND w = window_of(c);
    const auto& items = static_cast<TListBox&>(c).Items();
    int width = from == 0 ? 0 : list_widths_[&c];
    if (from < items.size()) {
        HDC dc = GetDC(w);
        HGDIOBJ old = SelectObject(dc, font(c.Font()));
        for (std::size_t i = from; i < items.size(); ++i) {
            SIZE s{};
            GetTextExtentPoint32A(dc, items[i].c_str(), int(items[i].size()), &s);
            width = std::max(width, int(s.cx) + list_text_margin);
        }
        SelectObject(dc, old);
        ReleaseDC(w, dc);
    }
    if (from != 0 && width == list_widths_[&c]) return;
    list_widths_[&c] = width;
    SendMessageA(w, LB_SETHORIZONTALEXTENT, WPARAM(width), 0);
}

void backend_impl::add_tooltip(TForm& f, TControl& c) {
    if (c.Hint().empty()) return;
    TTTOOLINFOA ti{};
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = window_of(*c.Parent());
    ti.uId = UINT_PTR(window_of(c));
    ti.lpszText = const_cast<char*>(c.Hint().c_str());
    SendMessageA(tooltips_.at(&f), TTM_ADDTOOLA, 0, LPARAM(&ti));
}

void backend_impl::changed(TControl& c, prop p) {
    HWND w = window_of(c);
    if (!w) return;
    switch (p) {
        case prop::bounds:
            place(c);
            break;
        case prop::caption:
            SetWindowTextA(w, c.Caption().c_str());
            InvalidateRect(w, nullptr, TRUE);
            break;
        case prop::visible:
            if (c.Visible() && font_pending_.count(&c) != 0) changed(c, prop::font);
            if (c.kind != control_kind::form) ShowWindow(w, c.Visible() ? SW_SHOWNA : SW_HIDE);
            break;
        case prop::enabled:
            EnableWindow(w, c.Enabled());
            break;
        case prop::font:
            font_pending_.erase(&c);
            give_font(c, true);
            if (c.kind == control_kind::list_box) {
                SendMessageA(w, LB_SETITEMHEIGHT, 0, static_cast<TListBox&>(c).ItemHeight);
                fit_list_width(c, 0);
            }
            break;
        case prop::color:
            InvalidateRect(w, nullptr, TRUE);
            break;
        case prop::lines:
            SetWindowTextA(w, memo_text(static_cast<TMemo&>(c)).c_str());
            break;
        case prop::items: {
            auto& lb = static_cast<TListBox&>(c);
            auto count = SendMessageA(w, LB_GETCOUNT, 0, 0);
            if (lb.Items().empty()) {
                SendMessageA(w, LB_RESETCONTENT, 0, 0);
            } else {
                for (auto i = std::size_t(count); i < lb.Items().size(); ++i)
                    SendMessageA(w, LB_ADDSTRING, 0, LPARAM(lb.Items()[i].c_str()));
            }
            // A hidden list box without its font yet is measured when it gets it.
            if (font_pending_.count(&c) == 0)
                fit_list_width(c, lb.Items().empty() ? 0 : std::size_t(count));
            break;
        }
        case prop::simple_text: {
            auto& sb = static_cast<TStatusBar&>(c);
            SendMessageA(w, SB_SETTEXTA, 255 | SBT_NOBORDERS, LPARAM(sb.SimpleText().c_str()));
            // Also the window's own text, so that tools reading windows see what it shows.
            SendMessageA(w, WM_SETTEXT, 0, LPARAM(sb.SimpleText().c_str()));
            break;
        }
        case prop::hint: {
            TForm* f = c.Form();
            auto tip = tooltips_.find(f);
            // Without pop-up hints yet, they take the new hint when they are made.
            if (tip == tooltips_.end()) break;
            TTTOOLINFOA ti{};
            ti.cbSize = TTTOOLINFOA_V2_SIZE;
            ti.hwnd = window_of(*c.Parent());
            ti.uId = UINT_PTR(w);
            ti.lpszText = const_cast<char*>(c.Hint().c_str());
            SendMessageA(tip->second, TTM_UPDATETIPTEXTA, 0, LPARAM(&ti));
            break;
        }
    }
}

void backend_impl::focus(TControl& c) {
    if (HWND w = window_of(c)) SetFocus(w);
}

void backend_impl::show(TForm& f) {
    if (!f.peer) create(f);
    HWND w = window_of(f);
    if (HWND owner = GetWindow(w, GW_OWNER); owner && owner == application_window_)
        ShowWindow(owner, SW_SHOWNOACTIVATE);
    ShowWindow(w, SW_SHOW);
    UpdateWindow(w);
    TControl* first = f.ActiveControl;
    for (TControl* c : f.AllControls()) {
        if (first) break;
        if (c->TabStop && c->CanFocus()) first = c;
    }
    if (first) SetFocus(window_of(*first));
}

void backend_impl::hide(TForm& f) {
    if (HWND w = window_of(f)) ShowWindow(w, SW_HIDE);
}

}  // namespace vcl::win32

vcl::backend& vcl::win32_backend() {
    return win32::the_backend();
}
