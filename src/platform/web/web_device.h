#pragma once

namespace engine {

class DeviceService;

// Gives the device service the browser's phone services: links open in a new tab
// (window.open with "noopener"; http and https only, other schemes refused with a warning
// line), each vibration is navigator.vibrate for its length (where the browser has it), and
// the device and system are the ones the user agent names.
void UseBrowserDevice(DeviceService& device);

}  // namespace engine
