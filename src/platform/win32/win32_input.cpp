// Input service on Windows: DirectInput's devices handed out as they are, with their results
// passed back unchanged; joysticks named by small ids that stand for their instance GUIDs.
#include "platform/win32/win32_input.h"

#define DIRECTINPUT_VERSION 0x0500
#include <dinput.h>

#include <cstddef>
#include <vector>

namespace platform::win32 {
namespace {

static_assert(sizeof(JoystickState) == sizeof(DIJOYSTATE), "the game's joystick record is DIJOYSTATE");
static_assert(offsetof(JoystickState, buttons) == offsetof(DIJOYSTATE, rgbButtons), "buttons after the hats");

// DirectInput 5 has no word for a joystick arriving, so the attached list is looked at again
// after this long; often enough for a pad plugged in mid-run, rare enough to cost nothing.
constexpr DWORD kRescanMilliseconds = 2000;

class Win32InputDevice final : public InputDevice {
 public:
  Win32InputDevice(const NativeWindows& windows, IDirectInputDeviceA* device) : windows_(windows), device_(device) {}
  ~Win32InputDevice() override { device_->Release(); }
  Win32InputDevice(const Win32InputDevice&) = delete;
  Win32InputDevice& operator=(const Win32InputDevice&) = delete;

  HRESULT SetDataFormat(DataFormat format) override {
    HRESULT result = device_->SetDataFormat(format == DataFormat::kKeyboard ? &c_dfDIKeyboard : &c_dfDIJoystick);
    if (SUCCEEDED(result)) joystick_ = format == DataFormat::kJoystick;
    return result;
  }

  HRESULT SetCooperativeLevel(WindowHandle window, std::uint32_t flags) override {
    return device_->SetCooperativeLevel(windows_.NativeWindow(window), flags);
  }

  HRESULT SetRange(Axis axis, std::int32_t minimum, std::int32_t maximum) override {
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof range;
    range.diph.dwHeaderSize = sizeof range.diph;
    range.diph.dwObj = AxisOffset(axis);
    range.diph.dwHow = DIPH_BYOFFSET;
    range.lMin = minimum;
    range.lMax = maximum;
    return device_->SetProperty(DIPROP_RANGE, &range.diph);
  }

  HRESULT SetDeadZone(Axis axis, std::uint32_t deadZone) override {
    DIPROPDWORD value{};
    value.diph.dwSize = sizeof value;
    value.diph.dwHeaderSize = sizeof value.diph;
    value.diph.dwObj = AxisOffset(axis);
    value.diph.dwHow = DIPH_BYOFFSET;
    value.dwData = deadZone;
    return device_->SetProperty(DIPROP_DEADZONE, &value.diph);
  }

  HRESULT Acquire() override {
    HRESULT result = device_->Acquire();
    if (SUCCEEDED(result) || result == DIERR_OTHERAPPHASPRIO) wanted_ = true;
    return result;
  }
  HRESULT Unacquire() override {
    wanted_ = false;
    return device_->Unacquire();
  }
  // The first device interface cannot be polled and needs no polling.
  HRESULT Poll() override { return polled_ ? Lost(polled_->Poll()) : DI_NOEFFECT; }

  HRESULT GetDeviceState(std::uint32_t size, void* out) override {
    if (!joystick_ || size != sizeof(JoystickState) || !out) return Lost(device_->GetDeviceState(size, out));
    DIJOYSTATE state{};
    HRESULT result = Lost(device_->GetDeviceState(sizeof state, &state));
    if (FAILED(result)) return result;
    auto& to = *static_cast<JoystickState*>(out);
    to.x = state.lX;
    to.y = state.lY;
    to.z = state.lZ;
    to.rx = state.lRx;
    to.ry = state.lRy;
    to.rz = state.lRz;
    for (int i = 0; i < 2; ++i) to.sliders[i] = state.rglSlider[i];
    for (int i = 0; i < 4; ++i) to.pov[i] = state.rgdwPOV[i];
    for (int i = 0; i < 32; ++i) to.buttons[i] = state.rgbButtons[i];
    return result;
  }

  // The second interface takes the first one's place; both are the same device.
  HRESULT UpgradeToPollable() {
    if (polled_) return DI_OK;
    void* upgraded = nullptr;
    HRESULT result = device_->QueryInterface(IID_IDirectInputDevice2A, &upgraded);
    if (FAILED(result)) return result;
    polled_ = static_cast<IDirectInputDevice2A*>(upgraded);
    device_->Release();
    device_ = polled_;
    return result;
  }

 private:
  static DWORD AxisOffset(Axis axis) { return axis == Axis::kX ? DIJOFS_X : DIJOFS_Y; }

  // A device the game asked for and did not let go of, but which another window took, is lost,
  // as Windows reports it; Wine says "not acquired", which the game would never mend.
  HRESULT Lost(HRESULT result) const { return result == DIERR_NOTACQUIRED && wanted_ ? DIERR_INPUTLOST : result; }

