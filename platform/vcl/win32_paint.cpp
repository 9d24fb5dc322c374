// The Win32 backend: the controls we draw ourselves. Buttons are owner-drawn so that their
// captions keep their font colour and their glyphs; panels, group boxes and images are windows
// of our own classes.
#include <map>

#include "win32_internal.hpp"
#include "win32_late_dlls.hpp"

namespace vcl::win32 {
namespace {

// Space between a glyph and its caption, and the inset of the focus rectangle.
constexpr int glyph_gap = 4;
constexpr int focus_inset = 4;

// Loads a bitmap resource at its first use and keeps the handle, so callers must not delete it. A
// failed load is cached as null too and leaves the button without a glyph.
HBITMAP glyph_bitmap(const std::string& name) {
    static std::map<std::string, HBITMAP> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto h = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), name.c_str(), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    cache[name] = h;
    return h;
}

// Draws image `index` of a glyph strip of `count` images, with the colour of its bottom-left
// pixel transparent (the VCL's rule for glyphs).
void draw_glyph(HDC dc, HBITMAP bmp, int count, int index, int x, int y) {
    BITMAP bm{};
    GetObjectA(bmp, sizeof bm, &bm);
    // The images lie side by side: a strip 32 pixels wide with 2 images gives w = 16, and image 1
    // starts at 16. A count of 0 or less is taken as 1.
    int w = bm.bmWidth / (count > 0 ? count : 1);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    // The key comes from the strip's first image and serves for every image in it.
    COLORREF key = GetPixel(mem, 0, bm.bmHeight - 1);
    static auto transparent_blt = late<decltype(&TransparentBlt)>("msimg32.dll", "TransparentBlt");
    // Without msimg32 the glyph is drawn whole, its background colour included.
    if (transparent_blt == nullptr ||
        !transparent_blt(dc, x, y, w, bm.bmHeight, mem, w * index, 0, w, bm.bmHeight, key))
        BitBlt(dc, x, y, w, bm.bmHeight, mem, w * index, 0, SRCCOPY);
    // The bitmap stays in the cache, so it is taken out of the memory context before that is
    // deleted; a bitmap can be selected into only one context at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
}

// A null or unreadable bitmap measures 0 by 0, so the layout in paint_button needs no case of its
// own for it.
SIZE glyph_size(HBITMAP bmp, int count) {
    BITMAP bm{};
    if (!bmp || !GetObjectA(bmp, sizeof bm, &bm)) return {0, 0};
    return {bm.bmWidth / (count > 0 ? count : 1), bm.bmHeight};
}

}  // namespace

