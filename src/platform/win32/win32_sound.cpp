// Sound service on Windows: DirectSound's device and buffers handed out as they are, their
// results passed back unchanged, and the notification events as Win32 auto-reset events.
#include "platform/win32/win32_sound.h"

#include <dsound.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::win32 {

namespace {

class Win32Event final : public Event {
 public:
  // Auto-reset and initially unsignalled: a wait that wakes on it also clears it. If creation
  // fails, the handle stays null, and CreateEvent checks for that.
  Win32Event() : handle_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Win32Event() override {
    if (handle_) ::CloseHandle(handle_);
  }
  Win32Event(const Win32Event&) = delete;
  Win32Event& operator=(const Win32Event&) = delete;

  void Set() override { ::SetEvent(handle_); }
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_;
};

// Buffers keep the device alive: DirectSound takes every buffer with it when the device goes.
struct DeviceRef {
  // Takes over the one reference the creation returned. It is released when the last holder goes,
  // whether that is the device wrapper or any of its buffers.
  explicit DeviceRef(IDirectSound* created) : device(created) {}
  ~DeviceRef() { device->Release(); }
  DeviceRef(const DeviceRef&) = delete;
  DeviceRef& operator=(const DeviceRef&) = delete;
  IDirectSound* device;
};

class Win32SoundBuffer;

}  // namespace

// Which buffers notify on which events, and which of their notified regions were written since
// the play cursor last entered them.
struct UnderrunWatch {
  std::mutex mutex;
  std::uint64_t underruns = 0;
  std::vector<Win32SoundBuffer*> buffers;
};

namespace {

// Tracks, for each notified region, whether the game wrote into it since the play cursor last
// entered it. Lock and Unlock record the writes, Watch sets the regions, and Reached checks them
// when a wait wakes.
class Win32SoundBuffer final : public SoundBuffer {
 public:
  Win32SoundBuffer(IDirectSoundBuffer* buffer, std::uint32_t bytes, std::shared_ptr<DeviceRef> device,
                   std::shared_ptr<UnderrunWatch> watch)
      : buffer_(buffer), bytes_(bytes), device_(std::move(device)), watch_(std::move(watch)) {}
  // Leaves the shared list first, so a wait on another thread cannot call Reached on a buffer
  // being destroyed. The buffer is released in the body, before the device_ member lets the device
  // go.
  ~Win32SoundBuffer() override {
    Forget();
    buffer_->Release();
  }
  Win32SoundBuffer(const Win32SoundBuffer&) = delete;
  Win32SoundBuffer& operator=(const Win32SoundBuffer&) = delete;

  HRESULT Lock(std::uint32_t offset, std::uint32_t bytes, void** first, std::uint32_t* firstBytes, void** second,
               std::uint32_t* secondBytes, std::uint32_t flags) override {
    // DirectSound ignores the offset under these two flags. The real start is worked out here only
    // so that Unlock can mark the right regions: 0 for the whole buffer, and the current write
    // cursor otherwise.
    if (flags & DSBLOCK_ENTIREBUFFER) {
      offset = 0;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
      DWORD write = 0;
      buffer_->GetCurrentPosition(nullptr, &write);
      offset = write;
    }
    DWORD head = 0, tail = 0;
    // A null second pointer tells DirectSound that the caller takes no wrapped part, so no size
    // pointer is passed with it either.
    HRESULT result = buffer_->Lock(offset, bytes, first, &head, second, second ? &tail : nullptr, flags);
    if (firstBytes) *firstBytes = head;
    if (secondBytes) *secondBytes = tail;
    // Remembers where the first part starts, both in the buffer and in memory. Unlock turns its
    // pointer back into a buffer offset from these two values.
    if (SUCCEEDED(result) && first) {
      lockedAt_ = offset;
      lockedFirst_ = static_cast<const unsigned char*>(*first);
    }
    return result;
  }

  HRESULT Unlock(void* first, std::uint32_t firstBytes, void* second, std::uint32_t secondBytes) override {
    // The offset is lockedAt_ plus how far the unlocked pointer lies past the locked one.
    // Unlocking the same pointer Lock returned gives lockedAt_ itself.
    if (first && lockedFirst_)
      MarkWritten(lockedAt_ + static_cast<std::uint32_t>(static_cast<const unsigned char*>(first) - lockedFirst_),
                  firstBytes);
    if (second) MarkWritten(0, secondBytes);  // a wrapped lock goes on at the buffer's start
    return buffer_->Unlock(first, firstBytes, second, secondBytes);
  }

