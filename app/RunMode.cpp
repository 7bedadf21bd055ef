#include "app/RunMode.h"

namespace quarnel {

RunMode ChooseRunMode(const Parameters& parameters) {
    return parameters.size() == 2 ? RunMode::CommandLine : RunMode::Interactive;
}

} // namespace quarnel
