// SyncFile on Linux.
#include "sync_file.h"

#include <unistd.h>

bool SyncFile(std::FILE* file) { return fsync(fileno(file)) == 0; }
