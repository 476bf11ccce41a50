// The account popups: the cloud pictures of the login outcome, the provider buttons and the spinner.
#include <cmath>

#include "ArtKit.h"

using namespace artgen;

namespace {

// A cloud of three lobes on a flat base, centred in a w-by-h box.
void Cloud(cairo_t* cr, double w, double h) {
    // In a 260 box the lobe unit r is 41.6 and the centre sits at 130, 143, a little below the
    // middle.
    double cx = w / 2, cy = h / 2 + h * 0.05, r = w * 0.16;
    cairo_new_path(cr);
    // Cairo's angles run clockwise on screen, so the left lobe goes from its bottom over the left
    // side to its top. Straight lines join the arcs, the right lobe ends pointing down, and
    // closing the path draws the base. Only the path is made, so it serves both the shadow and the
    // fill.
    cairo_arc(cr, cx - r * 1.25, cy + r * 0.25, r * 0.95, Pi * 0.5, Pi * 1.5);
    cairo_arc(cr, cx - r * 0.35, cy - r * 0.55, r * 1.1, Pi * 1.05, Pi * 1.9);
    cairo_arc(cr, cx + r * 0.9, cy - r * 0.05, r * 1.2, Pi * 1.3, Pi * 2.5);
    cairo_close_path(cr);
}

void CloudPicture(const char* name, Rgba top, Rgba bottom, bool signedIn) {
    Draw(260, 260, name, [=](cairo_t* cr) {
        // The shadow is painted first so that the cloud covers it. It uses a context of its own,
        // which is why the path is built again below.
        SoftShadow(
            cr, 260, 260, [](cairo_t* c) { Cloud(c, 260, 260); }, Hex(0x2F1F66, 0.35), 6, 6);
        Cloud(cr, 260, 260);
        VerticalGradient(cr, 60, 210, {{0, top}, {1, bottom}});
        cairo_fill(cr);
        cairo_set_line_width(cr, 16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        Set(cr, Hex(0xFFFFFF));
        // A tick when signed in; either mark is only a path here and shares the stroke below.
        if (signedIn) {
            cairo_move_to(cr, 95, 145);
            cairo_line_to(cr, 122, 172);
            cairo_line_to(cr, 170, 118);
        } else {
            // An arrow up into the cloud: progress waiting to be saved.
            cairo_move_to(cr, 130, 185);
            cairo_line_to(cr, 130, 115);
            cairo_move_to(cr, 103, 140);
            cairo_line_to(cr, 130, 113);
            cairo_line_to(cr, 157, 140);
        }
        cairo_stroke(cr);
    });
}

// The corners end 46 units from the canvas edge (6 inset plus radius 40), so a border of 50 keeps
// them whole when the button is stretched.
void ProviderButton(const char* name, Rgba top, Rgba bottom, Rgba edge) {
    Draw(
        160, 112, name,
        [=](cairo_t* cr) {
            SoftShadow(
                cr, 160, 112, [](cairo_t* c) { RoundRect(c, 6, 6, 148, 94, 40); }, Hex(0x000000, 0.35), 4, 4);
            RoundRect(cr, 6, 6, 148, 94, 40);
            VerticalGradient(cr, 6, 100, {{0, top}, {1, bottom}});
            // Keeps the path so that the edge can be stroked along the same outline.
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            Set(cr, edge);
            cairo_stroke(cr);
        },
        Border(50, 50, 50, 50));
}

}  // namespace

ARTGEN_SET(Accounts) {
    CloudPicture("img_data_logined", Hex(0x8FD7FF), Hex(0x4A8FE8), true);
    CloudPicture("img_data_logout", Hex(0xC9BEF2), Hex(0x8C7AD6), false);
    ProviderButton("btn_login_fb", Hex(0x5B7FD6), Hex(0x35529E), Hex(0x263D7A));
    ProviderButton("btn_login_google", Hex(0xFFFFFF), Hex(0xE9E6F2), Hex(0xB9B1D6));
    ProviderButton("btn_login_apple", Hex(0x3A3A3F), Hex(0x141416), Hex(0x000000));
    // Twelve dots fading round a circle; the popups turn it.
    Draw(160, 160, "img_login_spinner", [](cairo_t* cr) {
        for (int i = 0; i < 12; ++i) {
            // Steps of 30 degrees; the minus on the sine makes them run counterclockwise, since y
            // points down.
            double a = i * Pi / 6;
            cairo_arc(cr, 80 + 58 * std::cos(a), 80 - 58 * std::sin(a), 11, 0, 2 * Pi);
            // Opacity rises evenly from 0.15 for the first dot to 1 for the twelfth.
            Set(cr, Hex(0x5B43B5, 0.15 + 0.85 * i / 11.0));
            cairo_fill(cr);
        }
    });
}
