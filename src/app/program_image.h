// What an executable image of this platform starts with, for the start-up integrity check.
#pragma once

#include <string_view>

extern const std::string_view kProgramImageMagic;