  HRESULT Play(std::uint32_t flags) override { return buffer_->Play(0, 0, flags); }
  HRESULT Stop() override { return buffer_->Stop(); }

  HRESULT GetStatus(std::uint32_t* status) override {
    if (!status) return DSERR_INVALIDPARAM;
    DWORD value = 0;
    HRESULT result = buffer_->GetStatus(&value);
    *status = value;
    return result;
  }

  HRESULT GetCurrentPosition(std::uint32_t* playCursor, std::uint32_t* writeCursor) override {
    DWORD play = 0, write = 0;
    HRESULT result = buffer_->GetCurrentPosition(playCursor ? &play : nullptr, writeCursor ? &write : nullptr);
    if (playCursor) *playCursor = play;
    if (writeCursor) *writeCursor = write;
    return result;
  }

  HRESULT SetCurrentPosition(std::uint32_t playCursor) override { return buffer_->SetCurrentPosition(playCursor); }
  HRESULT SetVolume(std::int32_t volume) override { return buffer_->SetVolume(volume); }

  HRESULT GetVolume(std::int32_t* volume) override {
    if (!volume) return DSERR_INVALIDPARAM;
    LONG value = 0;
    HRESULT result = buffer_->GetVolume(&value);
    *volume = value;
    return result;
  }

  HRESULT Restore() override { return buffer_->Restore(); }
  HRESULT QueryNotify(std::unique_ptr<SoundNotify>* out) override;

  // From the notify interface, once DirectSound has taken the positions.
  void Watch(std::uint32_t count, const NotifyPosition* positions) {
    // The watch's lock keeps these vectors from changing while a wait on another thread runs
    // Reached.
    std::lock_guard<std::mutex> lock(watch_->mutex);
    events_.clear();
    regionStarts_.clear();
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t i = 0; i < count; ++i) {
      events_.push_back(NativeEvent(positions[i].event));
      offsets.push_back(positions[i].offset);
    }
    // Regions are the spans between the sorted notify offsets, with 0 always a start, and equal
    // offsets collapse into one. Example: offsets 8820, 0, 4410 give starts {0, 4410, 8820}, so
    // three regions, the last running to the buffer's end.
    std::sort(offsets.begin(), offsets.end());
    if (count > 0) regionStarts_.push_back(0);
    for (std::uint32_t offset : offsets)
      if (offset != regionStarts_.back()) regionStarts_.push_back(offset);
    // Every region starts unwritten. The first notification after new positions counts an underrun
    // unless the game has written there in between.
    written_.assign(regionStarts_.size(), 0);
    auto& buffers = watch_->buffers;
    // The buffer is registered once, however often positions are set; only Forget removes it.
    if (std::find(buffers.begin(), buffers.end(), this) == buffers.end()) buffers.push_back(this);
  }

  // With the watch locked: one of the buffer's events fired, so the play cursor has entered
  // a new region, which should have been written since it last played.
  void Reached(HANDLE event) {
    // Events that belong to other buffers are ignored.
    if (std::find(events_.begin(), events_.end(), event) == events_.end()) return;
    DWORD play = 0, status = 0;
    // A stopped buffer's cursor does not move, so nothing is counted for it.
    if (FAILED(buffer_->GetStatus(&status)) || !(status & DSBSTATUS_PLAYING)) return;
    if (FAILED(buffer_->GetCurrentPosition(&play, nullptr))) return;
    const std::size_t region = RegionOf(play);
    if (!written_[region]) ++watch_->underruns;
    // Clearing the flag means the next entry into this region counts, unless the game writes it
    // again before then.
    written_[region] = 0;
  }

 private:
  // Reached calls this only after matching one of the events stored by Watch, so regionStarts_
  // holds at least the start 0. Any offset therefore finds a region. Example: with starts {0,
  // 4410, 8820} and offset 5000, upper_bound lands on index 2, giving region 1.
  std::size_t RegionOf(std::uint32_t offset) const {
    auto next = std::upper_bound(regionStarts_.begin(), regionStarts_.end(), offset);
    return static_cast<std::size_t>(next - regionStarts_.begin()) - 1;
  }