  const NativeWindows& windows_;
  IDirectInputDeviceA* device_;
  IDirectInputDevice2A* polled_ = nullptr;  // device_ itself once upgraded
  bool joystick_ = false;
  bool wanted_ = false;  // acquired, or refused only for want of the front, since the last Unacquire
};

class Win32DirectInput final : public DirectInput {
 public:
  Win32DirectInput(const NativeWindows& windows, IDirectInputA* directInput)
      : windows_(windows), directInput_(directInput) {}
  ~Win32DirectInput() override { directInput_->Release(); }
  Win32DirectInput(const Win32DirectInput&) = delete;
  Win32DirectInput& operator=(const Win32DirectInput&) = delete;

  HRESULT CreateKeyboard(std::unique_ptr<InputDevice>* out) override { return Create(GUID_SysKeyboard, out); }

  HRESULT EnumJoysticks(const DeviceEnumCallback& callback) override {
    struct Context {
      Win32DirectInput* self;
      const DeviceEnumCallback* callback;
    } context{this, &callback};
    return directInput_->EnumDevices(
        DIDEVTYPE_JOYSTICK,
        [](LPCDIDEVICEINSTANCEA instance, LPVOID data) -> BOOL {
          auto& found = *static_cast<Context*>(data);
          DeviceInstance device;
          device.id = found.self->IdOf(instance->guidInstance);
          lstrcpynA(device.name, instance->tszProductName, sizeof device.name);
          return (*found.callback)(device) ? DIENUM_CONTINUE : DIENUM_STOP;
        },
        &context, DIEDFL_ATTACHEDONLY);
  }

  HRESULT CreateDevice(std::uint32_t instanceId, std::unique_ptr<InputDevice>* out) override {
    if (instanceId == 0 || instanceId > seen_.size()) {
      if (out) out->reset();
      return DIERR_DEVICENOTREG;
    }
    return Create(seen_[instanceId - 1], out);
  }

  HRESULT QueryPollableDevice(InputDevice* device) override {
    auto* native = dynamic_cast<Win32InputDevice*>(device);
    return native ? native->UpgradeToPollable() : DIERR_INVALIDPARAM;
  }

  std::uint32_t JoystickListVersion() override {
    const DWORD now = ::GetTickCount();
    if (scanned_ && now - lastScan_ < kRescanMilliseconds) return listVersion_;
    std::vector<std::uint32_t> attached;
    if (SUCCEEDED(EnumJoysticks([&attached](const DeviceInstance& device) {
          attached.push_back(device.id);
          return true;
        }))) {
      if (scanned_ && attached != attached_) ++listVersion_;
      attached_ = std::move(attached);
      scanned_ = true;
    }
    lastScan_ = now;
    return listVersion_;
  }

 private:
  HRESULT Create(REFGUID guid, std::unique_ptr<InputDevice>* out) {
    if (!out) return DIERR_INVALIDPARAM;
    out->reset();
    IDirectInputDeviceA* device = nullptr;
    HRESULT result = directInput_->CreateDevice(guid, &device, nullptr);
    if (FAILED(result)) return result;
    *out = std::make_unique<Win32InputDevice>(windows_, device);
    return result;
  }

  // Ids start at 1 and stay with their GUID for the life of the object.
  std::uint32_t IdOf(const GUID& guid) {
    for (std::size_t i = 0; i < seen_.size(); ++i)
      if (IsEqualGUID(seen_[i], guid)) return static_cast<std::uint32_t>(i + 1);
    seen_.push_back(guid);
    return static_cast<std::uint32_t>(seen_.size());
  }

  const NativeWindows& windows_;
  IDirectInputA* directInput_;
  std::vector<GUID> seen_;
  std::vector<std::uint32_t> attached_;
  std::uint32_t listVersion_ = 0;
  DWORD lastScan_ = 0;
  bool scanned_ = false;
};

}  // namespace

Win32Input::Win32Input(const NativeWindows& windows) : windows_(windows) {}

HRESULT Win32Input::CreateDirectInput(std::uint32_t version, std::unique_ptr<DirectInput>* out) {
  if (!out) return DIERR_INVALIDPARAM;
  out->reset();
  IDirectInputA* directInput = nullptr;
  HRESULT result = ::DirectInputCreateA(::GetModuleHandleA(nullptr), version, &directInput, nullptr);
  if (FAILED(result)) return result;
  *out = std::make_unique<Win32DirectInput>(windows_, directInput);
  return result;
}

std::uint16_t Win32Input::GetKeyState(std::uint32_t virtualKey) {
  return static_cast<std::uint16_t>(::GetKeyState(static_cast<int>(virtualKey)));
}

}  // namespace platform::win32
