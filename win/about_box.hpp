// The About box: the program icon, its name, the edition's version and three credit lines.
#pragma once

#include "controls.hpp"
#include "forms.hpp"
#include "window_edition.hpp"

namespace velt::win {

class TAboutBox : public vcl::TForm {
  public:
    TAboutBox(vcl::TApplication& app, const window_edition& settings);

    vcl::TPanel* Panel1;
    vcl::TImage* ProgramIcon;
    vcl::TLabel* ProductName;
    vcl::TLabel* Version;
    vcl::TLabel* Copyright;
    vcl::TLabel* Comments;
    vcl::TLabel* WebAddress;
    vcl::TButton* OKButton;
};

}  // namespace velt::win
