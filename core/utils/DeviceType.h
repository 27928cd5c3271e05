/*
 * The two results of DeviceUtils::GetDeviceType, with fixed 32-bit values.
 */
#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime::Utils {

enum class DeviceType : int32_t {
    Phone = 0,
    Tablet = 1,
};

}  // namespace Kestrel::Core::Runtime::Utils
