// The open dialog: a title, a filter ("Text|*.txt|All|*.*") and the chosen file name.
#pragma once

#include <string>

namespace vcl {

class TApplication;

class TOpenDialog {
  public:
    TOpenDialog(TApplication& app, std::string name) : Name(std::move(name)), app_(app) {}
    const std::string Name;
    std::string Title;
    std::string Filter;
    std::string FileName;
    // Shows the dialog. True when the user chose a file (then in FileName); false when the
    // dialog was left without a choice, with FileName as it was.
    bool Execute();
    TApplication& Application() const { return app_; }

  private:
    TApplication& app_;
};

// Message box styles and answers, with the values of the Win32 message box.
inline constexpr unsigned mb_ok = 0x0;
inline constexpr unsigned mb_retry_cancel = 0x5;
inline constexpr unsigned mb_yes_no = 0x4;
inline constexpr unsigned mb_icon_error = 0x10;
inline constexpr unsigned mb_icon_warning = 0x30;
inline constexpr unsigned mb_icon_information = 0x40;
inline constexpr unsigned mb_task_modal = 0x2000;
inline constexpr unsigned mb_buttons_mask = 0xf;
inline constexpr unsigned mb_icon_mask = 0xf0;

inline constexpr int id_ok = 1;
inline constexpr int id_cancel = 2;
inline constexpr int id_abort = 3;
inline constexpr int id_retry = 4;
inline constexpr int id_yes = 6;
inline constexpr int id_no = 7;

}  // namespace vcl
