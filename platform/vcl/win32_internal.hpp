// What the three source files of the Win32 backend share: the backend class, the lookup from a
// window to its control object, and the painting of the controls we draw ourselves.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "dialogs.hpp"
#include "forms.hpp"
#include "win32.hpp"

namespace vcl::win32 {

// Class names of the windows we paint ourselves.
inline constexpr const char* panel_class = "TPanel";
inline constexpr const char* group_box_class = "TGroupBox";
inline constexpr const char* image_class = "TImage";
// The application's own window: never seen itself, it owns the main form and carries the
// application's title, so the task bar shows that title while the main form keeps its caption.
inline constexpr const char* application_class = "TApplication";

// Room beside a list box item's text: the box draws it a pixel or two in from its left edge.
inline constexpr int list_text_margin = 4;

// Control identifiers start here (below are the system's IDOK and friends); menu items above.
inline constexpr int first_control_id = 100;
inline constexpr int first_menu_id = 1000;
// The property that names a window's control object, so tests can find "ButtonOption1".
inline constexpr const char* name_property = "VclName";
// The property that names a window's font ("HEIGHT WEIGHT CHARSET PITCH FACE", as in its
// LOGFONT), so tests in another process can measure its texts as it draws them.
inline constexpr const char* font_property = "VclFont";

class backend_impl final : public backend {
  public:
    void changed(TControl& c, prop p) override;
    void focus(TControl& c) override;
    void show(TForm& f) override;
    void hide(TForm& f) override;
    void run_modal(TForm& f) override;
    void run(TApplication& app) override;
    void quit(TApplication& app) override;
    int message_box(TApplication& app, const std::string& text, const std::string& caption,
                    unsigned flags) override;
    bool open_dialog(TOpenDialog& d) override;
    bool open_document(const std::string& path) override;

    // Window <-> control.
    TControl* control_of(HWND w) const;
    HWND window_of(const TControl& c) const { return static_cast<HWND>(c.peer); }
    TMenuItem* menu_item(int id) const;
    TMenuItem* popup_item(HMENU menu, int index) const;

    HFONT font(const TFont& f);
    // Gives the control's window its font, and names it in the window's font property.
    void give_font(TControl& c, bool redraw);
    HBRUSH brush(TColor c);
    static COLORREF colour(TColor c);

    // Keyboard and mouse handling before a message is dispatched; true when it was consumed.
    bool pre_translate(MSG& m);
    LRESULT window_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

  private:
    void create(TForm& f);
    void create_control(TControl& c, int id);
    HMENU create_menu(TForm& f);
    // The form's pop-up hints, made at the first call.
    HWND tooltip(TForm& f);
    void add_tooltip(TForm& f, TControl& c);
    void place(TControl& c);
    // Widens the scroll range of a list box to its items from `from` on, so that a line wider
    // than the box can be scrolled into view; from 0, the range is measured anew.
    void fit_list_width(TControl& c, std::size_t from);
    static void register_classes();
    // The application window, made with the first form that is the main form.
    HWND application_window();
    // The owner of a notice or a system dialog: the main form once it is shown, before that the
    // application window (shown, so the task bar names the program and not the notice).
    HWND dialog_owner(TApplication& app);

    std::unordered_map<HWND, TControl*> controls_;
    std::map<int, TMenuItem*> menu_items_;
    std::map<HMENU, std::vector<TMenuItem*>> popups_;
    std::map<const TForm*, HWND> tooltips_;
    std::map<const TForm*, HWND> saved_focus_;
    std::map<std::string, HFONT> fonts_;
    std::map<TColor, HBRUSH> brushes_;
    // Hidden list boxes not given their font yet (create_control).
    std::set<const TControl*> font_pending_;
    // The width in pixels a list box scrolls over (its widest item's).
    std::map<const TControl*, int> list_widths_;
    int next_menu_id_ = first_menu_id;
    TApplication* app_ = nullptr;
    HWND application_window_ = nullptr;

    friend LRESULT CALLBACK application_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
};

backend_impl& the_backend();
LRESULT CALLBACK shared_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK application_proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// Painting (win32_paint.cpp).
void paint_button(backend_impl& b, const DRAWITEMSTRUCT& d, TControl& c);
void paint_container(backend_impl& b, HWND w, TControl& c);

// The window text of a memo: its lines joined by CR LF.
std::string memo_text(const TMemo& m);

}  // namespace vcl::win32
