/*
 * Builds a plain Win32 window from two constant tables, one for the menu bar and one for the child
 * windows. The common controls and both window classes must be registered before any window is
 * made. The children are then created in table order, as a row may name an earlier row as its
 * parent. The window is shown only after the last child exists, and its first paint is forced
 * before the handle is returned.
 */
#include "controls_window_win32.hpp"

#include <commctrl.h>

#include <string>

namespace velt::bench {
namespace {

// The main window's outer size and place, and its menu bar.
constexpr int window_left = 72;
constexpr int window_top = 42;
constexpr int window_width = 664;
constexpr int window_height = 526;
constexpr const char* class_name = "VeltoraControlsWindow";
constexpr const char* container_class = "VeltoraControlsContainer";
constexpr const char* icon_name = "MAINICON";
constexpr int no_parent = -1;
// Child ids run from 100 in table order, clear of the menu's ids 1 to 6, as both reach a window
// procedure in WM_COMMAND.
constexpr int first_child_id = 100;

constexpr int most_menu_items = 4;
struct menu_entry {
    const char* caption;
    // Slots without a caption are null and are skipped when the menu is built.
    const char* items[most_menu_items];
};
constexpr menu_entry menu_bar[] = {
    {"File", {"E&xit"}},
    {"Season",
     {"&Check the season...", "&Undo the last standings...", "&New season...", "Season &page"}},
    {"&Help", {"&About..."}},
};

enum class kind { container, button, label, centred_label, note, read_only_note, list, status };

// One child window: its kind, parent (an index into the table, earlier), place and size in the
// parent, text (for a note: its number of lines), and whether it is shown at start.
struct child {
    kind k;
    // Must be the index of an earlier row, because the parent's handle is looked up while this row
    // is being made. Inserting a row shifts the indices that later rows refer to.
    int parent;
    // Relative to the parent's client area, so a child of a container moves along with it.
    int left, top, width, height;
    const char* text;
    int lines;
    bool shown;
};

// As many of each kind as the main window has, where it has them, in its order.
constexpr child children[] = {
    {kind::container, no_parent, 0, 0, 658, 41, "", 0, true},
    {kind::button, 0, 8, 8, 31, 31, "", 0, true},
    {kind::button, 0, 624, 8, 31, 31, "", 0, true},
    {kind::label, no_parent, 111, 48, 425, 16, "A plain fixed line of text for the label", 0, true},
    {kind::container, no_parent, 24, 72, 617, 81, "", 0, true},
    {kind::centred_label, 4, 0, 5, 617, 20, "The first title", 0, true},
    {kind::centred_label, 4, 2, 34, 615, 23, "The second title", 0, true},
    {kind::centred_label, 4, 0, 61, 617, 20, "The third title", 0, true},
    {kind::note, no_parent, 24, 160, 473, 97, "", 7, true},
    {kind::button, no_parent, 504, 192, 137, 33, "First button", 0, true},
    {kind::read_only_note, no_parent, 24, 264, 473, 81, "", 5, true},
    {kind::button, no_parent, 504, 288, 137, 33, "Second button", 0, true},
    {kind::read_only_note, no_parent, 24, 352, 473, 33, "", 2, true},
    {kind::button, no_parent, 504, 352, 137, 33, "Third button", 0, true},
    {kind::button, no_parent, 248, 400, 161, 49, "Hidden", 0, false},
    {kind::button, no_parent, 251, 408, 153, 41, "Fourth button", 0, true},
    {kind::container, no_parent, 8, 160, 641, 233, "", 0, false},
    {kind::list, 16, 8, 16, 625, 208, "", 0, false},
    {kind::status, no_parent, 0, 456, 658, 26, "", 0, true},
};
constexpr int child_count = int(sizeof children / sizeof children[0]);

std::string note_text(int lines) {
    std::string t;
    for (int i = 1; i <= lines; ++i) {
        if (i > 1) t += "\r\n";
        t += "Line " + std::to_string(i) + " of a plain fixed text, as long as a line of a note.";
    }
    return t;
}

HMENU make_menu() {
    HMENU bar = CreateMenu();
    // Counts on across the menus: Exit is 1, the Season items are 2 to 5 and About is 6. A new
    // item shifts the ids of all that follow.
    UINT id = 1;
    for (const menu_entry& top : menu_bar) {
        HMENU sub = CreatePopupMenu();
        for (const char* item : top.items)
            if (item != nullptr) AppendMenuA(sub, MF_STRING, id++, item);
        // With MF_POPUP the id argument carries the submenu's handle. The bar then owns the
        // submenu and destroys it along with itself.
        AppendMenuA(bar, MF_POPUP, UINT_PTR(sub), top.caption);
    }
    return bar;
}

bool register_class(HINSTANCE instance, WNDPROC proc, const char* name, HICON icon, HICON small) {
    WNDCLASSEXA wc{};
    // Zeroed, so that fields not set below mean none; registration fails without the right cbSize.
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = small;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // Win32 takes a system colour as a brush when one is added to its index, which keeps index 0
    // apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return RegisterClassExA(&wc) != 0;
}

HWND make_child(HINSTANCE instance, const child& c, HWND parent, int id) {
    // Both label kinds keep this class; the other kinds replace it.
    const char* cls = "STATIC";
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex = 0;
    std::string text = c.text;
    switch (c.k) {
        case kind::container:
            cls = container_class;
            style |= WS_CLIPCHILDREN;
            // Lets Tab move into the container's children when dialog-style keyboard handling is
            // in use.
            ex |= WS_EX_CONTROLPARENT;
            break;
        case kind::button:
            cls = "BUTTON";
            style |= BS_PUSHBUTTON | WS_TABSTOP;
            break;
        case kind::label:
            break;
        case kind::centred_label:
            style |= SS_CENTER;
            break;
        case kind::note:
        case kind::read_only_note:
            cls = "EDIT";
            style |=
                ES_MULTILINE | ES_AUTOVSCROLL | (c.k == kind::read_only_note ? ES_READONLY : 0);
            // Replaces the row's text, which is empty for notes.
            text = note_text(c.lines);
            break;
        case kind::list:
            cls = "LISTBOX";
            style |= LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_VSCROLL;
            ex |= WS_EX_CLIENTEDGE;
            break;
        case kind::status:
            cls = STATUSCLASSNAMEA;
            // Keeps the bar at the place and size given in the table; by default it would fit
            // itself to the bottom of its parent.
            style |= CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
            break;
    }
    // The main window's hidden controls are disabled as well.
    style |= c.shown ? WS_VISIBLE : WS_DISABLED;
    // For a child window the menu argument carries its id.
    HWND w = CreateWindowExA(ex, cls, text.c_str(), style, c.left, c.top, c.width, c.height, parent,
                             HMENU(INT_PTR(id)), instance, nullptr);
    // One panel of text across the bar, as the main window's status line shows.
    if (w != nullptr && c.k == kind::status) SendMessageA(w, SB_SIMPLE, TRUE, 0);
    return w;
}

}  // namespace

HWND show_controls_window(HINSTANCE instance, WNDPROC proc, int show) {
    // Registers the status bar's class, without which creating that child would fail.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    HICON icon = LoadIconA(instance, icon_name);
    // Goes back to the icon resource for the small size, where it has one, instead of shrinking
    // the large image.
    HICON small = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_COPYFROMRESOURCE));
    // Only the main window uses `proc`. Containers have the default procedure, so notifications
    // from their own children, such as the two small buttons at the top, end there. Registering a
    // class name twice fails, so a second call in the same process returns nullptr.
    if (!register_class(instance, proc, class_name, icon, small) ||
        !register_class(instance, DefWindowProcA, container_class, nullptr, nullptr))
        return nullptr;
    // Messages such as WM_CREATE reach `proc` during this call, before the handle is returned and
    // before any child exists. The window takes over the menu and destroys it when it is itself
    // destroyed.
    HWND w = CreateWindowExA(
        0, class_name, "Controls",
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, window_left,
        window_top, window_width, window_height, nullptr, make_menu(), instance, nullptr);
    if (w == nullptr) return nullptr;
    // Handles by table index; only entries below the current one are set.
    HWND made[child_count];
    for (int i = 0; i < child_count; ++i) {
        const child& c = children[i];
        made[i] =
            make_child(instance, c, c.parent == no_parent ? w : made[c.parent], first_child_id + i);
        if (made[i] == nullptr) return nullptr;
    }
    ShowWindow(w, show);
    // Sends the pending WM_PAINT straight to the window procedure, so the first paint does not
    // wait for the caller's message loop.
    UpdateWindow(w);
    return w;
}

}  // namespace velt::bench
