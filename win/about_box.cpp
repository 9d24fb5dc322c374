/*
 * Builds the whole About box in its constructor; there are no handlers here. The form's frame and
 * font are set first, then a bevelled panel holding the icon and the labels, and last the OK
 * button, which hangs on the form so that it sits below the panel. The edition's settings are read
 * only while building and are not kept.
 */
#include "about_box.hpp"

#include "art.hpp"

namespace velt::win {
namespace {

constexpr vcl::TColor panel_colour = vcl::rgb(0xf5, 0xf8, 0xb1);
constexpr int font_pixels = 14;
constexpr int name_font_pixels = 17;

// White is meant for the two labels that get a gray background; straight on the pale yellow panel
// it would hardly show.
vcl::TFont name_font() {
    vcl::TFont f;
    f.Height = name_font_pixels;
    f.Color = vcl::clWhite;
    return f;
}

}  // namespace

TAboutBox::TAboutBox(vcl::TApplication& app, const window_edition& settings)
    : TForm(app, "TAboutBox", "AboutBox") {
    SetCaption("About");
    BorderStyle = vcl::TFormBorderStyle::bsDialog;
    Position = vcl::TPosition::poScreenCenter;
    ClientSize = true;
    // The panel ends at 16 + 198 = 214 and the button at 222 + 30 = 252, which leaves 10 pixels
    // below it.
    SetBounds(0, 0, 367, 262);
    vcl::TFont f;
    f.Height = font_pixels;
    SetFont(f);

    Panel1 = Make<vcl::TPanel>(this, "Panel1");
    Panel1->SetBounds(10, 16, 346, 198);
    Panel1->BevelOuter = vcl::TBevelCut::bvLowered;
    Panel1->BevelInner = vcl::TBevelCut::bvRaised;
    Panel1->SetColor(panel_colour);

    ProgramIcon = Make<vcl::TImage>(Panel1, "ProgramIcon");
    ProgramIcon->SetBounds(26, 26, 31, 23);
    ProgramIcon->Picture = art::program_icon;
    ProgramIcon->Stretch = true;

    ProductName = Make<vcl::TLabel>(Panel1, "ProductName");
    ProductName->SetBounds(74, 20, 70, 20);
    ProductName->SetCaption("Veltora");
    ProductName->SetColor(vcl::clGray);
    ProductName->SetFont(name_font());

    Version = Make<vcl::TLabel>(Panel1, "Version");
    // Place and text both come from the edition, so a longer version text needs wider bounds
    // there, not here.
    Version->SetBounds(settings.version_left, settings.version_top, settings.version_width,
                       settings.version_height);
    Version->SetCaption(settings.version);
    Version->SetColor(vcl::clGray);
    Version->SetFont(name_font());

    Copyright = Make<vcl::TLabel>(Panel1, "Copyright");
    Copyright->SetBounds(26, 104, 300, 16);
    Copyright->SetCaption("Written by the Veltora team");
    Copyright->Transparent = true;

    Comments = Make<vcl::TLabel>(Panel1, "Comments");
    Comments->SetBounds(26, 128, 300, 16);
    Comments->SetCaption("Veltora Truck Racing Group");
    Comments->Transparent = true;

    WebAddress = Make<vcl::TLabel>(Panel1, "WebAddress");
    WebAddress->SetBounds(26, 152, 300, 16);
    WebAddress->SetCaption("http://veltora.example.org/");
    WebAddress->Transparent = true;

    OKButton = Make<vcl::TButton>(this, "OKButton");
    OKButton->SetBounds(137, 222, 92, 30);
    OKButton->SetCaption("OK");
    OKButton->Default = true;
    // The modal result ends ShowModal when the button is pressed, which is why no OnClick is set.
    OKButton->ModalResult = vcl::mrOk;
}

}  // namespace velt::win
