// SyncFile on Windows.
#include "sync_file.h"

#include <io.h>

bool SyncFile(std::FILE* file) { return _commit(_fileno(file)) == 0; }