void paint_button(backend_impl& b, const DRAWITEMSTRUCT& d, TControl& c) {
    HDC dc = d.hDC;
    RECT r = d.rcItem;
    bool pushed = d.itemState & ODS_SELECTED;
    bool focused = d.itemState & ODS_FOCUS;
    bool disabled = d.itemState & ODS_DISABLED;
    bool speed = c.kind == control_kind::speed_button;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (!speed) {
        auto& btn = static_cast<TButton&>(c);
        // The black outline takes one pixel on each side, and r shrinks by as much so that the
        // button frame is drawn inside it.
        if (btn.Default || focused) {
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&r, -1, -1);
        }
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    } else {
        DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }

    std::string glyph =
        speed ? static_cast<TSpeedButton&>(c).Glyph : static_cast<TButton&>(c).Glyph;
    int count = speed ? static_cast<TSpeedButton&>(c).NumGlyphs : 1;
    HBITMAP bmp = glyph.empty() ? nullptr : glyph_bitmap(glyph);
    SIZE gs = glyph_size(bmp, count);

    HGDIOBJ old_font = SelectObject(dc, b.font(c.Font()));
    RECT text{0, 0, 0, 0};
    // DT_CALCRECT only measures the text, in the font selected just before; an empty caption
    // leaves the width at 0.
    if (!c.Caption().empty())
        DrawTextA(dc, c.Caption().c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT);
    int tw = text.right - text.left, th = text.bottom - text.top;
    // The gap counts only when there are both a glyph and a caption. With a glyph of 16 and a
    // caption of 40, total is 60; in a button 100 wide x is 20, or 21 when pushed, and the caption
    // starts 20 further on.
    int total = gs.cx + (gs.cx && tw ? glyph_gap : 0) + tw;
    int shift = pushed ? 1 : 0;
    int x = (d.rcItem.right - d.rcItem.left - total) / 2 + shift;
    int mid = (d.rcItem.bottom - d.rcItem.top) / 2 + shift;
    if (bmp) {
        // Image 1 is the disabled look; a strip of one image shows image 0 in either state.
        draw_glyph(dc, bmp, count, disabled && count > 1 ? 1 : 0, x, mid - gs.cy / 2);
        x += gs.cx + (tw ? glyph_gap : 0);
    }
    if (tw) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc,
                     disabled ? GetSysColor(COLOR_GRAYTEXT) : backend_impl::colour(c.Font().Color));
        RECT tr{x, mid - th / 2, x + tw, mid - th / 2 + th};
        DrawTextA(dc, c.Caption().c_str(), -1, &tr, DT_SINGLELINE | DT_LEFT | DT_TOP);
    }
    // The font belongs to the backend's cache and must not stay selected in a context that Windows
    // owns.
    SelectObject(dc, old_font);
    if (focused && !speed) {
        RECT f = d.rcItem;
        InflateRect(&f, -focus_inset, -focus_inset);
        DrawFocusRect(dc, &f);
    }
}

void paint_container(backend_impl& b, HWND w, TControl& c) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the window as painted; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    // Nothing was erased beforehand, since window_proc only answers WM_ERASEBKGND for these
    // windows, so the whole area is filled here.
    FillRect(dc, &r, b.brush(c.EffectiveColor()));
    if (c.kind == control_kind::panel) {
        auto& p = static_cast<TPanel&>(c);
        if (p.BevelOuter != TBevelCut::bvNone) {
            // BF_ADJUST shrinks r to the inside of the edge just drawn, so the inner bevel fits
            // within the outer one.
            DrawEdge(dc, &r,
                     p.BevelOuter == TBevelCut::bvRaised ? BDR_RAISEDOUTER : BDR_SUNKENOUTER,
                     BF_RECT | BF_ADJUST);
        }
        if (p.BevelInner != TBevelCut::bvNone) {
            DrawEdge(dc, &r,
                     p.BevelInner == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENINNER,
                     BF_RECT | BF_ADJUST);
        }
    } else if (c.kind == control_kind::group_box) {
        HGDIOBJ old = SelectObject(dc, b.font(c.Font()));
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        RECT frame = r;
        // The frame's top line runs through the middle of the caption: a text height of 16 puts it
        // at 8. The opaque caption drawn afterwards covers the line behind it, so the frame must
        // come first.
        frame.top = tm.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (!c.Caption().empty()) {
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, backend_impl::colour(c.EffectiveColor()));
            SetTextColor(dc, backend_impl::colour(c.Font().Color));
            TextOutA(dc, 8, 0, c.Caption().c_str(), int(c.Caption().size()));
        }
        SelectObject(dc, old);
    } else if (c.kind == control_kind::image) {
        auto& img = static_cast<TImage&>(c);
        // A size of 0 makes both LoadImageA and DrawIconEx use the icon's own size; with Stretch
        // it fills the client area.
        int iw = img.Stretch ? r.right : 0, ih = img.Stretch ? r.bottom : 0;
        auto icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), img.Picture.c_str(),
                                                  IMAGE_ICON, iw, ih, LR_DEFAULTCOLOR));
        if (icon) {
            DrawIconEx(dc, 0, 0, icon, iw, ih, 0, nullptr, DI_NORMAL);
            // The icon is loaded afresh at each painting and not shared, so it must be destroyed
            // here or every repaint would leak one.
            DestroyIcon(icon);
        }
    }
    EndPaint(w, &ps);
}

}  // namespace vcl::win32
