// Windows programs are PE images behind their DOS stub.
#include "app/program_image.h"

const std::string_view kProgramImageMagic("MZ", 2);