  // Marks every region that the range from from to from + bytes overlaps, with the end clipped to
  // the buffer's size. Example: with size 17640, starts {0, 8820}, from 8000 and 2000 bytes, both
  // regions overlap 8000 to 10000 and are marked. Before Watch runs, there are no regions and
  // nothing is marked.
  void MarkWritten(std::uint32_t from, std::uint32_t bytes) {
    if (bytes == 0) return;
    std::lock_guard<std::mutex> lock(watch_->mutex);
    const std::uint32_t to = std::min(bytes_, from + bytes);
    for (std::size_t i = 0; i < regionStarts_.size(); ++i) {
      const std::uint32_t regionTo = i + 1 < regionStarts_.size() ? regionStarts_[i + 1] : bytes_;
      if (from < regionTo && regionStarts_[i] < to) written_[i] = 1;
    }
  }

  void Forget() {
    std::lock_guard<std::mutex> lock(watch_->mutex);
    auto& buffers = watch_->buffers;
    buffers.erase(std::remove(buffers.begin(), buffers.end(), this), buffers.end());
  }

  IDirectSoundBuffer* buffer_;
  const std::uint32_t bytes_;
  std::shared_ptr<DeviceRef> device_;
  std::shared_ptr<UnderrunWatch> watch_;
  // Set by each successful Lock that returns a first pointer; a later Lock overwrites both values.
  std::uint32_t lockedAt_ = 0;
  const unsigned char* lockedFirst_ = nullptr;
  std::vector<HANDLE> events_;               // guarded by the watch
  std::vector<std::uint32_t> regionStarts_;  // guarded by the watch
  std::vector<char> written_;                // guarded by the watch
};

class Win32SoundNotify final : public SoundNotify {
 public:
  // The buffer is held by reference, so the notify object must not outlive the buffer it came
  // from.
  Win32SoundNotify(IDirectSoundNotify* notify, Win32SoundBuffer& buffer) : notify_(notify), buffer_(buffer) {}
  ~Win32SoundNotify() override { notify_->Release(); }
  Win32SoundNotify(const Win32SoundNotify&) = delete;
  Win32SoundNotify& operator=(const Win32SoundNotify&) = delete;

  HRESULT SetNotificationPositions(std::uint32_t count, const NotifyPosition* positions) override {
    // Every event is checked before DirectSound sees any of them. An event from another service
    // has no native handle, and it fails the whole call.
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    std::vector<DSBPOSITIONNOTIFY> native(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      HANDLE event = NativeEvent(positions[i].event);
      if (!event) return DSERR_INVALIDPARAM;
      native[i].dwOffset = positions[i].offset;
      native[i].hEventNotify = event;
    }
    HRESULT result = notify_->SetNotificationPositions(count, native.data());
    // The region table follows DirectSound only on success, so a refused call leaves the old table
    // in place.
    if (SUCCEEDED(result)) buffer_.Watch(count, positions);
    return result;
  }

 private:
  IDirectSoundNotify* notify_;
  Win32SoundBuffer& buffer_;
};

HRESULT Win32SoundBuffer::QueryNotify(std::unique_ptr<SoundNotify>* out) {
  if (!out) return DSERR_INVALIDPARAM;
  // Emptied first, so a failure leaves nothing behind.
  out->reset();
  void* notify = nullptr;
  HRESULT result = buffer_->QueryInterface(IID_IDirectSoundNotify, &notify);
  if (FAILED(result)) return result;
  *out = std::make_unique<Win32SoundNotify>(static_cast<IDirectSoundNotify*>(notify), *this);
  return result;
}

class Win32DirectSound final : public DirectSound {
 public:
  Win32DirectSound(const NativeWindows& windows, std::shared_ptr<DeviceRef> device,
                   std::shared_ptr<UnderrunWatch> watch)
      : windows_(windows), device_(std::move(device)), watch_(std::move(watch)) {}

  HRESULT SetCooperativeLevel(WindowHandle window, std::uint32_t level) override {
    return device_->device->SetCooperativeLevel(windows_.NativeWindow(window), level);
  }

