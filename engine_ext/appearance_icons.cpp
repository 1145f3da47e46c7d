// The sixteen icons of Text notes, each in a 20 by 20 box at the origin: round caps, round
// joins (mitred where corners must stay sharp), miter limit 4, outlines filled with the
// note's colour and stroked black; white where an icon has an inner shape.
#include "engine_ext/appearance_content.h"

#include <cstring>

namespace {

// Line style holds for the paths painted after it, so it is written before an icon's outlines. The
// closing newline keeps the last operator apart from whatever is appended next.
const char *const RoundJoins = "1 J 1 j 4 M\n";
const char *const SharpJoins = "1 J 0 j 4 M\n";
// Changes the fill colour only, so outlines keep their stroke colour. It stays in force until
// another fill colour is written.
const char *const White = "1 1 1 rg\n";

// Equal radii make the ellipse a circle, and `B` then fills and strokes it with the current
// colours. A colour meant for the disc must therefore be written before the call.
void disc(fz_context *p_ctx, fz_buffer *p_buffer, float p_cx, float p_cy, float p_radius)
{
    zo_ap_ellipse(p_ctx, p_buffer, p_cx, p_cy, p_radius, p_radius);
    zo_ap_text(p_ctx, p_buffer, "B\n");
}

struct FixedIcon
{
    const char *name;
    const char *joins;
    // Complete path and painting operators, but no colour: the icon takes the fill colour in force
    // when it is written.
    const char *content;
};

// Icons drawn from fixed outlines alone.
const FixedIcon FixedIcons[] = {
    {"Check", RoundJoins,
     "0.789 6.875 m 3.672 11.273 l 8.367 7.215 l 15.008 19.188 l 19.234 16.145 l 8.836 0.855 l h B\n"},
    {"Cross", SharpJoins,
     "0.707 3.805 m 3.805 0.707 l 10 6.902 l 16.195 0.707 l 19.293 3.805 l 13.098 10 l 19.293 16.195 l "
     "16.195 19.293 l 10 13.098 l 3.805 19.293 l 0.707 16.195 l 6.902 10 l h B\n"},
    {"Insert", RoundJoins, "19 1 m 1 1 l 10 19 l h B\n"},
    {"NewParagraph", RoundJoins,
     "18 10.141 m 2 10.141 l 10 19.141 l h B\n"
     "2.5 1 m 4 1 l 4 5.8 l 7 1 l 8.5 1 l 8.5 8.5 l 7 8.5 l 7 3.7 l 4 8.5 l 2.5 8.5 l h B\n"
     "10.5 1 m 12 1 l 12 4 l 14.8 4 l 16.2 4 17.5 4.9 17.5 6.25 c 17.5 7.6 16.2 8.5 14.8 8.5 c 10.5 8.5 l h "
     "12 5.3 m 12 7.2 l 14.6 7.2 l 15.4 7.2 16 6.8 16 6.25 c 16 5.7 15.4 5.3 14.6 5.3 c h B\n"},
    {"Paragraph", RoundJoins,
     "8 19 m 17 19 l 17 17.3 l 15.3 17.3 l 15.3 1 l 13.6 1 l 13.6 17.3 l 11.9 17.3 l 11.9 1 l 10.2 1 l "
     "10.2 10.5 l 7.3 10.5 5 12.4 5 14.75 c 5 17.1 7.3 19 8 19 c h B\n"},
    {"RightArrow", RoundJoins, "19 10 m 10 1 l 10 7 l 1 7 l 1 13 l 10 13 l 10 19 l h B\n"},
    {"RightPointer", RoundJoins, "0.977 17.137 m 4.316 10.152 l 0.977 3.137 l 18.977 10.199 l h B\n"},
    {"Star", RoundJoins,
     "10 19 m 7.8 12.229 l 0.68 12.228 l 6.44 8.043 l 4.24 1.272 l 10 5.456 l 15.76 1.272 l 13.56 8.043 l "
     "19.32 12.228 l 12.2 12.229 l h B\n"},
    {"UpArrow", RoundJoins, "10 19 m 1 10 l 7 10 l 7 1 l 13 1 l 13 10 l 19 10 l h B\n"},
    {"UpLeftArrow", RoundJoins,
     "1 18.484 m 3.637 3.121 l 7.879 7.363 l 14.242 1 l 18.484 5.242 l 12.121 11.605 l 16.363 15.848 l h B\n"},
    {"Comment", SharpJoins,
     "1.596 19.637 m 18.404 19.637 l 19.011 19.637 19.504 19.144 19.504 18.537 c 19.504 5.159 l "
     "19.504 4.552 19.011 4.059 18.404 4.059 c 6.2 4.059 l 3.035 1.188 l 3.6 4.059 l 1.596 4.059 l "
     "0.989 4.059 0.496 4.552 0.496 5.159 c 0.496 18.537 l 0.496 19.144 0.989 19.637 1.596 19.637 c h B\n"
     "3 16.633 m 17 16.633 l 3 13.633 m 17 13.633 l 3 10.633 m 17 10.633 l 3 7.633 m 17 7.633 l S\n"},
};

// A page with its top left corner cut from (2.5, 16) to (6, 19.5), then the fold and the ruled
// lines, which are stroked only. The line at height 16 starts at x 9 instead of 5 to clear the
// fold.
const char *const NoteIcon = "17.5 0.5 m 2.5 0.5 l 2.5 16 l 6 19.5 l 17.5 19.5 l h B\n"
                             "2.5 16 m 5.992 16.035 l 6 19.5 l S\n"
                             "5 13 m 15 13 l 5 10 m 15 10 l 5 7 m 15 7 l 5 4 m 15 4 l 9 16 m 15 16 l S\n";

} // namespace

