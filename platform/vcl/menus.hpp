// The main menu: a bar of items, each with a caption, a hint for the status line and either a
// click event or items of its own.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TMenuItem {
  public:
    TMenuItem(std::string name, std::string caption, std::string hint)
        : Name(std::move(name)), Caption(std::move(caption)), Hint(std::move(hint)) {}

    const std::string Name;
    const std::string Caption;
    const std::string Hint;
    std::function<void()> OnClick;

    TMenuItem& Add(std::string name, std::string caption, std::string hint) {
        items_.push_back(
            std::make_unique<TMenuItem>(std::move(name), std::move(caption), std::move(hint)));
        return *items_.back();
    }
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
    void Click() {
        if (OnClick) OnClick();
    }

  private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TMainMenu {
  public:
    explicit TMainMenu(std::string name) : Name(std::move(name)) {}
    const std::string Name;
    TMenuItem& Add(std::string name, std::string caption, std::string hint) {
        items_.push_back(
            std::make_unique<TMenuItem>(std::move(name), std::move(caption), std::move(hint)));
        return *items_.back();
    }
    const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
    // The item of that name anywhere in the menu, or nullptr.
    TMenuItem* Find(const std::string& name) const;

  private:
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

}  // namespace vcl
