#pragma once
// Phone or tablet, from the host's screen: a tablet is squarer than 16:10 (long over short
// side below 1.6) and more than 6.5 inches across. A screen reporting 0 dpi counts as large.
#include "core/utils/DeviceType.h"

namespace Kestrel::Core::Runtime::Utils {

class DeviceUtils {
public:
    DeviceUtils() = delete;
    static DeviceType GetDeviceType();

private:
    static float DeviceDiagonalSizeInInches();
};

}  // namespace Kestrel::Core::Runtime::Utils