// Names are matched exactly, case included, and an unknown one gets the note icon. The note's
// colour must already be the fill colour on entry, since `p_fill` is written only where an icon
// has to return to it after white.
void zo_ap_note_icon(fz_context *p_ctx, fz_buffer *p_buffer, const char *p_name, const char *p_fill)
{
    if (!std::strcmp(p_name, "Circle")) {
        zo_ap_text(p_ctx, p_buffer, RoundJoins);
        disc(p_ctx, p_buffer, 10, 10, 9.5f);
        zo_ap_text(p_ctx, p_buffer, White);
        // Painted over the first disc, this leaves a coloured ring 9.5 - 5.699 = 3.801 wide. In
        // the reverse order the large disc would hide the white one.
        disc(p_ctx, p_buffer, 10, 10, 5.699f);
        return;
    }
    if (!std::strcmp(p_name, "CrossHairs")) {
        zo_ap_text(p_ctx, p_buffer, RoundJoins);
        disc(p_ctx, p_buffer, 10, 10, 9.5f);
        zo_ap_text(p_ctx, p_buffer, White);
        disc(p_ctx, p_buffer, 10, 10, 7.355f);
        // White is still the fill colour here; without this the cross would be white as well.
        zo_ap_text(p_ctx, p_buffer, p_fill);
        // `0 j` gives the cross sharp corners while the two discs keep the round setting. Its arms
        // are 2 wide and run from 5 to 15.
        zo_ap_text(p_ctx, p_buffer, "0 j\n9 5 m 11 5 l 11 9 l 15 9 l 15 11 l 11 11 l 11 15 l 9 15 l 9 11 l 5 11 l "
                                    "5 9 l 9 9 l h B\n");
        return;
    }
    if (!std::strcmp(p_name, "Help")) {
        zo_ap_text(p_ctx, p_buffer, RoundJoins);
        // An empty dash array makes the strokes solid.
        zo_ap_text(p_ctx, p_buffer, "[] 0 d\n");
        disc(p_ctx, p_buffer, 10, 10, 9.5f);
        zo_ap_text(p_ctx, p_buffer, White);
        zo_ap_text(p_ctx, p_buffer,
                   "7.2 13.6 m 7.4 15.6 8.8 16.7 10.2 16.7 c 12 16.7 13.4 15.5 13.4 13.8 c "
                   "13.4 12.4 12.5 11.7 11.6 11 c 10.9 10.4 10.8 10 10.8 9.2 c 10.8 7 l 8.8 7 l 8.8 9.4 l "
                   "8.8 10.7 9.4 11.4 10.3 12.1 c 11 12.7 11.4 13.1 11.4 13.8 c 11.4 14.5 10.9 14.9 10.2 14.9 c "
                   "9.5 14.9 9.1 14.4 9.1 13.6 c h B\n");
        // The dot of the question mark, still in white. Its top is at 4.29 + 1.34 = 5.63, below
        // the stem, which ends at 7.
        disc(p_ctx, p_buffer, 9.8f, 4.29f, 1.34f);
        return;
    }
    if (!std::strcmp(p_name, "Key")) {
        zo_ap_text(p_ctx, p_buffer, RoundJoins);
        // The shaft comes first because the head has to cover its inner end: both end corners lie
        // about 4.42 from the head's centre, within its radius of 5.25.
        zo_ap_text(p_ctx, p_buffer,
                   "10.384 11.384 m 19.184 2.584 l 17.416 0.816 l 14.816 3.416 l 13.402 2.002 l 12.202 3.202 l "
                   "13.616 4.616 l 8.616 9.616 l h B\n");
        disc(p_ctx, p_buffer, 6.5f, 13.5f, 5.25f);
        zo_ap_text(p_ctx, p_buffer, White);
        disc(p_ctx, p_buffer, 5.2f, 14.8f, 1.6f);
        return;
    }
    for (const FixedIcon &icon : FixedIcons) {
        if (!std::strcmp(p_name, icon.name)) {
            zo_ap_text(p_ctx, p_buffer, icon.joins);
            zo_ap_text(p_ctx, p_buffer, icon.content);
            return;
        }
    }
    // No name matched, so the note icon is drawn.
    zo_ap_text(p_ctx, p_buffer, RoundJoins);
    zo_ap_text(p_ctx, p_buffer, NoteIcon);
}
