// Sound service on Windows: DirectSound's own device and buffers, position notifications on
// Win32 events, and the wait for any of them.
#pragma once

#include <cstdint>
#include <memory>

// The result codes come before the Windows headers, which define several of their names as
// macros; windows.h renames CreateEvent to its A or W form, which would hide the service's own
// call, so the name is freed again before the service is declared, whichever came first.
#include "platform/result.h"
#include "platform/win32/win32_native_window.h"
#undef CreateEvent
#include "platform/sound.h"

namespace platform::win32 {

struct UnderrunWatch;

class Win32Sound final : public Sound {
 public:
  explicit Win32Sound(const NativeWindows& windows);
  ~Win32Sound() override;

  // The default output device; DirectSound's own result when there is none.
  HRESULT CreateDirectSound(std::unique_ptr<DirectSound>* out) override;
  std::unique_ptr<Event> CreateEvent() override;
  int WaitForAnyEvent(Event* const* events, std::size_t count, std::uint32_t timeoutMilliseconds) override;
  // DirectSound does not tell: counted when a wait wakes on a buffer's notification and finds
  // the region under the play cursor not written since it last played.
  std::uint64_t UnderrunCount() override;

 private:
  const NativeWindows& windows_;
  std::shared_ptr<UnderrunWatch> watch_;
};

// The Win32 event behind one of this service's events; nullptr for any other event.
HANDLE NativeEvent(Event* event);

}  // namespace platform::win32
