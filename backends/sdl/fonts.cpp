#include "backends/sdl/fonts.h"

// NB_FONT_DIR comes from the build (assets/fonts of the source tree).
#define NB_INCBIN(sym, file)                                   \
    asm(".section .rodata\n"                                   \
        ".balign 16\n"                                         \
        ".hidden " #sym "\n"                                   \
        ".global " #sym "\n" #sym ":\n"                        \
        ".incbin \"" NB_FONT_DIR "/" file "\"\n"               \
        ".hidden " #sym "_end\n"                               \
        ".global " #sym "_end\n" #sym "_end:\n"                \
        ".byte 0\n"                                            \
        ".previous\n")

NB_INCBIN(nb_font_regular, "DejaVuSans.ttf");
NB_INCBIN(nb_font_bold, "DejaVuSans-Bold.ttf");

extern "C" {
extern const unsigned char nb_font_regular[];
extern const unsigned char nb_font_regular_end[];
extern const unsigned char nb_font_bold[];
extern const unsigned char nb_font_bold_end[];
}

namespace nb::sdl {

FontData fontRegular() {
    return {nb_font_regular, std::size_t(nb_font_regular_end - nb_font_regular)};
}
FontData fontBold() { return {nb_font_bold, std::size_t(nb_font_bold_end - nb_font_bold)}; }

}  // namespace nb::sdl
