// Writes data archives in the game's format, for svpack and the data-pack generator.
#include "archive_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "gfx/archive.h"
#include "sync_file.h"

namespace {

// Writes the value as four bytes, least significant first; for example, 0x01020304 is appended as
// 04 03 02 01.
void PutUint32(std::vector<unsigned char>* out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<unsigned char>(value >> shift));
}

}  // namespace

// Lays out the image as the signature, a four-byte entry count, a directory, then every payload in
// entry order. On a refusal, error is set and false is returned; a refusal in the size pass leaves
// image partly built.
bool BuildArchive(const std::vector<ArchiveEntry>& entries, std::vector<unsigned char>* image, std::string* error) {
  std::size_t directorySize = 0;
  for (const auto& entry : entries) {
    // The name's length is stored in one byte, so names must be 1 to 255 bytes long.
    if (entry.name.empty() || entry.name.size() > 255) {
      *error = "entry name must be 1 to 255 bytes: \"" + entry.name + "\"";
      return false;
    }
    // Each directory record holds a length byte, the name, and two four-byte fields; a name "ab"
    // takes 1 + 2 + 8 = 11 bytes.
    directorySize += 1 + entry.name.size() + 8;
  }
  image->assign(sizeof kArchiveSignature, 0);
  std::memcpy(image->data(), kArchiveSignature, sizeof kArchiveSignature);
  PutUint32(image, static_cast<std::uint32_t>(entries.size()));
  // The first payload starts right after the directory. The sum is kept in 64 bits so it can pass
  // 32 bits before the check below.
  std::uint64_t offset = sizeof kArchiveSignature + 4 + directorySize;
  for (const auto& entry : entries) {
    // The check keeps every payload's end at or below 0xFFFFFFFF, so both the size and the offset
    // fit their four-byte fields.
    if (offset + entry.payload.size() > 0xFFFFFFFFu) {
      *error = "archive larger than 4 GiB";
      return false;
    }
    image->push_back(static_cast<unsigned char>(entry.name.size()));
    image->insert(image->end(), entry.name.begin(), entry.name.end());
    PutUint32(image, static_cast<std::uint32_t>(entry.payload.size()));
    PutUint32(image, static_cast<std::uint32_t>(offset));
    offset += entry.payload.size();
  }
  for (const auto& entry : entries) {
    // The start is recorded before the insert, so the call below touches only this entry's bytes.
    // data() is read after the insert, which may have moved the buffer.
    std::size_t start = image->size();
    image->insert(image->end(), entry.payload.begin(), entry.payload.end());
    UnmaskArchivePayload(image->data() + start, static_cast<std::uint32_t>(entry.payload.size()));
  }
  return true;
}

// Writes to PATH.tmp and renames it over path, so path keeps its old contents unless every step
// succeeded.
bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes, std::string* error) {
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    *error = temporary + ": " + std::strerror(errno);
    return false;
  }
  // The steps short-circuit: flush runs only after a full write, and sync runs only after a
  // successful flush.
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
                 SyncFile(file);
  // errno is saved before fclose can change it.
  int writeErrno = errno;
  // A close failure counts only when everything before it succeeded, so the first error's errno is
  // the one reported.
  if (std::fclose(file) != 0 && written) {
    written = false;
    writeErrno = errno;
  }
  // std::filesystem::rename replaces an existing file on every platform; std::rename does not on Windows.
  std::error_code renameError;
  if (written) std::filesystem::rename(temporary, path, renameError);
  if (!written || renameError) {
    *error = path + ": " + (written ? renameError.message() : std::string(std::strerror(writeErrno)));
    // The temporary file is removed after any failure, whether in writing or in renaming.
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
