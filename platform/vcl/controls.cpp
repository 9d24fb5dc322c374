#include "controls.hpp"

#include <cctype>

#include "backend.hpp"
#include "forms.hpp"

namespace vcl {

TControl::TControl(control_kind k, TControl* parent, std::string name)
    : kind(k), Name(std::move(name)), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

TForm* TControl::Form() {
    TControl* c = this;
    while (c->parent_) c = c->parent_;
    return c->kind == control_kind::form ? static_cast<TForm*>(c) : nullptr;
}

void TControl::changed(prop p) {
    TForm* f = Form();
    if (f) f->Application().Backend().changed(*this, p);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed(prop::bounds);
}

void TControl::SetCaption(std::string text) {
    caption_ = std::move(text);
    changed(prop::caption);
}

void TControl::SetHint(std::string text) {
    hint_ = std::move(text);
    changed(prop::hint);
}

void TControl::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    changed(prop::visible);
}

void TControl::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    changed(prop::enabled);
}

void TControl::SetFont(const TFont& f) {
    font_ = f;
    changed(prop::font);
}

void TControl::SetColor(TColor c) {
    color_ = c;
    changed(prop::color);
}

TColor TControl::EffectiveColor() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (c->color_ != clDefault) return c->color_;
    return clBtnFace;
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

bool TControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->visible_ || !c->enabled_) return false;
    return true;
}

void TControl::SetFocus() {
    TForm* f = Form();
    if (!f) return;
    f->ActiveControl = this;
    f->Application().Backend().focus(*this);
}

std::string TControl::EffectiveHint() const {
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->hint_.empty()) return c->hint_;
    return {};
}

void TButton::Click() {
    if (ModalResult != mrNone && Form()) Form()->ModalResult = ModalResult;
    TControl::Click();
}

void TMemo::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    changed(prop::lines);
}

void TListBox::Clear() {
    items_.clear();
    changed(prop::items);
}

void TListBox::Add(std::string item) {
    items_.push_back(std::move(item));
    changed(prop::items);
}

void TStatusBar::SetSimpleText(std::string text) {
    simple_text_ = std::move(text);
    changed(prop::simple_text);
}

char accelerator_of(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

std::string strip_accelerator(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

}  // namespace vcl
