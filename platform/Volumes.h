#pragma once

namespace quarnel::platform {} // namespace quarnel::platform
