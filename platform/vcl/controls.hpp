// The controls of our small VCL layer. A control is a plain object holding its properties (place,
// text, hint, visibility, font, colour) and its OnClick event; a backend mirrors the objects to
// real windows (Win32) or keeps them as they are for tests (headless). Every setter tells the
// backend what changed, so the objects are always the truth and a test can read them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl_graphics.hpp"

namespace vcl {

class TForm;

enum class control_kind {
    form,
    button,
    speed_button,
    label,
    panel,
    memo,
    list_box,
    group_box,
    status_bar,
    image
};

// What changed, for the backend.
enum class prop { bounds, caption, hint, visible, enabled, font, color, lines, items, simple_text };

enum class TAlign { alNone, alTop, alBottom };
enum class TAlignment { taLeftJustify, taCenter, taRightJustify };
enum class TBevelCut { bvNone, bvLowered, bvRaised };

// The results a modal form ends with.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TControl {
  public:
    TControl(control_kind k, TControl* parent, std::string name);
    virtual ~TControl() = default;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const control_kind kind;
    const std::string Name;

    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Controls() const { return children_; }
    TForm* Form();  // the form this control lies on (itself for a form)

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string text);
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string text);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    TColor Color() const { return color_; }
    void SetColor(TColor c);
    // The colour the control is painted with: its own, or its parent's when it has none.
    TColor EffectiveColor() const;

    bool TabStop = false;
    TAlign Align = TAlign::alNone;

    std::function<void()> OnClick;
    virtual void Click() {
        if (OnClick) OnClick();
    }

    // Visible with every parent visible.
    bool Showing() const;
    // Showing and enabled with every parent enabled: a control a user can reach.
    bool CanFocus() const;
    void SetFocus();

    // The hint shown for this control: its own, or the nearest parent's.
    std::string EffectiveHint() const;

    // The backend's handle of this control (a window in the Win32 backend).
    void* peer = nullptr;

  protected:
    void changed(prop p);

  private:
    TControl* parent_;
    std::vector<TControl*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::string caption_, hint_;
    bool visible_ = true, enabled_ = true;
    TFont font_;
    TColor color_ = clDefault;
};

// A push button; it may carry a glyph (a bitmap resource name) beside its caption.
class TButton : public TControl {
  public:
    TButton(TControl* parent, std::string name) : TControl(control_kind::button, parent, name) {
        TabStop = true;
    }
    bool Default = false;      // ENTER on the form clicks it
    int ModalResult = mrNone;  // a click ends a modal form with this result
    std::string Glyph;         // bitmap resource, empty for none
    // Runs OnClick; a button with a modal result also ends its modal form with it.
    void Click() override;
};

// A flat glyph button that takes no focus; the glyph holds its two states side by side.
class TSpeedButton : public TControl {
  public:
    TSpeedButton(TControl* parent, std::string name)
        : TControl(control_kind::speed_button, parent, name) {}
    std::string Glyph;
    int NumGlyphs = 2;
};

class TLabel : public TControl {
  public:
    TLabel(TControl* parent, std::string name) : TControl(control_kind::label, parent, name) {}
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool Transparent = false;
};

class TPanel : public TControl {
  public:
    TPanel(TControl* parent, std::string name) : TControl(control_kind::panel, parent, name) {
        SetColor(clBtnFace);
    }
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    TBevelCut BevelInner = TBevelCut::bvNone;
};

class TMemo : public TControl {
  public:
    TMemo(TControl* parent, std::string name) : TControl(control_kind::memo, parent, name) {
        TabStop = true;
    }
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(std::vector<std::string> lines);
    bool ReadOnly = false;
    bool Border = true;
    bool OEMConvert = false;
    bool ArrowCursor = false;  // the arrow, not the text cursor, over the memo

  private:
    std::vector<std::string> lines_;
};

class TListBox : public TControl {
  public:
    TListBox(TControl* parent, std::string name) : TControl(control_kind::list_box, parent, name) {
        TabStop = true;
    }
    const std::vector<std::string>& Items() const { return items_; }
    void Clear();
    void Add(std::string item);
    int ItemHeight = 16;

  private:
    std::vector<std::string> items_;
};

class TGroupBox : public TControl {
  public:
    TGroupBox(TControl* parent, std::string name)
        : TControl(control_kind::group_box, parent, name) {}
};

// A status bar; with SimplePanel it shows one text over its whole width.
class TStatusBar : public TControl {
  public:
    TStatusBar(TControl* parent, std::string name)
        : TControl(control_kind::status_bar, parent, name) {}
    bool SimplePanel = true;
    const std::string& SimpleText() const { return simple_text_; }
    void SetSimpleText(std::string text);

  private:
    std::string simple_text_;
};

// A picture: an icon resource, drawn at the control's size when Stretch is set.
class TImage : public TControl {
  public:
    TImage(TControl* parent, std::string name) : TControl(control_kind::image, parent, name) {}
    std::string Picture;
    bool Stretch = false;
};

// The character after a single "&" in a caption, lower case; 0 when there is none.
char accelerator_of(const std::string& caption);
// The caption as it reads on the screen, without the "&" marks.
std::string strip_accelerator(const std::string& caption);

}  // namespace vcl
