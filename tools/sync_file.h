// Pushes a written file through the system's caches to the disk, so a rename that follows
// never leaves a name pointing at bytes that were lost.
#pragma once

#include <cstdio>

bool SyncFile(std::FILE* file);
