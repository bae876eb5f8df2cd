// The Ogg reader and a named pipe (a Linux-only kind of file): a stream that cannot seek is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "sound/sslib2/sslib2.h"
#include "sound_fixtures.h"
#include "test_support.h"

namespace {

class OggPipeTest : public GameTest {};

TEST_F(OggPipeTest, UnseekableOggDoesNotOpen) {
  ASSERT_EQ(mkfifo("pipe.mx", 0600), 0);
  Bytes masked = Masked(EncodeOgg(22050, 2, 30000));
  std::thread writer([&] {
    std::ofstream pipe("pipe.mx", std::ios::binary);
    pipe.write(reinterpret_cast<const char*>(masked.data()), static_cast<std::streamsize>(masked.size()));
  });
  sslib2::COggFileReader reader;
  EXPECT_FALSE(reader.Open("pipe.mx"));
  EXPECT_FALSE(reader.IsOpen());
  writer.join();
}

}  // namespace
