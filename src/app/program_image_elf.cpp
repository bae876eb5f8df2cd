// Linux programs are ELF images.
#include "app/program_image.h"

const std::string_view kProgramImageMagic("\x7F" "ELF", 4);