  HRESULT CreateSoundBuffer(const BufferDesc& desc, std::unique_ptr<SoundBuffer>* out) override {
    if (!out) return DSERR_INVALIDPARAM;
    out->reset();
    WAVEFORMATEX format{};
    format.wFormatTag = desc.format.formatTag;
    format.nChannels = desc.format.channels;
    format.nSamplesPerSec = desc.format.samplesPerSec;
    format.nAvgBytesPerSec = desc.format.avgBytesPerSec;
    format.nBlockAlign = desc.format.blockAlign;
    format.wBitsPerSample = desc.format.bitsPerSample;
    format.cbSize = desc.format.extraSize;
    // The game's two layouts are the two DirectSound knows; on 64 bits they are larger.
    DSBUFFERDESC native{};
    // DirectSound tells its layouts apart by dwSize. The game's declared size therefore picks the
    // native layout, and any other size is refused.
    if (desc.size == kBufferDescSize1) {
      native.dwSize = sizeof(DSBUFFERDESC1);
    } else if (desc.size == kBufferDescSize) {
      native.dwSize = sizeof(DSBUFFERDESC);
    } else {
      return DSERR_INVALIDPARAM;
    }
    native.dwFlags = desc.flags;
    native.dwBufferBytes = desc.bufferBytes;
    // A primary buffer takes its format from the device, so it is given none.
    native.lpwfxFormat = (desc.flags & DSBCAPS_PRIMARYBUFFER) ? nullptr : &format;
    IDirectSoundBuffer* buffer = nullptr;
    HRESULT result = device_->device->CreateSoundBuffer(&native, &buffer, nullptr);
    if (FAILED(result)) return result;
    *out = std::make_unique<Win32SoundBuffer>(buffer, desc.bufferBytes, device_, watch_);
    return result;
  }

 private:
  const NativeWindows& windows_;
  std::shared_ptr<DeviceRef> device_;
  std::shared_ptr<UnderrunWatch> watch_;
};

}  // namespace

HANDLE NativeEvent(Event* event) {
  auto* native = dynamic_cast<Win32Event*>(event);
  return native ? native->Handle() : nullptr;
}

Win32Sound::Win32Sound(const NativeWindows& windows) : windows_(windows), watch_(std::make_shared<UnderrunWatch>()) {}

Win32Sound::~Win32Sound() = default;

HRESULT Win32Sound::CreateDirectSound(std::unique_ptr<DirectSound>* out) {
  if (!out) return DSERR_INVALIDPARAM;
  out->reset();
  IDirectSound* device = nullptr;
  HRESULT result = ::DirectSoundCreate(nullptr, &device, nullptr);
  if (FAILED(result)) return result;
  *out = std::make_unique<Win32DirectSound>(windows_, std::make_shared<DeviceRef>(device), watch_);
  return result;
}

std::unique_ptr<Event> Win32Sound::CreateEvent() {
  auto event = std::make_unique<Win32Event>();
  // When CreateEventW fails there is no handle, so the game gets null rather than an event it
  // cannot wait on.
  if (!event->Handle()) return nullptr;
  return event;
}

int Win32Sound::WaitForAnyEvent(Event* const* events, std::size_t count, std::uint32_t timeoutMilliseconds) {
  // WaitForMultipleObjects takes at most MAXIMUM_WAIT_OBJECTS handles, and an event not made here
  // has no handle. Either case ends the call before waiting.
  if (!events || count == 0 || count > MAXIMUM_WAIT_OBJECTS) return kWaitFailed;
  HANDLE handles[MAXIMUM_WAIT_OBJECTS];
  for (std::size_t i = 0; i < count; ++i) {
    handles[i] = NativeEvent(events[i]);
    if (!handles[i]) return kWaitFailed;
  }
  const DWORD result = ::WaitForMultipleObjects(static_cast<DWORD>(count), handles, FALSE, timeoutMilliseconds);
  if (result == WAIT_TIMEOUT) return kWaitTimeout;
  // Failed and abandoned results both lie above the range of signalled objects, so this one test
  // catches both.
  if (result >= WAIT_OBJECT_0 + count) return kWaitFailed;
  const std::size_t index = result - WAIT_OBJECT_0;
  {
    // The wait has already cleared the auto-reset event, so this is the only place its firing is
    // seen. Each watched buffer checks whether the event is one of its own.
    std::lock_guard<std::mutex> lock(watch_->mutex);
    for (Win32SoundBuffer* buffer : watch_->buffers) buffer->Reached(handles[index]);
  }
  // When several events are signalled, the lowest index is returned and only that event is
  // consumed.
  return static_cast<int>(index);
}

std::uint64_t Win32Sound::UnderrunCount() {
  std::lock_guard<std::mutex> lock(watch_->mutex);
  // Read under the lock, because waits may be adding to the count at the same time.
  return watch_->underruns;
}

}  // namespace platform::win32
